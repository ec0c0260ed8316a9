# Our own code is built with the common warnings on; third-party headers come
# in as SYSTEM. With BRIKATO_WERROR (the presets set it) they are errors; a
# plain build only shows them, so that the next compiler's new warning does
# not stop a user's build. The main build and the fuzzer's own project
# (tests/fuzz/clang) both include this.
#   brikato_strict(<target>)
function(brikato_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(BRIKATO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
