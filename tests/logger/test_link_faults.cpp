// A device that misbehaves, on the real clock: whatever comes back, the exchange fails with 2
// within its time-out budget (three tries of 1000 ms, shortened on the fake link), and nothing
// hangs.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/logger/logger_test_util.h"

using loggertest::FakeLink;

namespace {

int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 since)
        .count();
}

// Three tries of 1000 ms (as long as the fake link makes them), and room for the 5 ms and 30 ms
// polling steps of a loaded machine.
int64_t BudgetMs() {
    return 3 * LoggerClock::Span(1000) + 1000;
}

class LoggerBadReplies : public testing::TestWithParam<const char*> {};

TEST_P(LoggerBadReplies, ExchangeFailsWithinItsBudgetAndTheLinkGoesOn) {
    const std::string mode = GetParam();
    FakeLink fake({"--model-id", "LV40C", "--version", "150", "--part-number", "58302-04",
                   "--fault", mode + ":PKWD829"},
                  1);
    ASSERT_EQ(fake.Open(), 0);
    const auto start = std::chrono::steady_clock::now();
    quvoAStr_C version = "untouched";
    EXPECT_EQ(fake.link.QueryModelVersion(version), 2);
    EXPECT_LE(ElapsedMs(start), BudgetMs());
    EXPECT_STREQ(version.GetBuffer(), "untouched");
    // A megabyte of junk takes the line seconds to drain; the others pass at once.
    if (mode == "flood") return;
    quvoAStr_C part;
    EXPECT_EQ(fake.link.QueryPartNumber(part), 0);
    EXPECT_STREQ(part.GetBuffer(), "58302-04");
}

INSTANTIATE_TEST_SUITE_P(Modes, LoggerBadReplies,
                         testing::Values("garbage", "nul", "flood", "unsolicited", "bad-checksum",
                                         "no-checksum", "silent"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c; ++c) {
                                 if (*c != '-') name += *c;
                             }
                             return name;
                         });

// On a clock held still: whatever ends here ends on the hang-up, never on a time-out.
TEST(LoggerHangUp, VanishedDeviceFailsTheExchangeAndGetsNoGoodbye) {
    FakeLink fake({"--model-id", "TQ720", "--version", "150", "--part-number", "1", "--fault",
                   "hangup:PKWD709"},
                  loggertest::ScaledClock::kHeld);
    ASSERT_EQ(fake.Open(), 0);
    ASSERT_EQ(fake.link.GetModelType(), 5);
    int percent = -1;
    EXPECT_EQ(fake.link.QueryMemoryPercent(percent), 2);
    EXPECT_TRUE(fake.clock.StillHeld());
    EXPECT_TRUE(fake.fake.WaitForExit(loggertest::kWaitMs));
    EXPECT_TRUE(fake.link.IsDeviceGone());
    // A sport model's goodbye is repeated for ten seconds of link time while it fails; a device
    // that is gone is not greeted at all.
    fake.link.Close();
    EXPECT_TRUE(fake.clock.StillHeld());
    EXPECT_FALSE(fake.link.IsOpen());
}

TEST(LoggerHangUp, DeviceVanishingDuringDetectionGivesFourteenAtOnce) {
    FakeLink fake({"--model-id", "TQ720", "--version", "150", "--part-number", "1", "--fault",
                   "hangup:PKWD826"},
                  loggertest::ScaledClock::kHeld);
    EXPECT_EQ(fake.Open(), 14);
    // 500 ms of settling; the rest answered at once or ended by the hang-up.
    EXPECT_TRUE(fake.clock.StillHeld());
    EXPECT_FALSE(fake.link.IsOpen());
}

}  // namespace
