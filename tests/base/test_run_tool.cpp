// The helper that runs outside tools for the tests: it must come back when the tool ends, with
// everything the tool wrote, even while a process the tool started still holds the output (as
// the web engine's helpers do when a program crashes), so that a test fails instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/run_tool.h"

namespace {

TEST(RunTool, ReturnsWhenTheToolEndsThoughItsChildHoldsTheOutput) {
    const auto start = std::chrono::steady_clock::now();
    std::string out;
    // More than a pipe holds, so the output is read while the tool runs, then the exit status.
    EXPECT_EQ(testsupport::RunTool({"sh", "-c", "sleep 15 & head -c 200000 /dev/zero; exit 3"},
                                   &out),
              3);
    EXPECT_EQ(out.size(), 200000u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(testsupport::RunTool({"no-such-tool-here"}), -1);
}

}  // namespace
