// The laps of activities as the spreadsheet writes them: a row a lap with our figures over its
// points and its device's, in the user's units; ours left out while the activity's track is
// closed; the sheet of the laps beside the statistics' in one file, each sheet read back by a
// spreadsheet reader under its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_resources.h"
#include "sport/activity/activity_lap_rows.h"
#include "sport/reports/sport_stat_table.h"
#include "store/objects/line_laps.h"
#include "store/values/unit_formatter.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/sport/xlsx_reader.h"
#include "tests/support/run_tool.h"

namespace sporttest {
namespace {

class LapExportTest : public SportStoreTest {
  protected:
    void SetUp() override {
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        store = OpenStore();
        user = store->CreateUser(u"Ann", true);
    }
    void TearDown() override {
        GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kKilometres;
        SetProgramResourceFolder("");
    }

    // A ride with a pause (RideWithAPause) whose device gave two laps: [0, 40 s) and
    // [40 s, 120 s), of the figures below.
    CSportTrack* Ride(const std::u16string& name, const CSportDate& day) {
        uint64_t start = 0;
        SportDateToFileTime(day, start);
        wivLine_C* line = Track(name, start, RideWithAPause());
        for (int i = 0; i < 2; ++i) {
            wivLapValues lap;
            lap.order = i + 1;
            lap.start = start + static_cast<uint64_t>(i * 40) * kTicksPerSecond;
            lap.end = start + static_cast<uint64_t>(i ? 120 : 40) * kTicksPerSecond;
            lap.elapsed = i ? 80 : 40;
            lap.timer = i ? 20.4 : 40;
            lap.distance = i ? 150 : 212.5;
            lap.avgHeartRate = i ? 181 : 120;
            lap.calories = 12;
            EXPECT_NE(wivLine_AddLap(line, lap), nullptr);
        }
        CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
        activity->ComputeStatistics();
        return activity;
    }

    std::unique_ptr<CSportDB> store;
    CSportUser* user = nullptr;
};

TEST_F(LapExportTest, ARowALapWithOursAndTheDevicesFigures) {
    CSportTrack* ride = Ride(u"Ride", {2010, 8, 1});
    std::vector<SportLapRow> rows = SportLapRowsOf(*ride);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[1].number, 2);
    // Noon UTC, the activity's zone UTC.
    EXPECT_EQ(N(rows[1].start), "12:00:40");
    const struct {
        int32_t figure;
        const char* ours[2];
        const char* device[2];
    } cases[] = {
        {kLapFigureElapsed, {"0:40", "1:20"}, {"0:40", "1:20"}},
        // The second lap's pause of 60 s is no timer time; the device's 20.4 s are rounded.
        {kLapFigureTimer, {"0:40", "0:20"}, {"0:40", "0:20"}},
        {kLapFigureDistance, {"200 m", "150 m"}, {"212 m", "150 m"}},
        // By time, as the device's laps average: the reading at 40 s weighs the 10 s before
        // it, the one that ends the pause the 10 s after it.
        {kLapFigureAvgHeartRate, {"120 bpm", "183 bpm"}, {"120 bpm", "181 bpm"}},
        {kLapFigureMaxHeartRate, {"130 bpm", "210 bpm"}, {"", ""}},
        // No power read, none given.
        {kLapFigureAvgPower, {"", ""}, {"", ""}},
        {kLapFigureCalories, {"", ""}, {"12 kcal", "12 kcal"}},
    };
    for (const auto& c : cases) {
        for (size_t lap = 0; lap < 2; ++lap) {
            EXPECT_EQ(N(rows[lap].ours[c.figure]), c.ours[lap]) << c.figure << " lap " << lap;
            EXPECT_EQ(N(rows[lap].device[c.figure]), c.device[lap]) << c.figure << " lap " << lap;
        }
    }
    // In the user's unit.
    GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kStatuteMiles;
    rows = SportLapRowsOf(*ride);
    EXPECT_EQ(N(rows[1].ours[kLapFigureDistance]), "492 ft");
    EXPECT_EQ(N(rows[1].device[kLapFigureDistance]), "492 ft");
    // The project closed: the device's figures stay, ours are not known.
    ride->SetLine(nullptr);
    rows = SportLapRowsOf(*ride);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(N(rows[0].ours[kLapFigureDistance]), "");
    EXPECT_EQ(N(rows[0].device[kLapFigureAvgHeartRate]), "120 bpm");
}

TEST_F(LapExportTest, TheLapsSheetListsTheLapsOfTheActivitiesCounted) {
    Ride(u"Early", {2010, 8, 1});
    // An activity without laps gives no row.
    uint64_t walk = 0;
    SportDateToFileTime({2010, 8, 2}, walk);
    user->AddActivity(Track(u"Walk", walk), u"Trips", 0, false)->ComputeStatistics();
    Ride(u"Late", {2010, 8, 3});
    SportStatPeriods periods;
    periods.Set(store->GetActiveUser(), {2010, 8, 1}, {2010, 8, 31}, kSportGroupDay, 8);
    std::vector<CExportExcelCell> cells;
    BuildSportLapExportCells(periods, cells);
    std::vector<std::string> header, rows;
    for (const CExportExcelCell& c : cells) {
        if (c.row == 1 && c.column <= 6) header.push_back(N(c.text));
        if (c.row > 1 && c.column <= 5) rows.push_back(N(c.text));
    }
    EXPECT_EQ(header, (std::vector<std::string>{"Activity", "Lap", "Start Time", "Elapsed Time",
                                                "Elapsed Time (device)", "Timer Time"}));
    EXPECT_EQ(rows, (std::vector<std::string>{"Early", "1", "12:00:00", "0:40", "0:40",  //
                                              "Early", "2", "12:00:40", "1:20", "1:20",  //
                                              "Late",  "1", "12:00:00", "0:40", "0:40",  //
                                              "Late",  "2", "12:00:40", "1:20", "1:20"}));
    // Each figure ours and the device's, the calories and the lengths the device's only.
    int32_t columns = 0;
    for (const CExportExcelCell& c : cells) columns = std::max(columns, c.column);
    EXPECT_EQ(columns, 3 + 2 * kLapFigureCount - 2);

    periods.Set(store->GetActiveUser(), {2010, 8, 2}, {2010, 8, 2}, kSportGroupDay, 8);
    BuildSportLapExportCells(periods, cells);
    EXPECT_TRUE(cells.empty());
}

// The file holds the sheets in order under their names, as a spreadsheet reader lists them:
// a name the format cannot hold made one it can, one taken again or none given numbered.
TEST_F(LapExportTest, TheSheetsGoIntoOneFileUnderTheirNames) {
    const std::vector<CExportExcelSheet> sheets = {
        {u"", {{1, 1, u"Date"}}},
        {u"Laps", {{1, 1, u"Lap"}, {2, 1, u"1"}}},
        {u"laps", {{1, 1, u"again"}}},
        {u"'[Ride]: 1/2?*' and a name far longer than a sheet's", {{1, 2, u"x"}}},
    };
    std::u16string reason;
    const std::string path = File("sheets.xlsx");
    ASSERT_TRUE(WriteExcelSheets(path, sheets, reason)) << N(reason);
    const char* script = R"(
import sys, openpyxl
for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:
    print(ws.title, [(c.coordinate, c.value) for row in ws.iter_rows() for c in row if c.value])
)";
    std::string out;
    ASSERT_EQ(testsupport::RunTool({kPython, "-c", script, path}, &out), 0);
    EXPECT_EQ(out,
              "Sheet1 [('A1', 'Date')]\n"
              "Laps [('A1', 'Lap'), ('A2', '1')]\n"
              "Sheet3 [('A1', 'again')]\n"
              "Ride 12' and a name far longer [('B1', 'x')]\n");
}

}  // namespace
}  // namespace sporttest
