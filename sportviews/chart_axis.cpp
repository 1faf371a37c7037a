/*
 * Works out where a chart axis gets its marks and what they say, without drawing anything. Value
 * marks start from a small power of ten and climb the 1, 2, 5 ladder until the rounded-out range
 * holds few enough of them. Day marks try one calendar rule after another, from each day to each
 * tenth year, and the first rule whose labels fit at their measured width wins. Both answer an
 * empty list for input that gives no scale.
 */
#include "sportviews/chart_axis.h"

#include <cmath>
#include <cstdio>

#include "platform/utf16.h"
#include "sport/calendar/sport_calendar.h"

namespace {

// Room between two labels, in pixels.
constexpr double kLabelGap = 12;

// Formats with fewer than three placeholders may share this call, since printf ignores surplus
// arguments.
std::u16string Printed(const char* format, int a, int b = 0, int c = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b, c);
    return platform::FromUtf8(text);
}

CSportDate DateOf(int32_t day) {
    CSportDateSpan span;
    SportDaySpanOfIndex(span, day);
    return span.from;
}

// A kind of calendar mark: how to tell a day that carries one, and its label.
struct DayMarks {
    // Weeks are told by the day index, months and years by the date, so a rule gets both.
    std::function<bool(const CSportDate& date, int32_t day)> marks;
    std::function<std::u16string(const CSportDate& date)> label;
};

}  // namespace

std::vector<ChartTick> ChartValueTicks(double low, double high, int most) {
    std::vector<ChartTick> ticks;
    if (!std::isfinite(low) || !std::isfinite(high)) return ticks;
    // A flat range becomes one unit high, which keeps the logarithm below off zero and negative
    // spans.
    if (high <= low) high = low + 1;
    most = std::max(most, 2);
    const double span = high - low;
    // The climb starts at or below the wanted step: 0 to 100 with most 5 gives 20, so 10. That
    // makes 11 marks, 20 makes 6, and 50 makes 3, which fits.
    double step = std::pow(10.0, std::floor(std::log10(span / most)));
    if (step < 1 && span >= 1) step = 1;
    for (int k = 0; k < 40; ++k) {
        const double first = std::floor(low / step) * step;
        const double last = std::ceil(high / step) * step;
        // Counted after rounding both ends outwards, as that can add marks beyond span / step.
        if ((last - first) / step + 1 <= most) break;
        // 1, 2, 5, 10, 20, 50, ...
        const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double mantissa = std::round(step / power);
        step = (mantissa == 1 ? 2 : mantissa == 2 ? 5 : 10) * power;
    }
    const double first = std::floor(low / step) * step;
    const double last = std::ceil(high / step) * step;
    // The small allowance keeps log10 noise from adding a digit: 0.1 gives 1 decimal, 0.05 gives
    // 2.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    const int count = static_cast<int>(std::lround((last - first) / step));
    for (int i = 0; i <= count; ++i) {
        const double v = first + i * step;
        // A result this near zero is rounding residue and would otherwise print as "-0".
        const double value = std::abs(v) < step / 2 ? 0 : v;
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        ticks.push_back({value, platform::FromUtf8(text)});
    }
    return ticks;
}

std::vector<ChartTick> ChartDayTicks(int32_t first, int32_t days, double width,
                                     const std::function<double(const std::u16string&)>& measure) {
    std::vector<ChartTick> ticks;
    if (days <= 0 || !(width > 0)) return ticks;
    const auto yearLabel = [](const CSportDate& d) { return Printed("%04d", d.year); };
    const auto monthLabel = [](const CSportDate& d) {
        return Printed("%04d-%02d", d.year, d.month);
    };
    const auto dayLabel = [](const CSportDate& d) {
        return Printed("%04d-%02d-%02d", d.year, d.month, d.day);
    };
    const auto months = [](int every) {
        return [every](const CSportDate& d, int32_t) {
            return d.day == 1 && (d.month - 1) % every == 0;
        };
    };
    const auto years = [](int every) {
        return [every](const CSportDate& d, int32_t) {
            return d.day == 1 && d.month == 1 && d.year % every == 0;
        };
    };
    // From the finest: each day, each week (SportWeekIndex counts from a Sunday), the months,
    // the years.
    const DayMarks kinds[] = {
        {[](const CSportDate&, int32_t) { return true; }, dayLabel},
        {[](const CSportDate&, int32_t day) { return day % 7 == 0; }, dayLabel},
        {months(1), monthLabel},
        {months(3), monthLabel},
        {months(6), monthLabel},
        {years(1), yearLabel},
        {years(2), yearLabel},
        {years(5), yearLabel},
        {years(10), yearLabel},
    };
    const double perDay = width / days;
    for (const DayMarks& kind : kinds) {
        std::vector<ChartTick> marked;
        bool fits = true;
        double lastX = 0;
        for (int32_t i = 0; i < days && fits; ++i) {
            const int32_t day = first + i;
            const CSportDate date = DateOf(day);
            if (!kind.marks(date, day)) continue;
            const std::u16string label = kind.label(date);
            const double x = (i + 0.5) * perDay;
            // Say 30 days share 600 pixels and a label takes 60. Days lie 20 apart and need 72, so
            // they fail, while weeks lie 140 apart and fit.
            if (!marked.empty() && x - lastX < measure(label) + kLabelGap) fits = false;
            lastX = x;
            marked.push_back({static_cast<double>(day), label});
        }
        // A rule that marks no day in the range is passed over as well, such as weeks over three
        // days without a Sunday.
        if (fits && !marked.empty()) return marked;
    }
    return ticks;
}
