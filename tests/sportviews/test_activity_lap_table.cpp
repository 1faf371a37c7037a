// The Laps page's table: a row a lap with our figures over its points and the device's beside
// them where they differ beyond rounding, the figures only the device gives, splits of the user's
// unit where the device gave no laps, a pool's lengths under their lap, and the device's figures
// alone while the activity's track is not open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sport/activity/activity_lap_rows.h"
#include "sportviews/activity_lap_table.h"
#include "store/values/unit_formatter.h"
#include "tests/sportviews/lap_fixture.h"

namespace laptest {
namespace {

using summarytest::N;

// The shown cells of the rows as text, a row a line, "|" between cells.
std::vector<std::string> Lines(const LapTable& table, const std::vector<LapRow>& rows) {
    std::vector<std::string> lines;
    for (const LapRow& row : rows) {
        std::string line;
        for (int c = 0; c < kLapColumnCount; ++c) {
            if (!table.shown[c]) continue;
            if (!line.empty()) line += "|";
            line += N(row.cells[c].Text());
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Titles(const LapTable& table) {
    std::string titles;
    for (int c = 0; c < kLapColumnCount; ++c) {
        if (!table.shown[c]) continue;
        if (!titles.empty()) titles += "|";
        titles += N(LapColumnTitle(c, table.splits));
    }
    return titles;
}

class LapTableTest : public LapFixture<summarytest::SummaryTest> {
  protected:
    void TearDown() override {
        GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kKilometres;
        LapFixture::TearDown();
    }
};

TEST_F(LapTableTest, ARowALapWithTheDevicesFiguresWhereTheyDiffer) {
    wivLapValues first = Lap(0, 300);
    // 5:02 where ours reads 5:00, taken between whole seconds: rounding.
    first.elapsed = 301.6;
    first.distance = 1006;  // 1.01 km where ours reads 1.00: rounding too
    first.avgHeartRate = 125;
    first.maxSpeed = 13.5;
    first.calories = 50;
    wivLapValues second = Lap(300, 600);
    second.elapsed = 300;
    second.timer = 240;
    // A lap the points do not reach: only its times are ours.
    wivLapValues third = Lap(700, 800);
    third.distance = 300;
    CSportTrack* run = WithLaps(u"Run", Minutes(10), {first, second, third});
    const LapTable table = BuildLapTable(*run);
    EXPECT_FALSE(table.splits);
    EXPECT_TRUE(table.linked);
    EXPECT_EQ(Titles(table),
              "Lap|Start|Elapsed|Timer|Moving|Distance (km)|Avg Speed (km/h)|Max Speed (km/h)|"
              "Avg Heart Rate (bpm)|Max Heart Rate (bpm)|Ascent (m)|Calories (kcal)");
    // The points' logged speed is 6 km/h; the heart rate 120 to 5 min, 140 from then.
    EXPECT_EQ(Lines(table, table.rows),
              (std::vector<std::string>{
                  "1|07:00:00|5:00|5:00|5:00|1.00|12.0|6.0 (13.5)|120 (125)|120|0|50",
                  "2|07:05:00|5:00|5:00 (4:00)|5:00|1.00|12.0|6.0|140|140|0|",
                  "3|07:11:40|1:40|1:40||-- (0.30)||||||",
              }));
    EXPECT_EQ(table.rows[1].start, At(300));
    EXPECT_EQ(table.rows[1].end, At(600));
    EXPECT_EQ(N(LapTableNote(table)),
              "In parentheses: the device's own figure where it differs from ours.");

    // In miles: the figures and the titles in the user's units, compared there.
    GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kStatuteMiles;
    const LapTable miles = BuildLapTable(*run);
    EXPECT_EQ(N(LapColumnTitle(kLapColDistance, false)), "Distance (mi)");
    EXPECT_EQ(N(LapColumnTitle(kLapColAscent, false)), "Ascent (ft)");
    EXPECT_EQ(N(miles.rows[0].cells[kLapColDistance].Text()), "0.62");
    EXPECT_EQ(N(miles.rows[0].cells[kLapColMaxSpeed].Text()), "3.7 (8.4)");
    EXPECT_EQ(N(miles.rows[2].cells[kLapColDistance].Text()), "-- (0.19)");
}

TEST_F(LapTableTest, WithoutLapsTheRowsAreSplitsOfTheUsersUnit) {
    CSportTrack* run = WithLaps(u"Run", Minutes(10), {});
    LapTable table = BuildLapTable(*run);
    EXPECT_TRUE(table.splits);
    EXPECT_EQ(N(LapColumnTitle(kLapColNumber, true)), "Split");
    EXPECT_EQ(Lines(table, table.rows),
              (std::vector<std::string>{"1|07:00:00|5:00|5:00|5:00|1.00|12.0|6.0|120|120|0",
                                        "2|07:05:00|5:00|5:00|5:00|1.00|12.0|6.0|140|140|0"}));
    EXPECT_EQ(N(LapTableNote(table)), "The activity has no laps: splits of 1 km along its track.");

    GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kStatuteMiles;
    table = BuildLapTable(*run);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(N(table.rows[0].cells[kLapColDistance].Text()), "1.00");
    EXPECT_EQ(N(table.rows[1].cells[kLapColDistance].Text()), "0.24");
    EXPECT_EQ(N(table.rows[0].cells[kLapColElapsed].Text()), "8:03");
    EXPECT_EQ(N(LapTableNote(table)), "The activity has no laps: splits of 1 mi along its track.");
}

TEST_F(LapTableTest, APoolsLengthsStandUnderTheirLap) {
    wivLapValues lap = Lap(0, 300);
    lap.lengths = 3;
    lap.stroke = 0;
    // Begun a second before the first lap's end, as whole seconds may make it.
    wivLapValues drills = Lap(299, 600);
    drills.stroke = 4;
    std::vector<wivLapValues> stretches = {lap, drills};
    const struct {
        double from, to;
        uint8_t type;
        int32_t stroke;
    } lengths[] = {{0, 60, kLapLength, 0},    {60, 120, kLapLength, 0}, {120, 180, kLapRest, -1},
                   {180, 240, kLapLength, 0}, {299, 300, kLapRest, -1}, {300, 400, kLapLength, 4}};
    for (const auto& l : lengths) {
        wivLapValues length = Lap(l.from, l.to, l.type);
        length.elapsed = l.to - l.from;
        length.stroke = l.stroke;
        stretches.push_back(length);
    }
    CSportTrack* swim = WithLaps(u"Swim", Minutes(10), stretches);
    const LapTable table = BuildLapTable(*swim);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_TRUE(table.shown[kLapColLengths]);
    EXPECT_TRUE(table.shown[kLapColStroke]);
    EXPECT_EQ(N(table.rows[0].cells[kLapColLengths].Text()), "3");
    EXPECT_EQ(N(table.rows[0].cells[kLapColStroke].Text()), "Freestyle");
    EXPECT_EQ(N(table.rows[1].cells[kLapColStroke].Text()), "Drill");
    std::vector<std::string> rows;
    for (const LapRow& row : table.rows[0].lengths) {
        rows.push_back(N(row.cells[kLapColNumber].Text() + u"|" + row.cells[kLapColStart].Text() +
                         u"|" + row.cells[kLapColElapsed].Text() + u"|" +
                         row.cells[kLapColStroke].Text()));
    }
    EXPECT_EQ(rows,
              (std::vector<std::string>{"1|07:00:00|1:00|Freestyle", "2|07:01:00|1:00|Freestyle",
                                        "Rest|07:02:00|1:00|", "3|07:03:00|1:00|Freestyle"}));
    // The rest begun with the second lap is the second lap's alone.
    EXPECT_EQ(table.rows[1].lengths.size(), 2u);
}

TEST_F(LapTableTest, ASwimsLapsAndLengthsShowTheirPaceAHundredMetres) {
    // 1000 m in 5 minutes in a pool of 25 m: 0:30 a 100 m; a length of 7.5 s and one of 12.5 s
    // (its pace by the pool's length, the lap's distance over its lengths).
    wivLapValues lap = Lap(0, 300);
    lap.distance = 1000;
    lap.timer = 300;
    lap.lengths = 40;
    wivLapValues quick = Lap(0, 7.5, kLapLength);
    quick.elapsed = 7.5;
    wivLapValues slow = Lap(7.5, 20, kLapLength);
    slow.elapsed = 12.5;
    slow.timer = 12.5;
    wivLapValues rest = Lap(20, 30, kLapRest);
    rest.elapsed = 10;
    const std::vector<wivLapValues> stretches = {lap, quick, slow, rest};
    CSportTrack* swim = WithLaps(u"Swim", Minutes(10), stretches, CSportObj::Swimming);
    const LapTable table = BuildLapTable(*swim);
    ASSERT_EQ(table.rows.size(), 1u);
    ASSERT_TRUE(table.shown[kLapColPace]);
    EXPECT_EQ(N(LapColumnTitle(kLapColPace, false)), "Pace (min/100 m)");
    EXPECT_EQ(N(table.rows[0].cells[kLapColPace].Text()), "0:30");
    std::vector<std::string> paces;
    for (const LapRow& length : table.rows[0].lengths)
        paces.push_back(N(length.cells[kLapColPace].Text()));
    EXPECT_EQ(paces, (std::vector<std::string>{"0:30", "0:50", ""}));
    // A run of the same stretches shows its speed, no pace a 100 m.
    EXPECT_FALSE(BuildLapTable(*WithLaps(u"Run", Minutes(10), stretches)).shown[kLapColPace]);
}

TEST_F(LapTableTest, TheFiguresColumnsAreTitledWithTheirUnits) {
    EXPECT_EQ(N(LapColumnTitle(kLapColVam, false)), "VAM (m/h)");
    EXPECT_EQ(N(LapColumnTitle(kLapColWeightedPower, false)), "Weighted Power (W)");
}

// The spreadsheet and the report take their lap rows from the Laps page's own rule: a device's
// timer time of 0 for a lap that lasted, and its reading of 0 over a whole lap, are none.
TEST_F(LapTableTest, ThePageTheSpreadsheetAndTheReportShowOneRow) {
    wivLapValues lap = Lap(0, 300);
    lap.elapsed = 300;
    lap.timer = 0;
    lap.avgHeartRate = 0;
    lap.avgPower = 0;
    lap.calories = 0;
    CSportTrack* run = WithLaps(u"Run", Minutes(10), {lap});
    const LapTable table = BuildLapTable(*run);
    ASSERT_EQ(table.rows.size(), 1u);
    const std::vector<SportLapRow> rows = SportLapRowsOf(*run);
    ASSERT_EQ(rows.size(), 1u);
    const struct {
        int column;
        int32_t figure;
        const char* page;
        const char* sheet;
        const char* sheetDevice;
    } cells[] = {
        {kLapColElapsed, kLapFigureElapsed, "5:00", "5:00", "5:00"},
        {kLapColTimer, kLapFigureTimer, "5:00", "5:00", ""},
        {kLapColAvgHeartRate, kLapFigureAvgHeartRate, "120", "120 bpm", ""},
        {kLapColAvgPower, kLapFigureAvgPower, "", "", ""},
        // A count of 0 kcal is a count.
        {kLapColCalories, kLapFigureCalories, "0", "", "0 kcal"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(N(table.rows[0].cells[c.column].Text()), c.page);
        EXPECT_EQ(N(rows[0].ours[c.figure]), c.sheet);
        EXPECT_EQ(N(rows[0].device[c.figure]), c.sheetDevice);
    }
}

TEST_F(LapTableTest, WithoutItsTrackTheDevicesFiguresStandAlone) {
    wivLapValues lap = Lap(0, 300);
    lap.distance = 1003;
    lap.avgHeartRate = 125;
    CSportTrack* run = WithLaps(u"Run", Minutes(10), {lap});
    run->SetLine(nullptr);
    LapTable table = BuildLapTable(*run);
    EXPECT_FALSE(table.linked);
    EXPECT_EQ(Lines(table, table.rows), (std::vector<std::string>{"1|07:00:00|1.00|125"}));
    EXPECT_EQ(N(LapTableNote(table)),
              "The activity's track is not open: the figures are those its device gave.");

    // Neither laps nor a track: nothing to show, and the note says why.
    CSportTrack* walk = WithLaps(u"Walk", Minutes(3), {});
    walk->SetLine(nullptr);
    table = BuildLapTable(*walk);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(N(LapTableNote(table)), "The activity has no laps, and no open track to split.");
}

}  // namespace
}  // namespace laptest
