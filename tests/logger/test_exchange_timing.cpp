// How long each exchange waits for a reply that never comes, and how often it asks, on a clock
// that moves only when the link sleeps.
#include <gtest/gtest.h>

#include <functional>

#include "tests/logger/logger_test_util.h"

using loggertest::CountingClock;
using loggertest::ScriptedLink;

namespace {

// Runs exchanges over a scripted link and compares the times of their writes, and the moment they
// give up, with a table. The first test covers exchanges that need a reply: a resend goes out one
// 5 ms poll after the time-out, and when the last try has run out the call returns 2. The second
// covers calls that expect no reply, where writes and sleeps share one event list, so their order
// is checked as well.
struct TimingCase {
    const char* name;
    std::function<int(LoggerLink&)> run;
    // A frame is the body plus six bytes: $, *, two checksum digits, CR and LF. The 7 bytes of
    // PKWD810 therefore make 13.
    int frameLength;
    std::vector<int64_t> sentAt;  // a resend follows each time-out; the 5 ms polls show
    int64_t gaveUpAt;
};

// Three tries of 1000 ms write at 0, 1005 and 2010 and end at 3 * 1005 = 3015. The wait for
// records has a floor of 2000 ms: 50000 records get 50000 / 5 = 10000, but 9000 would get only
// 1800 and so wait 2000.
TEST(LoggerExchangeTiming, UnansweredExchangesResendAfterTheirTimeOutsAndGiveUp) {
    using L = LoggerLink;
    const TimingCase cases[] = {
        {"model query, 1000 ms",
         [](L& l) {
             quvoAStr_C id;
             return l.QueryModel(id);
         },
         13,
         {0, 1005, 2010},
         3015},
        {"memory percent, 2000 ms",
         [](L& l) {
             int percent;
             return l.QueryMemoryPercent(percent);
         },
         13,
         {0, 2005, 4010},
         6015},
        {"waypoint, 5000 ms",
         [](L& l) { return l.SendWaypoint(1, "A", 1, 2); },
         46,
         {0, 5005, 10010},
         15015},
        {"point upload, 3000 ms",
         [](L& l) { return l.StartPoiUpload(1, 1); },
         17,
         {0, 3005, 6010},
         9015},
        // Many records: count / 5 ms a try.
        {"50000 records",
         [](L& l) {
             int length;
             uint32_t crc;
             return l.RequestTrackRecords(0, 50000, length, crc);
         },
         21,
         {0, 10005, 20010},
         30015},
        {"9000 records",
         [](L& l) {
             int length;
             uint32_t crc;
             return l.RequestTrackRecords(0, 9000, length, crc);
         },
         20,
         {0, 2005, 4010},
         6015},
        // Single waits.
        {"erase memory", [](L& l) { return l.EraseMemory(); }, 13, {0}, 40005},
        {"erase log", [](L& l) { return l.EraseLog(); }, 17, {0}, 40005},
        {"ping", [](L& l) { return l.PingTavik(); }, 16, {0}, 1005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingClock clock;
        std::vector<std::string> writes;
        ScriptedLink scripted(clock, &writes, true);
        EXPECT_EQ(c.run(scripted.link), 2);
        std::vector<std::string> expected;
        for (int64_t at : c.sentAt) {
            expected.push_back("write " + std::to_string(c.frameLength) + " at " +
                               std::to_string(at));
        }
        EXPECT_EQ(writes, expected);
        EXPECT_EQ(clock.NowMs(), c.gaveUpAt);
    }
}

TEST(LoggerExchangeTiming, ExchangesWithoutReplyPauseAndSucceed) {
    CountingClock clock;
    ScriptedLink scripted(clock, &clock.events);
    EXPECT_EQ(scripted.link.SendKeepAlive(), 0);
    EXPECT_EQ(scripted.link.GetWaitState(), 11);
    EXPECT_EQ(scripted.link.SetLogBaud(460800), 0);
    EXPECT_EQ(scripted.link.GetWaitState(), 103);
    EXPECT_EQ(scripted.link.SendBlockReply(902, 2), 0);
    // The block reply leaves the wait state to the block read that sends it.
    EXPECT_EQ(scripted.link.GetWaitState(), 103);
    // The length is passed separately because the data contains a zero byte; raw data goes out
    // with no frame or checksum around it.
    scripted.link.WriteRaw(4, "\x01\x02\x03\x00");
    EXPECT_EQ(clock.events, (std::vector<std::string>{"write 13", "sleep 50", "write 23",
                                                      "sleep 200", "write 19", "write 4"}));
    // The digits after * are the XOR of the body's bytes in hex: PKWD828 comes to 3A.
    EXPECT_EQ(scripted.port->written,
              "$PKWD828*3A\r\n$PMTK182,14,460800*36\r\n"
              "$PKWD900,902,2*38\r\n" +
                  std::string("\x01\x02\x03\x00", 4));
}

}  // namespace
