# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program's icon, rendered by the Linux build's icon renderer (the same drawing and
# the same pixels as the Linux icons), and its version information, as a resource of the .exe.
set(AQUASTREL_ICON_RENDERER "" CACHE FILEPATH
    "The Linux build's render_icons, which draws the Windows icon (scripts/test-windows.sh)")
if(NOT AQUASTREL_ICON_RENDERER OR NOT EXISTS "${AQUASTREL_ICON_RENDERER}")
    message(FATAL_ERROR "The Windows game's icon needs the Linux build's render_icons: "
                        "set AQUASTREL_ICON_RENDERER (scripts/test-windows.sh does)")
endif()
set(icon_root ${CMAKE_CURRENT_BINARY_DIR}/windows-icon)
set(AQUASTREL_ICO ${icon_root}/aquastrel.ico)
add_custom_command(OUTPUT ${AQUASTREL_ICO}
    COMMAND ${AQUASTREL_ICON_RENDERER} ${icon_root} aquastrel 16 24 32 48 64 128 256
    DEPENDS ${AQUASTREL_ICON_RENDERER}
    COMMENT "Rendering the program's Windows icon")
configure_file(aquastrel.rc.in aquastrel.rc @ONLY)
target_sources(aquastrel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/aquastrel.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/aquastrel.rc
    PROPERTIES OBJECT_DEPENDS ${AQUASTREL_ICO})
