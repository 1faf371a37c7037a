// The area of a route's waypoints, judged by GeographicLib's own Planimeter tool on the same
// points: a square, an irregular polygon and a route across longitude 180; lines of too few
// places or of places on one spot enclose nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "store/objects/line_area.h"
#include "tests/store/line_test_util.h"
#include "tests/support/run_tool.h"

namespace {

using Points = std::vector<std::pair<double, double>>;  // longitude, latitude

// |area| in square metres that Planimeter gives for the polygon.
double PlanimeterArea(const testsupport::TempFolder& dir, const Points& points) {
    const std::string input = dir.File("polygon.txt");
    std::ofstream out(input);
    out.precision(12);
    for (const auto& [lon, lat] : points) out << lat << ' ' << lon << '\n';
    out.close();
    std::string text;
    EXPECT_EQ(testsupport::RunTool({"Planimeter", "--input-file", input}, &text), 0);
    std::istringstream line(text);
    double count = 0, perimeter = 0, area = 0;
    line >> count >> perimeter >> area;
    return std::fabs(area);
}

// A square of side km metres around (lon, lat).
Points Square(double lon, double lat, double km) {
    const double dLat = km / 111.2 / 2;
    const double dLon = km / (111.32 * std::cos(lat * M_PI / 180)) / 2;
    return {{lon - dLon, lat - dLat},
            {lon + dLon, lat - dLat},
            {lon + dLon, lat + dLat},
            {lon - dLon, lat + dLat}};
}

}  // namespace

TEST(LineAreaTest, AgreesWithPlanimeter) {
    const struct {
        const char* what;
        Points points;
    } cases[] = {
        {"1 km square", Square(8.5, 47.3, 1)},
        {"irregular polygon",
         {{8.50, 47.30},
          {8.53, 47.31},
          {8.56, 47.29},
          {8.545, 47.33},
          {8.52, 47.345},
          {8.49, 47.32},
          {8.505, 47.31}}},
        {"across longitude 180",
         {{179.99, -16.8}, {-179.98, -16.8}, {-179.97, -16.7}, {179.995, -16.68}}},
        {"counter-clockwise square", {{8.5, 47}, {8.5, 47.01}, {8.51, 47.01}, {8.51, 47}}},
    };
    for (const auto& c : cases) {
        linetest::Project project;
        wivLine_C* line = project.NewLine();
        project.Append(line, c.points);
        const double expected = PlanimeterArea(project.dir, c.points);
        ASSERT_GT(expected, 0) << c.what;
        const double area = ComputeLineArea(line);
        EXPECT_NEAR(area, expected, expected * 0.005) << c.what;
        EXPECT_EQ(area, std::round(area)) << c.what;
    }
}

TEST(LineAreaTest, TooFewPlacesOrOneSpotEncloseNothing) {
    const Points cases[] = {
        {},
        {{8.5, 47}},
        {{8.5, 47}, {8.6, 47.1}},
        {{8.5, 47}, {8.5, 47}, {8.5, 47}, {8.5, 47}},
    };
    for (const Points& points : cases) {
        linetest::Project project;
        wivLine_C* line = project.NewLine();
        project.Append(line, points);
        EXPECT_EQ(ComputeLineArea(line), 0) << points.size();
    }
    EXPECT_EQ(ComputeLineArea(nullptr), 0);
}
