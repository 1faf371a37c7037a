/*
 * Scales, tick steps and texts for the value axes and the x axis of a profile chart. A series
 * value is an integer holding the real quantity times the factor of its series, and the tick
 * tables and formatters all work in that scaled form. A caller passes a series' tick list to the
 * step choice with the value range, then formats labels from the step and first tick it gets back.
 * Names and units come from one table built in English on first use and shared by reference, so a
 * change to it shows everywhere.
 */
#include "areamap/graph_series.h"

#include <cmath>
#include <string>

#include "store/values/c_locale_number.h"
#include "store/values/track_profile.h"

namespace {

// Ticks are in scaled values, so with the speed factor of 100 the entry 1500 is labelled 15. A
// change to a factor needs the matching table changed too. Entries must ascend, because the first
// step that fits wins.
const int64_t kSpeedTicks[] = {100,  200,  300,  400,   500,   1000,  1500,  2000,   2500,  3000,
                               3500, 4000, 5000, 10000, 20000, 25000, 50000, 100000, 200000};
const int64_t kAltitudeTicks[] = {10,   20,   25,   30,   40,   50,    100,   200,
                                  250,  300,  350,  500,  600,  700,   800,   900,
                                  1000, 1500, 2000, 2500, 5000, 10000, 20000, 50000};
const int64_t kDistanceTicks[] = {1,     2,     5,     10,    15,     20,     25,     30,
                                  50,    100,   200,   500,   1000,   2000,   3000,   5000,
                                  10000, 15000, 20000, 50000, 100000, 200000, 500000, 1000000};
const int64_t kTimeTicks[] = {60, 120, 300, 600, 3600, 7200, 10800, 18000};
const int64_t kAccelerationTicks[] = {1,   2,   3,   4,   5,    10,   20,   30,   50,
                                      100, 200, 300, 500, 1000, 2000, 5000, 10000};
const int64_t kGradeTicks[] = {10, 20, 50, 100};
const int64_t kAscentTicks[] = {10,    50,    100,    150,    200,    250,    300,
                                350,   500,   1000,   2000,   2500,   5000,   10000,
                                20000, 50000, 100000, 200000, 500000, 1000000};
const int64_t kCadenceTicks[] = {1, 2, 5, 10, 15, 20, 50, 100, 200, 250, 500, 1000};
const int64_t kHeartRateTicks[] = {10, 15, 20, 25, 30, 50, 100};
const int64_t kTemperatureTicks[] = {10, 20, 50, 100, 150, 200, 250, 300, 400, 500};
const int64_t kPowerTicks[] = {10, 20, 25, 50, 100, 200, 250, 500, 1000};
const int64_t kBalanceTicks[] = {10, 20, 50, 100, 200, 500, 1000};

// Thousandths of the distance unit. The smallest step, 100, is 0.1 of the unit, which is why one
// decimal is enough in the x labels.
const int64_t kXDistanceTicks[] = {
    100,     500,     1000,     1500,     2000,     2500,     3000,     4000,   5000,
    10000,   20000,   30000,    40000,    50000,    100000,   200000,   500000, 1000000,
    2000000, 5000000, 10000000, 20000000, 25000000, 50000000, 100000000};
const int64_t kXTimeTicks[] = {60, 120, 300, 600, 1200, 1800, 3600, 7200, 21600, 43200};

template <size_t N>
GraphTicks Ticks(const int64_t (&values)[N]) {
    // The result points into the table without copying it; the tables have static storage, so it
    // stays valid.
    return {values, N};
}

// C++ division truncates toward zero, which would put the first tick above a negative minimum. For
// -7 and 5 the quotient -1 is lowered to -2, giving a first tick of -10.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

// The first tick of an axis with that step: the multiple of the step at or below the minimum.
int64_t FirstTick(int64_t minimum, int64_t step) {
    return FloorDiv(minimum, step) * step;
}

int64_t Clamp(int64_t v) {
    return v < -kGraphValueLimit ? -kGraphValueLimit : v > kGraphValueLimit ? kGraphValueLimit : v;
}

// Copies character by character, which is right for ASCII but would garble multi-byte text.
std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string Two(int64_t v) {
    return Widen(FormatIntC(v, 2));
}

// Counts the decimals that show a scaled value in full: 1000 gives 3, 1 gives 0. The factor must
// be a power of ten.
int Decimals(int factor) {
    int d = 0;
    for (; factor > 1; factor /= 10) ++d;
    return d;
}

GraphSeriesTexts MakeEnglishTexts() {
    GraphSeriesTexts t;
    t.speed = u"Speed";
    t.altitude = u"GPX Altitude";
    t.time = u"Time";
    t.distance = u"Distance";
    t.grade = u"Grade";
    // The position is the series number, so the order matters. An entry left out at the end would
    // be a null pointer, which the copy below must not meet.
    const char16_t* const names[kSeriesPower] = {
        u"",        u"Speed",      u"GPX Altitude",    u"Distance",
        u"Time",    u"",           u"Grade",           u"Total Ascent",
        u"Cadence", u"Heart Rate", u"Earth Elevation", u"Altimeter",
        u"",        u"Temperature"};
    for (int s = 0; s < kSeriesPower; ++s) t.names[s] = names[s];
    t.names[kSeriesPower] = u"Power";
    t.names[kSeriesWPrimeBalance] = u"W' balance";
    // The second index is the unit system: metric, imperial, nautical. Nautical has its own speed
    // and distance units but shares feet and Fahrenheit with imperial.
    auto units = [&](int series, const char16_t* metric, const char16_t* imperial,
                     const char16_t* nautical) {
        t.units[series][0] = metric;
        t.units[series][1] = imperial;
        t.units[series][2] = nautical;
    };
    units(kSeriesSpeed, u"km/h", u"mi/h", u"knot");
    units(kSeriesAltitude, u"m", u"ft", u"ft");
    units(kSeriesDistance, u"km", u"mi", u"NM");
    units(kSeriesTime, u"hr:min:sec", u"hr:min:sec", u"hr:min:sec");
    units(kSeriesAcceleration, u"m/sec*sec", u"m/sec*sec", u"m/sec*sec");
    units(kSeriesGrade, u"%", u"%", u"%");
    units(kSeriesAscent, u"m", u"ft", u"ft");
    units(kSeriesCadence, u"rpm", u"rpm", u"rpm");
    units(kSeriesHeartRate, u"bpm", u"bpm", u"bpm");
    units(kSeriesGroundElevation, u"m", u"ft", u"ft");
    units(kSeriesBaroAltitude, u"m", u"ft", u"ft");
    units(kSeriesSensorSpeed, u"km/h", u"mi/h", u"knot");
    units(kSeriesTemperature, u"\u00B0C", u"\u00B0F", u"\u00B0F");
    units(kSeriesPower, u"W", u"W", u"W");
    units(kSeriesWPrimeBalance, u"kJ", u"kJ", u"kJ");
    return t;
}

}  // namespace

int64_t GraphTrunc(double value) {
    // NaN must go first: it fails both comparisons below and would reach the cast, which is
    // undefined for NaN and for values outside the integer's range.
    if (std::isnan(value)) return 0;
    if (value <= -static_cast<double>(kGraphValueLimit)) return -kGraphValueLimit;
    if (value >= static_cast<double>(kGraphValueLimit)) return kGraphValueLimit;
    return static_cast<int64_t>(value);
}

GraphTicks GraphSeriesTicks(int series) {
    switch (series) {
        case kSeriesSpeed:
        case kSeriesSensorSpeed:
            return Ticks(kSpeedTicks);
        case kSeriesAltitude:
        case kSeriesGroundElevation:
        case kSeriesBaroAltitude:
            return Ticks(kAltitudeTicks);
        case kSeriesDistance:
            return Ticks(kDistanceTicks);
        case kSeriesTime:
            return Ticks(kTimeTicks);
        case kSeriesAcceleration:
            return Ticks(kAccelerationTicks);
        case kSeriesGrade:
            return Ticks(kGradeTicks);
        case kSeriesAscent:
            return Ticks(kAscentTicks);
        case kSeriesCadence:
            return Ticks(kCadenceTicks);
        case kSeriesHeartRate:
            return Ticks(kHeartRateTicks);
        case kSeriesTemperature:
            return Ticks(kTemperatureTicks);
        case kSeriesPower:
            return Ticks(kPowerTicks);
        case kSeriesWPrimeBalance:
            return Ticks(kBalanceTicks);
        default:
            // An unknown series gets an empty list, for which the step choice keeps its defaults
            // of 10 and 0.
            return {};
    }
}

GraphTicks GraphXTicks(bool timeMode) {
    return timeMode ? Ticks(kXTimeTicks) : Ticks(kXDistanceTicks);
}

int GraphSeriesFactor(int series) {
    switch (series) {
        case kSeriesSpeed:
        case kSeriesAcceleration:
        case kSeriesSensorSpeed:
            return 100;
        case kSeriesDistance:
            return 1000;
        case kSeriesGrade:
        case kSeriesTemperature:
        case kSeriesWPrimeBalance:
            return 10;
        default:
            return 1;
    }
}

// Takes the first candidate whose six ticks, first to first + 5 steps, reach the maximum. For
// altitudes 120 to 480, step 50 starts at 100 and ends at 350, too low; step 100 starts at 100 and
// ends at 600, so it is chosen.
void ChooseTickStep(int64_t& step, int64_t& first, int /*series*/, GraphTicks candidates,
                    int64_t minimum, int64_t maximum, int /*factor*/) {
    step = 10;
    first = 0;
    minimum = Clamp(minimum);
    maximum = Clamp(maximum);
    // Each try writes the caller's step and first tick, so a successful try leaves the result in
    // place.
    auto fits = [&](int64_t s) {
        step = s;
        first = FirstTick(minimum, s);
        return maximum <= first + 5 * s;
    };
    for (int64_t c : candidates) {
        if (c > 0 && fits(c)) return;
    }
    if (candidates.count == 0 || candidates.values[candidates.count - 1] <= 0) return;
    // Beyond the list the step grows by 2, 5, 10, 20, 50 ... times the last candidate. A step of
    // a quarter of the value range always fits, so the walk ends.
    const int64_t last = candidates.values[candidates.count - 1];
    // The first tick lies less than one step below the minimum, so the last lies more than four
    // steps above it; hence a quarter of the range is enough. A grade axis from 0 to 1200 fails at
    // 100 and 200 and takes 500.
    for (int64_t decade = 1;; decade *= 10) {
        for (int64_t times : {2, 5, 10}) {
            if (fits(last * decade * times)) return;
        }
    }
}

std::u16string FormatTickLabel(int series, int64_t tick, int64_t step) {
    const int factor = GraphSeriesFactor(series);
    const int64_t v = tick / factor;
    if (series == kSeriesTime) return Two(v / 3600) + u":" + Two((v % 3600) / 60);
    // Below a step of 1000 the whole-number division would give neighbouring ticks the same label:
    // 1000 and 1500 would both read 1.
    if (series == kSeriesDistance && step < 1000) {
        const float shown = static_cast<float>(tick) / static_cast<float>(factor);
        return Widen(FormatFixedC(shown, 2));
    }
    return Widen(FormatIntC(v, 1));
}

std::u16string FormatXTickLabel(bool timeMode, int64_t value) {
    if (!timeMode) return Widen(FormatFixedC(static_cast<double>(value) / 1000.0, 1));
    return FormatSeconds(value, true);
}

std::u16string FormatHoverValue(int series, int64_t value, const std::u16string& unit) {
    // The unit is left out here, as the time text already shows its parts.
    if (series == kSeriesTime) return FormatSeconds(value, true);
    const int factor = GraphSeriesFactor(series);
    if (factor == 1) return Widen(FormatIntC(value, 1)) + u" " + unit;
    return Widen(FormatFixedC(static_cast<double>(value) / factor, Decimals(factor))) + u" " + unit;
}

// The span is in ticks, not seconds. Left-over seconds are dropped, and the hours are omitted when
// zero: 90 minutes gives 1hr 30min, 45 minutes gives 45min.
std::u16string FormatSpanHrMin(int64_t span) {
    const int64_t hours = span / kTicksPerHour;
    const int64_t minutes = (span % kTicksPerHour) / kTicksPerMinute;
    if (hours == 0) return Widen(FormatIntC(minutes, 1)) + u"min";
    return Widen(FormatIntC(hours, 1)) + u"hr " + Widen(FormatIntC(minutes, 1)) + u"min";
}

std::u16string FormatSeconds(int64_t seconds, bool withSeconds) {
    // Hours do not wrap at a day: 94510 seconds gives 26:15:10.
    std::u16string text = Two(seconds / 3600) + u":" + Two((seconds % 3600) / 60);
    if (withSeconds) text += u":" + Two(seconds % 60);
    return text;
}

GraphSeriesTexts& GetGraphSeriesTexts() {
    static GraphSeriesTexts texts = MakeEnglishTexts();
    return texts;
}
