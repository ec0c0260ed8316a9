# The game's command line, where there is no display at all: each case's exit
# status and what it prints. --help and --version answer without a display;
# anything unknown is refused in one line, and so is a form of Qt's options
# that Qt does not read; Qt's own options pass on to Qt, which then finds no
# display (status 1), as without them.
#   cmake -DBRIKATO=<the built game> -DVERSION=<the project's version> -P command_line.cmake
if(NOT EXISTS "${BRIKATO}")
  message(FATAL_ERROR "BRIKATO=${BRIKATO} does not name the built game")
endif()

set(no_display "^brikato: не найден графический дисплей \\(DISPLAY не задан\\)[^\n]*\n$")
set(unknown_prefix "^brikato: неизвестный аргумент «")
# name|arguments, as a shell splits them|exit status|stdout's regex|stderr's regex
set(cases
  "help|--help|0|^Использование: brikato [^\n]*Usage: brikato .*--version.*man brikato|^$"
  "help, short|-h|0|^Использование: brikato|^$"
  "version|--version|0|^brikato ${VERSION}\n$|^$"
  "version, short|-v|0|^brikato ${VERSION}\n$|^$"
  "unknown option|--shuffle|2|^$|${unknown_prefix}--shuffle», см. brikato --help / unknown argument '--shuffle', see brikato --help\n$"
  "unknown single-dash word|-frobnicate=1|2|^$|${unknown_prefix}-frobnicate=1», [^\n]*\n$"
  "a stray argument|board.txt|2|^$|${unknown_prefix}board.txt», [^\n]*\n$"
  "Qt's option without its value|-style|2|^$|${unknown_prefix}-style», [^\n]*\n$"
  "Qt's options|-style fusion -reverse -qwindowtitle x --platform xcb|1|^$|${no_display}"
  "Qt's option with =|-stylesheet=/dev/null|1|^$|${no_display}"
  # Forms that Qt does not read: -platform=offscreen would open an X11 window.
  "Qt's option with = that Qt reads apart|-platform=offscreen|2|^$|${unknown_prefix}-platform=offscreen», [^\n]*\n$"
  "the same, with two dashes|--display=:0|2|^$|${unknown_prefix}--display=:0», [^\n]*\n$"
  "a flag with a value|-reverse=1|2|^$|${unknown_prefix}-reverse=1», [^\n]*\n$"
)

set(problems "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 arguments)
  list(GET fields 2 status_wanted)
  list(GET fields 3 out_wanted)
  list(GET fields 4 err_wanted)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            --unset=XDG_SESSION_TYPE "${BRIKATO}" ${arguments}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status STREQUAL status_wanted OR NOT out MATCHES "${out_wanted}" OR NOT err MATCHES "${err_wanted}")
    string(APPEND problems "  ${name} (${arguments}): exit status ${status} (not ${status_wanted}), printed\n${out}${err}")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The command line is not answered as it should be:\n${problems}")
endif()
