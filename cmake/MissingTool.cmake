# Tests whose tool is not installed here. Such a test reports itself skipped
# (exit code 77, CTest's SKIP_RETURN_CODE) with a line naming the Debian
# package that brings the tool, so that a distribution's build runs ctest with
# what it has. With the environment variable BRIKATO_REQUIRE_ALL_TOOLS set to
# a non-empty value, as scripts/test sets it, the same test fails instead:
# nothing is skipped where we test. The e2e tests decide the same way in
# tests/e2e/harness/tools.py (need_tools), GoogleTest cases in tests/needs_tool.h.
#   brikato_missing_tool(<test> <what is missing> <Debian package>)
function(brikato_missing_tool test what package)
  add_test(NAME ${test}
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/missing-tool.sh "${what}" "${package}")
  set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
