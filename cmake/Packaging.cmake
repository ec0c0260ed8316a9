# A Debian package of the installed tree. scripts/package builds it with
# Debian's build flags (the deb preset) and writes
# build/deb/brikato_<version>_<arch>.deb; from any configured build folder,
# `cpack -G DEB` does the same with that build's flags.
set(BRIKATO_MAINTAINER "Brikato developers <brikato@example.org>")

# The package's changelog, dated as Debian writes it (RFC 2822). The package
# is native (this project packages itself), so it is changelog.gz.
function(brikato_rfc2822_date out iso)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${iso}")
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Zeller's congruence: 0 is Saturday.
  set(m ${month})
  set(y ${year})
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400) % 7")
  set(weekdays Sat Sun Mon Tue Wed Thu Fri)
  list(GET weekdays ${weekday} weekday)
  math(EXPR month_index "${month} - 1")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET months ${month_index} month)
  set(${out} "${weekday}, ${day} ${month} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()
brikato_rfc2822_date(BRIKATO_RELEASE_DATE_RFC2822 ${BRIKATO_RELEASE_DATE})
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
brikato_gzip(package_changelog ${CMAKE_BINARY_DIR}/changelog)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRIKATO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; Qt loads the X11
# platform plugin at run time, so it is named here. Without Tahoma (fonts-wine)
# the game falls back to the system's sans font, so that is only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
