# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix, the
# thread model with std::thread), the programs run under Wine in a prefix of the build folder
# (cmake/run-under-wine.sh), so that CTest runs the Windows tests like native ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# Libraries and headers only from the mingw tree; programs (the build's own tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
# Qt for Windows, where the build of the window finds it (scripts/build-qt-windows.sh makes it).
if(AQUASTREL_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${AQUASTREL_WINDOWS_QT})
    list(APPEND CMAKE_PREFIX_PATH ${AQUASTREL_WINDOWS_QT})
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AQUASTREL_WINDOWS_QT)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ run time and the thread library linked in, so that a program needs no mingw DLL beside
# it, under Wine or on a Windows machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh
                                  ${CMAKE_BINARY_DIR}/wine-prefix)
