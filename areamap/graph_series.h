// The series a profile chart's value axes show, their scale factors, units and tick candidates,
// and the texts of ticks, spans and times the chart draws.
//
// Chart values are whole numbers in a series' own units: the value shown is the value divided by
// the series' factor (a speed of 2537 with factor 100 is 25.37 km/h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The series codes; 0 turns an axis off.
enum GraphSeries : int {
    kSeriesNone = 0,
    kSeriesSpeed = 1,
    kSeriesAltitude = 2,  // GPS altitude
    kSeriesDistance = 3,
    kSeriesTime = 4,
    kSeriesAcceleration = 5,
    kSeriesGrade = 6,
    kSeriesAscent = 7,
    kSeriesCadence = 8,
    kSeriesHeartRate = 9,
    kSeriesGroundElevation = 10,
    kSeriesBaroAltitude = 11,
    kSeriesSensorSpeed = 12,
    kSeriesTemperature = 13,
    kSeriesPower = 14,  // watts of a sport file's points
    // Tenths of kJ of an activity's W' balance: the chart of an activity fills it in, no track's
    // points hold it.
    kSeriesWPrimeBalance = 15,
};
constexpr int kGraphSeriesCount = 16;

// The unit systems of the unit texts, by the chart's distance unit.
constexpr int kGraphUnitSystems = 3;

// Chart values stay within this bound, so that ticks, steps and pixel arithmetic on them cannot
// overflow whatever a damaged track holds.
constexpr int64_t kGraphValueLimit = 1000000000000000;  // 1e15

// Truncation toward zero, saturating at kGraphValueLimit; 0 for NaN.
int64_t GraphTrunc(double value);

// A list of tick steps, tried in order.
struct GraphTicks {
    const int64_t* values = nullptr;
    size_t count = 0;

    const int64_t* begin() const { return values; }
    const int64_t* end() const { return values + count; }
};

// The value-axis tick candidates of a series (empty for 0 and codes out of range).
GraphTicks GraphSeriesTicks(int series);
// The x-axis tick candidates: seconds in time mode, thousandths of the distance unit otherwise.
GraphTicks GraphXTicks(bool timeMode);
// 1, 10, 100 or 1000; 1 for codes out of range.
int GraphSeriesFactor(int series);

// The first candidate whose five steps from the first tick (a multiple of the step, at or below
// the minimum) reach the maximum. Values beyond every candidate step on by 2, 5, 10, 20, 50 ...
// times the last one until the axis holds them. The series and the factor do not change the
// result.
void ChooseTickStep(int64_t& step, int64_t& first, int series, GraphTicks candidates,
                    int64_t minimum, int64_t maximum, int factor);

// The label of the value-axis tick t of a series whose step is step: "hh:mm" for times,
// "%.2f" for distances with a step under one unit, else the whole displayed value.
std::u16string FormatTickLabel(int series, int64_t tick, int64_t step);
// The label of an x-axis tick: "%.1f" of the distance unit, or "hh:mm:ss".
std::u16string FormatXTickLabel(bool timeMode, int64_t value);
// The value of a hover tip: "hh:mm:ss" for times, else the displayed value with as many
// decimals as the factor has zeros, a space and the unit text.
std::u16string FormatHoverValue(int series, int64_t value, const std::u16string& unit);

// A span of 100 ns units as "%dmin", or "%dhr %dmin" from one hour on.
std::u16string FormatSpanHrMin(int64_t span);
// "%02d:%02d:%02d" (hours, minutes, seconds) or "%02d:%02d".
std::u16string FormatSeconds(int64_t seconds, bool withSeconds);

// The names and unit texts of the series, and the five captions of the x axis and the header
// that every chart of the process shares; changing them changes every chart.
struct GraphSeriesTexts {
    std::u16string names[kGraphSeriesCount];
    std::u16string units[kGraphSeriesCount][kGraphUnitSystems];
    std::u16string speed;
    std::u16string altitude;
    std::u16string time;
    std::u16string distance;
    std::u16string grade;
};
// Made with the English texts on first use.
GraphSeriesTexts& GetGraphSeriesTexts();
