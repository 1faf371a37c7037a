// The calories and trip distance of a drive's GPX log: its side file wins, else a line that
// starts with the tag within the first 300 lines of the GPX text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logger/gpx_calories.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

struct SideFileCase {
    const char* what;
    std::optional<std::string> side;
    std::string gpx;
    double value;
};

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
    for (const SideFileCase& c : cases) {
        testsupport::TempFolder dir;
        testsupport::WriteBytes(dir.File("log.gpx"), c.gpx);
        if (c.side) testsupport::WriteBytes(dir.File("log.tki"), *c.side);
        EXPECT_DOUBLE_EQ(GetGpxCalories(platform::FromUtf8(dir.File("log.gpx"))), c.value) << c.what;
    }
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
    for (const SideFileCase& c : cases) {
        testsupport::TempFolder dir;
        testsupport::WriteBytes(dir.File("log.gpx"), c.gpx);
        if (c.side) testsupport::WriteBytes(dir.File("log.tki"), *c.side);
        EXPECT_NEAR(GetGpxTripDistance(platform::FromUtf8(dir.File("log.gpx"))), c.value, 1e-6)
            << c.what;
    }
}

TEST(GpxCaloriesTest, TheSideFileAlsoGivesTheDistance) {
    testsupport::TempFolder dir;
    testsupport::WriteBytes(dir.File("log.tki"), "distance=1200\ncalorie=350000\n");
    const std::u16string gpx = platform::FromUtf8(dir.File("log.gpx"));
    EXPECT_EQ(GpxSideFileValue(gpx, "distance"), "1200");
    EXPECT_EQ(GpxSideFileValue(gpx, "speed"), std::nullopt);
}

}  // namespace
