// A GoogleTest case whose tool or data is not installed: it is skipped, naming
// the Debian package, or fails when the environment variable
// BRIKATO_REQUIRE_ALL_TOOLS is set (as scripts/test sets it), so that nothing
// is skipped where we test. See cmake/MissingTool.cmake.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>

#define BRIKATO_NEEDS_PACKAGE(package)                                                                  \
    do {                                                                                                \
        const char* require_all = std::getenv("BRIKATO_REQUIRE_ALL_TOOLS");                             \
        if (require_all != nullptr && *require_all != '\0')                                             \
            FAIL() << "needs " << (package) << " (and BRIKATO_REQUIRE_ALL_TOOLS is set)";               \
        else                                                                                            \
            GTEST_SKIP() << "needs " << (package);                                                      \
    } while (false)
