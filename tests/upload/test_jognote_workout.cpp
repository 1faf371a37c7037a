/*
 * Checks how a track becomes the date, metres, seconds and route text of a workout. The fixture
 * lays out a line with logged times, and Built() runs BuildJogNoteWorkout over it with a fixed
 * present moment, so no result depends on the clock. Times are 64-bit counts of 100 ns, and a
 * missing or reversed one has to end as 0 seconds.
 */
#include "upload/jognote_workout.h"

#include <string>

#include "store/values/time_value.h"
#include "tests/store/line_test_util.h"
#include "tests/support/utf_text.h"
#include "upload/jognote_upload_item.h"

namespace {

using testsupport::N;

constexpr uint64_t kSecond = 10000000;

uint64_t FileTime(int64_t unixSeconds) {
    wivTime t;
    t.TimeToFileTime(unixSeconds, 0);
    return t.Get();
}

// 2010-03-01 20:00 UTC.
const uint64_t kStart = FileTime(1267473600);

class JogNoteWorkoutTest : public testing::Test {
  protected:
    // A line along the positions; each point logged at its time (none for 0), the line's
    // start time set when start is not 0.
    wivLine_C* Line(const std::vector<std::pair<double, double>>& at,
                    const std::vector<uint64_t>& times, uint64_t start) {
        // The vector times needs an entry for each position, as the loop indexes both by i. A pair
        // holds the longitude first, then the latitude.
        wivLine_C* line = project.NewLine();
        wivWayPoint_C* after = nullptr;
        for (size_t i = 0; i < at.size(); ++i) {
            wivNewWayPoint wp(line, linetest::Px(int32_t(at[i].first * 1000), 0),
                              linetest::Pos(at[i].first, at[i].second));
            wp.order = int32_t(i);
            wivLogValues log;
            log.timeHigh = uint32_t(times[i] >> 32);
            log.timeLow = uint32_t(times[i]);
            after = times[i] ? wivWayPoint_CreateWithLog(&project.db, wp, after, log)
                             : wivWayPoint_Create(&project.db, wp, after);
        }
        wivLine_ComputeLevels(line);
        if (start) wivLine_SetStartTime(line, uint32_t(start >> 32), uint32_t(start));
        return line;
    }
    // Sport and diary are set beforehand to show that the build leaves them alone. The bias is the
    // minutes to add to local time to reach UTC, so -540 is nine hours east.
    CUploadJogNoteItem Built(wivLine_C* line, int32_t bias = 0) {
        CUploadJogNoteItem item;
        item.track = line;
        item.sportType = u"walk";
        item.diary = u"kept";
        BuildJogNoteWorkout(item, bias, FileTime(1700000000));  // 2023-11-14 22:13 UTC
        return item;
    }

    linetest::Project project;
};

TEST_F(JogNoteWorkoutTest, DateMetresAndSecondsOfATimedTrack) {
    // The last point lies 3599.9 s after the start (35999 tenths), and the fraction is cut off,
    // not rounded, which gives 3599.
    wivLine_C* line =
        Line({{8.5, 47.3}, {8.51, 47.3}, {8.52, 47.31}},
             {kStart, kStart + 1800 * kSecond, kStart + 35999 * kSecond / 10}, kStart);
    // 20:00 UTC is 05:00 of the next day at UTC+9, hence 2 March; with a bias of 300 it is 15:00
    // on the first.
    const CUploadJogNoteItem item = Built(line, -540);  // UTC+9
    EXPECT_EQ(N(item.date), "2010-03-02");
    EXPECT_EQ(N(item.seconds), "3599");
    const double km = wivLine_GetLength(line, false);
    EXPECT_GT(km, 1.0);
    EXPECT_EQ(N(item.metres), std::to_string(static_cast<long long>(km * 1000)));
    EXPECT_EQ(item.sportType, u"walk");
    EXPECT_EQ(item.diary, u"kept");
    // West of UTC the same start is still the first of March.
    EXPECT_EQ(N(Built(line, 300).date), "2010-03-01");
}

TEST_F(JogNoteWorkoutTest, TheRouteCarriesADroppedPointIntoTheNextOne) {
    wivLine_C* line =
        Line({{8.5, 47.3}, {8.501, 47.3}, {8.502, 47.3}, {8.503, 47.3}},
             {kStart, kStart + 10 * kSecond, kStart + 25 * kSecond, kStart + 40 * kSecond}, kStart);
    auto chain = linetest::ChainOf(line);
    ASSERT_EQ(chain.size(), 4u);
    // The levels decide what goes into the route: a point at -1 is dropped, one at 3 stays. They
    // are set by hand, in place of those computed when the line was built.
    chain[1]->m_level = -1;
    chain[2]->m_level = 3;
    const int leg = static_cast<int>(wivWayPoint_DistanceKm(chain[0], chain[1]) * 1000);
    ASSERT_GT(leg, 50);
    const std::string route = N(JogNoteRoute(line));
    // Point 2 carries the 10 s and the metres of the dropped point 1.
    const std::string expected =
        "[{\"a\":47.3000,\"o\":8.5000,\"s\":0,\"m\":0},{\"a\":47.3000,\"o\":8.5020,\"s\":25,\"m\":";
    // The first step between kept points takes 25 s, because the 10 s up to the dropped point are
    // added to the 15 s after it.
    EXPECT_EQ(route.rfind(expected, 0), 0u) << route;
    EXPECT_EQ(route.find("8.5010"), std::string::npos) << route;
    EXPECT_EQ(route.find(",{\"a\":47.3000,\"o\":8.5030,\"s\":15,\"m\":"), route.rfind(",{"))
        << route;
    EXPECT_EQ(route.back(), ']');
    EXPECT_EQ(route.find(",]"), std::string::npos);
}

// Times that cannot give a duration give 0, never a wrapped count.
TEST_F(JogNoteWorkoutTest, UnknownTimesGiveZeroSeconds) {
    // Without a start time the seconds are 0 although the points lie 60 s apart, and the date
    // falls back to the fixed present. The backwards row would give -60 s, which unsigned
    // arithmetic would turn into a huge count. A null route skips the check of the route.
    const struct {
        const char* name;
        std::vector<uint64_t> times;
        uint64_t start;
        const char* seconds;
        const char* date;
        const char* route;
    } cases[] = {
        {"no start time: dated today",
         {kStart, kStart + 60 * kSecond},
         0,
         "0",
         "2023-11-14",
         nullptr},
        {"no timed last point", {kStart, 0}, kStart, "0", "2010-03-01", "\"s\":0,"},
        {"backwards",
         {kStart + 60 * kSecond, kStart},
         kStart + 60 * kSecond,
         "0",
         "2010-03-01",
         "\"s\":0,"},
        {"untimed first point", {0, kStart}, kStart, "0", "2010-03-01", "\"s\":0,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CUploadJogNoteItem item = Built(Line({{8.5, 47.3}, {8.6, 47.3}}, c.times, c.start));
        EXPECT_EQ(N(item.seconds), c.seconds);
        EXPECT_EQ(N(item.date), c.date);
        if (c.route) {
            const std::string route = N(item.route);
            // Both searches run from the end, so they agree only if the last point's s is 0.
            EXPECT_EQ(route.rfind(c.route), route.rfind("\"s\":")) << route;
        }
    }
}

TEST_F(JogNoteWorkoutTest, ALineWithoutPointsIsAnEmptyRoute) {
    const CUploadJogNoteItem item = Built(project.NewLine());
    EXPECT_EQ(N(item.route), "[]");
    EXPECT_EQ(N(item.seconds), "0");
    EXPECT_EQ(N(item.metres), "0");
    EXPECT_EQ(N(item.date), "2023-11-14");
}

}  // namespace
