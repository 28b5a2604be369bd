# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/package.sh does both).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalo)
set(CPACK_PACKAGE_VENDOR Quellmark)
set(CPACK_PACKAGE_CONTACT "Quellmark <kalo@example.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "notepad that calculates each line as you type")
set(CPACK_PACKAGE_DESCRIPTION
    "Kalo is a calculator in the shape of a notepad: write one calculation per line, in free \
text, and the result of every line appears in a column at the right while you type. Lines can \
hold percentages, variables, functions and the running total of the lines above; text in \
quotes and labels before a colon are comments. kalocalc evaluates the same documents on the \
command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# A build without a site has no homepage to name.
if(KALO_WEB_SITE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KALO_WEB_SITE})
endif()
# The libraries Kalo links are found by dpkg-shlibdeps; what it loads by name is not:
# libqt6svg6 holds the image plug-in that reads the SVG images, and the editor's faces
# ("Helvetica" and "Lucida Grande" in the settings) resolve to URW's Nimbus Sans and DejaVu.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-wayland: a native client on a Wayland session rather than one through XWayland, where
# the global key would only see keys meant for X windows. qt6-translations-l10n: Qt's own words
# (its dialogs, the names of keys, the shortcut field) in the language Kalo speaks, so that no
# window mixes two languages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, qt6-wayland, qt6-translations-l10n, fonts-urw-base35, fonts-dejavu-core")
# xdg-open for web pages (a notice's, the download page, a help address the build names); a
# tray for the menu-bar mode is the desktop's business.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The two shared libraries get a shlibs file and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
