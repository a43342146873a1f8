# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps the libraries' dependencies one-way and declared. A source of library <lib>, in its folder
# or any subfolder, may include "<other>/..." only when aquastrel_<lib> links aquastrel_<other>,
# directly or through another library; the links must form no cycle; only ui/ may include Qt
# headers; and no two modules include each other. A module is a header with its sources, named by
# its path without the ending: ui/field.h and ui/field.cpp are the module ui/field, and a file of
# one system, ui/field_posix.cpp or ui/field_win32.h, belongs to it too.
#
# Included from the top CMakeLists, it checks at configure time and registers the same scan as a
# test, so that an include added without re-running CMake is caught by the suite. Run as a script
# (cmake -DROOT=... -DRULES=... -P this file), it only scans.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# The module a file below root belongs to.
function(aquastrel_module_of path out)
    string(REGEX REPLACE "\\.[^./]*$" "" module "${path}")
    string(REGEX REPLACE "_(posix|win32)$" "" module "${module}")
    set(${out} ${module} PARENT_SCOPE)
endfunction()

# Scans the sources under ROOT. RULES holds "lib=allowed,allowed" entries; FATAL_ERROR on a fault.
function(aquastrel_scan_includes root rules)
    set(faults "")
    set(uses "") # "module>included module", one entry per include between two modules
    foreach(rule IN LISTS rules)
        string(REPLACE "=" ";" parts "${rule}")
        list(GET parts 0 lib)
        list(LENGTH parts n)
        set(allowed ${lib})
        if(n GREATER 1)
            list(GET parts 1 more)
            string(REPLACE "," ";" more "${more}")
            list(APPEND allowed ${more})
        endif()
        file(GLOB_RECURSE sources "${root}/${lib}/*.h" "${root}/${lib}/*.cpp")
        foreach(source IN LISTS sources)
            file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
            file(RELATIVE_PATH shown "${root}" "${source}")
            aquastrel_module_of("${shown}" module)
            foreach(line IN LISTS includes)
                if(line MATCHES "#[ \t]*include[ \t]*\"(([^/\"]+)/[^\"]+)\"")
                    set(included "${CMAKE_MATCH_1}")
                    if(NOT CMAKE_MATCH_2 IN_LIST allowed)
                        list(APPEND faults "${shown} includes ${CMAKE_MATCH_2}/ without linking it")
                    endif()
                    aquastrel_module_of("${included}" other)
                    if(NOT other STREQUAL module)
                        list(APPEND uses "${module}>${other}")
                    endif()
                elseif(NOT lib STREQUAL "ui" AND line MATCHES "#[ \t]*include[ \t]*<(Q|qt)")
                    list(APPEND faults "${shown} includes a Qt header outside ui/")
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES uses)
    foreach(use IN LISTS uses)
        string(REPLACE ">" ";" pair "${use}")
        list(GET pair 0 first)
        list(GET pair 1 second)
        if(first STRLESS second AND "${second}>${first}" IN_LIST uses)
            list(APPEND faults "${first} and ${second} include each other")
        endif()
    endforeach()
    if(faults)
        list(JOIN faults "\n  " text)
        message(FATAL_ERROR "Library dependency check failed:\n  ${text}")
    endif()
endfunction()

# The aquastrel_* libraries that target links, directly or through them, without the prefix.
function(aquastrel_linked_libraries target out)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        get_target_property(links ${current} LINK_LIBRARIES)
        if(NOT links)
            continue()
        endif()
        foreach(link IN LISTS links)
            if(link MATCHES "^aquastrel_(.+)$" AND NOT CMAKE_MATCH_1 IN_LIST seen)
                list(APPEND seen ${CMAKE_MATCH_1})
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Checks the libraries named (folders of the same name, targets aquastrel_<name>).
function(aquastrel_check_dependencies)
    set(rules "")
    foreach(lib IN LISTS ARGN)
        aquastrel_linked_libraries(aquastrel_${lib} linked)
        if(lib IN_LIST linked)
            message(FATAL_ERROR "aquastrel_${lib} links itself through its dependencies")
        endif()
        list(JOIN linked "," linked)
        list(APPEND rules "${lib}=${linked}")
    endforeach()
    aquastrel_scan_includes("${PROJECT_SOURCE_DIR}" "${rules}")
    if(BUILD_TESTING)
        string(REPLACE ";" "|" packed "${rules}")
        add_test(NAME LibraryDependencies
                 COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DRULES=${packed}" -P
                         ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
        set_tests_properties(LibraryDependencies PROPERTIES TIMEOUT 60)
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    string(REPLACE "|" ";" rules "${RULES}")
    aquastrel_scan_includes("${ROOT}" "${rules}")
endif()
