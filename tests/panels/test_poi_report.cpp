// The POI report, read by Python's csv module: the cells of each datum choice, quoting of names
// that hold commas, quotes and line breaks, the index over every placemark, the bytes of the
// file, the user datum's columns against cs2cs, and reports that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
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
        for (size_t sep; (sep = line.find('\x1f', start)) != std::string::npos; start = sep + 1)
            cells.push_back(line.substr(start, sep - start));
        cells.push_back(line.substr(start));
        rows.push_back(cells);
    }
    return rows;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PoiReportTest : public gpxlisttest::GpxListTest {
  protected:
    void SetUp() override {
        GpxListTest::SetUp();
        hut = AddPOI(u"Hut, upper", 108.95, 34.26, 1234.4);
        SetField(hut, kPoiTypeIndex, u"0x7000000");
        SetField(hut, kPoiComment, u"says \"hi\"\nand more");
        SetField(hut, kPoiCreateTime, u"2024/3/5 9:7:2");
        AddPOI(u"Place of another type", 109, 34.3, 10, u"Place Mark");
        AddPOI(u"Plain", 109.1, 34.31, 20);
    }
    std::string Write(int choice, PoiReportResult expected = PoiReportResult::kWritten) {
        const std::string path = tmp.File("PoiReport" + std::to_string(choice) + ".csv");
        EXPECT_EQ(WritePoiReport(FromUtf8(path).c_str(), choice), expected) << choice;
        return path;
    }
    wivPOI_C* hut = nullptr;
};

}  // namespace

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
        EXPECT_EQ(bytes.substr(bytes.find('\n') - 2, 3), ",\r\n") << c.choice;
        const Rows rows = ReadCsv(path);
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
        EXPECT_EQ(rows[1][c.cells - 8], "1234 m");
        EXPECT_EQ(rows[1][c.cells - 7], "2024/3/5 9:7:2");
        EXPECT_EQ(rows[1][c.cells - 1], "says \"hi\"\\nand more");
        EXPECT_EQ(rows[2][1], "Place of another type");
    }
}

TEST_F(PoiReportTest, UserDatumColumnsAgreeWithCs2cs) {
    CProjectMgr::CoorDatumData datums[3] = {{6378137, 298.257223563, 0, 0, 0},
                                            {6378245, 298.3, 15.8, -154.4, -82.3},
                                            {6378140, 298.257, 24, -123, -94}};
    Opt_SetDefinedCoorDatum(datums);
    Opt_SetCoorFormat(0, u"Beijing 1954");
    const Rows rows = ReadCsv(Write(kPoiReportBoth));
    ASSERT_EQ(rows.size(), 4u);
    const std::string input = tmp.File("wgs84.txt");
    {
        std::ofstream out(input);
        out.precision(10);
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
        judged >> lon >> lat >> h;
        EXPECT_NEAR(std::stod(rows[i][5]) * 111320, lat * 111320, 1) << i;
        EXPECT_NEAR(std::stod(rows[i][6]) * 111320 * std::cos(lat * M_PI / 180),
                    lon * 111320 * std::cos(lat * M_PI / 180), 1)
            << i;
    }
}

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
