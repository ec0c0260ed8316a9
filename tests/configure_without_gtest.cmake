# The project configured where GoogleTest cannot be found (find_package is
# told not to look, CMAKE_DISABLE_FIND_PACKAGE_GTest): with the tests on it
# stops, naming the package to install and -DBUILD_TESTING=OFF; with that
# option the game alone configures.
#   cmake -DSOURCE_DIR=<the source folder> -DSCRATCH=<a scratch folder> -DGENERATOR=Ninja
#         -P configure_without_gtest.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SCRATCH})
set(problems "")

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH}/with-tests -G ${GENERATOR}
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DBUILD_TESTING=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  string(APPEND problems "  with the tests on, the configuration went through without GoogleTest\n")
endif()
foreach(needed "libgtest-dev" "-DBUILD_TESTING=OFF")
  string(FIND "${err}" "${needed}" at)
  if(at EQUAL -1)
    string(APPEND problems "  with the tests on, the error does not name ${needed}:\n${err}\n")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH}/game-alone -G ${GENERATOR}
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DBUILD_TESTING=OFF
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(APPEND problems "  with -DBUILD_TESTING=OFF, the configuration failed (${rc}):\n${err}\n")
endif()

if(problems)
  message(FATAL_ERROR "Configured without GoogleTest:\n${problems}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
