# SPDX-License-Identifier: GPL-3.0-or-later
# Makes git run the checkout's own hooks from scripts/ (core.hooksPath = scripts), so that
# scripts/pre-commit refuses a commit of badly formatted C++ before it reaches CI's format check.
# The path is relative: every worktree of the clone runs the hooks of its own checkout.
#
# Included from the top CMakeLists, it does so each time a git checkout is configured whose top
# is the source folder; anywhere else (an unpacked source tarball, a folder inside some other
# repository, no git at all) it does nothing. A clone that already runs hooks of its own keeps
# them: another core.hooksPath, or hooks in git's own hooks folder, which the setting would
# silence, are left as they are, and configuring says so. Run as a script
# (cmake -DSOURCE=<folder> -P this file), it does the same for that folder.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

function(aquastrel_install_git_hook source)
    find_program(AQUASTREL_GIT git)
    if(NOT AQUASTREL_GIT)
        return()
    endif()
    set(git ${AQUASTREL_GIT} -C ${source})
    execute_process(COMMAND ${git} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
        return()
    endif()
    file(REAL_PATH "${source}" source)
    file(REAL_PATH "${top}" top)
    if(NOT top STREQUAL source)
        return()
    endif()
    execute_process(COMMAND ${git} config --get core.hooksPath
                    OUTPUT_VARIABLE current OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(current STREQUAL "scripts")
        return()
    endif()
    set(left "git hook: scripts/pre-commit not installed, as this clone runs hooks of its own")
    if(NOT current STREQUAL "")
        message(STATUS "${left} (core.hooksPath is ${current})")
        return()
    endif()
    execute_process(COMMAND ${git} rev-parse --git-path hooks
                    OUTPUT_VARIABLE hooks OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    cmake_path(ABSOLUTE_PATH hooks BASE_DIRECTORY "${source}")
    file(GLOB own LIST_DIRECTORIES false "${hooks}/*")
    list(FILTER own EXCLUDE REGEX "\\.sample$")
    if(own)
        message(STATUS "${left} (in ${hooks})")
        return()
    endif()
    execute_process(COMMAND ${git} config core.hooksPath scripts RESULT_VARIABLE failed
                    ERROR_QUIET)
    if(failed)
        message(STATUS "git hook: scripts/pre-commit not installed: git could not set core.hooksPath")
    else()
        message(STATUS "git hook: git now runs scripts/pre-commit before each commit "
                       "(core.hooksPath = scripts)")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    aquastrel_install_git_hook("${SOURCE}")
endif()
