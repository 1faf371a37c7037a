// Raster map calibration: its points, the two solutions and the anchored conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "areamap/raster_map_calib.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

CalibPoint PointAt(const RasterMapCalib& calib, int index) {
    CalibPoint p;
    EXPECT_TRUE(calib.GetPoint(index, &p.x, &p.y, &p.lon, &p.lat));
    return p;
}

// The position at a pixel of a north-up map: 0.001 degrees a pixel east, 0.0007 south, with
// its top-left pixel at 8.0 E 47.0 N.
double LonAt(double x) {
    return 8.0 + x * 0.001;
}
double LatAt(double y) {
    return 47.0 - y * 0.0007;
}

TEST(RasterMapCalib, APointWithTheSamePixelOrPositionReplacesTheFirstSuchPoint) {
    RasterMapCalib calib;
    calib.AddPoint(0, 0, 8.0, 47.0);
    calib.AddPoint(100, 0, 8.1, 47.0);
    calib.AddPoint(100, 0, 8.2, 47.0);  // same pixel
    ASSERT_EQ(calib.GetCount(), 2);
    EXPECT_EQ(PointAt(calib, 1).lon, 8.2);
    calib.AddPoint(50, 60, 8.0, 47.0);  // same position
    ASSERT_EQ(calib.GetCount(), 2);
    EXPECT_EQ(PointAt(calib, 0).x, 50);
    EXPECT_EQ(PointAt(calib, 0).y, 60);

    EXPECT_TRUE(calib.RemovePoint(50, 60));
    EXPECT_FALSE(calib.RemovePoint(50, 60));
    ASSERT_EQ(calib.GetCount(), 1);
    EXPECT_EQ(PointAt(calib, 0).x, 100);

    int x = 7, y = 7;
    double lon = 7, lat = 7;
    EXPECT_FALSE(calib.GetPoint(-1, &x, &y, &lon, &lat));
    EXPECT_FALSE(calib.GetPoint(1, &x, &y, &lon, &lat));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(lon, 7);
}

TEST(RasterMapCalib, CapacityDoublesWhenThePointsFillIt) {
    RasterMapCalib calib;
    EXPECT_EQ(calib.GetCapacity(), 256);
    for (int i = 0; i < 255; ++i) calib.AddPoint(i, 2 * i, LonAt(i), LatAt(2 * i));
    EXPECT_EQ(calib.GetCapacity(), 256);
    calib.AddPoint(255, 0, 9.5, 46.0);
    EXPECT_EQ(calib.GetCapacity(), 512);
    calib.AddPoint(256, 1, 9.6, 46.1);
    ASSERT_EQ(calib.GetCount(), 257);
    EXPECT_EQ(PointAt(calib, 256).lon, 9.6);
}

// Two points whose direction on the ground differs from their direction in pixels by a few
// degrees: within 3 degrees the map is taken as north-up.
TEST(RasterMapCalib, TwoPointsGiveANorthUpMapWithinThreeDegrees) {
    const struct {
        int dx;          // the second point's pixel offset along x (y stays)
        double degrees;  // the ground direction's turn against the pixel direction
        bool northUp;
    } cases[] = {
        {1000, 2.9, true},   {1000, -2.9, true},  {1000, 3.1, false},
        {1000, -3.1, false}, {-1000, 1.0, true},  // pointing west: directions near +-180
        {-1000, -1.0, true}, {-1000, 3.5, false},
    };
    const double lat0 = 47.0, c = std::cos(lat0 * kPi / 180);
    for (const auto& k : cases) {
        const double angle = (k.dx > 0 ? 0 : kPi) + k.degrees * kPi / 180;
        RasterMapCalib calib;
        calib.AddPoint(500, 500, 8.0, lat0);
        calib.AddPoint(500 + k.dx, 500, 8.0 + 0.5 * std::cos(angle) / c,
                       lat0 + 0.5 * std::sin(angle));
        ASSERT_TRUE(calib.Solve());
        // North-up: moving along a pixel row keeps the latitude exactly.
        double lon = 0, lat = 0;
        calib.PixelToGeo(900, 500, &lon, &lat);
        EXPECT_EQ(lat == lat0, k.northUp) << k.dx << " " << k.degrees;
    }
}

TEST(RasterMapCalib, SolvingNeedsTwoDistinctPointsOrATripleOffALine) {
    const struct {
        const char* what;
        std::vector<CalibPoint> points;
        bool solves;
    } cases[] = {
        {"one point", {{0, 0, 8, 47}}, false},
        {"the second on the first's pixel", {{0, 0, 8, 47}, {0, 0, 9, 46}}, false},
        {"the second on the first's position", {{0, 0, 8, 47}, {10, 10, 8, 47}}, false},
        {"two points", {{0, 0, 8, 47}, {10, 10, 8.1, 46.9}}, true},
        // Binary fractions, so that the determinants are exactly zero.
        {"collinear pixels", {{0, 0, 8, 47}, {10, 10, 8.25, 46.75}, {20, 20, 8.5, 46.75}}, false},
        {"collinear positions", {{0, 0, 8, 47}, {10, 0, 8.25, 46.75}, {0, 20, 8.5, 46.5}}, false},
        {"a usable triple", {{0, 0, 8, 47}, {10, 0, 8.1, 47}, {0, 20, 8, 46.8}}, true},
    };
    for (const auto& c : cases) {
        RasterMapCalib calib;
        for (const CalibPoint& p : c.points) calib.AddPoint(p.x, p.y, p.lon, p.lat);
        EXPECT_EQ(calib.Solve(), c.solves) << c.what;
    }
}

TEST(RasterMapCalib, AFailedSolveLeavesZeroCoefficientsNotGarbage) {
    RasterMapCalib calib;
    calib.AddPoint(10, 20, 8.0, 47.0);
    EXPECT_FALSE(calib.Solve());
    double lon = 0, lat = 0;
    calib.PixelToGeo(500, 900, &lon, &lat);
    EXPECT_EQ(lon, 8.0);
    EXPECT_EQ(lat, 47.0);

    // A later failure keeps what the last solve found.
    calib.AddPoint(110, 20, 8.1, 47.0);
    ASSERT_TRUE(calib.Solve());
    // The first point's position at the second's pixel: it replaces the first, and the two
    // points share a pixel.
    calib.AddPoint(110, 20, 8.0, 47.0);
    EXPECT_EQ(calib.GetCount(), 2);
    EXPECT_FALSE(calib.Solve());
    calib.PixelToGeo(20, 20, &lon, &lat);
    EXPECT_NEAR(lon, 8.0 - 90 * 0.001, 1e-12);
}

// Five points: four on one affine map, and the last with its position moved, so that the
// estimates of different anchors differ.
RasterMapCalib FivePoints(int count) {
    const int pixels[][2] = {{0, 0}, {1000, 0}, {0, 800}, {1000, 800}, {500, 400}};
    RasterMapCalib calib;
    for (int i = 0; i < count; ++i) {
        const int x = pixels[i][0], y = pixels[i][1];
        calib.AddPoint(x, y, LonAt(x) + (i == 3 ? 0.01 : 0), LatAt(y));
    }
    return calib;
}

TEST(RasterMapCalib, FromFivePointsConversionsStartAtTheNearestPoint) {
    for (int count : {4, 5}) {
        RasterMapCalib calib = FivePoints(count);
        for (int i = 0; i < count; ++i) {
            const CalibPoint p = PointAt(calib, i);
            double lon = 0, lat = 0;
            calib.PixelToGeo(p.x, p.y, &lon, &lat);
            int x = 0, y = 0;
            calib.GeoToPixel(p.lon, p.lat, &x, &y);
            // The first point anchors everything below five points; from five on each
            // calibration pixel maps exactly to its own position and back.
            const bool exact = count == 5 || i == 0;
            EXPECT_EQ(lon == p.lon && lat == p.lat, exact) << count << " " << i;
            EXPECT_EQ(x == p.x && y == p.y, exact) << count << " " << i;
        }
    }
}

TEST(RasterMapCalib, ACloseSecondPointIsAveragedIn) {
    RasterMapCalib calib = FivePoints(5);
    // Halfway between points 1 and 3 (both 400 pixels away, the rest farther): the mean of
    // their estimates, which is the mean of their positions whatever the coefficients.
    double lon = 0, lat = 0;
    calib.PixelToGeo(1000, 400, &lon, &lat);
    EXPECT_NEAR(lon, (LonAt(1000) + LonAt(1000) + 0.01) / 2, 1e-12);
    EXPECT_NEAR(lat, (LatAt(0) + LatAt(800)) / 2, 1e-12);
    double x = 0, y = 0;
    calib.GeoToPixel(LonAt(1000) + 0.005, LatAt(400), &x, &y);
    EXPECT_NEAR(x, 1000, 1e-6);
    EXPECT_NEAR(y, 400, 1e-6);
}

}  // namespace
