// The shared viewport: its levels, scale tables, truncating conversions and their bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "webmap/map_viewport.h"

namespace {

TEST(MapViewport, LevelsOutsideTheRangeBecomeTheFinest) {
    const struct {
        int given;
        int stored;
    } cases[] = {{21, 20}, {-1, 20}, {1000, 20}, {0, 0}, {20, 20}, {13, 13}};
    for (const auto& c : cases) {
        MapViewport view;
        view.SetView(8.5, 47, c.given, 800, 600);
        EXPECT_EQ(view.GetZoomLevel(), c.stored) << c.given;
    }
}

TEST(MapViewport, ScaleTablesAndTheWindowTheyGive) {
    MapViewport view;
    view.SetView(10, 60, 0, 800, 600);
    EXPECT_DOUBLE_EQ(view.GetXScale(0), 1.41312);
    EXPECT_NEAR(view.GetXScale(10), 0.00138, 1e-15);
    EXPECT_DOUBLE_EQ(view.GetXScale(20), 1.41312 / 1048576);
    // Cosine 0.5 at latitude 60.
    EXPECT_NEAR(view.GetYScale(0), 0.70656, 1e-12);
    EXPECT_NEAR(view.GetYScale(20), 0.70656 / 1048576, 1e-15);

    // At level 0 the window spans width x 1.41312 degrees of longitude.
    double left = 0, top = 0, right = 0, bottom = 0;
    view.PixelToGeo(0, 0, &left, &top);
    view.PixelToGeo(800, 600, &right, &bottom);
    EXPECT_DOUBLE_EQ(left, view.GetLeftLon());
    EXPECT_DOUBLE_EQ(top, view.GetTopLat());
    EXPECT_NEAR(right - left, 800 * 1.41312, 1e-9);
    EXPECT_NEAR(left, 10 - 400 * 1.41312, 1e-9);
    EXPECT_NEAR(top - bottom, 600 * 0.70656, 1e-9);
    EXPECT_NEAR(top, 60 + 300 * 0.70656, 1e-9);

    // A new centre keeps level and size and takes its own latitude's y scales.
    view.Recentre(0, 0);
    EXPECT_EQ(view.GetZoomLevel(), 0);
    EXPECT_EQ(view.GetWidth(), 800);
    EXPECT_DOUBLE_EQ(view.GetYScale(0), 1.41312);
    EXPECT_NEAR(view.GetLeftLon(), -400 * 1.41312, 1e-9);
}

TEST(MapViewport, PixelsAreTruncatedTowardZero) {
    MapViewport view;
    view.SetView(8.5, 47, 12, 800, 600);
    const double x = view.GetXScale(12), y = view.GetYScale(12);
    const double left = view.GetLeftLon(), top = view.GetTopLat();
    const struct {
        double lon, lat;
        int px, py;
    } cases[] = {
        {left, top, 0, 0},
        {left - 0.5 * x, top + 0.5 * y, 0, 0},    // half a pixel outside: still column and row 0
        {left - 1.5 * x, top + 1.5 * y, -1, -1},  // one and a half: -1
        {left + 10.9 * x, top - 20.9 * y, 10, 20},
        {left + 799.5 * x, top - 599.5 * y, 799, 599},
    };
    for (const auto& c : cases) {
        int px = 7, py = 7;
        view.GeoToPixel(c.lon, c.lat, &px, &py);
        EXPECT_EQ(px, c.px) << c.lon;
        EXPECT_EQ(py, c.py) << c.lat;
    }
}

TEST(MapViewport, PixelsBeyondTheNumberRangeAreHeldAtItsEnds) {
    // Next to the pole at the finest level a pixel spans almost no latitude.
    MapViewport view;
    view.SetView(0, 89.999999, 20, 800, 600);
    int x = 0, y = 0;
    view.GeoToPixel(0.0001, -89, &x, &y);
    EXPECT_EQ(x, 474);
    EXPECT_EQ(y, std::numeric_limits<int>::max());
    view.GeoToPixel(0, 90.5, &x, &y);
    EXPECT_EQ(y, std::numeric_limits<int>::min());
    view.GeoToPixel(0, std::nan(""), &x, &y);
    EXPECT_EQ(y, 0);
}

}  // namespace
