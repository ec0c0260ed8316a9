# The version and the day it was released, read from the first entry of
# debian/changelog: one place for both, which the Debian package, the
# program, the metainfo and the manual pages all take. Included before
# project(), which is given the version.
#   BRIKATO_CHANGELOG_VERSION  1.0.0       (the upstream part of 1.0.0, 1.0.0-1, 1:1.0.0-0.1)
#   BRIKATO_RELEASE_DATE       2026-12-18

# brikato_read_changelog(<file> <version var> <date var> <error var>): sets
# the error variable to what is wrong with the file's first entry, or to "".
function(brikato_read_changelog file version_var date_var error_var)
  set(${version_var} "" PARENT_SCOPE)
  set(${date_var} "" PARENT_SCOPE)
  file(STRINGS ${file} head LIMIT_COUNT 1)
  file(STRINGS ${file} trailer REGEX "^ -- " LIMIT_COUNT 1)
  # [epoch:]upstream[-revision]: the program's version is the upstream part,
  # which project() needs as numbers, x.y.z.
  if(NOT head MATCHES "^brikato \\(([0-9]+:)?([0-9]+\\.[0-9]+\\.[0-9]+)(-[0-9A-Za-z.+~]+)?\\) ")
    set(${error_var} "${file} does not begin with an entry for brikato (x.y.z or x.y.z-revision): ${head}" PARENT_SCOPE)
    return()
  endif()
  set(version ${CMAKE_MATCH_2})
  if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(${error_var} "${file}'s first entry has no date as Debian writes it: ${trailer}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR day "${CMAKE_MATCH_1}") # "08" as 8
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month EQUAL -1)
    set(${error_var} "${file}'s first entry has no month as Debian writes it: ${trailer}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR month "${month} + 1")
  if(day LESS 10)
    string(PREPEND day 0)
  endif()
  if(month LESS 10)
    string(PREPEND month 0)
  endif()
  set(${version_var} ${version} PARENT_SCOPE)
  set(${date_var} ${year}-${month}-${day} PARENT_SCOPE)
  set(${error_var} "" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
  brikato_read_changelog(${_changelog} BRIKATO_CHANGELOG_VERSION BRIKATO_RELEASE_DATE _error)
  if(_error)
    message(FATAL_ERROR "${_error}")
  endif()
endif()
