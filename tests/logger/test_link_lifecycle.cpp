// Opening and closing a link: ports that are missing or silent, reopening, baud changes the
// line refuses, and the patient goodbye of the sport models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/logger/logger_test_util.h"

using loggertest::FakeLink;
using loggertest::kFakePort;
using loggertest::ScaledClock;

namespace {

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

struct Report {
    int position, code;
    int64_t port;
    bool operator==(const Report& o) const {
        return position == o.position && code == o.code && port == o.port;
    }
};

bool Record(int position, void* user, int code, int64_t value1, int64_t) {
    static_cast<std::vector<Report>*>(user)->push_back({position, code, value1});
    return true;
}

TEST(LoggerLinkLifecycle, PortWithoutDeviceGivesOneAndStaysClosed) {
    setenv("GTS_COM7", "/nonexistent/ttyUSB0", 1);
    ScaledClock clock(10);
    LoggerLink link(kFakePort, LoggerLink::kNormalBaudRate, clock);
    std::vector<Report> reports;
    LoggerProgress progress;
    progress.Init(Record, &reports, 20, 60);
    EXPECT_EQ(link.Open(progress), 1);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(reports, (std::vector<Report>{{20, 105, kFakePort}, {60, 105, kFakePort}}));
    unsetenv("GTS_COM7");
}

TEST(LoggerLinkLifecycle, DeviceThatNeverAnswersGivesFourteenAndIsClosed) {
    FakeLink fake({"--model-id", "TQ610", "--fault", "silent"});
    EXPECT_EQ(fake.Open(), 14);
    EXPECT_FALSE(fake.link.IsOpen());
    // Model query, family 1's hello, and the goodbye of the closing link: each tried three times.
    const auto received = fake.fake.Received();
    EXPECT_EQ(received.size(), 9u);
    EXPECT_EQ(Count(received, "PKWD810"), 3);
    EXPECT_EQ(Count(received, "TAVIK241,1"), 3);
    EXPECT_EQ(Count(received, "TAVIK241,2"), 3);
}

TEST(LoggerLinkLifecycle, OpeningAnOpenLinkClosesItFirst) {
    FakeLink fake({"--model-id", "LV55E"});
    ASSERT_EQ(fake.Open(), 0);
    ASSERT_EQ(fake.Open(), 0);
    EXPECT_EQ(fake.fake.Received(),
              (std::vector<std::string>{"PKWD810", "PKWD826", "PKWD827", "PKWD810", "PKWD826"}));
}

TEST(LoggerLinkLifecycle, RefusedBaudRateLeavesNoReader) {
    FakeLink fake({"--model-id", "LV55E"});
    ASSERT_EQ(fake.Open(), 0);
    EXPECT_EQ(fake.link.SetBaudRate(12345), 1);
    quvoAStr_C id;
    EXPECT_EQ(fake.link.QueryModel(id), 2);
    // The device answered; nobody read it.
    EXPECT_TRUE(fake.fake.WaitForLine("out PKWD852,LV55E", loggertest::kWaitMs, 4));
    EXPECT_EQ(fake.link.SetBaudRate(115200), 0);
    EXPECT_EQ(fake.link.QueryModel(id), 0);
    EXPECT_TRUE(fake.fake.WaitForLine("in 115200 PKWD810", loggertest::kWaitMs));
}

TEST(LoggerLinkLifecycle, SportModelsGoodbyeIsRepeatedForTenSeconds) {
    FakeLink fake({"--model-id", "BNX70Daze", "--fault", "silent:PKWD827"});
    ASSERT_EQ(fake.Open(), 0);
    fake.link.Close();
    // Three tries an attempt, an attempt every four seconds or so, for ten seconds.
    const int sent = Count(fake.fake.Received(), "PKWD827");
    EXPECT_GE(sent, 6);
    EXPECT_LE(sent, 12);
    EXPECT_EQ(sent % 3, 0);
}

}  // namespace
