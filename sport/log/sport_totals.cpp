/*
 * Adds up a list of activities into one array indexed by total code, and gives each code its text,
 * unit and label. The constructor walks the list once, summing and taking maxima in place, and
 * turns sums into means after the walk. The effort's totals go through a small table that links
 * their codes to figures, whose descriptions say how they total and what unit and caption they
 * have. Formatting works from a code and a value, so it needs no activities. The column table's
 * order is shared with the caption setter, which finds a caption's code by its position there.
 */
#include "sport/log/sport_totals.h"

#include <cmath>
#include <cstdint>

#include "platform/utf16.h"
#include "sport/figures/effort_figures.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_track.h"
#include "store/values/c_locale_number.h"
#include "store/values/unit_formatter.h"

// Row order carries meaning: SetTotalsLabels maps captions to codes by position and expects the
// count in the last row before the zeros. No total has the code 0, so the closing row cannot be
// taken for a column. The units of distance, speed and ascent here are fixed metric ones, while
// GetSportTotalUnit follows the current unit options.
const SportTotalColumn g_SportTotalColumns[kSportTotalColumnCount + 1] = {
    {kSportTotalDistance, u"km", 90},
    {kSportTotalTime, u"hr:min", 90},
    {kSportTotalMovingTime, u"hr:min", 90},
    {kSportTotalAverageSpeed, u"km/h", 120},
    {kSportTotalAverageMovingSpeed, u"km/h", 120},
    {kSportTotalMaxSpeed, u"km/h", 120},
    {kSportTotalCalories, u"kcal", 90},
    {kSportTotalAscent, u"m", 90},
    {kSportTotalAverageHeartRate, u"bpm", 90},
    {kSportTotalMaxHeartRate, u"bpm", 90},
    {kSportTotalAverageHeartRatePercent, u"%", 90},
    {kSportTotalMaxHeartRatePercent, u"%", 90},
    {kSportTotalAverageCadence, u"rpm", 90},
    {kSportTotalMaxCadence, u"rpm", 90},
    {kSportTotalAveragePower, u"W", 90},
    {kSportTotalMaxPower, u"W", 90},
    {kSportTotalWeightedPower, EffortFigureDescriptionOf(EffortFigure::WeightedPower).unit, 90},
    {kSportTotalIntensity, EffortFigureDescriptionOf(EffortFigure::Intensity).unit, 90},
    {kSportTotalTrainingLoad, EffortFigureDescriptionOf(EffortFigure::DailyLoad).unit, 90},
    {kSportTotalWork, EffortFigureDescriptionOf(EffortFigure::Work).unit, 90},
    {kSportTotalHeartRateLoad, EffortFigureDescriptionOf(EffortFigure::HeartRateLoad).unit, 90},
    {kSportTotalCount, u"#", 140},
    {0, nullptr, 0},
};

namespace {

// The totals that are figures of the activities' efforts: each totals as its figure says.
constexpr struct {
    // The constructor sums, averages and formats effort totals by this table alone, so a new one
    // needs a row here as well as its code.
    int32_t code;
    EffortFigure figure;
} kEffortTotals[] = {
    {kSportTotalWeightedPower, EffortFigure::WeightedPower},
    {kSportTotalTrainingLoad, EffortFigure::DailyLoad},
    {kSportTotalWork, EffortFigure::Work},
    {kSportTotalIntensity, EffortFigure::Intensity},
    {kSportTotalHeartRateLoad, EffortFigure::HeartRateLoad},
};

// The effort figure a total is, if it is one.
const EffortFigure* EffortFigureOfTotal(int32_t code) {
    // The pointer handed back points into the static table, so it stays valid after the call; null
    // means the code is not an effort total.
    for (const auto& total : kEffortTotals)
        if (total.code == code) return &total.figure;
    return nullptr;
}

// Indexed by total code, not by table column, so the order must follow the SportTotal values:
// entry 9 is the calories, code 9. Entry 0 only fills the place below the first code.
const char16_t* const kDefaultLabels[kSportTotalCodeCount + 1] = {
    u"",
    u"Total Distance",
    u"Total Time",
    u"Moving Time",
    u"Average Speed",
    u"Average Moving Speed",
    u"Average Pace",
    u"Average Moving Pace",
    u"Max Speed",
    u"Total Calories",
    u"Average Heart Rate",
    u"Max Heart Rate",
    u"Average Cadence",
    u"Total Ascent",
    u"Total Descent",
    u"Number of Activity",
    u"Average Heart Rate(%)",
    u"Max Heart Rate(%)",
    u"Max Cadence",
    u"Average Power",
    u"Max Power",
    EffortFigureDescriptionOf(EffortFigure::WeightedPower).columnText,
    EffortFigureDescriptionOf(EffortFigure::DailyLoad).columnText,
    EffortFigureDescriptionOf(EffortFigure::Work).columnText,
    EffortFigureDescriptionOf(EffortFigure::Intensity).columnText,
    EffortFigureDescriptionOf(EffortFigure::HeartRateLoad).columnText,
};

// Whole seconds of a duration in 100-ns ticks; a negative one counts as none.
double WholeSeconds(int64_t ticks) {
    // The fraction is dropped for each activity before the sum, so two durations of 1.9 s add up
    // to 2 s, not 3 s.
    return ticks > 0 ? static_cast<double>(ticks / 10000000) : 0.0;
}

// Truncation toward zero, saturating at the 64-bit range (0 for NaN).
int64_t TruncToInt64(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // Both limits lie just inside the 64-bit range of about 9.22e18, because converting a double
    // beyond that range is undefined behaviour.
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(value);
}

std::u16string Wide(const std::string& ascii) {
    return platform::FromUtf8(ascii);
}

// "%s %s" of a formatter's value and unit.
std::u16string Joined(const std::u16string& value, const std::u16string& unit) {
    return value + u' ' + unit;
}

}  // namespace

// The pointers in the list must not be null. During the walk the entries of the averages hold
// plain sums; they are means only once the divisions at the end have run.
SportTotals::SportTotals(const std::vector<CSportTrack*>& activities) {
    double* v = m_values;
    double withPower = 0;
    // Of each effort total averaged, how many activities it averages.
    double counted[kSportTotalCodeCount + 1] = {};
    // A NaN compares false here and so leaves the maximum reached before it as it was.
    const auto takeMax = [](double& current, double value) {
        if (value > current) current = value;
    };
    for (const CSportTrack* a : activities) {
        v[kSportTotalDistance] += a->GetTotalDistance();
        v[kSportTotalTime] += WholeSeconds(a->GetTotalTime());
        v[kSportTotalMovingTime] += WholeSeconds(a->GetTotalMovingTime());
        // These averages are later divided by the number of activities, so each outing weighs the
        // same whatever its length: 20 km/h over ten minutes and 30 km/h over three hours give 25
        // km/h.
        v[kSportTotalAverageSpeed] += a->GetAverageSpeed();
        v[kSportTotalAverageMovingSpeed] += a->GetAverageMovingSpeed();
        v[kSportTotalAveragePace] += WholeSeconds(a->GetAveragePace());
        v[kSportTotalAverageMovingPace] += WholeSeconds(a->GetAverageMovingPace());
        takeMax(v[kSportTotalMaxSpeed], a->GetMaxSpeed());
        v[kSportTotalCalories] += a->GetCalories();
        v[kSportTotalAverageHeartRate] += a->GetAverageHeartRate();
        takeMax(v[kSportTotalMaxHeartRate], a->GetHighHeartRate());
        v[kSportTotalAverageCadence] += a->GetAverageCadence();
        v[kSportTotalAscent] += a->GetTotalAscent();
        v[kSportTotalDescent] += a->GetTotalDescent();
        v[kSportTotalAverageHeartRatePercent] += a->GetAverageHeartRatePercent();
        takeMax(v[kSportTotalMaxHeartRatePercent], a->GetMaxHeartRatePercent());
        takeMax(v[kSportTotalMaxCadence], a->GetMaxCadence());
        // Activities without power are kept out of both the sum and the divisor: one with 200 W
        // and one without power average 200 W, not 100 W.
        if (a->HasPower()) {
            v[kSportTotalAveragePower] += a->GetAveragePower();
            ++withPower;
        }
        takeMax(v[kSportTotalMaxPower], a->GetMaxPower());
        const ActivityEffort& effort = a->GetEffort();
        for (const auto& total : kEffortTotals) {
            const EffortFigureDescription& described = EffortFigureDescriptionOf(total.figure);
            const double value = described.of(effort);
            // Whether the activity enters this total. A sum takes every activity; a mean over
            // powered ones takes an activity with power even when its value is 0; a mean over
            // given ones takes only values above 0.
            const bool counts =
                described.totalling == EffortTotalling::kSum ||
                (described.totalling == EffortTotalling::kMeanOverPowered && a->HasPower()) ||
                (described.totalling == EffortTotalling::kMeanOverGiven && value > 0);
            if (!counts) continue;
            v[total.code] += value;
            // Counted per code, since the effort means can each cover a different set of
            // activities.
            ++counted[total.code];
        }
    }
    // Without an activity with power the sum is 0 and stays so, instead of becoming 0 / 0.
    if (withPower > 0) v[kSportTotalAveragePower] /= withPower;
    // Sums are left alone. Under kMeanOverGiven, values of 0.8, 0 and 0.6 add up to 1.4 over a
    // count of 2 and give 0.7.
    for (const auto& total : kEffortTotals) {
        if (EffortFigureDescriptionOf(total.figure).totalling != EffortTotalling::kSum &&
            counted[total.code] > 0)
            v[total.code] /= counted[total.code];
    }
    const double n = static_cast<double>(activities.size());
    v[kSportTotalCount] = n;
    if (n > 0) {
        // These means divide by all activities, so one whose value is 0 still counts: heart rates
        // of 150 and 0 average 75.
        for (int code :
             {kSportTotalAverageSpeed, kSportTotalAverageMovingSpeed, kSportTotalAverageHeartRate,
              kSportTotalAverageCadence, kSportTotalAverageHeartRatePercent}) {
            v[code] /= n;
        }
    }
}

double SportTotals::Value(int32_t code) const {
    return code >= 1 && code <= kSportTotalCodeCount ? m_values[code] : 0.0;
}

void FormatSportTotal(std::u16string& text, int32_t code, double value,
                      const std::u16string& countLabel) {
    const CUnitFormatter& units = GetUnitFormatter();
    std::u16string number;
    std::u16string unit;
    // Set first as the fallback: a code that has no case below and is no effort total, such as a
    // pace, keeps this plain number with one decimal.
    text = Wide(FormatFixedC(value, 1));
    switch (code) {
        case kSportTotalDistance:
            units.FormatDistance(value, number, unit, false);
            text = Joined(number, unit);
            break;
        case kSportTotalTime:
        case kSportTotalMovingTime: {
            // Hours do not roll over into days, and seconds left over are dropped: 90000 s is 25
            // hours and 0 minutes, and 3725 s is 1 hour and 2 minutes.
            const int64_t seconds = TruncToInt64(value);
            const int64_t hours = seconds / 3600;
            const int64_t minutes = (seconds - hours * 3600) / 60;
            text = Wide(FormatIntC(hours, 2) + "hr:" + FormatIntC(minutes, 2) + "min");
            break;
        }
        case kSportTotalAverageSpeed:
        case kSportTotalAverageMovingSpeed:
        case kSportTotalMaxSpeed:
            units.FormatSpeed(value, number, unit, 2);
            text = Joined(number, unit);
            break;
        case kSportTotalCalories:
            text = Wide(FormatWholeC(value) + " kcal");
            break;
        case kSportTotalAverageHeartRate:
        case kSportTotalMaxHeartRate:
            text = Wide(FormatFixedC(value, 2) + " bpm");
            break;
        case kSportTotalAverageCadence:
        case kSportTotalMaxCadence:
            text = Wide(FormatFixedC(value, 0) + " rpm");
            break;
        case kSportTotalAverageHeartRatePercent:
        case kSportTotalMaxHeartRatePercent:
            text = Wide(FormatFixedC(value, 2) + " %");
            break;
        case kSportTotalAscent:
        case kSportTotalDescent:
            units.FormatAltitude(value, number, unit);
            text = Joined(number, unit);
            break;
        case kSportTotalCount:
            text = countLabel + u' ' + Wide(FormatWholeC(value));
            break;
        // The power and the effort's figures read as the Power page and the track report write
        // them, "--" where the activities have none.
        case kSportTotalAveragePower:
        case kSportTotalMaxPower:
            text = training_texts::Watts(value);
            break;
        default:
            // Effort totals have no cases of their own and are recognised here through the table;
            // for other codes the fallback text stays.
            if (const EffortFigure* figure = EffortFigureOfTotal(code))
                text = EffortFigureText(*figure, value);
            break;
    }
}

void GetSportTotalUnit(std::u16string& text, int32_t code, const std::u16string& countLabel) {
    const CUnitFormatter& units = GetUnitFormatter();
    std::u16string number;
    switch (code) {
        case kSportTotalDistance:
            // A long distance, so that the unit is never the short one (metres, feet).
            units.FormatDistance(10.0, number, text, false);
            break;
        case kSportTotalTime:
        case kSportTotalMovingTime:
            text = u"hr:min";
            break;
        case kSportTotalAverageSpeed:
        case kSportTotalAverageMovingSpeed:
        case kSportTotalMaxSpeed:
            // The 10.0 is only a sample value to make the formatter name its unit; the number it
            // writes is thrown away.
            units.FormatSpeed(10.0, number, text, 2);
            break;
        case kSportTotalCalories:
            text = u"kcal";
            break;
        case kSportTotalAverageHeartRate:
        case kSportTotalMaxHeartRate:
            text = u"bpm";
            break;
        case kSportTotalAverageCadence:
        case kSportTotalMaxCadence:
            text = u"rpm";
            break;
        case kSportTotalAscent:
        case kSportTotalDescent:
            units.FormatAltitude(10.0, number, text);
            break;
        case kSportTotalCount:
            text = countLabel;
            break;
        case kSportTotalAverageHeartRatePercent:
        case kSportTotalMaxHeartRatePercent:
            text = u"%";
            break;
        case kSportTotalAveragePower:
        case kSportTotalMaxPower:
            text = u"W";
            break;
        default: {
            // A figure without a unit, as an unknown code, shows a blank.
            const EffortFigure* figure = EffortFigureOfTotal(code);
            // The unit is read through the pointer on the next line, so a figure's description
            // must hold an empty string, not null, when it has no unit.
            const char16_t* unit = figure ? EffortFigureDescriptionOf(*figure).unit : u"";
            text = *unit ? unit : u" ";
            break;
        }
    }
}

std::u16string CSportTotalsLabels::GetTotalLabel(int32_t code) const {
    if (code < 1 || code > kSportTotalCodeCount) return u"Type";
    // An empty caption counts as not set, so passing one to SetTotalsLabels brings the default
    // label back.
    return m_columnLabels[code].empty() ? kDefaultLabels[code] : m_columnLabels[code];
}

void CSportTotalsLabels::SetTotalsLabels(const std::vector<std::u16string>& labels) {
    // The captions come in the table's order of columns, but with the count ninth, where the
    // table has its date; the count is its last column.
    constexpr size_t kCountAt = 8;
    // Surplus captions are ignored, and a short list leaves the remaining labels as they were.
    for (size_t i = 0; i < labels.size() && i < size_t{kSportTotalColumnCount}; ++i) {
        // Captions 0 to 7 match columns 0 to 7, caption 8 goes to column 21, the count, and from 9
        // on each belongs one column earlier: caption 9 to column 8, the average heart rate, and
        // caption 21 to column 20.
        const size_t column = i < kCountAt    ? i
                              : i == kCountAt ? size_t{kSportTotalColumnCount} - 1
                                              : i - 1;
        m_columnLabels[g_SportTotalColumns[column].code] = labels[i];
    }
}
