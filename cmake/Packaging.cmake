# A Debian package of the installed tree: from build/release, `cpack -G DEB`
# (or `cmake --build --preset release --target package`) writes
# brikato_<version>_<arch>.deb there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brikato)
set(CPACK_PACKAGE_VENDOR "the Brikato developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Пятнашки (Fifteen Puzzle), a 4 x 4 sliding-tile puzzle")
set(CPACK_PACKAGE_DESCRIPTION
    "Fifteen numbered pink tiles and one empty cell on a 4 x 4 board. Click a\n\
tile in line with the empty cell and every tile between slides one cell\n\
towards it. «Смешать» (shuffle) deals a new game that can always be solved\n\
and restarts the clock.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brikato developers <brikato@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; Qt loads the X11
# platform plugin and the game's Tahoma at run time, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
