# The version and the release date taken from debian/changelog's first
# entry: the program's version is the upstream part, whether the entry has a
# Debian revision and an epoch or not; an entry without a version the
# program can carry, or without Debian's date, is refused, saying why.
#   cmake -DSOURCE_DIR=<the source folder> -DSCRATCH=<a scratch folder> -P changelog_version.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/DebianChangelog.cmake)

set(trailer " -- Brikato developers <brikato@example.org>  Fri, 18 Dec 2026 12:00:00 +0000")
# first line (@ for ;)|trailer (empty: the one above)|version, or the error's regex|date
set(cases
  "brikato (1.0.0) unstable@ urgency=medium||1.0.0|2026-12-18"
  "brikato (1.0.0-1) unstable@ urgency=medium||1.0.0|2026-12-18"
  "brikato (1:2.10.3-0.1~bpo12+1) bookworm-backports@ urgency=low||2.10.3|2026-12-18"
  "brikato (1.0.1) unstable@ urgency=medium| -- A <a@example.org>  Mon, 08 Feb 2027 09:00:00 +0100|1.0.1|2027-02-08"
  "brikato (1.0) unstable@ urgency=medium||error:does not begin with an entry for brikato|"
  "brikato (1.0.0~rc1-1) unstable@ urgency=medium||error:does not begin with an entry for brikato|"
  "other (1.0.0) unstable@ urgency=medium||error:does not begin with an entry for brikato|"
  "brikato (1.0.0-1) unstable@ urgency=medium| -- A <a@example.org>  18 Dec 2026|error:no date as Debian writes it|"
  "brikato (1.0.0-1) unstable@ urgency=medium| -- A <a@example.org>  Fri, 18 Dez 2026 12:00:00 +0000|error:no month|"
)

file(MAKE_DIRECTORY ${SCRATCH})
set(problems "")
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 first)
  string(REPLACE "@" ";" first "${first}")
  list(GET fields 1 last)
  list(GET fields 2 want)
  list(GET fields 3 want_date)
  if(last STREQUAL "")
    set(last "${trailer}")
  endif()
  math(EXPR n "${n} + 1")
  set(file ${SCRATCH}/changelog-${n})
  file(WRITE ${file} "${first}\n\n  * A change.\n\n${last}\n")
  brikato_read_changelog(${file} version date error)
  if(want MATCHES "^error:(.*)")
    if(NOT error MATCHES "${CMAKE_MATCH_1}")
      string(APPEND problems "  ${first} / ${last}: error '${error}', version '${version}', expected an error matching '${CMAKE_MATCH_1}'\n")
    endif()
  elseif(error OR NOT version STREQUAL want OR NOT date STREQUAL want_date)
    string(APPEND problems "  ${first} / ${last}: version '${version}', date '${date}', error '${error}'; expected ${want}, ${want_date}\n")
  endif()
endforeach()

# And the project's own changelog gives what dpkg reads from it.
brikato_read_changelog(${SOURCE_DIR}/debian/changelog version date error)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(error)
  string(APPEND problems "  debian/changelog: ${error}\n")
elseif(DPKG_PARSECHANGELOG)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${SOURCE_DIR}/debian/changelog -S Version
                  OUTPUT_VARIABLE dpkg_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^[0-9]+:|-[^-]*$" "" upstream "${dpkg_version}")
  if(NOT upstream STREQUAL version)
    string(APPEND problems "  debian/changelog: version '${version}', dpkg-parsechangelog's upstream part '${upstream}'\n")
  endif()
endif()

if(problems)
  message(FATAL_ERROR "debian/changelog's first entry read wrongly:\n${problems}")
endif()
