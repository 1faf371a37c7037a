// Positions in the user's datum and grid, judged by PROJ's cs2cs on the same stored parameters
// (within 1 m); names the datum table does not know, and stored numbers that describe no datum
// or grid, give no text at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/coordinate_text.h"
#include "app/options_store.h"
#include "platform/utf16.h"
#include "tests/app/options_fixture.h"

namespace {

class CoordinateTextTest : public OptionsTest {
  protected:
    // x and y that cs2cs gives for the WGS 84 position in the target definition.
    void Judge(const std::string& target, double lat, double lon, double* x, double* y) {
        const std::string input = tmp_.File("position.txt");
        FILE* f = std::fopen(input.c_str(), "w");
        std::fprintf(f, "%.9f %.9f\n", lon, lat);
        std::fclose(f);
        std::string out;
        std::istringstream args("+proj=longlat +datum=WGS84 +to " + target);
        std::vector<std::string> command = {"cs2cs", "-f", "%.9f"};
        for (std::string word; args >> word;) command.push_back(word);
        command.push_back(input);
        ASSERT_EQ(testsupport::RunTool(command, &out), 0);
        std::istringstream values(out);
        values >> *x >> *y;
    }
};

constexpr double kMetrePerDegree = 111320;

}  // namespace

TEST_F(CoordinateTextTest, UserDatumsAndGridAgreeWithCs2cs) {
    CProjectMgr::CoorDatumData datums[3] = {{6378388, 297, -87, -98, -121},
                                            {6378245, 298.3, 15.8, -154.4, -82.3},
                                            {6378140, 298.257, 24, -123, -94}};
    Opt_SetDefinedCoorDatum(datums);
    Opt_SetDefinedCoorFormat(111, 0, 500000, 0, 1);
    Opt_SetLatLongUnit(1);
    const double lat = 34.26, lon = 108.95;
    const struct {
        const char16_t* datum;
        int format;
        std::string target;
    } cases[] = {
        {u"User Defined...", 0, "+proj=longlat +a=6378388 +rf=297 +towgs84=-87,-98,-121"},
        {u"Beijing 1954", 0, "+proj=longlat +a=6378245 +rf=298.3 +towgs84=15.8,-154.4,-82.3"},
        {u"xi an 80", kCoorFormatUserGrid,
         "+proj=tmerc +lat_0=0 +lon_0=111 +k=1 +x_0=500000 +y_0=0 +a=6378140 +rf=298.257 "
         "+towgs84=24,-123,-94"},
        {u"WGS 1984", kCoorFormatUserGrid,
         "+proj=tmerc +lat_0=0 +lon_0=111 +k=1 +x_0=500000 +y_0=0 +datum=WGS84"},
    };
    for (const auto& c : cases) {
        Opt_SetCoorFormat(c.format, c.datum);
        std::u16string latText, lonText;
        EXPECT_TRUE(FormatCoordinateText(lat, lon, latText, lonText, c.datum)) << c.target;
        double x = 0, y = 0;
        Judge(c.target, lat, lon, &x, &y);
        const double shownY = std::stod(platform::ToUtf8(latText));
        const double shownX = std::stod(platform::ToUtf8(lonText));
        // Metres a unit of each axis: 1 on the grid, a degree's length in degrees.
        const bool grid = c.format == kCoorFormatUserGrid;
        const double yScale = grid ? 1 : kMetrePerDegree;
        const double xScale = grid ? 1 : kMetrePerDegree * std::cos(lat * M_PI / 180);
        EXPECT_NEAR(shownY * yScale, y * yScale, 1) << c.target;
        EXPECT_NEAR(shownX * xScale, x * xScale, 1) << c.target;
        // The datums move the position by tens of metres: the texts are not the WGS 84 ones.
        if (c.format == 0) {
            EXPECT_GT(std::fabs(shownX - lon) * kMetrePerDegree, 20) << c.target;
        }
    }
}

TEST_F(CoordinateTextTest, UnknownDatumsAndUnusableNumbersGiveNoText) {
    CProjectMgr::CoorDatumData datums[3] = {
        {0, 0, 1, 2, 3}, {6378245, 0.5, 0, 0, 0}, {NAN, 298.257, 0, 0, 0}};
    Opt_SetDefinedCoorDatum(datums);
    Opt_SetDefinedCoorFormat(111, 0, 500000, 0, 0);
    const struct {
        const char16_t* datum;
        int format;
    } cases[] = {
        {u"no such datum", 0},               // not in the table
        {u"User Defined...", 0},             // no axis
        {u"Beijing 1954", 0},                // flattening beyond any ellipsoid
        {u"xi an 80", 0},                    // not a number
        {u"WGS 1984", kCoorFormatUserGrid},  // a scale of 0
    };
    for (const auto& c : cases) {
        Opt_SetCoorFormat(c.format, c.datum);
        std::u16string latText = u"x", lonText = u"x";
        EXPECT_FALSE(FormatCoordinateText(24.5, 121.25, latText, lonText, c.datum))
            << platform::ToUtf8(c.datum);
        EXPECT_EQ(latText, u"");
        EXPECT_EQ(lonText, u"");
    }
    std::u16string latText, lonText;
    EXPECT_FALSE(FormatCoordinateText(95, 0, latText, lonText, u"WGS 1984"));
    // WGS 84 itself in the two forms of the Lat/Long option.
    Opt_SetCoorFormat(0, u"WGS 1984");
    Opt_SetLatLongUnit(1);
    EXPECT_TRUE(FormatCoordinateText(24.5, -121.25, latText, lonText, u"WGS 1984"));
    EXPECT_EQ(platform::ToUtf8(latText) + " " + platform::ToUtf8(lonText), "24.500000 -121.250000");
    Opt_SetLatLongUnit(0);
    EXPECT_TRUE(FormatCoordinateText(24.5, -121.25, latText, lonText, u"WGS 1984"));
    EXPECT_EQ(platform::ToUtf8(latText) + " " + platform::ToUtf8(lonText),
              "24\u00B030'0\"N 121\u00B015'0\"W");
}

TEST_F(CoordinateTextTest, DefinedParamsFillTheDatumOfASlotOnly) {
    CProjectMgr::CoorDatumData datums[3] = {
        {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
    Opt_SetDefinedCoorDatum(datums);
    Opt_SetDefinedCoorFormat(121, 23.5, 250000, 10, 0.9999);
    double grid[5] = {};
    double datum[5] = {-1, -1, -1, -1, -1};
    GetDefinedCoordParams(grid, datum, -1);
    EXPECT_EQ(std::vector<double>(grid, grid + 5),
              (std::vector<double>{121, 23.5, 250000, 10, 0.9999}));
    EXPECT_EQ(std::vector<double>(datum, datum + 5), (std::vector<double>{-1, -1, -1, -1, -1}));
    GetDefinedCoordParams(grid, datum, 2);
    EXPECT_EQ(std::vector<double>(datum, datum + 5), (std::vector<double>{11, 12, 13, 14, 15}));
    EXPECT_EQ(DefinedDatumSlot(228), 0);
    EXPECT_EQ(DefinedDatumSlot(33), 1);
    EXPECT_EQ(DefinedDatumSlot(225), 2);
    EXPECT_EQ(DefinedDatumSlot(224), -1);
}
