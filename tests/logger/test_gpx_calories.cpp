// The calories and trip distance of a drive's GPX log: its side file wins, else a line that
// starts with the tag within the first 300 lines of the GPX text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logger/files/any/gpx_calories.h"
#include "platform/utf16.h"
#include "store/values/geo_pos.h"
#include "tests/support/test_files.h"

namespace {

struct SideFileCase {
    const char* what;
    std::optional<std::string> side;
    std::string gpx;
    double value;
};

// What get reads of a log written as the case gives it, with its side file when it has one.
double ReadCase(const SideFileCase& c, double (*get)(const std::u16string&)) {
    testsupport::TempFolder dir;
    testsupport::WriteBytes(dir.File("log.gpx"), c.gpx);
    if (c.side) testsupport::WriteBytes(dir.File("log.tki"), *c.side);
    return get(platform::FromUtf8(dir.File("log.gpx")));
}

TEST(GpxCaloriesTest, SideFileFirstThenTheGpxText) {
    const std::string filler(300, '\n');
    const std::vector<SideFileCase> cases = {
        {"side file", "distance=1200\ncalorie=350000\n", "", 350},
        {"last side line wins", "calorie=1000\r\ncalorie=2000\r\n", "", 2},
        {"side file without calories", "calories=7000\n", "<calorie>5000</calorie>\n", 0},
        {"gpx text", std::nullopt, "<gpx>\n<calorie>123500</calorie>\n", 123.5},
        {"text before the tag", std::nullopt, "  <calorie>5000</calorie>\n", 0},
        {"past the first 300 lines", std::nullopt, filler + "<calorie>5000</calorie>\n", 0},
        {"nothing", std::nullopt, "<gpx/>\n", 0},
    };
    for (const SideFileCase& c : cases)
        EXPECT_DOUBLE_EQ(ReadCase(c, GetGpxCalories), c.value) << c.what;
}

// The trip distance, in km: only the side file's first line counts.
TEST(GpxCaloriesTest, TripDistanceFromTheSideFileOrTheGpxText) {
    const std::string filler(300, '\n');
    const std::vector<SideFileCase> cases = {
        {"side file", "distance=12345\r\ncalorie=350000\r\n", "<tripdist>5000</tripdist>\n",
         12.345},
        {"distance not on the first line", "calorie=1\ndistance=12345\n", "", 0},
        {"gpx text", std::nullopt, "<gpx>\n<tripdist>2500.5</tripdist>\n", 2.5005},
        {"text before the tag", std::nullopt, " <tripdist>5000</tripdist>\n", 0},
        {"past the first 300 lines", std::nullopt, filler + "<tripdist>5000</tripdist>\n", 0},
        {"nothing", std::nullopt, "<gpx/>\n", 0},
    };
    for (const SideFileCase& c : cases)
        EXPECT_NEAR(ReadCase(c, GetGpxTripDistance), c.value, 1e-6) << c.what;
}

TEST(GpxCaloriesTest, TheSideFileAlsoGivesTheDistance) {
    testsupport::TempFolder dir;
    testsupport::WriteBytes(dir.File("log.tki"), "distance=1200\ncalorie=350000\n");
    const std::u16string gpx = platform::FromUtf8(dir.File("log.gpx"));
    EXPECT_EQ(GpxSideFileValue(gpx, "distance"), "1200");
    EXPECT_EQ(GpxSideFileValue(gpx, "speed"), std::nullopt);
}

// The distance the log lists give: the side file's or the text's trip distance, else the length
// of the file's tracks, each on its own, without its waypoints; 0 for a file that is no GPX.
TEST(GpxCaloriesTest, LogDistanceIsTheTripDistanceElseTheTracksLength) {
    const std::string tracks =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
        "<wpt lat=\"10\" lon=\"10\"/>"
        "<trk><trkseg><trkpt lat=\"47\" lon=\"8\"/><trkpt lat=\"47.01\" lon=\"8\"/>"
        "<trkpt lat=\"47.01\" lon=\"8.02\"/></trkseg></trk>"
        "<trk><trkseg><trkpt lat=\"46\" lon=\"7\"/><trkpt lat=\"46.03\" lon=\"7\"/>"
        "</trkseg></trk></gpx>";
    const double length = GeoDistanceKm(8, 47, 8, 47.01) + GeoDistanceKm(8, 47.01, 8.02, 47.01) +
                          GeoDistanceKm(7, 46, 7, 46.03);
    const std::vector<SideFileCase> cases = {
        {"tracks", std::nullopt, tracks, length},
        {"side file", "distance=12345\n", tracks, 12.345},
        {"trip distance in the text", std::nullopt, "<tripdist>2500</tripdist>\n" + tracks, 2.5},
        {"a side file without one", "calorie=1\n", tracks, length},
        {"no GPX", std::nullopt, "<gpx><trk><trkseg><trkpt lat=\"47\" lon=\"8\"/>", 0},
        {"nothing", std::nullopt, "", 0},
    };
    for (const SideFileCase& c : cases)
        EXPECT_NEAR(ReadCase(c, GetGpxLogDistance), c.value, 1e-9) << c.what;
}

}  // namespace
