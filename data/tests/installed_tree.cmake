# Installs the project into DESTDIR with the /usr prefix a package uses, then
# checks that the program, its menu entry, metainfo, manual pages and every
# icon are there and agree with one another. The manual pages and the
# changelog are installed as they are, uncompressed: debhelper compresses
# them in the Debian package, and other distributions as they do their own.
# BINDIR and MANDIR are the build's configured folders, relative to the
# prefix. Every problem found is listed before it fails.
#   cmake -DBUILD_DIR=... -DDESTDIR=... -DSOURCE_DIR=... -DVERSION=1.0.0 -DAPP_ID=...
#         -DBINDIR=bin -DMANDIR=share/man -DICON_SIZES=16;22;... -P installed_tree.cmake
foreach(var BUILD_DIR DESTDIR SOURCE_DIR VERSION APP_ID BINDIR MANDIR ICON_SIZES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "installed_tree.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DESTDIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${DESTDIR}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(root "${DESTDIR}/usr")
set(problems "")
macro(problem text)
  string(APPEND problems "  ${text}\n")
endmacro()

function(expect_file path)
  if(NOT EXISTS "${root}/${path}" OR IS_DIRECTORY "${root}/${path}")
    problem("missing: /usr/${path}")
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# Reads a 32-bit big-endian number from a hex string at a byte offset.
function(be32 hex offset out)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${hex}" ${at} 8 word)
  math(EXPR value "0x${word}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

set(desktop "share/applications/${APP_ID}.desktop")
set(metainfo "share/metainfo/${APP_ID}.metainfo.xml")
set(svg "share/icons/hicolor/scalable/apps/${APP_ID}.svg")
set(changelog share/doc/brikato/changelog)
set(manual_pages "${MANDIR}/man6/brikato.6" "${MANDIR}/ru/man6/brikato.6")
foreach(path "${BINDIR}/brikato" "${desktop}" "${metainfo}" "${svg}" share/doc/brikato/copyright
             "${changelog}" ${manual_pages})
  expect_file("${path}")
endforeach()

# Nothing compressed: that is the packager's part.
file(GLOB_RECURSE compressed RELATIVE "${root}" "${root}/*.gz" "${root}/*.bz2" "${root}/*.xz" "${root}/*.zst")
foreach(path IN LISTS compressed)
  problem("compressed: /usr/${path}")
endforeach()

# The changelog is debian/changelog as it stands; each manual page is
# groff's text, stamped with the version.
if(EXISTS "${root}/${changelog}")
  file(SHA256 "${root}/${changelog}" installed)
  file(SHA256 "${SOURCE_DIR}/debian/changelog" original)
  if(NOT installed STREQUAL original)
    problem("/usr/${changelog} is not debian/changelog")
  endif()
endif()
foreach(page IN LISTS manual_pages)
  if(EXISTS "${root}/${page}")
    file(STRINGS "${root}/${page}" th REGEX "^\\.TH ")
    if(NOT th MATCHES "^\\.TH BRIKATO 6 [0-9]+-[0-9]+-[0-9]+ \"brikato ${VERSION}\" ")
      problem("/usr/${page}: its .TH line '${th}' is not groff's for brikato ${VERSION}")
    endif()
  endif()
endforeach()

# Each PNG is a real PNG of the size its folder promises.
foreach(size IN LISTS ICON_SIZES)
  set(png "share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${root}/${png}")
    problem("missing: /usr/${png}")
    continue()
  endif()
  file(READ "${root}/${png}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 24 8 chunk)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
    problem("not a PNG: /usr/${png}")
    continue()
  endif()
  be32("${head}" 16 width)
  be32("${head}" 20 height)
  if(NOT width EQUAL size OR NOT height EQUAL size)
    problem("/usr/${png} is ${width}x${height}, not ${size}x${size}")
  endif()
endforeach()

if(EXISTS "${root}/${svg}")
  file(READ "${root}/${svg}" text)
  if(NOT text MATCHES "<svg[^>]*viewBox=\"0 0 [0-9]+ [0-9]+\"")
    problem("/usr/${svg} has no <svg> element with a square viewBox")
  endif()
endif()

# The menu entry starts the installed program and names the installed icon.
if(EXISTS "${root}/${desktop}")
  file(STRINGS "${root}/${desktop}" exec REGEX "^Exec=")
  file(STRINGS "${root}/${desktop}" icon REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
  if(NOT exec STREQUAL "" AND NOT EXISTS "${root}/${BINDIR}/${exec}")
    problem("${desktop}: Exec=${exec} is not an installed program")
  endif()
  if(NOT icon STREQUAL "Icon=${APP_ID}")
    problem("${desktop}: '${icon}' is not the icon installed as ${APP_ID}")
  endif()
endif()

# The metainfo names the same component, menu entry and program.
if(EXISTS "${root}/${metainfo}")
  file(READ "${root}/${metainfo}" text)
  if(NOT text MATCHES "<id>${APP_ID}</id>")
    problem("${metainfo}: <id> is not ${APP_ID}")
  endif()
  if(NOT text MATCHES "<launchable type=\"desktop-id\">${APP_ID}\\.desktop</launchable>")
    problem("${metainfo}: the desktop-id launchable is not ${APP_ID}.desktop")
  endif()
  string(REGEX MATCHALL "<binary>[^<]*</binary>" binaries "${text}")
  foreach(binary IN LISTS binaries)
    string(REGEX REPLACE "</?binary>" "" binary "${binary}")
    if(NOT EXISTS "${root}/${BINDIR}/${binary}")
      problem("${metainfo}: <binary>${binary}</binary> is not installed")
    endif()
  endforeach()
endif()

if(problems)
  message(FATAL_ERROR "The installed tree in ${DESTDIR} is not complete:\n${problems}")
endif()
message(STATUS "Installed tree in ${DESTDIR} is complete")
