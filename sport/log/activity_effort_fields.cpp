/*
 * Turns an activity's effort figures into text fields and back. WriteActivityEffort gives each
 * stored figure or list a field of its own; ReadActivityEffort parses them again and checks
 * lengths and ranges, so that a damaged text costs its own figure or entry and not the whole
 * effort. The two must change together, since the order of the numbers in a list is all that tells
 * them apart. Lists in older, shorter forms are still read.
 */
#include "sport/log/activity_effort_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "sport/figures/power_analysis.h"
#include "sport/log/sport_fields.h"

namespace {

// These names are the keys of stored data: a renamed one no longer finds what was kept under the
// old name.
constexpr const char16_t* kCurveField = u"PowerCurve";
constexpr const char16_t* kWeightedField = u"WeightedPower";
constexpr const char16_t* kAverageField = u"EffortAveragePower";
constexpr const char16_t* kWorkField = u"PowerWork";
constexpr const char16_t* kVariabilityField = u"PowerVariability";
constexpr const char16_t* kTimerField = u"EffortTimerSeconds";
constexpr const char16_t* kIntensityField = u"PowerIntensity";
constexpr const char16_t* kLoadField = u"TrainingLoad";
constexpr const char16_t* kPowerZonesField = u"PowerZoneTimes";
constexpr const char16_t* kHeartZonesField = u"HeartRateZoneTimes";
constexpr const char16_t* kHeartLoadField = u"HeartRateLoad";
constexpr const char16_t* kBestPowerField = u"BestPowers";
constexpr const char16_t* kBestRunField = u"BestRunTimes";
constexpr const char16_t* kThresholdsField = u"EffortThresholds";
constexpr const char16_t* kZoneThresholdsField = u"EffortZoneThresholds";
constexpr const char16_t* kPowerSecondsField = u"EffortPowerSeconds";
constexpr const char16_t* kBalanceField = u"WPrimeBalance";
constexpr const char16_t* kFoundField = u"FoundIntervals";
constexpr const char16_t* kPaceZonesField = u"PaceZoneTimes";

std::u16string FormatNumber(double value) {
    // ParseNumber refuses infinities and NaN, and one of them would make a whole list unreadable,
    // so 0 is written instead.
    if (!std::isfinite(value)) value = 0;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::u16string(text, end);
}

// Reads the characters from "from" up to but not including "to". The whole range must be the
// number: "12x", a leading blank or an empty range sets ok to false and gives 0.
double ParseNumber(const std::u16string& text, size_t from, size_t to, bool& ok) {
    std::string narrow;
    for (size_t i = from; i < to; ++i) {
        // Must come before the cast to char, which drops the high byte: U+0131 would otherwise
        // pass as the digit 1.
        if (text[i] > 0x7f) {
            ok = false;
            return 0;
        }
        narrow += static_cast<char>(text[i]);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // from_chars also accepts "inf" and "nan", hence the test for a finite value.
    ok = error == std::errc() && end == narrow.data() + narrow.size() && std::isfinite(value);
    return ok ? value : 0;
}

// A list of the figures, -1 for one not found.
template <size_t N>
std::vector<double> FigureList(const std::array<BestFigure, N>& figures) {
    // A figure is known by its place in the list, so one not found must hold its place: 300, none,
    // 250 become 300, -1, 250.
    std::vector<double> values;
    for (const BestFigure& figure : figures) values.push_back(figure.found ? figure.value : -1);
    return values;
}

// The reverse of FigureList: a negative value marks no figure as found, a short list sets just the
// first ones, and values past N are ignored.
template <size_t N>
std::array<BestFigure, N> FiguresOf(const std::vector<double>& values) {
    std::array<BestFigure, N> figures;
    for (size_t i = 0; i < N && i < values.size(); ++i)
        if (values[i] >= 0) figures[i] = {values[i], true};
    return figures;
}

// The order is the stored form that ThresholdsOfList reads by index. The last three came later and
// stand at the end, so the first five keep their places in older lists.
std::vector<double> ThresholdList(const EffortThresholds& t) {
    return {t.power,         t.heartRate, t.maxHeartRate, t.restingHeartRate, t.female ? 1.0 : 0.0,
            t.criticalPower, t.wPrime,    t.paceSpeed};
}

// The thresholds of a list ThresholdList made (one kept before CP, W' and the pace were has
// five); those given stay for a list of another length.
void ThresholdsOfList(const std::vector<double>& t, EffortThresholds& thresholds) {
    if (t.size() != 5 && t.size() != 8) return;
    // This replaces the whole struct, so after a list of five, CP, W' and the pace are at their
    // defaults and not at what the caller had put there.
    thresholds = {t[0], t[1], t[2], t[3], t[4] != 0};
    if (t.size() == 8) {
        thresholds.criticalPower = t[5];
        thresholds.wPrime = t[6];
        thresholds.paceSpeed = t[7];
    }
}

// File times go through here and not through FormatNumber, because a double holds whole numbers
// exactly only up to 2^53 and a present-day count of 100 ns units is larger. The 24 characters
// hold any int64_t.
std::u16string FormatWhole(int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::u16string(text, end);
}

// The found intervals as "kind seconds timerStart timerEnd start end" entries joined by ';', the
// file times whole.
std::u16string FormatFound(const std::vector<FoundInterval>& found) {
    std::u16string text;
    for (const FoundInterval& f : found) {
        if (!text.empty()) text += u';';
        // The kind is stored as its number, so changing the values of FoundKind would change the
        // meaning of intervals already kept.
        text += FormatWhole(static_cast<int32_t>(f.kind)) + u' ' + FormatWhole(f.seconds) + u' ' +
                FormatNumber(f.timerStart) + u' ' + FormatNumber(f.timerEnd) + u' ' +
                FormatWhole(f.start) + u' ' + FormatWhole(f.end);
    }
    return text;
}

// Takes a whole number that fills the word; "12.5" or one too large for int64_t fails. After a
// failure the value is not to be used.
bool ParseWhole(const std::u16string& word, int64_t& value) {
    std::string narrow;
    for (char16_t c : word) {
        if (c > 0x7f) return false;
        narrow += static_cast<char>(c);
    }
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return error == std::errc() && end == narrow.data() + narrow.size();
}

std::vector<FoundInterval> ParseFound(const std::u16string& text) {
    std::vector<FoundInterval> found;
    size_t pos = 0;
    while (pos < text.size()) {
        // find gives npos when no ';' is left, and the min turns that into the end of the text, so
        // the last entry needs no separator.
        const size_t end = std::min(text.find(u';', pos), text.size());
        const std::u16string entry = text.substr(pos, end - pos);
        // Moved on before any check, so that an entry passed over cannot hold up the loop.
        pos = end + 1;
        std::vector<std::u16string> words;
        for (size_t at = 0; at < entry.size();) {
            const size_t stop = std::min(entry.find(u' ', at), entry.size());
            // Blanks in a row make no empty words.
            if (stop > at) words.push_back(entry.substr(at, stop - at));
            at = stop + 1;
        }
        // An entry of another form, or of a kind not known, is passed over.
        if (words.size() != 6) continue;
        int64_t kind = 0, seconds = 0;
        FoundInterval f;
        bool ok = false, okEnd = false;
        f.timerStart = ParseNumber(words[2], 0, words[2].size(), ok);
        f.timerEnd = ParseNumber(words[3], 0, words[3].size(), okEnd);
        // The seconds and the kind are checked while still 64 bits wide, since the casts below
        // could bring a number out of range back into it. An interval that ends before it starts
        // is dropped as well.
        if (!ParseWhole(words[0], kind) || !ParseWhole(words[1], seconds) ||
            !ParseWhole(words[4], f.start) || !ParseWhole(words[5], f.end) || !ok || !okEnd ||
            kind < 0 || kind > static_cast<int64_t>(FoundKind::Climb) || seconds < 0 ||
            seconds > kMaxGridSeconds || f.timerEnd < f.timerStart || f.end < f.start)
            continue;
        f.kind = static_cast<FoundKind>(kind);
        f.seconds = static_cast<int32_t>(seconds);
        found.push_back(f);
    }
    return found;
}
}  // namespace

// An empty list gives an empty text, which ParseNumberList reads back as an empty list.
std::u16string FormatNumberList(const std::vector<double>& values) {
    std::u16string text;
    for (double value : values) {
        if (!text.empty()) text += u' ';
        text += FormatNumber(value);
    }
    return text;
}

// Blanks in a row are skipped, so "1  2.5" gives 1 and 2.5, while "1 x 3" gives nothing at all:
// leaving out just the bad word would move the later numbers to wrong places.
std::vector<double> ParseNumberList(const std::u16string& text) {
    std::vector<double> values;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find(u' ', pos), text.size());
        if (end > pos) {
            bool ok = false;
            const double value = ParseNumber(text, pos, end, ok);
            // A list with a word that is no number is no list.
            if (!ok) return {};
            values.push_back(value);
        }
        pos = end + 1;
    }
    return values;
}

// Sets every field on each call, with an empty text where there is nothing to keep, so that no
// figure of an earlier count stays beside the new ones.
void WriteActivityEffort(SportFields& fields, const ActivityEffort& effort) {
    std::u16string curve;
    for (const CurvePoint& point : effort.curve) {
        if (!curve.empty()) curve += u';';
        // Watts are kept to a tenth: 287.4561 becomes 2875 after scaling and rounding, and is
        // written as 287.5. The curve read back can therefore differ slightly from the one
        // written.
        curve +=
            FormatNumber(point.seconds) + u' ' + FormatNumber(std::round(point.watts * 10) / 10);
    }
    fields.SetText(kCurveField, curve);
    fields.SetText(kWeightedField, FormatNumber(effort.weightedPower));
    fields.SetText(kAverageField, FormatNumber(effort.averagePower));
    fields.SetText(kWorkField, FormatNumber(effort.workKj));
    fields.SetText(kVariabilityField, FormatNumber(effort.variability));
    fields.SetText(kTimerField, FormatNumber(effort.timerSeconds));
    fields.SetText(kPowerSecondsField, FormatNumber(effort.powerSeconds));
    fields.SetText(kIntensityField, FormatNumber(effort.intensity));
    fields.SetText(kLoadField, FormatNumber(effort.load));
    fields.SetText(kPowerZonesField, FormatNumberList(effort.powerZones));
    fields.SetText(kHeartZonesField, FormatNumberList(effort.heartRateZones));
    fields.SetText(kHeartLoadField, FormatNumber(effort.heartRateLoad));
    fields.SetText(kBestPowerField, FormatNumberList(FigureList(effort.bests.power)));
    fields.SetText(kBestRunField, FormatNumberList(FigureList(effort.bests.run)));
    fields.SetText(kThresholdsField, FormatNumberList(ThresholdList(effort.thresholds)));
    fields.SetText(kZoneThresholdsField, FormatNumberList(ThresholdList(effort.zoneThresholds)));
    const WPrimeBalanceFigures& b = effort.balance;
    // The empty text stands for no balance, as the reader asks for exactly five numbers.
    fields.SetText(kBalanceField, effort.hasBalance
                                      ? FormatNumberList({b.lowest, b.lowestAt, b.spent, b.end,
                                                          static_cast<double>(b.matches)})
                                      : std::u16string());
    fields.SetText(kFoundField, FormatFound(effort.found));
    fields.SetText(kPaceZonesField, FormatNumberList(effort.paceZones));
}

ActivityEffort ReadActivityEffort(const SportFields& fields) {
    ActivityEffort effort;
    // A field that does not hold exactly one number reads as 0.
    const auto number = [&fields](const char16_t* key) {
        const std::vector<double> values = ParseNumberList(fields.GetText(key));
        return values.size() == 1 ? values[0] : 0.0;
    };
    const std::u16string curve = fields.GetText(kCurveField);
    size_t pos = 0;
    while (pos < curve.size()) {
        const size_t end = std::min(curve.find(u';', pos), curve.size());
        const std::vector<double> pair = ParseNumberList(curve.substr(pos, end - pos));
        pos = end + 1;
        // Only a point of a longer duration than the last one read.
        if (pair.size() != 2 || !(pair[0] >= 1 && pair[0] <= kMaxGridSeconds) || pair[1] < 0)
            continue;
        // Cut to whole seconds after the range check, which keeps the cast within int32_t.
        const int32_t seconds = static_cast<int32_t>(pair[0]);
        // Keeps the durations strictly rising: "5 400;3 500;10 300" gives the points at 5 and 10
        // seconds.
        if (!effort.curve.empty() && seconds <= effort.curve.back().seconds) continue;
        effort.curve.push_back({seconds, pair[1]});
    }
    // Not stored by itself: an activity has power when at least one point of its curve could be
    // read.
    effort.hasPower = !effort.curve.empty();
    effort.weightedPower = number(kWeightedField);
    effort.averagePower = number(kAverageField);
    effort.workKj = number(kWorkField);
    effort.variability = number(kVariabilityField);
    effort.timerSeconds = number(kTimerField);
    effort.powerSeconds = number(kPowerSecondsField);
    effort.intensity = number(kIntensityField);
    effort.load = number(kLoadField);
    // Zone times go by position, so a list whose length is not the present number of zones is
    // dropped whole. The same holds for heart rate and pace below.
    effort.powerZones = ParseNumberList(fields.GetText(kPowerZonesField));
    if (effort.powerZones.size() != static_cast<size_t>(kPowerZones.count))
        effort.powerZones.clear();
    effort.heartRateZones = ParseNumberList(fields.GetText(kHeartZonesField));
    if (effort.heartRateZones.size() != static_cast<size_t>(kHeartRateZones.count))
        effort.heartRateZones.clear();
    effort.heartRateLoad = number(kHeartLoadField);
    effort.bests.power =
        FiguresOf<kPowerBestCount>(ParseNumberList(fields.GetText(kBestPowerField)));
    // A list kept before the 400 m was among the distances starts at the 1 km.
    std::vector<double> runBests = ParseNumberList(fields.GetText(kBestRunField));
    // The -1 in front reads as not found and moves the others up one place; without it the 1 km
    // time would be taken for the 400 m.
    if (runBests.size() + 1 == kRunBestCount) runBests.insert(runBests.begin(), -1);
    effort.bests.run = FiguresOf<kRunBestCount>(runBests);
    ThresholdsOfList(ParseNumberList(fields.GetText(kThresholdsField)), effort.thresholds);
    // Of an activity counted before they were kept apart, those of the load.
    effort.zoneThresholds = effort.thresholds;
    // An empty list, or one of a length not known, leaves the copy made above in place, so this
    // call must follow it.
    ThresholdsOfList(ParseNumberList(fields.GetText(kZoneThresholdsField)), effort.zoneThresholds);
    const std::vector<double> balance = ParseNumberList(fields.GetText(kBalanceField));
    // The fifth number is the count of matches, which cannot be negative.
    if (balance.size() == 5 && balance[4] >= 0) {
        effort.hasBalance = true;
        effort.balance = {balance[0], balance[1], balance[2], balance[3],
                          static_cast<int32_t>(balance[4])};
    }
    effort.found = ParseFound(fields.GetText(kFoundField));
    effort.paceZones = ParseNumberList(fields.GetText(kPaceZonesField));
    if (effort.paceZones.size() != static_cast<size_t>(kPaceZones.count)) effort.paceZones.clear();
    return effort;
}
