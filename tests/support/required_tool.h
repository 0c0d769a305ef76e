#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/run_program.h"

// Tests that need a host tool (sox, lame, mpg123, Xvfb) skip themselves where
// it is missing, so that a developer without it still runs the rest. The test
// command sets VELLOMIR_REQUIRE_TOOLS=1: the install script put every such
// tool in, so there a missing one is a broken install and fails the test.
namespace test {

// Whether the run was told that every tool is installed.
inline bool tools_required() {
    const char* value = std::getenv("VELLOMIR_REQUIRE_TOOLS");
    return value && std::strcmp(value, "1") == 0;
}

// Marks the running test skipped for the reason, or failed when tools are
// required; the caller then returns.
inline void skip_or_fail(const std::string& reason) {
    if (tools_required())
        ADD_FAILURE() << reason << " (VELLOMIR_REQUIRE_TOOLS=1)";
    else
        [&] { GTEST_SKIP() << reason; }();
}

// True when the program is on the PATH; otherwise skips or fails the running
// test as skip_or_fail does, and the caller returns:
//   if (!test::require_tool("sox")) return;
inline bool require_tool(const std::string& program) {
    if (has_program(program))
        return true;
    skip_or_fail(program + " is not installed");
    return false;
}

}  // namespace test
