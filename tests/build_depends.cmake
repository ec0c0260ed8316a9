# debian/control's Build-Depends and scripts/packages.txt name the same
# packages: every package the Debian build needs is one that scripts/play
# or scripts/test installs, and every package of the game's list (what
# builds and runs the game) is one the package builds or runs with. The
# packages the autopkgtest of debian/tests asks for are among the lists too,
# since ctest runs the same test against the built game.
#   cmake -DSOURCE_DIR=<the source folder> -P build_depends.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE_DIR}/debian/control control)
string(REGEX MATCH "\nBuild-Depends:([^\n]|\n[ \t])*" build_depends "${control}")
string(REGEX MATCH "\nDepends:([^\n]|\n[ \t])*" depends "${control}")
string(REGEX MATCH "\nRecommends:([^\n]|\n[ \t])*" recommends "${control}")
set(named "")
foreach(field build_depends depends recommends)
  string(REGEX REPLACE "^\n[A-Za-z-]+:" "" value "${${field}}")
  string(REGEX REPLACE "\\([^)]*\\)|<[^>]*>|\\$\\{[^}]*\\}|[ \t\n]" "" value "${value}")
  string(REPLACE "," ";" value "${value}")
  list(REMOVE_ITEM value "" debhelper-compat)
  set(${field} ${value})
endforeach()

file(READ ${SOURCE_DIR}/debian/tests/control tests_control)
string(REGEX MATCHALL "(^|\n)Depends:([^\n]|\n[ \t])*" tests_depends "${tests_control}")
string(REGEX REPLACE "(^|\n)Depends:" "," tests_depends "${tests_depends}")
string(REGEX REPLACE "\\([^)]*\\)|<[^>]*>|[ \t\n;]" "" tests_depends "${tests_depends}")
string(REPLACE "," ";" tests_depends "${tests_depends}")
list(REMOVE_ITEM tests_depends "" "@" brikato)

file(STRINGS ${SOURCE_DIR}/scripts/packages.txt lines)
set(section "")
set(game "")
set(all "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[(.*)\\]$")
    set(section ${CMAKE_MATCH_1})
  elseif(NOT line MATCHES "^[ \t]*(#|$)")
    string(STRIP "${line}" line)
    list(APPEND all ${line})
    # [game] and a release's own [game trixie]
    if(section MATCHES "^game( |$)")
      list(APPEND game ${line})
    endif()
  endif()
endforeach()

set(problems "")
foreach(package IN LISTS build_depends)
  if(NOT package IN_LIST all)
    string(APPEND problems "  ${package}: in Build-Depends, in no list of scripts/packages.txt\n")
  endif()
endforeach()
foreach(package IN LISTS tests_depends)
  if(NOT package IN_LIST all)
    string(APPEND problems "  ${package}: in debian/tests/control's Depends, in no list of scripts/packages.txt\n")
  endif()
endforeach()
# g++ comes with build-essential, which every Debian build has.
foreach(package IN LISTS game)
  if(NOT package IN_LIST build_depends AND NOT package IN_LIST depends AND NOT package IN_LIST recommends
     AND NOT package STREQUAL "g++")
    string(APPEND problems "  ${package}: in the game's list, nowhere in debian/control\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "debian/control and scripts/packages.txt disagree:\n${problems}")
endif()
