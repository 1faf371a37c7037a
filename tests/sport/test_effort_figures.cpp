// The effort figures, each described once: a figure's text from its decimals and unit, and one
// figure read alike on the Power page and in the track report, in the statistics table and its
// spreadsheet, and in the W' balance rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "sport/figures/effort_figures.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_totals.h"
#include "tests/support/utf_text.h"

namespace {

using testsupport::N;

// These two stand for figures that could not be computed; the tables expect two dashes for them,
// not a printed nan or inf.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The names in the program's English texts; the tables read meanwhile are forgotten after, so
// that no later test takes them for its own.
class EffortFigures : public ::testing::Test {
  protected:
    // The folder is set before the reload, as the tables are read from it. GTS_SOURCE_DIR must
    // name the source folder in the test's environment.
    void SetUp() override {
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
    }
    void TearDown() override {
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
};

TEST_F(EffortFigures, EachIsWrittenToItsDecimalsWithItsUnitAndNoneAsTwoDashes) {
    // The values sit close to a rounding step, so a wrong number of decimals shows: 0.846 becomes
    // 0.85, 1.049 becomes 1.05 and 99.6 becomes 100 without a unit. For average power 0 counts as
    // none, and for intensity -1 does.
    const struct {
        EffortFigure figure;
        double value;
        const char* text;
    } cases[] = {
        {EffortFigure::WeightedPower, 247.6, "248 W"},
        {EffortFigure::AveragePower, 0, "--"},
        {EffortFigure::Intensity, 0.846, "0.85"},
        {EffortFigure::Intensity, -1, "--"},
        {EffortFigure::PowerLoad, 99.6, "100"},
        {EffortFigure::Variability, 1.049, "1.05"},
        {EffortFigure::Work, 1234.4, "1234 kJ"},
        {EffortFigure::HeartRateLoad, kNaN, "--"},
        {EffortFigure::DailyLoad, kInf, "--"},
        {EffortFigure::ThresholdPower, 250, "250 W"},
        {EffortFigure::ThresholdHeartRate, 171.2, "171 bpm"},
        // A balance may fall below 0 and a count be 0: only no number is none.
        {EffortFigure::LowestWPrimeBalance, -3.46, "-3.5 kJ"},
        {EffortFigure::WPrimeSpent, 0, "0.0 kJ"},
        {EffortFigure::WPrimeMatches, 0, "0"},
        {EffortFigure::WPrimeAtEnd, kNaN, "--"},
    };
    // The figure's number and value go into the message, since a failing row could not be told
    // from the others by its text alone.
    for (const auto& c : cases)
        EXPECT_EQ(N(EffortFigureText(c.figure, c.value)), c.text)
            << static_cast<int>(c.figure) << " " << c.value;
    // A chart's bar and the fitness chart's points show 0 and below too.
    EXPECT_EQ(N(EffortFigureNumber(EffortFigure::DailyLoad, -12.4)), "-12");
    // Points writes 0 and below as numbers, as the chart needs, yet still gives two dashes for
    // what is no number.
    EXPECT_EQ(N(training_texts::Points(-12.4)), "-12");
    EXPECT_EQ(N(training_texts::Points(kNaN)), "--");
}

// Nothing in the column table names its effort figure, so the two are paired by the English label;
// a label changed on one side only shows up in the count at the end.
TEST_F(EffortFigures, TheStatisticsColumnOfAFigureIsItsNameUnitAndText) {
    // Each column of the statistics that is an effort figure: its English label is the text of
    // its string, its unit the figure's, and a value reads as on the Power page.
    int found = 0;
    for (int column = 0; column < kSportTotalColumnCount; ++column) {
        const SportTotalColumn& total = g_SportTotalColumns[column];
        const std::u16string label = CSportTotalsLabels().GetTotalLabel(total.code);
        for (const EffortFigureDescription& described : kEffortFigureDescriptions) {
            // A figure without a statistics column has a null text, which must be ruled out before
            // the label is compared with it.
            if (!described.columnText || label != described.columnText) continue;
            ++found;
            EXPECT_EQ(N(training_texts::Label(described.columnLabel)), N(described.columnText));
            // A statistics column sums up several activities, so its figure must say how it is
            // totalled.
            EXPECT_NE(described.totalling, EffortTotalling::kNone) << N(label);
            EXPECT_EQ(N(total.unit), N(described.unit));
            std::u16string unit;
            GetSportTotalUnit(unit, total.code, u"#");
            // A figure without a unit has an empty one in its description, but the statistics give
            // a single space for it.
            EXPECT_EQ(N(unit), *described.unit ? N(described.unit) : " ");
            // 0 tries the text for none, 0.846 the decimals, and 1234.4 a number of four digits,
            // which must be written alike in both places.
            for (double value : {0.0, 0.846, 143.0, 1234.4}) {
                std::u16string text;
                FormatSportTotal(text, total.code, value, u"#");
                EXPECT_EQ(N(text), N(EffortFigureText(described.figure, value))) << N(label);
            }
        }
    }
    int columns = 0;
    for (const EffortFigureDescription& described : kEffortFigureDescriptions)
        columns += described.columnText ? 1 : 0;
    // The loop checks only pairs it finds, so a described column that matched nothing would pass
    // unseen without this count. The 5 below must change along with the descriptions when a figure
    // gains or loses its column.
    EXPECT_EQ(found, columns);
    EXPECT_EQ(columns, 5);
}

// The rows are compared by position, so their order on the page is pinned as well as their texts.
// A heart-rate load of 0 keeps its row and shows two dashes.
TEST_F(EffortFigures, ThePowerPageAndTheReportShowEachFigureWithItsNameAndText) {
    ActivityEffort effort;
    effort.weightedPower = 231.4;
    effort.averagePower = 212.6;
    effort.intensity = 0.9256;
    effort.load = 87.5;
    effort.variability = 1.0884;
    effort.workKj = 765.2;
    effort.heartRateLoad = 0;
    effort.thresholds.power = 250;
    effort.thresholds.heartRate = 168;
    const std::vector<training_texts::NamedValue> rows = training_texts::EffortFigures(effort);
    const char* const expected[][2] = {
        {"Weighted Power", "231 W"},
        {"Average Power", "213 W"},
        {"Intensity (weighted / threshold power)", "0.93"},
        {"Training Load", "88"},
        {"Variability (weighted / average power)", "1.09"},
        {"Work", "765 kJ"},
        {"Heart-Rate Load", "--"},
        {"Threshold Power", "250 W"},
        {"Threshold Heart Rate", "168 bpm"},
    };
    // The loop below indexes the rows by the expected ones, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(rows.size(), std::size(kShownEffortFigures));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(N(rows[i].name), expected[i][0]) << i;
        EXPECT_EQ(N(rows[i].value), expected[i][1]) << i;
    }
    // The last row lies past the nine expected ones, whose ninth reads 168 bpm; the effort leaves
    // its figure unset, so it shows two dashes.
    EXPECT_EQ(N(rows.back().value), "--");
}

TEST_F(EffortFigures, TheBalanceRowsTakeTheWPrimeFiguresInKilojoulesWithATenth) {
    ActivityEffort effort;
    // Without hasBalance there are no rows at all, rather than rows of zeros.
    EXPECT_TRUE(training_texts::BalanceRows(effort).empty());
    effort.hasBalance = true;
    // The effort holds joules and seconds, the rows show kilojoules and a clock time: -1240 J is
    // -1.24 kJ, written -1.2, and 605 s is 10:05. Likewise 61260 J gives 61.3 kJ and 20049 J gives
    // 20.0 kJ.
    effort.balance.lowest = -1240;
    effort.balance.lowestAt = 605;
    effort.balance.spent = 61260;
    effort.balance.matches = 0;
    effort.balance.end = 20049;
    effort.zoneThresholds.criticalPower = 250.4;
    effort.zoneThresholds.wPrime = 20000;
    const std::vector<training_texts::NamedValue> rows = training_texts::BalanceRows(effort);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(N(rows[0].name), N(EffortFigureLabel(EffortFigure::LowestWPrimeBalance)));
    EXPECT_EQ(N(rows[0].value), "-1.2 kJ at 10:05");
    EXPECT_EQ(N(rows[1].value), "61.3 kJ");
    EXPECT_EQ(N(rows[2].value), "0");
    EXPECT_EQ(N(rows[3].value), "20.0 kJ");
    // The last row joins two values the balance was counted with: the critical power, 250.4
    // rounded to 250 W, and the W' of 20000 J.
    EXPECT_EQ(N(rows[4].value), "250 W, 20.0 kJ");
}

}  // namespace

TEST_F(EffortFigures, ASwimsPaceZonesReadAsTimesAHundredMetresARunsAsTimesAKm) {
    ActivityEffort effort;
    effort.paceZones = {60, 120, 180, 240, 300};
    // 1:40 a 100 m, 16:40 a km.
    effort.zoneThresholds.paceSpeed = 3.6;
    const std::vector<training_texts::ZoneRow> swim = training_texts::PaceZoneRows(effort, true);
    ASSERT_EQ(swim.size(), 5u);
    // The slowest zone comes first and is open towards longer times. Its bound is 80 % of the
    // threshold speed: 100 s / 0.8 is 125 s, or 2:05. The next, at 88 %, is 113.6 s, written 1:54.
    EXPECT_EQ(N(swim[0].range), "> 2:05 /100 m");
    EXPECT_EQ(N(swim[1].range), "1:54 - 2:05 /100 m");
    EXPECT_EQ(N(swim[4].range), "\u2264 1:38 /100 m");
    const std::vector<training_texts::ZoneRow> run = training_texts::PaceZoneRows(effort, false);
    ASSERT_EQ(run.size(), 5u);
    EXPECT_EQ(N(run[0].range), "> 20:50 /km");
    // The time is rounded only after it is taken for the whole km: 1000 s / 0.88 is 1136 s, or
    // 18:56, where ten times the swim's rounded 1:54 would give 19:00.
    EXPECT_EQ(N(run[1].range), "18:56 - 20:50 /km");
}

TEST_F(EffortFigures, TheVamIsTheMetresClimbedAnHourOfTheClimbsTimer) {
    // The metres come first, then the seconds: 450 m in 1800 s, half an hour, is 900 m an hour.
    EXPECT_DOUBLE_EQ(kVamDescription.of(450, 1800), 900);
    EXPECT_EQ(kVamDescription.decimals, 0);
}
