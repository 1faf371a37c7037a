/*
 * Checks the point-by-point walk along a line against the known contents of the fixture's ridge
 * line. PointsOf runs the walk and copies what it hands out into a vector; the test then compares
 * each copy with a table row, covering position, log values, both halves of the time and the
 * placemark shown there. One of the four points has no log, so the table also fixes what such a
 * point reports: altitude -5000, and zero for time and measurements.
 */
#include "store/exchange/track_point.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/store/export_fixture.h"

namespace {

using namespace exporttest;

std::vector<wivTrackPoint> PointsOf(const wivLine_C* line, bool simplified) {
    std::vector<wivTrackPoint> points;
    wivExport_WalkTrackPoints(line, simplified,
                              [&](const wivTrackPoint& p) { points.push_back(p); });
    return points;
}

// Every value the exports and the map pages write comes from one walk, point by point.
TEST(TrackPoint, EachPointCarriesItsWaypointLogAndShownPlacemark) {
    Fixture f;
    const std::vector<wivTrackPoint> points = PointsOf(f.ridge, false);
    ASSERT_EQ(points.size(), 4u);
    const wivTime start = Fixture::At(2009, 3, 5, 6, 7, 8);
    struct Expected {
        double lon, lat, alt;
        bool logged;
        uint64_t time;
        double speed, temperature, bpm, rpm;
        const wivPOI_C* shown;
    };
    // Times count in units of 100 ns, so 100000000 is 10 s and 300000000 is 30 s after the start.
    const Expected expected[] = {
        {8.5, 47.0, 400.5, true, start.Get(), 36, 21.5, 120, 80, nullptr},
        {8.501, 47.0005, 401.25, true, start.Get() + 100000000u, 18.52, 21.25, 121, 81, f.bridge},
        {8.502, 47.001, -5000, false, 0, 0, 0, 0, 0, nullptr},
        {8.503, 47.0015, 403, true, start.Get() + 300000000u, 0, 20, 119, 0, nullptr},
    };
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const wivTrackPoint& p = points[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.wayPoint, f.ridgePoints[i]);
        EXPECT_EQ(p.longitude, e.lon);
        EXPECT_EQ(p.latitude, e.lat);
        EXPECT_EQ(p.altitude, e.alt);
        EXPECT_EQ(p.logged, e.logged);
        EXPECT_EQ(p.time, e.time);
        EXPECT_EQ(p.TimeHigh(), static_cast<uint32_t>(e.time >> 32));
        EXPECT_EQ(p.TimeLow(), static_cast<uint32_t>(e.time));
        EXPECT_DOUBLE_EQ(p.speed, e.speed);
        EXPECT_EQ(p.temperature, e.temperature);
        EXPECT_EQ(p.heartRate, e.bpm);
        EXPECT_EQ(p.cadence, e.rpm);
        EXPECT_EQ(p.shown, e.shown);
        // The heading comes from the point before it in the walk: north-east here.
        if (i == 0) {
            EXPECT_EQ(p.Heading(), 0.0);
        } else {
            EXPECT_GT(p.Heading(), 0.0);
            EXPECT_LT(p.Heading(), 90.0);
        }
    }
    // The third point has no log, yet its heading still follows from its position and that of the
    // point before.
    EXPECT_DOUBLE_EQ(points[2].Heading(), GeoBearing(8.501, 47.0005, 8.502, 47.001));
}

}  // namespace
