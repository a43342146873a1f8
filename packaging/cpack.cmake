# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by "cpack -G DEB" from the install rules (scripts/package.sh).
set(CPACK_PACKAGE_NAME aquastrel)
set(CPACK_PACKAGE_VENDOR "The Аквастрел developers")
set(CPACK_PACKAGE_CONTACT "The Аквастрел developers <aquastrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sea battle against the computer")
# The extended description: CPack puts the summary above it and indents it for the control file.
file(READ ${CMAKE_CURRENT_LIST_DIR}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_HOMEPAGE_URL ${AQUASTREL_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${AQUASTREL_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its windowing plugins at run time, so no library dependency brings them in. The
# window was laid out for faces of the classic Windows metrics; Liberation has them and Cyrillic
# (the caption test measures every caption with these fonts alone).
set(AQUASTREL_FONT_PACKAGES fonts-liberation2)
list(JOIN AQUASTREL_FONT_PACKAGES ", " font_depends)
# The toolkit's own Russian texts (file dialogs, context menus) come from its translations. The
# Wayland plugin is a dependency too, so that a Wayland desktop always gets the game on Wayland
# with its own title bar, never X11 through Xwayland only because the plugin happens to be
# missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, qt6-translations-l10n, ${font_depends}")
# aquastrel-russian-voice is of use only with Orca, which brings the Python 3 it runs on; a
# player without a screen reader needs neither.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "orca, python3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
