# Files installed compressed, as Debian keeps manual pages and changelogs:
# gzip -9n, so the archive carries no name or time stamp and is the same from
# build to build.
#   brikato_gzip(<target> <file>...)  writes <file>.gz into the current build
#   folder, at the file's place under the current build or source folder
#   (relative files are read from the current source folder).
function(brikato_gzip target)
  set(outputs "")
  foreach(file IN LISTS ARGN)
    get_filename_component(source "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(IS_PREFIX CMAKE_CURRENT_BINARY_DIR "${source}" NORMALIZE in_build)
    cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR "${source}" NORMALIZE in_source)
    if(in_build)
      file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} "${source}")
    elseif(in_source)
      file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} "${source}")
    else()
      get_filename_component(relative "${source}" NAME)
    endif()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${relative}.gz)
    get_filename_component(folder "${output}" DIRECTORY)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${output}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
