// What the map pane shows of the cursor: the status bar text, the track point nearest to the
// cursor within ten pixels, and that point's tip, on the small export project.
#include <gtest/gtest.h>

#include <string>

#include "app/program_resources.h"
#include "store/records/object_records.h"
#include "tests/store/export_fixture.h"
#include "webmap/coordinate_text.h"
#include "webmap/map_cursor_texts.h"
#include "webmap/map_viewport.h"
#include "webmap/nearest_track_point.h"
#include "webmap/web_map_pixels.h"

using writertest::U8;

namespace {

std::string ResourceFolder() {
    return std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources";
}

class MapCursor : public testing::Test {
  protected:
    void SetUp() override { SetProgramResourceFolder(ResourceFolder()); }
    void TearDown() override { SetProgramResourceFolder(""); }

    // A view at zoom 16 centred on the ridge's first point.
    MapViewport View() const {
        MapViewport viewport;
        viewport.SetView(8.5, 47.0, 16, 800, 600);
        return viewport;
    }

    exporttest::Fixture f;
};

TEST_F(MapCursor, StatusTextShowsBothCoordinatesInTheChosenUnit) {
    EXPECT_EQ(U8(LocationIndicatorText(47.5, -8.25, 1)),
              "Latitude: 47.500000\u00b0 \t Longitude: -8.250000\u00b0            ");
    EXPECT_EQ(U8(LocationIndicatorText(47.5, -8.25, 0)),
              "Latitude: 47\u00b030'0\"N \t Longitude: 8\u00b015'0\"W            ");
}

TEST_F(MapCursor, ThePointWithinTenPixelsIsFoundAndNoneAtEleven) {
    // The reach is counted in the page's pixels, not in the shared viewport's.
    const MapViewport viewport = View();
    const WebMapPixels pixels(viewport);
    const wivPoint at = pixels.GeoToPixel(8.5, 47.0);
    for (int dx : {0, 10, -10}) {
        double lon = 0, lat = 0;
        pixels.PixelToGeo(at.x + dx, at.y + (dx == 0 ? 10 : 0), lon, lat);
        EXPECT_EQ(FindNearestTrackPoint(&f.db, viewport, lat, lon), f.ridgePoints[0]) << dx;
    }
    for (int d : {11, -11}) {
        double lon = 0, lat = 0;
        pixels.PixelToGeo(at.x + d, at.y, lon, lat);
        EXPECT_EQ(FindNearestTrackPoint(&f.db, viewport, lat, lon), nullptr) << d;
        pixels.PixelToGeo(at.x, at.y + d, lon, lat);
        EXPECT_EQ(FindNearestTrackPoint(&f.db, viewport, lat, lon), nullptr) << d;
    }
    // Of two points in reach, the nearer one: zoomed out, the ridge's points lie a pixel apart.
    MapViewport far;
    far.SetView(8.5, 47.0, 12, 800, 600);
    EXPECT_EQ(FindNearestTrackPoint(&f.db, far, 47.0004, 8.5008), f.ridgePoints[1]);
    EXPECT_EQ(FindNearestTrackPoint(&f.db, far, 47.0001, 8.5001), f.ridgePoints[0]);
    EXPECT_EQ(FindNearestTrackPoint(nullptr, viewport, 47.0, 8.5), nullptr);
}

TEST_F(MapCursor, TipTextsFollowTheDistanceUnit) {
    wivWayPoint_C* first = f.ridgePoints[0];  // 36 km/h, 400.5 m, at the track's start
    const struct {
        int distanceUnit;
        const char* speed;
        const char* altitude;
    } cases[] = {
        {0, "Speed: 36 km/h\nGPS Altitude: 400 m\n", "BAR Altitude: 350 m\n"},
        {1, "Speed: 22 mi/h\nGPS Altitude: 1313 ft\n", "BAR Altitude: 1148 ft\n"},
        {2, "Speed: 19 knot\nGPS Altitude: 1313 ft\n", "BAR Altitude: 1148 ft\n"},
    };
    const std::string coordinates = "Latitude: 47.000000\u00b0\nLongitude: 8.500000\u00b0";
    for (const auto& c : cases) {
        TrackPointTipUnits units;
        units.distanceUnit = c.distanceUnit;
        units.latLongUnit = 1;
        // The ridge starts 2009-03-05 06:07:08 UTC; shown an hour behind UTC.
        units.displayBias = 60;
        wivWayPoint_SetSensor(first, kSensorMBarAlti, 0, false);
        EXPECT_EQ(U8(MapPane_TrackPointTipText(first, units)),
                  "03/05/09 05:07:08\n0hr 00min 00sec\n" + std::string(c.speed) + coordinates);
        wivWayPoint_SetSensor(first, kSensorMBarAlti, 350, false);
        EXPECT_EQ(U8(MapPane_TrackPointTipText(first, units)),
                  "03/05/09 05:07:08\n0hr 00min 00sec\n" + std::string(c.speed) + c.altitude +
                      coordinates);
    }
    TrackPointTipUnits units;
    EXPECT_EQ(U8(MapPane_TrackPointTipText(f.ridgePoints[1], units)),
              "03/05/09 06:07:18\n0hr 00min 10sec\nSpeed: 18 km/h\nGPS Altitude: 401 m\n"
              "Latitude: 47\u00b00'2\"N\nLongitude: 8\u00b030'4\"E");
    // A point without log data has an empty tip.
    EXPECT_EQ(U8(MapPane_TrackPointTipText(f.ridgePoints[2], units)), "");
}

}  // namespace
