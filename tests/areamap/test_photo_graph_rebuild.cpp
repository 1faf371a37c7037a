// The tracker's profile chart rebuilt from recorded tracks made in the tests: the barometer
// flag, stopped time, top speed, one scale for two height axes, photo marks, times running
// backwards and the labels of climbs and descents.
#include <gtest/gtest.h>

#include <vector>

#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "areamap/photo_graph_rebuild.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "tests/areamap/graph_track.h"
#include "tests/store/export_fixture.h"

namespace {

using graphtest::Point;
using graphtest::Straight;
using graphtest::Track;

// A chart model of the track with the two series, rebuilt.
struct Chart {
    GraphModel model{0};
    // The left series goes to axis 0 and the right one to axis 1, the indices the tests later pass
    // to AxisMinimum and use in a mark's value. The rebuild comes last, over the line, series,
    // plot and x range set before it, so a test with changed points builds a new Track and a new
    // Chart.
    Chart(const Track& track, int left, int right) {
        model.SetLine(track.line);
        model.SetAxisSeries(0, left);
        model.SetAxisSeries(1, right);
        model.SetPlotRect({45, 35, 555, 380});
        model.ResetXRange();
        RebuildPhotoGraph(model);
    }
};

// One height beyond the limit is enough, whatever its sign: 0.2 or -0.2 at a single point clears
// the flag, while 0.1 and -0.1 lie on the limit and leave it set.
TEST(PhotoGraphRebuild, BarometricHeightsBeyondATenthClearTheNoBarometerFlag) {
    struct Case {
        double baro[3];
        bool none;
    };
    const Case cases[] = {
        {{0, 0.1, -0.1}, true},
        {{0.05, -0.05, 0}, true},
        {{0, 0.2, 0}, false},
        {{0, 0, -0.2}, false},
    };
    for (const Case& c : cases) {
        std::vector<Point> points = Straight(3, 20);
        for (int i = 0; i < 3; ++i) points[i].baro = c.baro[i];
        Track track(points);
        Chart chart(track, kSeriesSpeed, kSeriesAltitude);
        EXPECT_EQ(chart.model.Stats().noBaroAltitude, c.none) << c.baro[1] << " " << c.baro[2];
    }
}

// Either of two grounds makes a gap count as stopped: it lasts more than 120 s, whatever the
// speed, or the speed at its end is at most 1 km/h. So 121 s at 50 km/h count in full, 120 s at 5
// km/h count nothing, and 60 s count at 1.0 but not at 1.01. A gap below zero adds nothing and
// takes nothing away, even at speed 0.
TEST(PhotoGraphRebuild, StoppedTimeCountsLongGapsAndSlowOnesNeverBackwards) {
    struct Case {
        double gap;    // seconds from the first point to the second
        double speed;  // km/h at the second
        int64_t stopped;
    };
    const Case cases[] = {
        {121, 50, 121}, {121, 3500, 121}, {60, 1.0, 60}, {60, 1.01, 0},
        {60, 0, 60},    {120, 5, 0},      {-60, 0, 0},   {-200, 50, 0},
    };
    for (const Case& c : cases) {
        std::vector<Point> points = Straight(2, 20);
        points[1].seconds = c.gap;
        points[1].speed = c.speed;
        Track track(points);
        Chart chart(track, kSeriesSpeed, kSeriesAltitude);
        EXPECT_EQ(chart.model.Stats().stoppedTime, c.stopped * kTicksPerSecond)
            << c.gap << " s at " << c.speed;
    }
}

// A point without a record is passed over: the gap runs from the logged point before it, as the
// activity statistics count it.
TEST(PhotoGraphRebuild, AGapIsMeasuredAcrossAPointWithoutARecord) {
    std::vector<Point> points = Straight(3, 0);
    points[1].logged = false;
    points[2].seconds = 1000;
    Track track(points);
    Chart chart(track, kSeriesSpeed, kSeriesAltitude);
    EXPECT_EQ(chart.model.Stats().stoppedTime, 1000 * kTicksPerSecond);
    ASSERT_EQ(chart.model.Samples().size(), 2u);
    // The unlogged point still counts for the distance: 2 km to the last.
    EXPECT_EQ(chart.model.Samples()[1].distance, 2000);
}

// In the first track 3500 and -4 drop out and 42.5 stays. In the second 3000.5 drops out too,
// which leaves the 20 km/h of the untouched first point.
TEST(PhotoGraphRebuild, ImplausibleSpeedsCountZeroForTheTopSpeed) {
    std::vector<Point> points = Straight(4, 20);
    points[1].speed = 3500;
    points[2].speed = -4;
    points[3].speed = 42.5;
    Track track(points);
    Chart chart(track, kSeriesSpeed, kSeriesAltitude);
    EXPECT_DOUBLE_EQ(chart.model.Stats().maxSpeed, 42.5);
    points[3].speed = 3000.5;
    Track wild(points);
    Chart other(wild, kSeriesSpeed, kSeriesAltitude);
    EXPECT_DOUBLE_EQ(other.model.Stats().maxSpeed, 20);
}

// GPS heights run from 100 to 108 and barometric ones from 300 to 500. Both axes must take the
// union, 100 to 500, with equal ticks and labels, so that equal heights lie level on the chart.
TEST(PhotoGraphRebuild, GpsAndBarometricAxesShareOneRange) {
    std::vector<Point> points = Straight(5, 20);
    for (int i = 0; i < 5; ++i) {
        points[i].alt = 100 + 2 * i;
        points[i].baro = 300 + 50 * i;
    }
    Track track(points);
    Chart chart(track, kSeriesAltitude, kSeriesBaroAltitude);
    const GraphModel& m = chart.model;
    EXPECT_EQ(m.AxisMinimum(0), 100);
    EXPECT_EQ(m.AxisMaximum(0), 500);
    EXPECT_EQ(m.AxisMinimum(1), 100);
    EXPECT_EQ(m.AxisMaximum(1), 500);
    EXPECT_EQ(m.TickStep(0), m.TickStep(1));
    EXPECT_EQ(m.FirstTick(0), m.FirstTick(1));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(m.TickLabel(0, k), m.TickLabel(1, k));

    // Speed keeps its own range beside one height axis.
    Chart speed(track, kSeriesSpeed, kSeriesBaroAltitude);
    // The axis holds speed in hundredths of a km/h, so 20 km/h is 2000. The barometric axis starts
    // at 300 and not at 100, since the GPS heights are not charted here and do not widen it.
    EXPECT_EQ(speed.model.AxisMaximum(0), 2000);
    EXPECT_EQ(speed.model.AxisMinimum(1), 300);
}

// A label goes to the sample at which the height has turned by more than 50 from the last extreme,
// not to the extreme itself: after the top of 200 it is index 4 at 149, not index 3. The low is
// then 100, so 150 stays unlabelled and 151 at index 7 is labelled. The opening climb to 151 at
// index 2 is no turn and gets none.
TEST(PhotoGraphRebuild, ClimbAndDescentTurnsOfMoreThanFiftyAreLabelled) {
    const double baro[] = {100, 120, 151, 200, 149, 100, 150, 151, 160};
    std::vector<Point> points = Straight(9, 20);
    for (int i = 0; i < 9; ++i) points[i].baro = baro[i];
    Track track(points);
    Chart chart(track, kSeriesSpeed, kSeriesBaroAltitude);
    std::vector<int> labelled;
    for (size_t i = 0; i < chart.model.Samples().size(); ++i)
        if (chart.model.Samples()[i].label) labelled.push_back(static_cast<int>(i));
    // The first and the last; the turn down from 200 by 51; back up by exactly 50 is no turn,
    // by 51 is.
    EXPECT_EQ(labelled, (std::vector<int>{0, 4, 7, 8}));

    // Without a barometric axis only the ends are labelled.
    Chart gps(track, kSeriesSpeed, kSeriesAltitude);
    labelled.clear();
    for (size_t i = 0; i < gps.model.Samples().size(); ++i)
        if (gps.model.Samples()[i].label) labelled.push_back(static_cast<int>(i));
    EXPECT_EQ(labelled, (std::vector<int>{0, 8}));
}

// Times count from the first point, at 100 s: 40 becomes -60 and 160 becomes 60. The step back
// adds no stopped time, and the step from 40 to 160 is exactly 120 s at 20 km/h, neither long nor
// slow enough to count.
TEST(PhotoGraphRebuild, PointsAndPhotosBeforeTheStartGetNegativeTimes) {
    std::vector<Point> points = Straight(3, 20);
    points[0].seconds = 100;
    points[1].seconds = 40;
    points[2].seconds = 160;
    Track track(points);
    wivPOI_C* hut = wivPOI_Create(&track.project.db, u"Hut", track.project.type,
                                  exporttest::NoMapPos(), exporttest::Pos(8.5, 47, 0), nullptr, 0);
    wivVP_CreateAtWayPoint(track.project.store(), u"Hut", track.project.type, track.line, hut,
                           track.waypoints[1]);
    Chart chart(track, kSeriesSpeed, kSeriesAltitude);
    const auto& samples = chart.model.Samples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[1].time, -60);
    EXPECT_EQ(samples[2].time, 60);
    EXPECT_EQ(chart.model.Stats().stoppedTime, 0);
    ASSERT_EQ(chart.model.PhotoMarks().size(), 1u);
    EXPECT_EQ(chart.model.PhotoMarks()[0].time, -60);
}

TEST(PhotoGraphRebuild, PhotoMarksSitOnTheirSampleOrAtTheirOwnPlaceWithZeroes) {
    std::vector<Point> points = Straight(4, 30);
    for (int i = 0; i < 4; ++i) points[i].alt = 200 + 10 * i;
    Track track(points);
    // A second line in the project, whose point a view point of the first names.
    wivLine_C* stray = track.project.NewLine(u"Other");
    wivLogValues log;
    log.timeHigh = 1;
    wivNewWayPoint made{stray, linetest::Px(1, 1), exporttest::Pos(9, 48, 0)};
    // This point has a record of its own but belongs to the other line, so no sample of the
    // charted track matches it.
    wivWayPoint_C* foreign = wivWayPoint_CreateWithLog(&track.project.db, made, nullptr, log);
    ASSERT_NE(foreign, nullptr);

    wivPOI_C* hut = wivPOI_Create(&track.project.db, u"Hut", track.project.type,
                                  exporttest::NoMapPos(), exporttest::Pos(8.5, 47, 0), nullptr, 0);
    wivVP_CreateAtWayPoint(track.project.store(), u"Hut", track.project.type, track.line, hut,
                           track.waypoints[2]);
    wivVP_Create(track.project.store(), u"Away", track.project.type, track.line, hut, foreign,
                 nullptr);

    Chart chart(track, kSeriesSpeed, kSeriesAltitude);
    const auto& marks = chart.model.PhotoMarks();
    ASSERT_EQ(marks.size(), 2u);
    // The order of the two marks is left open, so they are told apart by the waypoint they name.
    const GraphPhotoMark_S* on = marks[0].waypoint == track.waypoints[2] ? &marks[0] : &marks[1];
    const GraphPhotoMark_S* away = on == &marks[0] ? &marks[1] : &marks[0];
    EXPECT_EQ(on->sampleIndex, 2);
    EXPECT_EQ(on->distance, 2000);
    // Speed 30 is held as 3000, while the height 200 + 10 * 2 is held as plain 220.
    EXPECT_EQ(on->value[0], 3000);
    EXPECT_EQ(on->value[1], 220);
    EXPECT_EQ(on->photo, nullptr);
    EXPECT_EQ(away->sampleIndex, -1);
    EXPECT_EQ(away->distance, 0);
    EXPECT_EQ(away->value[0], 0);
    EXPECT_EQ(away->value[1], 0);
}

TEST(PhotoGraphRebuild, TracksWithoutRecordsOrWithOnePointStayQuiet) {
    std::vector<Point> unlogged = Straight(3, 20);
    for (Point& p : unlogged) p.logged = false;
    Track none(unlogged);
    Chart blank(none, kSeriesSpeed, kSeriesAltitude);
    EXPECT_TRUE(blank.model.Samples().empty());
    // A rebuild that yields no samples still counts as done and leaves the model not dirty.
    EXPECT_FALSE(blank.model.IsDirty());

    Track one(Straight(1, 20));
    Chart single(one, kSeriesSpeed, kSeriesAltitude);
    ASSERT_EQ(single.model.Samples().size(), 1u);
    EXPECT_EQ(single.model.Samples()[0].label, 1);

    // No line and no series are set here, so the rebuild has nothing to read and must leave the
    // samples and header texts empty.
    GraphModel empty(0);
    RebuildPhotoGraph(empty);
    EXPECT_TRUE(empty.Samples().empty());
    EXPECT_TRUE(empty.HeaderTexts().rows[0][0].empty());
}

}  // namespace
