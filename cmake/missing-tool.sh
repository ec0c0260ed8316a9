#!/bin/sh
# Stands in for a test whose tool is missing: missing-tool.sh WHAT PACKAGE.
# Skipped (77), or failed when BRIKATO_REQUIRE_ALL_TOOLS is set; see
# MissingTool.cmake.
if [ -n "${BRIKATO_REQUIRE_ALL_TOOLS:-}" ]; then
  echo "failed: needs $2 ($1 was not found, and BRIKATO_REQUIRE_ALL_TOOLS is set)" >&2
  exit 1
fi
echo "skipped: needs $2 ($1 was not found)"
exit 77
