# Configures and builds a tree of its own for another platform, for the -P
# scripts WebBuild.cmake and WindowsBuild.cmake:
#   brikato_build_tree(<what> <configure command...>)
# with SOURCE_DIR, BUILD_DIR and the optional WERROR (OFF) and TESTS (ON) as
# those scripts take them.
function(brikato_build_tree what)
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
    COMMAND ${ARGN} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
            -DBRIKATO_WERROR=${WERROR} -DBUILD_TESTING=${TESTS}
    OUTPUT_QUIET
    RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "configuring the ${what} build failed (${status}); see ${BUILD_DIR}/CMakeFiles/CMakeOutput.log")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "the ${what} build failed (${status})")
  endif()
endfunction()
