// The marks of the sport charts' axes: round values labelled with exactly themselves, and days
// marked by the calendar as finely as their labels leave room for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "sport/calendar/sport_calendar.h"
#include "sportviews/chart_axis.h"

namespace {

std::vector<std::string> Labels(const std::vector<ChartTick>& ticks) {
    std::vector<std::string> labels;
    for (const ChartTick& tick : ticks) labels.push_back(platform::ToUtf8(tick.label));
    return labels;
}

// Seven pixels a character, as a plain font about gives.
double Measure(const std::u16string& label) {
    return 7.0 * static_cast<double>(label.size());
}

int32_t Day(int32_t year, int32_t month, int32_t day) {
    return SportDayIndex(CSportDate{year, month, day});
}

TEST(ChartAxis, ValueLinesLieAtRoundStepsLabelledWithThemselves) {
    const struct {
        double low, high;
        std::vector<std::string> labels;
    } cases[] = {
        // A fitness chart's load of at most 10 once gave 10, 8, 5, 3, 0 for lines at quarters.
        {0, 10, {"0", "2", "4", "6", "8", "10"}},
        {0, 10.5, {"0", "2", "4", "6", "8", "10", "12"}},
        {-23.4, 80, {"-40", "-20", "0", "20", "40", "60", "80"}},
        {0, 0.5, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
        {1200, 1290, {"1200", "1220", "1240", "1260", "1280", "1300"}},
        {5, 5, {"5", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
        const std::vector<ChartTick> ticks = ChartValueTicks(c.low, c.high, 7);
        EXPECT_EQ(Labels(ticks), c.labels);
        for (const ChartTick& tick : ticks)
            EXPECT_DOUBLE_EQ(std::atof(platform::ToUtf8(tick.label).c_str()), tick.value);
        ASSERT_FALSE(ticks.empty());
        EXPECT_LE(ticks.front().value, c.low);
        EXPECT_GE(ticks.back().value, c.high);
    }
}

TEST(ChartAxis, DaysAreMarkedAsFinelyAsTheirLabelsLeaveRoomFor) {
    const struct {
        const char* name;
        CSportDate from, to;
        double width;
        std::vector<std::string> first;  // the first marks
        size_t count;
    } cases[] = {
        // Fifteen years on a window of 800 pixels: each year (once two dates, its ends, alone).
        {"fifteen years", {2008, 8, 21}, {2024, 1, 10}, 800, {"2009", "2010", "2011"}, 16},
        {"three years", {2012, 2, 10}, {2015, 2, 9}, 800, {"2012-04", "2012-07", "2012-10"}, 12},
        {"a year, wide", {2014, 1, 1}, {2014, 12, 31}, 1600, {"2014-01", "2014-02", "2014-03"}, 12},
        {"ten weeks", {2014, 3, 1}, {2014, 5, 9}, 1000, {"2014-03-02", "2014-03-09"}, 10},
        {"a week", {2014, 3, 3}, {2014, 3, 9}, 800, {"2014-03-03", "2014-03-04"}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t first = SportDayIndex(c.from);
        const int32_t days = SportDayIndex(c.to) - first + 1;
        const std::vector<ChartTick> ticks = ChartDayTicks(first, days, c.width, Measure);
        const std::vector<std::string> labels = Labels(ticks);
        ASSERT_GE(labels.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + c.first.size()),
                  c.first);
        EXPECT_EQ(ticks.size(), c.count);
        // No two labels meet.
        const double perDay = c.width / days;
        for (size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_GE((ticks[i].value - ticks[i - 1].value) * perDay, Measure(ticks[i].label))
                << labels[i];
        }
    }
    EXPECT_TRUE(ChartDayTicks(Day(2014, 1, 1), 0, 800, Measure).empty());
    // Too narrow for more than a decade's marks: the one there is.
    EXPECT_EQ(Labels(ChartDayTicks(Day(1990, 6, 1), 3650, 30, Measure)),
              std::vector<std::string>{"2000"});
}

}  // namespace
