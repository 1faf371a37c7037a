// The values a chart plots and the figures between its markers, read from a recorded track in a
// project of its own, in the three unit systems.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "areamap/graph_marker_range.h"
#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "areamap/graph_series_value.h"
#include "store/values/geo_pos.h"
#include "tests/areamap/graph_track.h"

namespace {

using graphtest::Point;
using graphtest::Rebuild;
using graphtest::Track;
using graphtest::UnitScope;

// A point with a value of every series.
Point EveryValue() {
    Point p;
    p.speed = 36;
    p.alt = 123.7;
    p.baro = 456.9;
    p.temperature = 215;
    p.bpm = 140.6;
    p.rpm = 90.4;
    p.rpmSpeed = 35.25;
    return p;
}

TEST(GraphValues, EverySeriesInTheThreeUnitSystems) {
    const Point p = EveryValue();
    Point q = p;
    q.seconds = 90;
    q.km = 2;
    Track track({p, q});
    struct Row {
        int series;
        int64_t km, miles, nautical;
    };
    const Row rows[] = {
        {kSeriesSpeed, 3600, 2237, 1943},  // x 0.621504, x 0.5399568
        {kSeriesAltitude, 123, 403, 403},  // whole metres first, then feet
        {kSeriesAscent, 300, 987, 987},    // the ascent given, 300.9 m
        {kSeriesGrade, 45, 45, 45},        // the grade given, 4.56 %
        {kSeriesCadence, 90, 90, 90},
        {kSeriesHeartRate, 140, 140, 140},
        {kSeriesGroundElevation, 250, 821, 821},  // 250.5 m
        {kSeriesBaroAltitude, 456, 1496, 1496},
        {kSeriesSensorSpeed, 3525, 2190, 1903},
        {kSeriesTemperature, 215, 707, 707},  // tenths of a degree, Fahrenheit in feet
        {kSeriesNone, 0, 0, 0},
        {99, 0, 0, 0},
    };
    for (int unit = 0; unit < 3; ++unit) {
        UnitScope scope(unit);
        std::vector<GraphSample_S> samples = track.Samples();
        ASSERT_EQ(samples.size(), 2u);
        samples[1].groundElevation = 250.5;
        for (const Row& r : rows) {
            const int64_t expected = unit == 0 ? r.km : unit == 1 ? r.miles : r.nautical;
            bool missing = true;
            EXPECT_EQ(GraphSeriesValue(samples, r.series, 1, 300.9, 4.56, missing), expected)
                << "series " << r.series << " unit " << unit;
            EXPECT_FALSE(missing) << r.series;
        }
        // Distance and time are the sample's own, in the unit it was made in.
        bool missing = false;
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesTime, 1, 0, 0, missing), 90);
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesDistance, 1, 0, 0, missing),
                  samples[1].distance);
        EXPECT_NEAR(static_cast<double>(samples[1].distance),
                    2000 * (unit == 0   ? 1
                            : unit == 1 ? 0.621504
                                        : 0.5399568),
                    20);
        // A ground elevation of 0 is missing; so is nothing else.
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesGroundElevation, 0, 0, 0, missing), 0);
        EXPECT_TRUE(missing);
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesSpeed, 2, 0, 0, missing), 0);
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesSpeed, -1, 0, 0, missing), 0);
    }
}

// A point without a value of a series is missing on it, at 0: no logger record, no height, no
// heart rate or cadence (0), no sample's waypoint. A 0 of the temperature or the wheel sensor is
// a reading where the project's points have the sensor, and missing where none has.
TEST(GraphValues, APointWithoutAValueIsMissing) {
    const Point full = EveryValue();
    Point bare;
    bare.km = 1;
    bare.logged = false;
    bare.alt = kGeoNoValue;
    Track sensors({full, bare});
    Track plain({bare, bare});
    const auto samplesOf = [](const Track& track) {
        std::vector<GraphSample_S> samples(3);
        for (size_t i = 0; i < 2; ++i) samples[i].waypoint = track.waypoints[i];
        samples[0].groundElevation = 250;
        return samples;  // the third without a waypoint
    };
    const std::vector<GraphSample_S> withSensors = samplesOf(sensors);
    const std::vector<GraphSample_S> without = samplesOf(plain);
    const struct {
        int series;
        bool bareMissing;   // the bare point among points with every sensor
        bool plainMissing;  // the bare point where no point has a sensor
        bool noWaypointMissing;
    } rows[] = {
        {kSeriesSpeed, true, true, true},        {kSeriesAltitude, true, true, true},
        {kSeriesBaroAltitude, true, true, true}, {kSeriesHeartRate, true, true, true},
        {kSeriesCadence, true, true, true},      {kSeriesGroundElevation, true, true, true},
        {kSeriesTemperature, false, true, true}, {kSeriesSensorSpeed, false, true, true},
        {kSeriesDistance, false, false, false},  {kSeriesTime, false, false, false},
    };
    for (const auto& r : rows) {
        bool missing = true;
        GraphSeriesValue(withSensors, r.series, 0, 0, 0, missing);
        EXPECT_FALSE(missing) << r.series;
        const int64_t value = GraphSeriesValue(withSensors, r.series, 1, 0, 0, missing);
        EXPECT_EQ(missing, r.bareMissing) << r.series;
        if (r.bareMissing) {
            EXPECT_EQ(value, 0) << r.series;
        }
        GraphSeriesValue(without, r.series, 1, 0, 0, missing);
        EXPECT_EQ(missing, r.plainMissing) << r.series;
        EXPECT_EQ(GraphSeriesValue(withSensors, r.series, 2, 0, 0, missing), 0) << r.series;
        EXPECT_EQ(missing, r.noWaypointMissing) << r.series;
    }
}

TEST(GraphValues, AccelerationOverTheWiderIntervalAndNeverOverNoTime) {
    struct Row {
        const char* name;
        std::vector<double> seconds, speeds;
        int64_t expected;  // at sample 1, hundredths of m/s²
    };
    const Row rows[] = {
        // 0 -> 72 km/h over 20 s through a rising middle: 1 m/s².
        {"rising through", {0, 10, 20}, {0, 36, 72}, 100},
        {"falling through", {0, 10, 20}, {72, 36, 0}, -100},
        // Not monotonic: the interval before only, 36 km/h over 10 s.
        {"peak", {0, 10, 20}, {0, 36, 0}, 100},
        {"last sample", {0, 10}, {0, 36}, 100},
        {"dt 0", {0, 0, 20}, {0, 36, 36}, 0},
        {"under a second", {0, 0.5, 20}, {0, 36, 36}, 0},
        {"backwards", {10, 0, 20}, {0, 36, 36}, 0},
    };
    for (const Row& r : rows) {
        std::vector<Point> points;
        for (size_t i = 0; i < r.seconds.size(); ++i) {
            Point p;
            p.seconds = r.seconds[i];
            p.speed = r.speeds[i];
            p.km = static_cast<double>(i);
            points.push_back(p);
        }
        Track track(points);
        const std::vector<GraphSample_S> samples = track.Samples();
        EXPECT_EQ(GraphAcceleration(samples, 1), r.expected) << r.name;
        EXPECT_EQ(GraphAcceleration(samples, 0), 0) << r.name;
        bool missing = false;
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesAcceleration, 1, 0, 0, missing), r.expected)
            << r.name;
    }
}

// A chart of the track in distance mode with markers, its samples made as a derived chart does.
struct MarkerChart {
    GraphModel model{0};
    explicit MarkerChart(Track& track) {
        model.SetLine(track.line);
        model.EnableMarkers(true);
        model.ResetXRange();
        Rebuild(model);
    }
    int64_t X(int sample) const { return model.Samples()[sample].distance; }
};

TEST(GraphMarkerRange, FiguresBetweenTheMarkers) {
    // Four points 1 km and 60 s apart, climbing 30 m a point, speeds 10, 20, 30, 40 km/h.
    std::vector<Point> points = graphtest::Straight(4, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].speed = 10.0 * (i + 1);
        points[i].alt = 100 + 30.0 * i;
    }
    Track track(points);
    MarkerChart chart(track);
    ASSERT_EQ(chart.model.Samples().size(), 4u);
    const double km1 = chart.X(1) / 1000.0, km3 = chart.X(3) / 1000.0;

    chart.model.SetMarker(0, chart.X(1));
    chart.model.SetMarker(1, chart.X(3));
    MarkerRangeInfo_S info;
    ASSERT_TRUE(chart.model.GetMarkerRangeInfo(info));
    EXPECT_EQ(info.elapsed, 120 * kTicksPerSecond);
    EXPECT_NEAR(info.distance1, km1, 1e-9);
    EXPECT_NEAR(info.distanceDiff, km3 - km1, 1e-9);
    EXPECT_DOUBLE_EQ(info.speed1, 20);
    EXPECT_DOUBLE_EQ(info.speedDiff, 20);
    EXPECT_NEAR(info.averageSpeed, (km3 - km1) / (120.0 / 3600), 1e-9);
    EXPECT_NEAR(info.acceleration, 20 * 1000.0 / 3600 / 120, 1e-12);
    EXPECT_DOUBLE_EQ(info.altitudeDiff, 60);
    EXPECT_NEAR(info.grade, 60 * 100 / ((km3 - km1) * 1000), 1e-9);
    EXPECT_DOUBLE_EQ(info.verticalSpeed, 30);
    EXPECT_NEAR(info.latitude2 - info.latitude1, 2 / tracktest::kKmPerDegree, 1e-6);
    const uint64_t t1 = (uint64_t{info.time1High} << 32) | info.time1Low;
    EXPECT_EQ(static_cast<int64_t>(t1), Track::Time(60));

    // Marker 2 left of marker 1: positive elapsed time and distance, signed differences.
    chart.model.SetMarker(0, chart.X(3));
    chart.model.SetMarker(1, chart.X(1));
    ASSERT_TRUE(chart.model.GetMarkerRangeInfo(info));
    EXPECT_EQ(info.elapsed, 120 * kTicksPerSecond);
    EXPECT_NEAR(info.distanceDiff, km3 - km1, 1e-9);
    EXPECT_DOUBLE_EQ(info.speedDiff, -20);
    EXPECT_DOUBLE_EQ(info.altitudeDiff, -60);
    EXPECT_LT(info.grade, 0);

    // Both markers on one sample.
    chart.model.SetMarker(0, chart.X(2));
    chart.model.SetMarker(1, chart.X(2));
    ASSERT_TRUE(chart.model.GetMarkerRangeInfo(info));
    EXPECT_EQ(info.elapsed, 0);
    EXPECT_EQ(info.distanceDiff, 0);
    EXPECT_EQ(info.grade, 0);
    EXPECT_EQ(info.averageSpeed, 0);
    EXPECT_EQ(info.acceleration, 0);
    EXPECT_EQ(info.verticalSpeed, 0);

    // Halfway between two samples takes the later one; a little before, the earlier one.
    const int64_t half = (chart.X(1) + chart.X(2)) / 2;
    chart.model.SetMarker(0, 0);
    chart.model.SetMarker(1, half + ((chart.X(1) + chart.X(2)) % 2 ? 1 : 0));
    ASSERT_TRUE(chart.model.GetMarkerRangeInfo(info));
    EXPECT_DOUBLE_EQ(info.speed2, 30);
    chart.model.SetMarker(1, half - 1);
    ASSERT_TRUE(chart.model.GetMarkerRangeInfo(info));
    EXPECT_DOUBLE_EQ(info.speed2, 20);

    // Past the last sample, markers off, no line: no figures.
    chart.model.SetMarker(1, chart.X(3) + 1);
    EXPECT_FALSE(chart.model.GetMarkerRangeInfo(info));
    chart.model.SetMarker(1, chart.X(3));
    chart.model.EnableMarkers(false);
    EXPECT_FALSE(chart.model.GetMarkerRangeInfo(info));
    chart.model.EnableMarkers(true);
    chart.model.SetLine(nullptr);
    EXPECT_FALSE(chart.model.GetMarkerRangeInfo(info));
}

TEST(GraphMarkerRange, RatesNeedWholeSecondsAndMinutes) {
    struct Row {
        double seconds;
        bool rates, vertical;
    };
    const Row rows[] = {
        {0.5, false, false}, {1, true, false}, {59.9, true, false}, {60, true, true}};
    for (const Row& r : rows) {
        std::vector<Point> points = graphtest::Straight(2, 0);
        points[1].seconds = r.seconds;
        points[1].speed = 36;
        points[1].alt = 160;
        Track track(points);
        MarkerChart chart(track);
        chart.model.SetMarker(0, 0);
        chart.model.SetMarker(1, chart.X(1));
        MarkerRangeInfo_S info;
        ASSERT_TRUE(chart.model.GetMarkerRangeInfo(info)) << r.seconds;
        EXPECT_EQ(info.averageSpeed > 0, r.rates) << r.seconds;
        EXPECT_EQ(info.acceleration > 0, r.rates) << r.seconds;
        EXPECT_EQ(info.verticalSpeed > 0, r.vertical) << r.seconds;
        EXPECT_TRUE(std::isfinite(info.averageSpeed) && std::isfinite(info.acceleration));
    }
}

TEST(GraphMarkerRange, DistancesBackInKilometresFromMiles) {
    UnitScope miles(1);
    Track track(graphtest::Straight(3, 20));
    GraphModel model(1);
    model.SetLine(track.line);
    model.EnableMarkers(true);
    Rebuild(model, [](std::vector<GraphSample_S>& samples) { samples[1].distance = 1000; });
    model.SetMarker(0, 0);
    model.SetMarker(1, 1000);
    MarkerRangeInfo_S info;
    ASSERT_TRUE(model.GetMarkerRangeInfo(info));
    EXPECT_NEAR(info.distance2, 1.609, 0.0005);
    EXPECT_NEAR(info.distance2, 1 / 0.621504, 1e-9);
}

TEST(GraphMarkerRange, AMarkerOnAPointWithoutALogRecordHasNoFigures) {
    std::vector<GraphSample_S> samples(2);
    samples[1].distance = 1000;
    const int64_t markers[2] = {0, 1000};
    MarkerRangeInfo_S info;
    EXPECT_FALSE(ComputeMarkerRange(samples, false, markers, false, info));
    EXPECT_EQ(FindMarkerSample(samples, false, 1001), -1);
    EXPECT_EQ(FindMarkerSample({}, false, 0), -1);
}

}  // namespace
