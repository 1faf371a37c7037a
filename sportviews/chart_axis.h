// The marks of the sport charts' axes: values at round steps, each labelled with exactly its
// value, and days marked by the calendar (days, weeks, months or years, as finely as their
// labels leave room for), so that a chart over fifteen years reads its years and one over a
// month its weeks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ChartTick {
    double value = 0;  // a value on the axis, or a day (SportDayIndex)
    std::u16string label;
};

// The marks from a round step at or below low to one at or above high, at most `most` of them
// (at least two), at steps of 1, 2 or 5 times a power of ten, each label its value written
// whole (no step is a fraction where the span is at least 1).
std::vector<ChartTick> ChartValueTicks(double low, double high, int most);

// The marks of the days first to first + days - 1 over a plot of width pixels: at the first day
// of each year, or of each month (each third or sixth), each week's Sunday, or each day, the
// finest of those whose labels ("2015", "2015-03", "2015-03-08") fit apart, as measure gives a
// label's width in pixels; years every second, fifth or tenth where even single years do not
// fit. Empty for no days.
std::vector<ChartTick> ChartDayTicks(int32_t first, int32_t days, double width,
                                     const std::function<double(const std::u16string&)>& measure);
