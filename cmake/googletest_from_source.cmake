# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest and GoogleMock compiled from their sources in AQUASTREL_GTEST_SOURCE_DIR (Debian's
# googletest package puts them in /usr/src/googletest) with the build's own compiler: a cross
# build cannot link the host's libraries. The targets are the GTest:: ones find_package gives.
# The game's warning options stay off them, and nothing of them is installed.
get_directory_property(aquastrel_saved_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${AQUASTREL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${aquastrel_saved_options}")
