# Builds the game for Windows and its tests with MinGW-w64 (cmake/MinGW.cmake),
# in a tree of its own:
#   cmake -DSOURCE_DIR=<source> -DBUILD_DIR=<build> [-DWERROR=ON] [-DTESTS=OFF] -P WindowsBuild.cmake
# scripts/windows and the Windows tests (tests/windows) both build this way.
cmake_minimum_required(VERSION 3.25)
find_program(mingw_cxx x86_64-w64-mingw32-g++-posix)
if(NOT mingw_cxx)
  message(FATAL_ERROR "x86_64-w64-mingw32-g++-posix not found: install the Debian package g++-mingw-w64-x86-64-posix")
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
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja --toolchain ${SOURCE_DIR}/cmake/MinGW.cmake
          -DCMAKE_BUILD_TYPE=Release -DBRIKATO_WERROR=${WERROR} -DBUILD_TESTING=${TESTS}
  OUTPUT_QUIET
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "configuring the Windows build failed (${status}); see ${BUILD_DIR}/CMakeFiles/CMakeOutput.log")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "the Windows build failed (${status})")
endif()
