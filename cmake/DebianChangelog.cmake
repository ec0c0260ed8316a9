# The version and the day it was released, read from the first entry of
# debian/changelog: one place for both, which the Debian package, the
# program, the metainfo and the manual pages all take. Included before
# project(), which is given the version.
#   BRIKATO_CHANGELOG_VERSION  1.0.0
#   BRIKATO_RELEASE_DATE       2026-12-18
set(_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
file(STRINGS ${_changelog} _head LIMIT_COUNT 1)
file(STRINGS ${_changelog} _trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _head MATCHES "^brikato \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with an entry for brikato (x.y.z): ${_head}")
endif()
set(BRIKATO_CHANGELOG_VERSION ${CMAKE_MATCH_1})
if(NOT _trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's first entry has no date as Debian writes it: ${_trailer}")
endif()
set(_day ${CMAKE_MATCH_1})
set(_year ${CMAKE_MATCH_3})
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_2} _month)
math(EXPR _month "${_month} + 1")
if(_day LESS 10)
  string(PREPEND _day 0)
endif()
if(_month LESS 10)
  string(PREPEND _month 0)
endif()
set(BRIKATO_RELEASE_DATE ${_year}-${_month}-${_day})
