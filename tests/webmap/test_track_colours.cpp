// The colour scale tracks are drawn in on the maps and in the profile chart: the 2nd and 98th
// percentiles as its ends, the steps between them, the zones in their own colours, and grey for
// pauses and points without the value, down to the runs a page draws of a stored track.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/values/geo_pos.h"
#include "tests/panels/track_fixture.h"
#include "tests/support/test_files.h"
#include "webmap/track_colours.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

std::vector<double> OneTo(int n) {
    std::vector<double> values;
    for (int i = 1; i <= n; ++i) values.push_back(i);
    return values;
}

TEST(TrackColours, PercentilesByNearestRank) {
    struct Case {
        std::vector<double> values;
        double p, expected;
    } cases[] = {
        {OneTo(100), 2, 2},
        {OneTo(100), 98, 98},
        {OneTo(10), 2, 1},
        {OneTo(10), 98, 10},
        {{5, kNone, 1, kNone, 3}, 50, 3},
        {{7}, 2, 7},
        {{7}, 98, 7},
        {{kNone, kNone}, 50, kNone},
        {{}, 98, kNone},
    };
    for (const Case& c : cases) {
        const double got = TrackColour_Percentile(c.values, c.p);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << c.p << " gave " << got;
        } else {
            EXPECT_EQ(got, c.expected) << "p" << c.p << " of " << c.values.size();
        }
    }
}

TEST(TrackColours, ContinuousScaleZonesAndGrey) {
    // 101 values, the outliers -1000 and 5000 beyond both percentiles: the scale runs from the
    // 3rd smallest (2) to the 99th (98).
    std::vector<double> values = {-1000, kNone, 5000};
    for (int i = 1; i <= 99; ++i) values.push_back(i);
    const TrackColourScale scale = TrackColourScale::Continuous(values);
    EXPECT_EQ(scale.Low(), 2);
    EXPECT_EQ(scale.High(), 98);
    ASSERT_EQ(scale.Palette().size(), static_cast<size_t>(kTrackColourSteps + 1));
    EXPECT_EQ(scale.Palette()[0], kTrackColourGrey);
    const TrackColourScale zones = TrackColourScale::Zones(5);
    ASSERT_EQ(zones.Palette().size(), 6u);
    const TrackColourScale flat = TrackColourScale::Continuous({4, 4, 4});
    const TrackColourScale empty = TrackColourScale::Continuous({kNone});
    struct Case {
        const TrackColourScale& scale;
        double value;
        int index;
    } cases[] = {
        {scale, kNone, 0},
        {scale, 2, 1},
        {scale, -1000, 1},
        {scale, 8, 2},
        {scale, 50, 9},
        {scale, 97.9, 16},
        {scale, 98, 16},
        {scale, 5000, 16},
        {zones, 0, 1},
        {zones, 4, 5},
        {zones, 9, 5},
        {zones, kNone, 0},
        {flat, 4, kTrackColourSteps / 2 + 1},
        {empty, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.scale.IndexOf(c.value), c.index) << c.value;
    EXPECT_EQ(scale.ColourOf(kNone), kTrackColourGrey);
    EXPECT_EQ(zones.ColourOf(0), kTrackZoneColour[0]);
    EXPECT_EQ(zones.ColourOf(4), kTrackZoneColour[4]);
    // The steps run from the cold end to the hot one, each its own colour.
    for (int i = 2; i <= kTrackColourSteps; ++i)
        EXPECT_NE(scale.Palette()[i], scale.Palette()[i - 1]) << i;
    for (const char* word : {"none", "speed", "height", "slope", "heartRate", "heartRateZone",
                             "power", "powerZone", "cadence"})
        EXPECT_STREQ(TrackColouring_Word(TrackColouring_Read(word)), word);
    EXPECT_EQ(TrackColouring_Read("Speed"), TrackColouring::kNone);
}

// A stored track: its heart rates as the scale reads them, a point without a reading and one
// that ends a pause grey, the zones by their lower bounds, and the runs a page draws.
TEST(TrackColours, StoredTrackValuesAndRuns) {
    testsupport::TempFolder tmp;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const std::u16string name = u"Colours";
    wivProjectDB* db = tracktest::NewWorkspaceProject(tmp.File("program"), tmp.File("ws"), name);
    ASSERT_TRUE(db);
    wivLine_C* line = wivLine_Create(db, u"Ride", tracktest::TrackType(db), nullptr, nullptr);
    ASSERT_TRUE(line);
    // Heart rates; 0 a point without a reading; the point at 5 ends a pause.
    const double bpm[] = {100, 100, 0, 150, 150, 150, 180, 180};
    const int64_t start = tracktest::At(2024, 6, 1, 9, 0, 0);
    wivWayPoint_C* after = nullptr;
    for (int i = 0; i < 8; ++i) {
        wivNewWayPoint wp{line, exporttest::NoMapPos(),
                          exporttest::Pos(8.5 + i * 0.001, 47.0 + (i % 2) * 0.0005, 400 + i * 2)};
        wp.order = i;
        wp.values.bpm = bpm[i];
        if (i == 5) wp.values.flags = kPointEndsPause;
        wivTime at;
        at.Set(static_cast<uint64_t>(start + i * 10 * tracktest::kSecond));
        wivLogValues log;
        log.timeHigh = at.high;
        log.timeLow = at.low;
        log.speed = 20;
        after = wivWayPoint_CreateWithLog(db, wp, after, log);
        ASSERT_TRUE(after);
    }
    wivLine_Rebuild(line);

    // The values as the scale reads them, NaN for none.
    const auto expectValues = [&](TrackColouring colouring, const TrackZoneBounds& zones,
                                  const std::vector<double>& expected) {
        const TrackColourValues walk = TrackColour_LineValues(line, colouring, zones);
        ASSERT_EQ(walk.values.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(std::isnan(walk.values[i]), std::isnan(expected[i])) << i;
            if (!std::isnan(expected[i])) EXPECT_EQ(walk.values[i], expected[i]) << i;
        }
    };
    expectValues(TrackColouring::kHeartRate, {}, {100, 100, kNone, 150, 150, kNone, 180, 180});
    const TrackZoneBounds bounds = {0, 120, 160};
    expectValues(TrackColouring::kHeartRateZone, bounds, {0, 0, kNone, 1, 1, kNone, 2, 2});
    // Every point is drawn (a zigzag keeps each of its corners): the step into a point takes its
    // colour, a run per change.
    const std::string record =
        TrackColour_PageRecord(7, line, TrackColouring::kHeartRateZone, bounds);
    EXPECT_NE(record.find("\"colouring\":\"heartRateZone\",\"zones\":true"), std::string::npos)
        << record;
    EXPECT_NE(record.find("\"runs\":[0,1,1,0,2,2,4,0,5,3]"), std::string::npos) << record;
    // The heights climb 2 m a step of more than 25 m: the slope over the step.
    const TrackColourValues slope = TrackColour_LineValues(line, TrackColouring::kSlope);
    EXPECT_TRUE(std::isnan(slope.values[0]));
    const double step = GeoDistanceKm(8.502, 47.0, 8.503, 47.0005) * 1000;
    EXPECT_NEAR(slope.values[3], 2.0 / step * 100, 1e-9);
    manager.CloseActiveProject();
}

}  // namespace
