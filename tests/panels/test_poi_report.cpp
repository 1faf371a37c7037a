// The POI report, read by Python's csv module: the cells of each datum choice, quoting of names
// that hold commas, quotes and line breaks, the index over every placemark, the bytes of the
// file, the user datum's columns against cs2cs, and reports that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/coordinate_text.h"
#include "app/options_store.h"
#include "panels/poi_report.h"
#include "tests/panels/gpx_list_fixture.h"
#include "tests/support/run_tool.h"

namespace {

using platform::FromUtf8;
using Rows = std::vector<std::vector<std::string>>;

// The rows as Python's csv module reads them (UTF-8 with its mark).
Rows ReadCsv(const std::string& path) {
    // Prints each row on one line, its cells joined by the character 0x1F, which the reports here
    // do not contain. A line break inside a cell becomes a backslash and an n, so the row still
    // fits on one line of output. The codec utf-8-sig drops the byte order mark, without which the
    // first header would not compare equal to "Index".
    const char* script =
        "import csv, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    for row in csv.reader(f):\n"
        "        print('\\x1f'.join(c.replace('\\n', '\\\\n') for c in row))\n";
    std::string out;
    EXPECT_EQ(testsupport::RunTool({"python3", "-c", script, path}, &out), 0);
    Rows rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        size_t start = 0;
        // The text behind the last separator is added after the loop, even when it is empty: "a",
        // 0x1F gives the two cells "a" and "". The tests count on this for the empty cell at the
        // end of each row.
        for (size_t sep; (sep = line.find('\x1f', start)) != std::string::npos; start = sep + 1)
            cells.push_back(line.substr(start, sep - start));
        cells.push_back(line.substr(start));
        rows.push_back(cells);
    }
    return rows;
}

// Binary mode keeps the mark and the CR LF pairs as they are in the file.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The three placemarks of SetUp become rows 1 to 3 of a report, below the header in row 0. What a
// test adds itself starts at row 4.
class PoiReportTest : public gpxlisttest::GpxListTest {
  protected:
    void SetUp() override {
        GpxListTest::SetUp();
        // AddPOI takes the longitude before the latitude. The comma in this name, and the quotes
        // and line break in the comment below, are what the CSV quoting has to survive.
        hut = AddPOI(u"Hut, upper", 108.95, 34.26, 1234.4);
        // The type cell comes from this index text, here "House & Living". "Plain" has no index
        // set, and its type cell is expected empty.
        SetField(hut, kPoiTypeIndex, u"0x7000000");
        SetField(hut, kPoiComment, u"says \"hi\"\nand more");
        SetField(hut, kPoiCreateTime, u"2024/3/5 9:7:2");
        AddPOI(u"Place of another type", 109, 34.3, 10, u"Place Mark");
        AddPOI(u"Plain", 109.1, 34.31, 20);
    }
    // The path depends on the choice alone, so a second call with the same choice in one test
    // reuses the file. Read the rows before writing again.
    std::string Write(int choice, PoiReportResult expected = PoiReportResult::kWritten) {
        const std::string path = tmp.File("PoiReport" + std::to_string(choice) + ".csv");
        EXPECT_EQ(WritePoiReport(FromUtf8(path).c_str(), choice), expected) << choice;
        return path;
    }
    wivPOI_C* hut = nullptr;
};

}  // namespace

// The columns are index, name and type, then two or four coordinates, then eight more from
// elevation to comment: 3 + 2 + 8 = 13, or 3 + 4 + 8 = 15. Cells behind the coordinates are
// therefore counted from the end, so that one index fits all choices: the elevation at cells - 8
// is column 5 or column 7.
TEST_F(PoiReportTest, CellsOfEachChoiceAsCsvReadsThem) {
    Opt_SetCoorFormat(0, u"Beijing 1954");
    const struct {
        int choice;
        size_t cells;
        std::vector<std::string> coordinateHeaders;
    } cases[] = {
        {kPoiReportWgs84, 13, {"Latitude(WGS1984)", "Longitude(WGS1984)"}},
        {kPoiReportUserDatum, 13, {"Latitude(Beijing 1954)", "Longitude(Beijing 1954)"}},
        {kPoiReportBoth,
         15,
         {"Latitude(WGS1984)", "Longitude(WGS1984)", "Latitude(Beijing 1954)",
          "Longitude(Beijing 1954)"}},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.choice);
        const std::string bytes = Bytes(path);
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF") << c.choice;
        // Takes the three bytes that end with the first LF: the header line must close with a
        // comma, CR and LF.
        EXPECT_EQ(bytes.substr(bytes.find('\n') - 2, 3), ",\r\n") << c.choice;
        const Rows rows = ReadCsv(path);
        // The header and three placemarks. The line break in the hut's comment must not make a
        // fifth row.
        ASSERT_EQ(rows.size(), 4u) << c.choice;
        for (const auto& row : rows) {
            // The comma after the last cell leaves an empty one at the end.
            ASSERT_EQ(row.size(), c.cells + 1) << c.choice;
            EXPECT_EQ(row.back(), "") << c.choice;
        }
        EXPECT_EQ(rows[0][0], "Index");
        EXPECT_EQ(rows[0][2], "POI Type");
        EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 3,
                                           rows[0].begin() + 3 + c.coordinateHeaders.size()),
                  c.coordinateHeaders);
        EXPECT_EQ(rows[0][c.cells - 1], "Comment");
        // Every placemark counts, whatever its type.
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], std::to_string(i));
        EXPECT_EQ(rows[1][1], "Hut, upper");
        EXPECT_EQ(rows[1][2], "House & Living");
        EXPECT_EQ(rows[3][2], "");
        // The height of 1234.4 is shown in whole metres.
        EXPECT_EQ(rows[1][c.cells - 8], "1234 m");
        EXPECT_EQ(rows[1][c.cells - 7], "2024/3/5 9:7:2");
        // The backslash and n come from the script in ReadCsv; the file itself holds a real line
        // break there.
        EXPECT_EQ(rows[1][c.cells - 1], "says \"hi\"\\nand more");
        EXPECT_EQ(rows[2][1], "Place of another type");
    }
}

TEST_F(PoiReportTest, UserDatumColumnsAgreeWithCs2cs) {
    // Each entry holds the semi-major axis, the inverse flattening and three shifts in metres. The
    // second entry is the one behind "Beijing 1954": the same five numbers go to cs2cs below as
    // +a, +rf and +towgs84, so change both together.
    CProjectMgr::CoorDatumData datums[3] = {{6378137, 298.257223563, 0, 0, 0},
                                            {6378245, 298.3, 15.8, -154.4, -82.3},
                                            {6378140, 298.257, 24, -123, -94}};
    Opt_SetDefinedCoorDatum(datums);
    Opt_SetCoorFormat(0, u"Beijing 1954");
    // Unit 1 writes decimal degrees, which std::stod can read whole. With degrees, minutes and
    // seconds it would stop at the degree sign.
    Opt_SetLatLongUnit(1);
    const Rows rows = ReadCsv(Write(kPoiReportBoth));
    ASSERT_EQ(rows.size(), 4u);
    const std::string input = tmp.File("wgs84.txt");
    {
        // The block closes the stream, so the file is complete on disk before cs2cs opens it.
        std::ofstream out(input);
        out.precision(10);
        // Longitude first, as cs2cs expects for +proj=longlat, hence column 4 before column 3. The
        // input is the report's own WGS 84 cells; their six decimals round by about 0.06 m at
        // most, well within the tolerance of 1 m.
        for (size_t i = 1; i < rows.size(); ++i) out << rows[i][4] << ' ' << rows[i][3] << '\n';
    }
    std::string out;
    ASSERT_EQ(testsupport::RunTool(
                  {"cs2cs", "-f", "%.9f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=longlat",
                   "+a=6378245", "+rf=298.3", "+towgs84=15.8,-154.4,-82.3", input},
                  &out),
              0);
    std::istringstream judged(out);
    for (size_t i = 1; i < rows.size(); ++i) {
        double lon = 0, lat = 0, h = 0;
        // The height is not used, but has to be read so that the next pass starts at the following
        // line's longitude.
        judged >> lon >> lat >> h;
        // Differences are compared in metres, at 111320 m to a degree; for the longitude this is
        // scaled by the cosine of the latitude.
        EXPECT_NEAR(std::stod(rows[i][5]) * 111320, lat * 111320, 1) << i;
        EXPECT_NEAR(std::stod(rows[i][6]) * 111320 * std::cos(lat * M_PI / 180),
                    lon * 111320 * std::cos(lat * M_PI / 180), 1)
            << i;
    }
}

// The position cs2cs gives in an EPSG datum, as (latitude, longitude).
std::pair<double, double> EpsgPosition(const std::string& crs, double lat, double lon) {
    std::string out;
    const std::string input = testing::TempDir() + "/epsg_in.txt";
    // The temporary stream closes at the end of the statement, before cs2cs runs. Unlike
    // +proj=longlat, EPSG:4326 takes the latitude first, and the answer is read in that order too.
    std::ofstream(input) << std::to_string(lat) << ' ' << std::to_string(lon) << '\n';
    EXPECT_EQ(testsupport::RunTool({"cs2cs", "-f", "%.9f", "EPSG:4326", crs, input}, &out), 0);
    std::istringstream judged(out);
    double y = 0, x = 0;
    judged >> y >> x;
    return {y, x};
}

// A flat approximation, good for the short distances compared here: 0.001 degrees of latitude are
// about 111 m, and the same step of longitude at 60 degrees north is half of that.
double MetresApart(double lat1, double lon1, double lat2, double lon2) {
    const double dy = (lat1 - lat2) * 111320;
    const double dx = (lon1 - lon2) * 111320 * std::cos(lat1 * M_PI / 180);
    return std::sqrt(dx * dx + dy * dy);
}

// Every datum of the list is converted, not only the user's own: judged by cs2cs with the
// national datum of the EPSG registry, which the published shifts match within metres.
TEST_F(PoiReportTest, DatumsOfTheListAgreeWithTheirEpsgDatums) {
    Opt_SetLatLongUnit(1);
    const struct {
        const char16_t* datum;
        const char16_t* place;
        double lat, lon;
        const char* crs;
    } cases[] = {
        {u"OSGB'36 -Regional Mean", u"London", 51.5, -0.12, "EPSG:4277"},
        {u"Tokyo-Japan", u"Tokyo", 35.68, 139.76, "EPSG:4301"},
        {u"Euro'50-West Regional Mean", u"Paris", 48.85, 2.35, "EPSG:4230"},
        {u"Potsdam", u"Berlin", 52.52, 13.4, "EPSG:4314"},
        {u"MGI", u"Vienna", 48.2, 16.37, "EPSG:4312"},
        {u"Hong Kong 1980", u"Hong Kong", 22.3, 114.17, "EPSG:4611"},
        {u"RT90", u"Stockholm", 59.33, 18.06, "EPSG:4124"},
        {u"Cape-South Africa", u"Cape Town", -33.9, 18.4, "EPSG:4222"},
    };
    // All the places are in every report, next to the three of SetUp, so each datum's row is
    // looked up by the name of its place.
    for (const auto& c : cases) AddPOI(c.place, c.lon, c.lat);
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.datum));
        Opt_SetCoorFormat(0, c.datum);
        const Rows rows = ReadCsv(Write(kPoiReportBoth));
        ASSERT_EQ(rows[0][5], "Latitude(" + platform::ToUtf8(c.datum) + ")");
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return r[1] == platform::ToUtf8(c.place);
        });
        ASSERT_NE(row, rows.end());
        const auto [lat, lon] = EpsgPosition(c.crs, c.lat, c.lon);
        const double shownLat = std::stod((*row)[5]), shownLon = std::stod((*row)[6]);
        // Agreement within 10 m alone would not show how far the datum moved the point; the lower
        // bound that follows rules out an unconverted position.
        EXPECT_LT(MetresApart(shownLat, shownLon, lat, lon), 10);
        // Not the WGS 84 position under the datum's name.
        EXPECT_GT(MetresApart(shownLat, shownLon, c.lat, c.lon), 50);
    }
}

// The user's coordinate format: degrees, minutes and seconds or decimal degrees as the Lat/Long
// option says, or the user-defined grid; a datum without parameters gives empty cells.
TEST_F(PoiReportTest, UserDatumColumnsInEveryCoordinateFormat) {
    AddPOI(u"Tokyo", 139.76, 35.68);
    const auto [lat, lon] = EpsgPosition("EPSG:4301", 35.68, 139.76);
    // Sets both options before writing, as the report follows them. The result is empty if the
    // report has no Tokyo row, which the size check after the first call reports.
    const auto tokyoRow = [this](const char16_t* datum, int format, int latLongUnit) {
        Opt_SetCoorFormat(format, datum);
        Opt_SetLatLongUnit(latLongUnit);
        for (const auto& row : ReadCsv(Write(kPoiReportUserDatum))) {
            if (row[1] == "Tokyo") return row;
        }
        return std::vector<std::string>();
    };

    std::vector<std::string> row = tokyoRow(u"Tokyo-Japan", 0, 0);
    // Thirteen cells and the empty one behind the last comma; the coordinates are in columns 3 and
    // 4.
    ASSERT_EQ(row.size(), 14u);
    // Whole seconds: within half a second of the judge's position and its own published shift.
    int d = 0, m = 0, sec = 0;
    char hemisphere = 0;
    // The degree sign is the two bytes C2 B0 in UTF-8. A result of 4 means that all three numbers
    // and the hemisphere letter were found.
    ASSERT_EQ(std::sscanf(row[3].c_str(), "%d\xC2\xB0%d'%d\"%c", &d, &m, &sec, &hemisphere), 4)
        << row[3];
    EXPECT_EQ(hemisphere, 'N');
    // 0.6 seconds are about 18.5 m of latitude, and 10 m are added for the shift. The longitude
    // below divides by 90000, since a degree of longitude is about 90 km long at 35.68 degrees
    // north.
    EXPECT_NEAR(d + m / 60.0 + sec / 3600.0, lat, 0.6 / 3600 + 10 / 111320.0);
    ASSERT_EQ(std::sscanf(row[4].c_str(), "%d\xC2\xB0%d'%d\"%c", &d, &m, &sec, &hemisphere), 4)
        << row[4];
    EXPECT_EQ(hemisphere, 'E');
    EXPECT_NEAR(d + m / 60.0 + sec / 3600.0, lon, 0.6 / 3600 + 10 / 90000.0);

    row = tokyoRow(u"Tokyo-Japan", 0, 1);
    EXPECT_LT(MetresApart(std::stod(row[3]), std::stod(row[4]), lat, lon), 10);

    // The same grid as the +proj=tmerc arguments below: central meridian 141, false easting
    // 500000, scale 0.9996.
    Opt_SetDefinedCoorFormat(141, 0, 500000, 0, 0.9996);
    row = tokyoRow(u"Tokyo-Japan", kCoorFormatUserGrid, 1);
    std::string out;
    const std::string input = tmp.File("grid_in.txt");
    std::ofstream(input) << "139.76 35.68\n";
    // The ellipsoid and shift are spelled out instead of an EPSG code, because the tolerance is
    // 0.01 m here and another published shift would miss it by metres.
    ASSERT_EQ(testsupport::RunTool(
                  {"cs2cs", "-f", "%.3f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=tmerc",
                   "+lat_0=0", "+lon_0=141", "+k=0.9996", "+x_0=500000", "+y_0=0", "+a=6377397.155",
                   "+rf=299.1528128", "+towgs84=-148,507,685", input},
                  &out),
              0);
    double east = 0, north = 0;
    std::istringstream(out) >> east >> north;
    // The report puts the northing before the easting, cs2cs the easting first.
    EXPECT_NEAR(std::stod(row[3]), north, 0.01);
    EXPECT_NEAR(std::stod(row[4]), east, 0.01);

    // No stored parameters for this user datum: empty, not WGS 84 under its name.
    row = tokyoRow(u"xi an 80", 0, 1);
    EXPECT_EQ(row[3], "");
    EXPECT_EQ(row[4], "");
}

// A waypoint without a height has an empty elevation cell; names and fields a spreadsheet would
// run as formulas are written as text, signed numbers stay numbers.
TEST_F(PoiReportTest, NoHeightIsAnEmptyCellAndFormulasStayText) {
    // A height of -5000 counts as no height, while the -430 of "Low" below is a real one and must
    // be shown.
    wivPOI_C* odd = AddPOI(u"=HYPERLINK(\"http://example.invalid\",\"x\")", 10, 20, -5000);
    SetField(odd, kPoiComment, u"@SUM(A1:A2)");
    SetField(odd, kPoiEpe, u"-12.5");
    SetField(odd, kPoiSatCount, u"+1+cmd");
    AddPOI(u"Low", 35.5, 31.5, -430);
    const Rows rows = ReadCsv(Write(kPoiReportWgs84));
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::string>& row = rows[4];
    // The csv module has already removed the outer quotes and undoubled the inner ones, so what is
    // left is the name with the added apostrophe.
    EXPECT_EQ(row[1], "'=HYPERLINK(\"http://example.invalid\",\"x\")");
    EXPECT_EQ(row[5], "");
    EXPECT_EQ(row[12], "'@SUM(A1:A2)");
    EXPECT_EQ(row[10], "-12.5");
    EXPECT_EQ(row[11], "'+1+cmd");
    // Our own negative numbers stay numbers.
    EXPECT_EQ(rows[5][5], "-430 m");
    EXPECT_EQ(rows[5][4], "35.500000");
}

// A leading = or @ gets the apostrophe. After a leading + or - it depends on the rest: "-2.5" is a
// number and stays, while "-2+3", "-1.2.3" and a sign without digits are marked. An = further in,
// as in "a=b", changes nothing.
TEST(PoiReportCell, FormulaTextsGetAnApostropheAndNumbersStay) {
    const struct {
        const char16_t* text;
        const char16_t* plain;
    } cases[] = {
        {u"=1+1", u"'=1+1"}, {u"+1", u"+1"},          {u"-2.5", u"-2.5"}, {u"-", u"'-"},
        {u"-2+3", u"'-2+3"}, {u"@A1", u"'@A1"},       {u"a=b", u"a=b"},   {u"", u""},
        {u"+.", u"'+."},     {u"-1.2.3", u"'-1.2.3"}, {u"=", u"'="},
    };
    for (const auto& c : cases) EXPECT_EQ(PoiReportPlainText(c.text), c.plain);
}

// Each cause has its own result: a folder that does not exist, no active project, and a project
// without placemarks. The last two share one path, so the final check covers both.
TEST_F(PoiReportTest, NothingToReportOrNoPlaceToWriteLeavesNoFile) {
    const std::string missing = tmp.File("no/such/folder/PoiReport.csv");
    EXPECT_EQ(WritePoiReport(FromUtf8(missing).c_str(), kPoiReportWgs84),
              PoiReportResult::kWriteFailed);
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    const std::string none = tmp.File("none.csv");
    EXPECT_EQ(WritePoiReport(FromUtf8(none).c_str(), kPoiReportWgs84), PoiReportResult::kNoProject);
    db = desttest::OpenNewProject(tmp, u"Empty");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(WritePoiReport(FromUtf8(none).c_str(), kPoiReportWgs84), PoiReportResult::kNoPOIs);
    EXPECT_FALSE(std::ifstream(none).good());
}

// A comma, a quote, LF or CR puts the cell in quotes, and quotes inside are doubled: say "x"
// becomes "say ""x""". Other texts, the empty one included, are left as they are.
TEST(PoiReportCell, QuotesOnlyWhatWouldBreakTheLine) {
    const struct {
        const char16_t* text;
        const char16_t* cell;
    } cases[] = {
        {u"plain", u"plain"},
        {u"", u""},
        {u"a,b", u"\"a,b\""},
        {u"say \"x\"", u"\"say \"\"x\"\"\""},
        {u"two\nlines", u"\"two\nlines\""},
        {u"cr\r", u"\"cr\r\""},
    };
    for (const auto& c : cases) EXPECT_EQ(PoiReportCell(c.text), c.cell);
}
