# The Debian package: after building, `cpack -G DEB` in the build folder writes
# zemplar_<version>_<arch>.deb with what `cmake --install` puts in place (the program, its .desktop
# file and its icon). The 7-Zip archiver and library travel inside the program; the package needs
# Debian's Qt, libcurl and cJSON runtime packages, and the Qt platform plugins for the window.
# Package a build made without ZEMPLAR_SANITIZE.
set(ZEMPLAR_PACKAGE_MAINTAINER "Zemplar maintainers <maintainers@zemplar.invalid>" CACHE STRING
    "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zemplar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SD card updater for the RUK TPMS service tool")
set(CPACK_PACKAGE_DESCRIPTION "Zemplar finds the RUK tyre-pressure service tool's SD card in a card \
reader, tells its model, compares its version with the update server's latest one and upgrades the \
card: it downloads the update package, checks it and unpacks it onto the card. It runs as a window \
or, with --cli, in the terminal.")
set(CPACK_PACKAGE_CONTACT "${ZEMPLAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (Qt Core, Gui and Widgets, libcurl, cJSON and the C and C++
# runtimes) come from dpkg-shlibdeps; the Qt platform plugins, which the window loads at run time,
# are named here. A font that holds the window's Chinese texts is recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)
set(CPACK_STRIP_FILES ON)

include(CPack)
