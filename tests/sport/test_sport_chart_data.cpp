// The statistics chart's values: each quantity by day, week, month and activity with its value
// texts, the grid step and the value axis, the average, the labels of the periods, and spans of
// any length.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "sport/reports/sport_chart_data.h"
#include "tests/sport/stat_fixture.h"

namespace sporttest {
namespace {

// The activities are written and loaded back before a test runs, so the charts work on stored
// values. Tests that need other figures add users of their own and leave these three as they are.
class ChartDataTest : public StatStoreTest {
  protected:
    // Three activities in the week of 8 March 2009: rides on Monday and Tuesday, a run on
    // Thursday.
    void SetUp() override {
        store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        StatValues a;
        a.km = 10;
        a.seconds = 3600;
        a.movingSeconds = 3000;
        a.kcal = 500.7;
        a.ascent = 300.9;
        a.speed = 20;
        a.maxSpeed = 40;
        a.averageHeartRate = 120;
        a.highHeartRate = 160;
        a.averageCadence = 80;
        a.maxCadence = 95;
        // These two are filled by position, so they depend on the order of the fields in
        // StatValues: distance, total and moving seconds and average speed come first. The closing
        // 1 of the run is its sport type, Running.
        StatValues b{27, 8400, 8100, 30, 0, 55.5, 1200, 140, 180, 90, 100, 100, 0, 0};
        StatValues c{5.5, 1800, 1700, 11, 0, 15, 300, 150, 175, 170, 180, 0, 0, 1};
        Add(ann, u"Ride", At({2009, 3, 9}, 9), a);
        Add(ann, u"Climb", At({2009, 3, 10}, 9), b);
        Add(ann, u"Run", At({2009, 3, 12}, 18), c);
        store = Reload(std::move(store));
        // The user has to be fetched again, because the pointer from CreateUser belonged to the
        // store from before the reload.
        user = store->GetActiveUser();
        // The intensities are percentages of this maximum heart rate, so the expected texts are
        // worked out from the value the activity itself reports.
        maximum = static_cast<int>(user->GetActivities()[0]->GetMaxHeartRate());
    }

    // The texts of the values of the week of 8 March by the grouping.
    std::vector<std::string> Texts(int32_t grouping, int32_t quantity) {
        // A new chart for each call, so nothing from an earlier grouping or quantity can remain.
        // The 8 lets every sport type in, and "#" is the word put before the number in the texts
        // of the count quantity.
        SportChartData chart;
        EXPECT_TRUE(
            chart.Rebuild(user, true, {2009, 3, 8}, {2009, 3, 14}, grouping, quantity, 8, u"#"));
        std::vector<std::string> texts;
        for (double value : chart.GetValues()) texts.push_back(N(chart.GetValueText(value)));
        return texts;
    }
    // Takes a fractional rate as well, since the week's mean of 410 / 3 bpm must be turned into a
    // percentage before it is rounded to two decimals.
    std::string Percent(double rate) const {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f %%", rate * 100 / maximum);
        return text;
    }

    std::unique_ptr<CSportDB> store;
    CSportUser* user = nullptr;
    int maximum = 220;
};

TEST_F(ChartDataTest, EachQuantityByActivityAndByWeek) {
    const struct {
        int32_t quantity;
        std::vector<std::string> activities;  // Ride, Climb, Run
        std::string week;
    } cases[] = {
        {kSportChartDistance, {"10.0 km", "27.0 km", "5.5 km"}, "42.5 km"},
        {kSportChartTotalTime, {"01hr:00min", "02hr:20min", "00hr:30min"}, "03hr:50min"},
        {kSportChartMovingTime, {"00hr:50min", "02hr:15min", "00hr:28min"}, "03hr:33min"},
        {kSportChartCalories, {"500 kcal", "1200 kcal", "300 kcal"}, "2000 kcal"},
        {kSportChartAscent, {"300 m", "100 m", "0 m"}, "400 m"},
        {kSportChartAverageSpeed, {"20.0 km/h", "30.0 km/h", "11.0 km/h"}, "20.3 km/h"},
        {kSportChartMaxSpeed, {"40.0 km/h", "55.5 km/h", "15.0 km/h"}, "55.5 km/h"},
        {kSportChartCount, {"#(1)", "#(1)", "#(1)"}, "#(3)"},
        {kSportChartAverageHeartRate, {"120.00 bpm", "140.00 bpm", "150.00 bpm"}, "136.67 bpm"},
        {kSportChartMaxHeartRate, {"160.00 bpm", "180.00 bpm", "175.00 bpm"}, "180.00 bpm"},
        {kSportChartAverageIntensity,
         {Percent(120), Percent(140), Percent(150)},
         Percent(410.0 / 3)},
        {kSportChartMaxIntensity, {Percent(160), Percent(180), Percent(175)}, Percent(180)},
        {kSportChartAverageCadence, {"80 rpm", "90 rpm", "170 rpm"}, "113 rpm"},
        {kSportChartMaxCadence, {"95 rpm", "100 rpm", "180 rpm"}, "180 rpm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts(kSportGroupActivity, c.quantity), c.activities) << c.quantity;
        EXPECT_EQ(Texts(kSportGroupWeek, c.quantity), std::vector<std::string>{c.week})
            << c.quantity;
        // The month must show the same as the week, because all three activities lie in that one
        // week of March.
        EXPECT_EQ(Texts(kSportGroupMonth, c.quantity), std::vector<std::string>{c.week})
            << c.quantity;
        // By day: Sunday to Saturday, the days without activities at 0.
        const std::vector<std::string> days = Texts(kSportGroupDay, c.quantity);
        // Stops the test here if the count is wrong, since the lines below index into the list.
        ASSERT_EQ(days.size(), 7u);
        // Index 0 is Sunday the 8th, so Monday, Tuesday and Thursday stand at 1, 2 and 4.
        EXPECT_EQ(days[1], c.activities[0]) << c.quantity;
        EXPECT_EQ(days[2], c.activities[1]) << c.quantity;
        EXPECT_EQ(days[4], c.activities[2]) << c.quantity;
    }
}

TEST_F(ChartDataTest, TheAverageTakesTheNonEmptyPeriodsAndTheLabelsTheirForms) {
    SportChartData chart;
    ASSERT_TRUE(chart.Rebuild(user, true, {2009, 3, 8}, {2009, 3, 14}, kSportGroupDay,
                              kSportChartDistance, 8, u"#"));
    EXPECT_EQ(chart.GetCount(), 7);
    EXPECT_DOUBLE_EQ(chart.GetMaximum(), 27);
    // Only the three days with a distance count; dividing by all seven would give about 6.07
    // instead of 14.17.
    EXPECT_DOUBLE_EQ(chart.GetAverage(), 42.5 / 3);
    // Ten steps of 5 reach 50, which covers the largest value of 27.
    EXPECT_EQ(chart.GetStep(), 5);
    EXPECT_EQ(N(chart.GetUnit()), "km");
    // A case without dates uses the week of 8 March. The others cross New Year: even the four days
    // from 30 December to 2 January count as more than one year, since the calendar year changes.
    // A week's label names the whole week, so it begins on 28 December although the span starts on
    // the 30th.
    const struct {
        int32_t grouping;
        int64_t period;
        const char* longLabel;
        const char* shortLabel;
        CSportDate from, to;
    } cases[] = {
        {kSportGroupDay, 1, "2009/03/09", "9", {}, {}},
        {kSportGroupWeek, 0, "2009/03/08 - 2009/03/14", "03/08", {}, {}},
        {kSportGroupMonth, 0, "2009 Mar", "Mar", {}, {}},
        {kSportGroupActivity, 2, "Run 2009/03/12", "3/12", {}, {}},
        // Over more than one year the labels under the bars tell the year too.
        {kSportGroupDay, 1, "2008/12/31", "2008/12/31", {2008, 12, 30}, {2009, 1, 2}},
        {kSportGroupWeek,
         0,
         "2008/12/28 - 2009/01/03",
         "2008/12/28",
         {2008, 12, 30},
         {2009, 3, 14}},
        {kSportGroupMonth, 0, "2008 Dec", "2008 Dec", {2008, 12, 30}, {2009, 3, 14}},
    };
    for (const auto& c : cases) {
        // A year of 0 marks a case that gives no span of its own.
        const bool spanGiven = c.from.year != 0;
        ASSERT_TRUE(chart.Rebuild(user, true, spanGiven ? c.from : CSportDate{2009, 3, 8},
                                  spanGiven ? c.to : CSportDate{2009, 3, 14}, c.grouping,
                                  kSportChartDistance, 8, u"#"));
        EXPECT_EQ(N(chart.GetPeriodLabel(c.period, false)), c.longLabel) << c.grouping;
        EXPECT_EQ(N(chart.GetPeriodLabel(c.period, true)), c.shortLabel) << c.grouping;
    }
    // The sport type: the run alone.
    ASSERT_TRUE(chart.Rebuild(user, true, {2009, 3, 8}, {2009, 3, 14}, kSportGroupWeek,
                              kSportChartDistance, CSportObj::Running, u"#"));
    // The rides of 10 and 27 km drop out and only the run's 5.5 km is left in the week.
    EXPECT_EQ(chart.GetValues(), std::vector<double>{5.5});
}  // namespace

// The step is chosen so that ten grid lines reach the largest value, and an exact fit is enough:
// 50 keeps the step 5. Times are in seconds, so 12000 fits ten steps of 1200 (03:20), while 12060
// needs steps of 1800 (05:00). Values too large for the last step keep that step, and the axis
// then ends below them.
TEST_F(ChartDataTest, StepsAndAxisLabelsFollowTheLargestValue) {
    const struct {
        int32_t quantity;
        double value;  // the largest period's
        double step;
        const char* top;  // the label of the tenth grid line
    } cases[] = {
        {kSportChartDistance, 0, 1, "10"},
        {kSportChartDistance, 37, 5, "50"},
        {kSportChartDistance, 50, 5, "50"},
        {kSportChartCalories, 2000001, 100000, "1000000"},  // beyond the table: its last step
        {kSportChartTotalTime, 12000, 1200, "03:20"},
        {kSportChartTotalTime, 12060, 1800, "05:00"},
        {kSportChartMovingTime, 1e9, 36000000, "100000:00"},
    };
    // A user of its own for each case, with one activity of that value.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Only the field that belongs to the charted quantity gets the value; the others stay 0.
        const auto& c = cases[i];
        StatValues v;
        v.km = c.quantity == kSportChartDistance ? c.value : 0;
        v.kcal = c.quantity == kSportChartCalories ? c.value : 0;
        v.seconds = c.quantity == kSportChartTotalTime ? static_cast<int64_t>(c.value) : 0;
        v.movingSeconds = c.quantity == kSportChartMovingTime ? static_cast<int64_t>(c.value) : 0;
        Add(store->CreateUser(U("Case " + std::to_string(i)), false), u"One", At({2012, 5, 2}, 9),
            v);
    }
    store = Reload(std::move(store));
    for (CSportUser* caseUser : store->FindUsers()) {
        // The fixture's own user is in the list too and has no case, so any name that does not
        // begin with "Case " is passed over.
        if (caseUser->GetName().rfind(u"Case ", 0) != 0) continue;
        // The number behind the five characters of "Case " leads back to the case, so the order in
        // which the users are loaded does not matter.
        const auto& c = cases[std::stoul(N(caseUser->GetName().substr(5)))];
        SportChartData chart;
        ASSERT_TRUE(chart.Rebuild(caseUser, true, {2012, 5, 1}, {2012, 5, 31}, kSportGroupMonth,
                                  c.quantity, 8, u"#"));
        EXPECT_EQ(chart.GetStep(), c.step) << c.value;
        EXPECT_EQ(N(chart.GetAxisLabel(0)), chart.IsTime() ? "00:00" : "0");
        EXPECT_EQ(N(chart.GetAxisLabel(10)), c.top) << c.value;
        // With a single activity the average is the value itself. For the case of 0 no period has
        // a value, and the average must come out as 0.
        EXPECT_EQ(chart.GetAverage(), c.value) << c.value;
    }
}

TEST_F(ChartDataTest, SpansOfAnyLengthAreChartedAndBackwardOnesKeepWhatItShows) {
    SportChartData chart;
    ASSERT_TRUE(chart.Rebuild(user, true, {2009, 3, 8}, {2009, 3, 14}, kSportGroupDay,
                              kSportChartDistance, 8, u"#"));
    // A span that ends before it starts: the chart keeps what it had.
    EXPECT_FALSE(chart.Rebuild(user, true, {2009, 3, 14}, {2009, 3, 8}, kSportGroupDay,
                               kSportChartMaxSpeed, 8, u"#"));
    EXPECT_EQ(chart.GetCount(), 7);
    // Tuesday still shows the climb's 27 km. Had the refused call taken over its quantity, this
    // would be the top speed of 55.5.
    EXPECT_EQ(chart.GetValues()[2], 27);
    // However long the span, each of its periods is charted.
    const struct {
        // Both end days count, which makes 5001 days of the first case. The year 1 starts on a
        // Monday, so its first week reaches back one day before the span; the 3652059 days
        // therefore touch 521723 weeks.
        CSportDate from, to;
        int32_t grouping;
        int64_t count;
    } charted[] = {
        {{2009, 3, 1}, {2022, 11, 8}, kSportGroupDay, 5001},
        {{1, 1, 1}, {9999, 12, 31}, kSportGroupMonth, 9999 * 12},
        {{1, 1, 1}, {9999, 12, 31}, kSportGroupWeek, 521723},
        {{1, 1, 1}, {9999, 12, 31}, kSportGroupDay, 3652059},
    };
    for (const auto& c : charted) {
        ASSERT_TRUE(chart.Rebuild(user, true, c.from, c.to, c.grouping, kSportChartCount, 8, u"#"));
        EXPECT_EQ(chart.GetCount(), c.count) << c.grouping;
        const std::vector<double>& counts = chart.GetValues();
        // For a chart with a user and a project there is one value for each period, empty periods
        // included.
        EXPECT_EQ(counts.size(), static_cast<size_t>(c.count)) << c.grouping;
        // The three activities, each in its period.
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), 3) << c.grouping;
    }
    // Every activity there is, one bar each.
    ASSERT_TRUE(chart.Rebuild(user, true, {1, 1, 1}, {9999, 12, 31}, kSportGroupActivity,
                              kSportChartDistance, 8, u"#"));
    // Grouped by activity, the length of the span adds no empty bars: the list holds just the
    // three distances in order of time.
    EXPECT_EQ(chart.GetValues(), (std::vector<double>{10, 27, 5.5}));
    // No project or no user: periods without values.
    ASSERT_TRUE(chart.Rebuild(user, false, {2009, 3, 8}, {2009, 3, 14}, kSportGroupDay,
                              kSportChartDistance, 8, u"#"));
    // The count of periods comes from the span alone, so it can be 7 while the list of values is
    // empty. Code that walks the periods must check the values before it indexes them.
    EXPECT_EQ(chart.GetCount(), 7);
    EXPECT_TRUE(chart.GetValues().empty());
    EXPECT_EQ(chart.GetStep(), 1);
    ASSERT_TRUE(chart.Rebuild(nullptr, true, {2009, 3, 8}, {2009, 3, 14}, kSportGroupDay,
                              kSportChartDistance, 8, u"#"));
    // A null user is a valid argument: Rebuild succeeds and the chart simply has no values.
    EXPECT_TRUE(chart.GetValues().empty());
}

}  // namespace
}  // namespace sporttest
