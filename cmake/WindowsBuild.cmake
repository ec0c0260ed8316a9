# Builds the game for Windows and its tests with MinGW-w64 (cmake/MinGW.cmake),
# in a tree of its own:
#   cmake -DSOURCE_DIR=<source> -DBUILD_DIR=<build> [-DWERROR=ON] [-DTESTS=OFF] -P WindowsBuild.cmake
# scripts/windows and the Windows tests (tests/windows) both build this way.
cmake_minimum_required(VERSION 3.25)
find_program(mingw_cxx x86_64-w64-mingw32-g++-posix)
if(NOT mingw_cxx)
  message(FATAL_ERROR "x86_64-w64-mingw32-g++-posix not found: install the Debian package g++-mingw-w64-x86-64-posix")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/TreeBuild.cmake)
brikato_build_tree(Windows ${CMAKE_COMMAND} --toolchain ${SOURCE_DIR}/cmake/MinGW.cmake)
