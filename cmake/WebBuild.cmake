# Builds the web page and the core tests with emscripten, in a tree of their
# own (the page lands in <build>/site/):
#   cmake -DSOURCE_DIR=<source> -DBUILD_DIR=<build> [-DWERROR=ON] [-DTESTS=OFF] -P WebBuild.cmake
# scripts/web and the web tests (tests/web) both build this way.
cmake_minimum_required(VERSION 3.25)
find_program(emcmake emcmake)
if(NOT emcmake)
  message(FATAL_ERROR "emcmake not found: install the Debian package emscripten")
endif()
# emscripten's own scripts need Debian's node modules (acorn), which a node
# not from Debian does not look for.
if(EXISTS /usr/share/nodejs)
  if(DEFINED ENV{NODE_PATH})
    set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
  else()
    set(ENV{NODE_PATH} "/usr/share/nodejs")
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/TreeBuild.cmake)
brikato_build_tree(web ${emcmake} ${CMAKE_COMMAND})
