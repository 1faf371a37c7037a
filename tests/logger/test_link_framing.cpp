// Sentences going out: frames byte for byte, and the paced writes of fast-write mode.
#include <gtest/gtest.h>

#include "tests/logger/logger_test_util.h"

using loggertest::CountingClock;
using loggertest::ScriptedLink;

namespace {

// An empty expected frame can stand for refusal without ambiguity, because even an empty body
// frames to six bytes, "$*00\r\n".
struct FrameCase {
    std::string body;
    std::string frame;  // empty: refused
};

// The two hex digits are the XOR of the body's characters, without the '$' and '*': for "PKWD810"
// 0x50, 0x4B, 0x57, 0x44, 0x38, 0x31 and 0x30 give 0x31. The literals with \x01 and \x7F are split
// before the 'B', which is a hex digit and would otherwise join the escape.
TEST(LoggerFraming, FramesAreByteExact) {
    // The longest body still accepted; with one more 'A' it must be refused.
    const std::string longest(LoggerLink::kMaxBodyLength, 'A');
    // 505 'A's: an odd count of 0x41 XORs to 0x41.
    const FrameCase cases[] = {
        {"PKWD810", "$PKWD810*31\r\n"},
        {"PMTK182,2,8", "$PMTK182,2,8*33\r\n"},
        {"TAVIK241,1", "$TAVIK241,1*6B\r\n"},
        {"PKWD834,1,5,100", "$PKWD834,1,5,100*2E\r\n"},
        {"PKWD830,Ann", "$PKWD830,Ann*5E\r\n"},
        {"", "$*00\r\n"},
        {longest, "$" + longest + "*41\r\n"},
        {longest + "A", ""},
        {"PKWD830,A$B", ""},
        {"PKWD830,A*B", ""},
        {"PKWD830,A\rB", ""},
        {"PKWD830,A\nB", ""},
        {"PKWD830,A\x01"
         "B",
         ""},
        {"PKWD830,A\x7F"
         "B",
         ""},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters so that a failure on the longest bodies stays readable.
        SCOPED_TRACE(c.body.substr(0, 40));
        EXPECT_EQ(LoggerLink::FrameCommand(c.body.c_str()), c.frame);
    }
}

TEST(LoggerFraming, FastWriteSendsSixBytePiecesEachFollowedByAPause) {
    struct Case {
        bool fast;
        std::string body;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        // 13 bytes: ceil(13 / 6) = 3 pieces.
        {true, "PKWD810", {"write 6", "sleep 100", "write 6", "sleep 100", "write 1", "sleep 100"}},
        // 18 bytes: three full pieces, a pause after the last one too.
        {true,
         "PMTK182,2,10",
         {"write 6", "sleep 100", "write 6", "sleep 100", "write 6", "sleep 100"}},
        // A frame of at most 6 bytes goes out whole.
        {true, "", {"write 6"}},
        {false, "PKWD810", {"write 13"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        CountingClock clock;
        // Clock and port log into the same list, so the order of writes and pauses is checked, not
        // just their number.
        ScriptedLink scripted(clock, &clock.events);
        scripted.link.SetFastWrite(c.fast);
        const std::string frame = LoggerLink::FrameCommand(c.body.c_str());
        scripted.link.Write(frame);
        EXPECT_EQ(clock.events, c.events);
        // The pieces put together must give the frame again, with nothing lost or doubled at the
        // cuts.
        EXPECT_EQ(scripted.port->written, frame);
    }
}

TEST(LoggerProgress, RangesAreClampedAndReportsCarryTheirValues) {
    struct Seen {
        int position, code;
        int64_t value1, value2;
    };
    // Static because the callback lambda captures nothing and could not reach a local vector;
    // cleared next, since it outlives a repeated run of the test.
    static std::vector<Seen> seen;
    seen.clear();
    LoggerProgress progress;
    EXPECT_TRUE(progress.Report(105));  // nobody to tell
    // The user pointer is null for now and the callback dereferences it, so userData has to be set
    // before the next Report.
    progress.Init(
        [](int position, void* user, int code, int64_t value1, int64_t value2) {
            seen.push_back({position, code, value1, value2});
            return *static_cast<bool*>(user);
        },
        nullptr, -5, 150);
    EXPECT_EQ(progress.position, 0);
    EXPECT_EQ(progress.total, 100);
    // An end below the start is raised to the start: 70 to 40 becomes 70 to 70.
    progress.SetRange(70, 40);
    EXPECT_EQ(progress.position, 70);
    EXPECT_EQ(progress.total, 70);
    bool answer = false;
    progress.userData = &answer;
    // The callback's false must come back as the result. 32768 and 65536 would be changed by a
    // pass through 16 bits.
    EXPECT_FALSE(progress.Report(112, 32768, 65536));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].position, 70);
    EXPECT_EQ(seen[0].code, 112);
    EXPECT_EQ(seen[0].value1, 32768);
    EXPECT_EQ(seen[0].value2, 65536);
    // Reset restores the range 0 to 100 but keeps the callback registered.
    progress.Reset();
    EXPECT_EQ(progress.position, 0);
    EXPECT_EQ(progress.total, 100);
    EXPECT_NE(progress.callback, nullptr);
}

}  // namespace
