# Makes the game's page at build time, once the form's program has told what
# the form draws:
#   cmake -DNODE=<node> -DFORM_TEXT=<form_text.js> -DFONT_TOOL=<form_font.py>
#         -DPRERENDER=<prerender.mjs> -DTEMPLATE=<index.html.in> -DFORMS_CSS=<forms.css>
#         -DSITE=<site> -P Page.cmake
# For each font of the form (its family, regular or bold) the face is found
# and served cut to the characters the form can show; a browser whose system
# has the family takes that one; without either, the browser's sans-serif.
# The form as the page's program first shows it goes into the page as HTML
# (prerender.mjs), to be painted before the program has loaded.
execute_process(COMMAND ${NODE} ${FORM_TEXT} OUTPUT_VARIABLE fonts RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "the form's program failed (${status})")
endif()

# The regular face of `family`: Debian's fonts-wine keeps Tahoma out of
# fontconfig's sight; any other family as fontconfig knows it.
function(find_face family out)
  set(file "")
  if(family STREQUAL "Tahoma" AND EXISTS /usr/share/wine/fonts/tahoma.ttf)
    set(file /usr/share/wine/fonts/tahoma.ttf)
  else()
    find_program(fc_list fc-list)
    if(fc_list)
      execute_process(COMMAND ${fc_list} "${family}:style=Regular" file OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REGEX MATCH "^[^:\n]+\\.(ttf|otf)" file "${found}")
    endif()
  endif()
  set(${out} "${file}" PARENT_SCOPE)
endfunction()

file(GLOB old ${SITE}/form-*.woff2)
if(old)
  file(REMOVE ${old})
endif()
set(BRIKATO_FONT_FACES "")
set(BRIKATO_FONT_PRELOAD "")
string(REPLACE "\n" ";" lines "${fonts}")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 family)
  list(GET fields 1 weight)
  list(GET fields 2 characters)
  if(weight STREQUAL "bold")
    set(css_weight bold)
    set(local "local(\"${family} Bold\"), ")
  else()
    set(css_weight normal)
    set(local "local(\"${family}\"), ")
  endif()
  find_face("${family}" face)
  set(src "${local}")
  if(face)
    string(REGEX REPLACE "[^A-Za-z0-9]+" "-" stem "${family}-${weight}")
    string(TOLOWER "form-${stem}.woff2" name)
    execute_process(COMMAND ${FONT_TOOL} ${face} ${weight} "${characters}" ${SITE}/${name} RESULT_VARIABLE status)
    if(status)
      message(FATAL_ERROR "cutting ${face} for ${family} ${weight} failed (${status}): needs Debian's fonttools, python3-brotli and python3-fontforge")
    endif()
    string(APPEND src "url(\"${name}\") format(\"woff2\")")
    string(APPEND BRIKATO_FONT_PRELOAD "<link rel=\"preload\" href=\"${name}\" as=\"font\" type=\"font/woff2\" crossorigin>\n")
  else()
    message(STATUS "no font file for ${family} (Tahoma: Debian package fonts-wine): the page uses the system's or its sans-serif font")
    string(REGEX REPLACE ", $" "" src "${src}")
  endif()
  string(APPEND BRIKATO_FONT_FACES
         "@font-face {\n  font-family: \"${family}\";\n  src: ${src};\n  font-weight: ${css_weight};\n  font-display: block;\n}\n")
endforeach()
execute_process(COMMAND ${NODE} ${PRERENDER} ${SITE} OUTPUT_VARIABLE shown RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "showing the form under node failed (${status})")
endif()
string(JSON BRIKATO_PAGE_TITLE GET "${shown}" title)
string(JSON BRIKATO_PAGE_BODY_STYLE GET "${shown}" bodyStyle)
string(JSON BRIKATO_PAGE_FORM GET "${shown}" html)
string(REPLACE "&" "&amp;" BRIKATO_PAGE_TITLE "${BRIKATO_PAGE_TITLE}")
string(REPLACE "<" "&lt;" BRIKATO_PAGE_TITLE "${BRIKATO_PAGE_TITLE}")
file(READ ${FORMS_CSS} BRIKATO_FORMS_CSS)
configure_file(${TEMPLATE} ${SITE}/index.html @ONLY)
# The comments are the source's: the page goes without its style's and its
# scripts' whole-line ones, which every first load would pay for.
file(READ ${SITE}/index.html page)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" page "${page}")
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
