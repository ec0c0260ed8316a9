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
if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 4)
endif()
if(NOT WERROR)
  set(WERROR OFF)
endif()
if(NOT DEFINED TESTS)
  set(TESTS ON)
endif()
execute_process(
  COMMAND ${emcmake} ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DBRIKATO_WERROR=${WERROR} -DBUILD_TESTING=${TESTS}
  OUTPUT_QUIET
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "configuring the web build failed (${status}); see ${BUILD_DIR}/CMakeFiles/CMakeOutput.log")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "the web build failed (${status})")
endif()
