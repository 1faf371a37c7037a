/*
 * Turns a user's activities into the numbers and texts of a statistics chart. Rebuild splits the
 * span into periods, takes one total per period, converts it to display units, and from these
 * values derives the maximum, the average, the grid step and the unit. The text methods read what
 * the last successful Rebuild stored, so it has to run before them and again after a change of
 * quantity, grouping or span. Time quantities stay in seconds throughout and become hours and
 * minutes only when a text is made.
 */
#include "sport/reports/sport_chart_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/utf16.h"
#include "sport/figures/effort_figures.h"
#include "sport/log/sport_totals.h"
#include "sport/log/sport_track.h"
#include "store/values/c_locale_number.h"
#include "store/values/unit_formatter.h"

namespace {

// Values of one grid step, for the time quantities in seconds.
const double kTimeSteps[] = {60,     300,     600,     900,     1200,    1800,     3600,    7200,
                             10800,  14400,   18000,   36000,   72000,   108000,   180000,  360000,
                             720000, 1080000, 1800000, 3600000, 7200000, 18000000, 36000000};
// Both tables must stay in ascending order, because Rebuild takes the first entry that is large
// enough.
const double kOtherSteps[] = {1,   2,    5,    10,   15,   20,    50,    100,   150,   200,
                              500, 1000, 1500, 2000, 5000, 10000, 15000, 20000, 100000};

// The total of each quantity: its value and its unit come from it.
int32_t TotalOf(int32_t quantity) {
    switch (quantity) {
        case kSportChartDistance:
            return kSportTotalDistance;
        case kSportChartTotalTime:
            return kSportTotalTime;
        case kSportChartMovingTime:
            return kSportTotalMovingTime;
        case kSportChartCalories:
            return kSportTotalCalories;
        case kSportChartAscent:
            return kSportTotalAscent;
        case kSportChartAverageSpeed:
            return kSportTotalAverageSpeed;
        case kSportChartMaxSpeed:
            return kSportTotalMaxSpeed;
        case kSportChartCount:
            return kSportTotalCount;
        case kSportChartAverageHeartRate:
            return kSportTotalAverageHeartRate;
        case kSportChartMaxHeartRate:
            return kSportTotalMaxHeartRate;
        case kSportChartAverageIntensity:
            return kSportTotalAverageHeartRatePercent;
        case kSportChartMaxIntensity:
            return kSportTotalMaxHeartRatePercent;
        case kSportChartAverageCadence:
            return kSportTotalAverageCadence;
        case kSportChartMaxCadence:
            return kSportTotalMaxCadence;
        case kSportChartAveragePower:
            return kSportTotalAveragePower;
        case kSportChartMaxPower:
            return kSportTotalMaxPower;
        case kSportChartTrainingLoad:
            return kSportTotalTrainingLoad;
        default:
            // A quantity that is not in the enumeration, such as 9, is looked up as total 0.
            return 0;
    }
}

// The value of a period in the display units.
double ChartValue(int32_t quantity, const SportTotals& totals) {
    // Conversion happens here, before anything is stored, so the maximum, average and grid step
    // are all in the units the user sees. Quantities without a case keep the unit of their total.
    const CUnitFormatter& units = GetUnitFormatter();
    const double value = totals.Value(TotalOf(quantity));
    switch (quantity) {
        case kSportChartDistance:
            return units.ConvertDistance(value);
        case kSportChartAscent:
            return units.ConvertAltitude(value);
        case kSportChartAverageSpeed:
        case kSportChartMaxSpeed:
            return units.ConvertSpeed(value);
        default:
            return value;
    }
}

std::u16string Wide(const std::string& ascii) {
    return platform::FromUtf8(ascii);
}

// "%.2d:%.2d" or "%.2dhr:%.2dmin" of the hours and minutes of whole seconds.
std::u16string HoursMinutes(double seconds, const char* hours, const char* minutes) {
    // Held where the duration in 100-ns ticks still fits 64 bits.
    const double held = std::isnan(seconds) ? 0 : std::clamp(seconds, -9e11, 9e11);
    int32_t h = 0;
    int32_t m = 0;
    int32_t s = 0;
    // The cast drops fractions of a second. At the limit, 9e11 seconds make 9e18 ticks, just under
    // the 64-bit maximum of about 9.22e18. NaN was replaced by 0 beforehand because clamp would
    // pass it through and its cast to an integer is undefined.
    SplitDuration(static_cast<int64_t>(held) * kTicksPerSecond, h, m, s);
    // Left-over seconds are not shown: 12000 seconds give "03hr:20min" with the value separators
    // and "03:20" with those of the axis.
    return Wide(FormatIntC(h, 2) + hours + FormatIntC(m, 2) + minutes);
}

}  // namespace

std::u16string& SportChartAverageCaption() {
    static std::u16string caption = u"Average";
    return caption;
}

// The caller gets the shared string itself and may assign to it. GetValueText reads it at every
// call, so a new caption shows without a Rebuild.
std::u16string& SportChartCountCaption() {
    static std::u16string caption = u"#";
    return caption;
}

bool SportChartData::Rebuild(CSportUser* user, bool hasProject, const CSportDate& from,
                             const CSportDate& to, int32_t grouping, int32_t quantity,
                             int32_t sportType, const std::u16string& countLabel) {
    // Tested before any member is written, which is what keeps the previous chart intact on
    // failure.
    if (to < from) return false;
    // However many periods: the chart gives each its share of the plot.
    SportStatPeriods periods;
    periods.Set(user, from, to, grouping, sportType);
    m_periods = periods;
    m_quantity = quantity;
    m_countLabel = countLabel;
    m_values.clear();
    // Without a user or project the values stay empty although GetCount may still be above 0, so
    // code that walks the values must go by their own size.
    if (user && hasProject && periods.GetCount() > 0) {
        // Every period starts at 0, and one for which Collect gives no row keeps it. The row's
        // period is used as an index below without a check, so it must lie within the count.
        m_values.assign(static_cast<size_t>(periods.GetCount()), 0.0);
        std::vector<SportStatRow> rows;
        periods.Collect(rows);
        for (const SportStatRow& row : rows) {
            m_values[static_cast<size_t>(row.period)] =
                ChartValue(quantity, SportTotals(row.activities));
        }
    }
    m_maximum = 0;
    double sum = 0;
    int counted = 0;
    for (double value : m_values) {
        m_maximum = std::max(m_maximum, value);
        // Periods without a value do not pull the average down: 0, 10 and 20 average 15, not 10.
        if (value > 0) {
            sum += value;
            ++counted;
        }
    }
    m_average = counted ? sum / counted : 0;
    m_spansYears = false;
    if (periods.GetCount() > 0) {
        // An activity period is dated by its activity's start, the others by the first day of
        // their span. Comparing only the first and last period is enough as long as the periods
        // run in date order.
        const auto yearOf = [&](int64_t i) {
            if (grouping != kSportGroupActivity) return periods.GetSpan(i).from.year;
            return periods.GetSpanActivities()[static_cast<size_t>(i)]->GetStartDate(true).year;
        };
        m_spansYears = yearOf(0) != yearOf(periods.GetCount() - 1);
    }
    // IsTime looks at m_quantity, so that member must be set before this point.
    const double* first = IsTime() ? std::begin(kTimeSteps) : std::begin(kOtherSteps);
    const double* last = IsTime() ? std::end(kTimeSteps) : std::end(kOtherSteps);
    // A maximum of 37.5 gives step 5, since ten steps of 2 reach only 20; 12000 seconds give 1200,
    // as equality is enough. A maximum of 0 gives the first entry, so the step is never 0.
    const double* step = std::find_if(first, last, [&](double s) { return 10 * s >= m_maximum; });
    // Beyond the table the last entry serves, and ten steps then end below the maximum.
    m_step = step == last ? *(last - 1) : *step;
    GetSportTotalUnit(m_unit, TotalOf(quantity), countLabel);
    return true;
}

// Expects a value already in display units, such as one from GetValues or GetAverage; nothing is
// converted here.
std::u16string SportChartData::GetValueText(double value) const {
    switch (m_quantity) {
        case kSportChartDistance:
        case kSportChartAverageSpeed:
        case kSportChartMaxSpeed:
            return Wide(FormatFixedC(value, 1)) + u' ' + m_unit;
        case kSportChartTotalTime:
        case kSportChartMovingTime:
            return HoursMinutes(value, "hr:", "min");
        case kSportChartCalories:
        case kSportChartAscent:
            return Wide(FormatWholeC(value)) + u' ' + m_unit;
        case kSportChartCount:
            return SportChartCountCaption() + u'(' + Wide(FormatWholeC(value)) + u')';
        case kSportChartAverageHeartRate:
        case kSportChartMaxHeartRate:
            return Wide(FormatFixedC(value, 2) + " bpm");
        case kSportChartAverageIntensity:
        case kSportChartMaxIntensity:
            return Wide(FormatFixedC(value, 2) + " %");
        case kSportChartAverageCadence:
        case kSportChartMaxCadence:
            return Wide(FormatFixedC(value, 0) + " rpm");
        case kSportChartAveragePower:
        case kSportChartMaxPower:
            return Wide(FormatFixedC(value, 0) + " W");
        case kSportChartTrainingLoad:
            return EffortFigureNumber(EffortFigure::DailyLoad, value);
        default:
            return Wide(FormatFixedC(value, 1));
    }
}

std::u16string SportChartData::GetPeriodLabel(int64_t i, bool shortForm) const {
    const auto two = [](int32_t n) { return Wide(FormatIntC(n, 2)); };
    const auto whole = [](int32_t n) { return Wide(FormatIntC(n, 1)); };
    const auto date = [&](const CSportDate& d) {
        // A date with year 0 gets no year digits but keeps the slash, as in "/03/08".
        return (d.year ? whole(d.year) : u"") + u'/' + two(d.month) + u'/' + two(d.day);
    };
    // Under the bars of a chart over more than one year the year is told too.
    const bool withYear = !shortForm || m_spansYears;
    const CSportDateSpan span = m_periods.GetSpan(i);
    switch (m_periods.GetGrouping()) {
        case kSportGroupDay:
            return withYear ? date(span.from) : whole(span.from.day);
        case kSportGroupWeek:
            if (shortForm)
                return withYear ? date(span.from)
                                : two(span.from.month) + u'/' + two(span.from.day);
            return date(span.from) + u" - " + date(span.to);
        case kSportGroupMonth:
            if (!withYear) return SportMonthAbbreviation(span.from.month);
            return whole(span.from.year) + u' ' + SportMonthAbbreviation(span.from.month);
        case kSportGroupActivity: {
            const auto& activities = m_periods.GetSpanActivities();
            if (i < 0 || static_cast<size_t>(i) >= activities.size()) return {};
            // These are plain pointers that are not owned here, so the tracks must still exist
            // when a label is asked for.
            CSportTrack* activity = activities[static_cast<size_t>(i)];
            const CSportDate start = activity->GetStartDate(true);
            // Month and day have no leading zero here, unlike in the week labels: "3/8" against
            // "03/08".
            if (shortForm)
                return (withYear ? whole(start.year) + u'/' : u"") + whole(start.month) + u'/' +
                       whole(start.day);
            return activity->GetName() + u' ' + date(start);
        }
        default:
            return {};
    }
}

std::u16string SportChartData::GetAxisLabel(int k) const {
    const double value = std::trunc(k * m_step);
    return IsTime() ? HoursMinutes(value, ":", "") : Wide(FormatWholeC(value));
}
