// The area map's pixel geometry: distances of picking, clipping of far-off legs, the status
// text of a position in both coordinate units, and where the object balloon goes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "areamap/area_map_geometry.h"
#include "platform/utf16.h"

namespace {

TEST(AreaMapGeometry, SegmentDistance) {
    struct Case {
        AreaMapPointF a, b, p;
        double expected;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 3},   // foot inside
        {{0, 0}, {10, 0}, {-3, 4}, 5},  // before a
        {{0, 0}, {10, 0}, {13, 4}, 5},  // beyond b
        {{2, 2}, {2, 2}, {5, 6}, 5},    // no length
        {{0, 0}, {0, 10}, {1, 5}, 1},   // vertical
        // Far-off ends whose integer dot product would overflow 32 bits.
        {{-3e9, 0}, {3e9, 0}, {100, 7}, 7},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(wivLineHdl_SegmentDistance(c.a, c.b, c.p), c.expected, 1e-9)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

TEST(AreaMapGeometry, ClipsFarOffLegsToTheWindow) {
    AreaMapPointF a{-5e12, 50}, b{5e12, 50};
    ASSERT_TRUE(AreaMap_ClipSegment(0, 0, 100, 100, a, b));
    EXPECT_DOUBLE_EQ(a.x, 0);
    EXPECT_DOUBLE_EQ(b.x, 100);
    EXPECT_DOUBLE_EQ(a.y, 50);

    AreaMapPointF c{-10, -10}, d{-5, 200};
    EXPECT_FALSE(AreaMap_ClipSegment(0, 0, 100, 100, c, d));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AreaMapPointF e{nan, 0}, f{10, 10};
    EXPECT_FALSE(AreaMap_ClipSegment(0, 0, 100, 100, e, f));
}

TEST(AreaMapGeometry, StatusTextInBothUnits) {
    const std::u16string dms = AreaMap_StatusText(47.5, -8.25, 0, u"Latitude:", u"Longitude:");
    EXPECT_EQ(platform::ToUtf8(dms),
              "Latitude: 47\xC2\xB0"
              "30'0\"N \t Longitude: 8\xC2\xB0"
              "15'0\"W            ");
    // Seconds that round to a whole minute carry it, up into the degrees.
    EXPECT_EQ(platform::ToUtf8(AreaMap_StatusText(47.99999, -8.1499, 0, u"Lat", u"Lon")),
              "Lat 48\xC2\xB0"
              "0'0\"N \t Lon 8\xC2\xB0"
              "9'0\"W            ");
    const std::u16string decimal = AreaMap_StatusText(47.5, -8.25, 1, u"Latitude:", u"Longitude:");
    EXPECT_EQ(platform::ToUtf8(decimal),
              "Latitude: 47.500000\xC2\xB0 \t Longitude: -8.250000\xC2\xB0            ");
}

// Work area of a 1920 x 1080 screen; anchors are +-8 pixels around a point.
TEST(AreaMapGeometry, BalloonLayout) {
    const BalloonRect work{0, 0, 1920, 1080};
    struct Case {
        BalloonRect anchor;
        int bodyWidth, bodyHeight;
        int width, height;  // window
        bool flipLeft, flipTop;
        int tipX, tipY;  // the leader's tip on the screen
    };
    const Case cases[] = {
        // Empty text: a 24 x 20 body, a 24 x 70 window.
        {{992, 492, 1008, 508}, 0, 0, 24, 70, false, false, 998, 498},
        // 200 x 100 content: a 224 x 170 window, the tip on the anchor's corner inset.
        {{992, 492, 1008, 508}, 200, 100, 224, 170, false, false, 998, 498},
        // Near the left edge the body goes right of the point, the tip 6 inside the right.
        {{12, 492, 28, 508}, 200, 100, 224, 170, true, false, 22, 498},
        // Near the top the body goes below it.
        {{992, 12, 1008, 28}, 200, 100, 224, 170, false, true, 998, 18},
    };
    for (const Case& c : cases) {
        const BalloonLayout layout = Balloon_Layout(c.anchor, c.bodyWidth, c.bodyHeight, work);
        SCOPED_TRACE(testing::Message() << c.anchor.left << "," << c.anchor.top << " "
                                        << c.bodyWidth << "x" << c.bodyHeight);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.flipLeft, c.flipLeft);
        EXPECT_EQ(layout.flipTop, c.flipTop);
        // The tip is the leader's second corner.
        EXPECT_EQ(layout.x + layout.leader[1][0], c.tipX);
        EXPECT_EQ(layout.y + layout.leader[1][1], c.tipY);
        if (c.flipTop) {
            EXPECT_EQ(layout.y, c.anchor.bottom - 20);
        }
    }
}

}  // namespace
