// A GPX track read as Read Device Log reads a logger's file, when the file carries times but no
// speeds (as most programs write GPX): the activity's speeds and times are those of its
// positions and times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sport/log/sport_values.h"
#include "store/values/geo_pos.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

struct Fix {
    int seconds;
    double lat;
};

// A ride north of 25 minutes, a point every 2 s at a speed that changes smoothly between 12
// and 38 km/h, with two stops of 90 s.
std::vector<Fix> Ride() {
    std::vector<Fix> ride;
    double lat = 47;
    for (int t = 0; t <= 1500; t += 2) {
        const bool stopped = (t > 400 && t <= 490) || (t > 900 && t <= 990);
        const double kmh = stopped ? 0 : 25 + 13 * std::sin(t / 120.0);
        lat += kmh / 3600 * 2 / 111.195;
        ride.push_back({t, lat});
    }
    return ride;
}

std::string GpxOf(const std::vector<Fix>& ride) {
    std::string text =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"other\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>";
    for (const Fix& f : ride) {
        char point[160];
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.7f\" lon=\"8.0\"><ele>400</ele>"
                      "<time>2010-06-01T10:%02d:%02dZ</time></trkpt>",
                      f.lat, f.seconds / 60, f.seconds % 60);
        text += point;
    }
    return text + "</trkseg></trk></gpx>";
}

TEST_F(SportStoreTest, AGpxTrackWithoutSpeedsMovesAtThePaceOfItsPositionsAndTimes) {
    const std::vector<Fix> ride = Ride();
    const std::string path = File("ride.gpx");
    ASSERT_TRUE(testsupport::WriteBytes(path, GpxOf(ride)));

    // From the positions and times alone: the steps faster than the activity's 1 km/h move.
    double km = 0, maxKmh = 0;
    int moving = 0;
    for (size_t i = 1; i < ride.size(); ++i) {
        const double step = GeoDistanceKm(8, ride[i - 1].lat, 8, ride[i].lat);
        const int dt = ride[i].seconds - ride[i - 1].seconds;
        const double kmh = step * 3600 / dt;
        km += step;
        maxKmh = std::max(maxKmh, kmh);
        if (kmh > 1) moving += dt;
    }
    ASSERT_GT(maxKmh, 37);
    ASSERT_EQ(moving, 1500 - 180);

    wivLine_C* line = ImportGpxTrack(path);
    ASSERT_NE(line, nullptr);

    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
    activity->ComputeStatistics();
    const double movingSeconds =
        static_cast<double>(activity->GetTotalMovingTime()) / kTicksPerSecond;
    EXPECT_NEAR(movingSeconds, moving, 0.03 * moving);
    EXPECT_NEAR(activity->GetMaxSpeed(), maxKmh, 0.03 * maxKmh);
    EXPECT_NEAR(activity->GetAverageMovingSpeed(), km * 3600 / moving, 0.03 * km * 3600 / moving);
    EXPECT_NEAR(activity->GetAverageSpeed(), km * 3600 / 1500, 0.03 * km * 3600 / 1500);
}

}  // namespace
}  // namespace sporttest
