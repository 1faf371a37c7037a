#include "store/values/track_drift.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf16.h"
#include "tests/store/track_test_util.h"

namespace {

using tracktest::Track;

template <class Pass>
int RunPass(const Track& t, Pass pass) {
    auto p = t.Profile();
    return pass(t.samples.data(), p.get(), t.Size());
}

// Walking north at 3 km/h, a point every 10 s (10 m apart), 30 points; then the case's odd
// points, then 5 more ordinary ones.
Track Walk() {
    Track t;
    t.At(0, 0, 0, 3);
    t.Go(29, 0.01, 10, 3);
    return t;
}

TEST(MarkSpikes, PointsThatArriveTooFastForTheirSpeed) {
    const struct {
        const char* what;
        // (east km, seconds after the point before, logged speed) of the odd points
        std::vector<std::tuple<double, double, double>> odd;
        int marked;
    } cases[] = {
        {"0.5 km in 10 s at 3 km/h", {{0.5, 10, 3}, {0, 140, 3}}, 1},
        {"0.25 km in 10 s", {{0.25, 10, 3}, {0, 140, 3}}, 0},
        {"0.7 km in 60 s at 4.5 km/h (8 times)", {{0.7, 60, 4.5}, {0, 300, 3}}, 1},
        {"0.5 km in 60 s at 3.4 km/h", {{0.5, 60, 3.4}, {0, 300, 3}}, 0},
        {"no logged speed counts as 2 km/h", {{0.4, 45, 0}, {0, 300, 3}}, 1},
        {"no time at all", {{0.4, 0, 50}, {0, 300, 3}}, 1},
        // A second spike within 2 minutes of the first takes what lies between.
        {"two spikes", {{0.5, 10, 3}, {0, 70, 3}, {0.5, 10, 3}, {0, 80, 3}}, 3},
    };
    for (const auto& c : cases) {
        Track t = Walk();
        for (const auto& [east, seconds, speed] : c.odd)
            t.At(t.North() + 0.01, east, t.Seconds() + seconds, speed);
        t.Go(5, 0.01, 10, 3);
        EXPECT_EQ(RunPass(t, MarkSpikes), c.marked) << c.what;
    }
}

TEST(MarkSpikes, ASpikeWithinTwoMinutesOfTheStartTakesThePointsBeforeIt) {
    Track t;
    t.At(0, 0, 0, 3).Go(9, 0.01, 10, 3);  // up to 90 s
    t.At(0.1, 0.5, 100, 3);               // 0.5 km in 10 s
    t.At(0.11, 0, 240, 3).Go(5, 0.01, 10, 3);
    auto p = t.Profile();
    EXPECT_EQ(MarkSpikes(t.samples.data(), p.get(), t.Size()), 11);
    EXPECT_EQ(p[0].mark, 2);
    EXPECT_EQ(p[10].mark, 1);
    EXPECT_EQ(p[11].mark, 0);
}

TEST(MarkJumps, OutAndBackExcursions) {
    const struct {
        const char* what;
        double backNorthKm;  // where the track comes back, north of where it left
        double backSeconds;  // after leaving
        bool backIsLast;
        int marked;
    } cases[] = {
        {"back near the start within 10 minutes", 0.04, 40, false, 3},
        {"back after more than 10 minutes", 0.04, 610, false, 0},
        {"back 0.2 km away", 0.2, 40, false, 0},
        {"back as the last point", 0.04, 40, true, 0},
    };
    for (const auto& c : cases) {
        Track t = Walk();  // leaves from point 29
        const double north = t.North(), start = t.Seconds();
        for (int i = 1; i <= 3; ++i) t.At(north + 0.01 * i, 0.5, start + 10 * i, 3);
        t.At(north + c.backNorthKm, 0, start + c.backSeconds, 3);
        if (!c.backIsLast) t.Go(5, 0.01, 10, 3);
        auto p = t.Profile();
        EXPECT_EQ(MarkJumps(t.samples.data(), p.get(), t.Size()), c.marked) << c.what;
        if (c.marked) {
            EXPECT_EQ(p[30].mark, 2);
            EXPECT_EQ(p[32].mark, 2);
            EXPECT_EQ(p[33].mark, 1);  // the way back stays
        }
    }
}

TEST(MarkSlowRuns, RunsOfFiveSlowPointsButTheirLast) {
    const struct {
        std::vector<double> speeds;
        int marked;
    } cases[] = {
        {{1.5, 1.5, 1.5, 1.5, 1.5, 5}, 4},
        {{1.5, 1.5, 1.5, 1.5, 5}, 0},
        {{3, 1, 1, 1, 1, 1, 1}, 5},                   // the run reaches the end
        {{1.5, 1.5, 1.5, 1.5, 1.5, 2.0, 1.0, 5}, 6},  // 2.0 is not above 2
        {{2.0, 2.0, 2.0, 2.0, 2.0, 5}, 0},            // nor below it
        {{1.5, 1.5, 1.5, 1.5, 1.5, 5, 1.5, 1.5, 1.5, 1.5, 1.5, 5}, 8},
    };
    for (const auto& c : cases) {
        Track t;
        for (size_t i = 0; i < c.speeds.size(); ++i) t.At(0.001 * i, 0, 10.0 * i, c.speeds[i]);
        EXPECT_EQ(RunPass(t, MarkSlowRuns), c.marked) << c.speeds.size();
    }
}

// A stop: 10 points driving north at 30 km/h, the first point of the stop (A), the inner points
// (lead points coming in from the south, then a cloud around the centre with its one point
// exactly at the centre), two more cloud points, and 10 points driving away at 30 km/h. A point
// every 10 s.
struct StopShape {
    int cloud = 120;           // cloud points besides the centre one
    double offset = 0.02;      // km east or west of the centre
    int block = 2;             // cloud points on one side before switching to the other
    double speed = 0.5;        // km/h in the stop
    std::vector<double> lead;  // km south of the centre
    int detailPoints = 0;      // inner points at zoom level 16 (the others at 10)
    double lastStepExtra = 0;  // seconds added to the step into the last inner point
};

struct StopTrack {
    Track t;
    size_t a, firstInner, centre, lastInner;
};

StopTrack MakeStop(const StopShape& shape) {
    constexpr double kCentre = 1.0;
    constexpr double kDriveKm = 30.0 / 360;  // 30 km/h for 10 s
    StopTrack s;
    Track& t = s.t;
    for (int i = 0; i < 10; ++i) t.At(kCentre - 1.0 + kDriveKm * i, 0, 10 * i, 30);
    s.a = t.Size();
    if (shape.lead.empty()) {
        t.At(kCentre, shape.offset, t.Seconds() + 10, shape.speed);
    } else {
        t.At(kCentre - 0.25, 0, t.Seconds() + 10, shape.speed);
    }
    s.firstInner = t.Size();
    for (double south : shape.lead) t.At(kCentre - south, 0, t.Seconds() + 10, shape.speed);
    for (int i = 0; i <= shape.cloud; ++i) {
        if (i == shape.cloud / 2) {
            s.centre = t.Size();
            t.At(kCentre, 0, t.Seconds() + 10, shape.speed);
        }
        if (i == shape.cloud) break;
        const double east = (i / shape.block) % 2 == 0 ? shape.offset : -shape.offset;
        const double extra = i == shape.cloud - 1 ? shape.lastStepExtra : 0;
        t.At(kCentre, east, t.Seconds() + 10 + extra, shape.speed);
    }
    s.lastInner = t.Size() - 1;
    t.At(kCentre, shape.offset, t.Seconds() + 10, shape.speed);
    t.At(kCentre, -shape.offset, t.Seconds() + 10, shape.speed);
    for (int i = 1; i <= 10; ++i) t.At(kCentre + kDriveKm * i, 0, t.Seconds() + 10, 30);
    for (size_t i = s.firstInner; i <= s.lastInner; ++i)
        t.samples[i].level = static_cast<int>(i - s.firstInner) < shape.detailPoints ? 16 : 10;
    return s;
}

struct StopResult {
    int marked;
    std::vector<TrackStop> stops;
    std::unique_ptr<TrackProfilePoint[]> profile;
};

StopResult FindStops(const Track& t) {
    StopResult r;
    r.profile = t.Profile();
    r.marked = MarkStops(t.samples.data(), r.profile.get(), t.Size(), &r.stops);
    return r;
}

TEST(MarkStops, ACloudIsThinnedToItsCentreAndNamedByItsLength) {
    const struct {
        const char* what;
        int cloud;
        double extra;
        const char* name;  // "" for no placemark
    } cases[] = {
        {"exactly 20 minutes", 120, 0, ""},
        {"20 minutes and a second", 120, 1, "Stop for 20mins"},
        {"21 minutes", 126, 0, "Stop for 21mins"},
        {"75 minutes", 448, 20, "Stop for 1hr15mins"},
    };
    for (const auto& c : cases) {
        StopShape shape;
        shape.cloud = c.cloud;
        shape.lastStepExtra = c.extra;
        const StopTrack s = MakeStop(shape);
        const StopResult r = FindStops(s.t);
        // Every inner point goes but the centre; the edges are close to it already.
        EXPECT_EQ(r.marked, c.cloud) << c.what;
        EXPECT_EQ(r.profile[s.centre].mark, 0) << c.what;
        EXPECT_EQ(r.profile[s.firstInner].mark, 2) << c.what;
        EXPECT_EQ(r.profile[s.lastInner].mark, 2) << c.what;
        EXPECT_EQ(r.profile[s.lastInner + 1].mark, 0) << c.what;
        if (*c.name) {
            ASSERT_EQ(r.stops.size(), 1u) << c.what;
            EXPECT_EQ(r.stops[0].point, s.centre) << c.what;
            EXPECT_EQ(platform::ToUtf8(r.stops[0].name), c.name) << c.what;
        } else {
            EXPECT_TRUE(r.stops.empty()) << c.what;
        }
    }
}

TEST(MarkStops, TheWayInIsKeptUntilItIsCloseToTheCentre) {
    StopShape shape;
    shape.lead = {0.21, 0.17, 0.13, 0.09, 0.05};
    const StopTrack s = MakeStop(shape);
    const StopResult r = FindStops(s.t);
    const size_t first = s.firstInner;
    // 0.17 and 0.13 km out are kept; the point 0.09 km out is close enough to end the trim.
    EXPECT_EQ(r.profile[first].mark, 2);
    EXPECT_EQ(r.profile[first + 1].mark, 0);
    EXPECT_EQ(r.profile[first + 2].mark, 0);
    EXPECT_EQ(r.profile[first + 3].mark, 2);
    EXPECT_EQ(r.marked, static_cast<int>(s.lastInner - s.firstInner + 1) - 3);
    // The stop is timed from the point where the trim ended: 120 cloud steps, 1 from the lead.
    ASSERT_EQ(r.stops.size(), 1u);
    EXPECT_EQ(platform::ToUtf8(r.stops[0].name), "Stop for 20mins");
    EXPECT_EQ(s.t.samples[s.lastInner].time - s.t.samples[first + 3].time, 1220 * kTicksPerSecond);
}

TEST(MarkStops, EvidenceThatTheDeviceLayStill) {
    const struct {
        const char* what;
        double speed, offset;
        int block, detailPoints;
        int marked;
    } cases[] = {
        {"slow points", 0.5, 0.02, 2, 0, 16},
        {"fast points, all near the centre", 1.8, 0.02, 2, 0, 16},
        // Far from the centre and moving: 0.96 km of wander, so the zoom detail decides. Such
        // a cloud is trimmed back to its first inner point.
        {"9 detailed points", 1.8, 0.12, 4, 9, 1},
        {"8 detailed points", 1.8, 0.12, 4, 8, 0},
        {"more than 1.8 km of wander", 1.8, 0.12, 1, 0, 1},
        {"no wander to speak of", 0.5, 0.001, 2, 0, 0},
    };
    for (const auto& c : cases) {
        StopShape shape;
        shape.cloud = 16;
        shape.speed = c.speed;
        shape.offset = c.offset;
        shape.block = c.block;
        shape.detailPoints = c.detailPoints;
        const StopResult r = FindStops(MakeStop(shape).t);
        EXPECT_EQ(r.marked, c.marked) << c.what;
        EXPECT_TRUE(r.stops.empty()) << c.what;  // under 20 minutes
    }
}

TEST(MarkStops, ShortTracksHaveNoCandidates) {
    for (int n : {10, 11}) {
        Track t;
        for (int i = 0; i < n; ++i) t.At(0.0001 * i, 0, 10 * i, 0.5);
        auto p = t.Profile();
        EXPECT_EQ(MarkStops(t.samples.data(), p.get(), t.Size(), nullptr), 0);
        EXPECT_EQ(p[0].mark, n == 11 ? 1 : 0) << n;
    }
}

TEST(StopName, MinutesAndHours) {
    EXPECT_EQ(platform::ToUtf8(StopName(1201 * kTicksPerSecond)), "Stop for 20mins");
    EXPECT_EQ(platform::ToUtf8(StopName(75 * kTicksPerMinute)), "Stop for 1hr15mins");
    EXPECT_EQ(platform::ToUtf8(StopName(120 * kTicksPerMinute + 59)), "Stop for 2hr0mins");
}

}  // namespace
