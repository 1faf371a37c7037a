/*
 * Checks how a colon-separated status text is split into map type, zoom level, centre and flag, or
 * refused as a whole. One table drives one loop: each text builds a MapViewState, whose four
 * getters must agree on whether the text was read, and the values are compared for those that
 * were.
 */
#include <gtest/gtest.h>

#include "webmap/map_view_state.h"

namespace {

TEST(MapViewState, ReadsTheSixFields) {
    struct Case {
        const char16_t* text;
        bool read;
        int type, zoom;
        double latitude, longitude;
        int flag;
    };
    // The last field counts by exact case: "true" gives 1, "TRUE" gives 0. In a byte, type 258
    // becomes 258 - 256 = 2.
    const Case cases[] = {
        {u"2:15:24.5:121.0:0:true", true, 2, 15, 24.5, 121.0, 1},
        {u"2:15:24.5:121.0:0:TRUE", true, 2, 15, 24.5, 121.0, 0},
        {u"0:3:-33.865:151.21:x:false", true, 0, 3, -33.865, 151.21, 0},
        // Runs of colons count as one: the fields slide left.
        {u"2::24.5:121.0:0:true:x", true, 2, 24, 121.0, 0.0, 0},
        // Non-numeric fields read as 0; the map type is kept in a byte.
        {u"abc:z:north:east:0:true", true, 0, 0, 0.0, 0.0, 1},
        {u"258:15:1:2:0:true", true, 2, 15, 1.0, 2.0, 1},
        {u"", false, 0, 0, 0, 0, 0},
        {nullptr, false, 0, 0, 0, 0, 0},
        {u"2:15:24.5:121.0:true", false, 0, 0, 0, 0, 0},
        {u"2:15:24.5:121.0:0:true:x", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const MapViewState state(c.text);
        // No row expects 77, so a getter that writes to its argument and still returns false is
        // noticed.
        uint8_t type = 77, flag = 77;
        int zoom = 77;
        double latitude = 77, longitude = 77;
        EXPECT_EQ(state.GetMapType(type), c.read);
        EXPECT_EQ(state.GetZoomLevel(zoom), c.read);
        EXPECT_EQ(state.GetCenter(latitude, longitude), c.read);
        EXPECT_EQ(state.GetFlag(flag), c.read);
        if (!c.read) {
            // The caller's defaults stay.
            EXPECT_EQ(type, 77);
            EXPECT_EQ(zoom, 77);
            EXPECT_EQ(latitude, 77);
            EXPECT_EQ(longitude, 77);
            EXPECT_EQ(flag, 77);
            continue;
        }
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(zoom, c.zoom);
        EXPECT_DOUBLE_EQ(latitude, c.latitude);
        EXPECT_DOUBLE_EQ(longitude, c.longitude);
        EXPECT_EQ(flag, c.flag);
    }
}

}  // namespace
