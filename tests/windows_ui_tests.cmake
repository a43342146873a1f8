# SPDX-License-Identifier: GPL-3.0-or-later
# The window's tests in the Windows build, run under Wine: Qt is static there, so the offscreen
# platform they draw on is linked into them. The caption test measures on the Windows platform
# itself, with the game's Liberation faces alone.
foreach(program ui_tests copy_player)
    qt6_import_plugins(${program} INCLUDE Qt6::QOffscreenIntegrationPlugin)
endforeach()
add_executable(caption_tests captions/captions_test.cpp ui/qt_environment.cpp)
target_include_directories(caption_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(caption_tests PRIVATE
    GTest::gtest GTest::gmock GTest::gtest_main aquastrel_ui aquastrel_autoplay Qt6::Test)
qt6_import_plugins(caption_tests INCLUDE Qt6::QOffscreenIntegrationPlugin)
# On Qt's Windows platform, as a player has it, on a virtual X server.
add_test(NAME captions_fit_with_the_package_fonts
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/captions/run-windows.sh
                 ${PROJECT_SOURCE_DIR}/cmake/run-under-wine.sh $<TARGET_FILE:caption_tests>
                 fonts-liberation2)
set_tests_properties(captions_fit_with_the_package_fonts PROPERTIES TIMEOUT 120)

# The game with a fixed seed, as the black-box game plays it on Windows and on Linux.
set(AQUASTREL_LINUX_GAME "" CACHE FILEPATH
    "The Linux build's seeded_game, the black-box game's reference (scripts/test-windows.sh)")
if(NOT AQUASTREL_LINUX_GAME OR NOT EXISTS "${AQUASTREL_LINUX_GAME}")
    message(FATAL_ERROR "The black-box game needs the Linux build's seeded_game: "
                        "set AQUASTREL_LINUX_GAME (scripts/test-windows.sh does)")
endif()
add_executable(seeded_game WIN32 screen_reader/seeded_main.cpp)
target_link_libraries(seeded_game PRIVATE aquastrel_ui aquastrel_autoplay)
add_test(NAME black_box_game_under_wine_draws_and_saves_as_on_linux
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/black_box_game.sh
                 ${PROJECT_SOURCE_DIR}/cmake/run-under-wine.sh $<TARGET_FILE:seeded_game>
                 ${AQUASTREL_LINUX_GAME})
set_tests_properties(black_box_game_under_wine_draws_and_saves_as_on_linux PROPERTIES TIMEOUT 600)

# What Windows' screen readers get: the game played by keyboard under Wine, with a stand-in for
# uiautomationcore.dll that writes every UI Automation event Qt raises and the tree of providers.
# mingw-w64 10's UI Automation headers have no control type ids and do not compile as C++;
# Wine's (libwine-dev) do, so the stand-in sees those four first, through links, and mingw-w64's
# for the rest.
set(AQUASTREL_WINE_HEADERS /usr/include/wine/wine/windows CACHE PATH
    "Wine's Windows headers, for the UI Automation stand-in (libwine-dev)")
set(uia_headers uiautomation.h uiautomationcore.h uiautomationclient.h uiautomationcoreapi.h)
set(uia_include ${CMAKE_CURRENT_BINARY_DIR}/wine-uia)
file(MAKE_DIRECTORY ${uia_include})
foreach(header ${uia_headers})
    if(NOT EXISTS ${AQUASTREL_WINE_HEADERS}/${header})
        message(FATAL_ERROR "The UI Automation stand-in needs Wine's ${header}: install "
                            "libwine-dev (scripts/test-windows.sh does)")
    endif()
    file(CREATE_LINK ${AQUASTREL_WINE_HEADERS}/${header} ${uia_include}/${header} SYMBOLIC)
endforeach()
add_library(uia_stand_in SHARED windows/uia/stand_in.cpp windows/uia/uiautomationcore.def)
set_target_properties(uia_stand_in PROPERTIES OUTPUT_NAME uiautomationcore PREFIX "")
target_include_directories(uia_stand_in BEFORE PRIVATE ${uia_include})
target_link_libraries(uia_stand_in PRIVATE oleaut32)
# The C++ run time and the thread library inside, as in the programs.
target_link_options(uia_stand_in PRIVATE -static)
add_executable(request_tree windows/uia/request_tree.cpp)
target_include_directories(request_tree BEFORE PRIVATE ${uia_include})
add_test(NAME uia_keyboard_game_tells_fields_focus_and_messages
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/uia/keyboard_game.sh
                 ${PROJECT_SOURCE_DIR}/cmake/run-under-wine.sh $<TARGET_FILE:seeded_game>
                 $<TARGET_FILE:uia_stand_in> $<TARGET_FILE:request_tree>)
set_tests_properties(uia_keyboard_game_tells_fields_focus_and_messages PROPERTIES TIMEOUT 300)
