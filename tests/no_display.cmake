# Starts the game where no graphical display can be reached, once with DISPLAY
# naming an X server that is not running and once with no DISPLAY at all, and
# checks that it says so in one line, naming the display, and exits with
# status 1 rather than Qt's abort.
#   cmake -DBRIKATO=<the built game> -P no_display.cmake
if(NOT EXISTS "${BRIKATO}")
  message(FATAL_ERROR "BRIKATO=${BRIKATO} does not name the built game")
endif()

# A display number with no server behind it.
set(number 97)
while(EXISTS /tmp/.X11-unix/X${number} OR EXISTS /tmp/.X${number}-lock)
  math(EXPR number "${number} + 1")
endwhile()

set(problems "")
foreach(case "DISPLAY=:${number}" "")
  if(case STREQUAL "")
    set(display --unset=DISPLAY)
    set(tried_ru "DISPLAY не задан")
    set(tried_en "DISPLAY is not set")
  else()
    set(display "${case}")
    set(tried_ru "${case}")
    set(tried_en "${case}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM --unset=XDG_SESSION_TYPE
            ${display} "${BRIKATO}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(expected "brikato: не найден графический дисплей (${tried_ru}) / no graphical display found (${tried_en})\n")
  if(NOT status STREQUAL "1")
    string(APPEND problems "  ${tried_en}: exit status ${status}, not 1\n")
  endif()
  if(NOT err STREQUAL expected OR NOT out STREQUAL "")
    string(APPEND problems "  ${tried_en}: printed\n${out}${err}  instead of\n${expected}")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "Without a display the game does not stop cleanly:\n${problems}")
endif()
