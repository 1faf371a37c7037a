/*
 * Turns finished effort figures into localized names, values and table rows. Labels come from the
 * string resources, with Formatted filling in their argument; durations go through Clock or
 * CurveDuration, and other numbers through Printed or the figure's own text function. The zone
 * tables get their bounds from ZoneBoundsOf, and the pace table converts those from speeds to
 * times. A missing single value generally shows as kNone, while a table without its data comes
 * back empty. Nothing is stored between calls.
 */
#include "sport/figures/training_texts.h"

#include <cmath>
#include <cstdio>

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "platform/utf16.h"
#include "sport/figures/effort_figures.h"
#include "sport/figures/power_analysis.h"

namespace training_texts {

// The format must take exactly one double; text beyond 63 characters is cut off.
std::u16string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return platform::FromUtf8(text);
}

// Replaces the first "%s" only; a label without one comes back unchanged and the argument is
// dropped.
std::u16string Formatted(uint32_t id, const std::u16string& argument) {
    std::u16string text = Label(id);
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, argument);
    return text;
}

namespace {

std::vector<ZoneRow> ZoneRows(const std::vector<double>& seconds, const ZoneScheme& scheme,
                              double threshold, const char16_t* unit) {
    std::vector<ZoneRow> rows;
    // The size test lets z index both the seconds and the bounds below. The negated comparison
    // also turns away a NaN threshold.
    if (seconds.size() != static_cast<size_t>(scheme.count) || !(threshold > 0)) return rows;
    double total = 0;
    for (double s : seconds) total += s;
    const std::vector<ZoneBounds> bounds = ZoneBoundsOf(scheme, threshold);
    for (size_t z = 0; z < seconds.size(); ++z) {
        ZoneRow row;
        row.name = Formatted(kStrZoneName, platform::FromUtf8(std::to_string(z + 1)));
        const std::u16string lower = Printed("%.0f", bounds[z].lower);
        // Neighbouring zones print the same rounded number at their common bound; a value exactly
        // on the bound counts in the upper zone.
        row.range = std::isinf(bounds[z].upper)
                        ? u"\u2265 " + lower + u' ' + unit
                        : lower + u" - " + Printed("%.0f", bounds[z].upper) + u' ' + unit;
        row.time = Clock(seconds[z]);
        // The share is of the time counted in zones, without the unread seconds: 300 s of 2400 s
        // is 12.5 %. With no time in any zone there is nothing to divide by.
        row.share = total > 0 ? Printed("%.1f %%", 100 * seconds[z] / total) : kNone;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

std::u16string Label(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// Zero, negative and NaN watts all count as missing.
std::u16string Watts(double watts) {
    return watts > 0 ? Printed("%.0f W", watts) : kNone;
}

std::u16string Points(double load) {
    return std::isfinite(load) ? EffortFigureNumber(EffortFigure::DailyLoad, load) : kNone;
}

std::u16string Clock(double seconds) {
    // The first test refuses negative values and NaN, the second infinity, which llround could not
    // turn into a whole number.
    if (!(seconds >= 0) || !std::isfinite(seconds)) return kNone;
    // Rounded before the form is chosen, so that 3599.6 s reads "1:00:00" and not "60:00".
    const int64_t whole = std::llround(seconds);
    char text[48];
    if (whole >= 3600) {
        // 3725 s gives 1, 2 and 5, printed as "1:02:05".
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                      static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                      static_cast<long long>(whole % 60));
    }
    return platform::FromUtf8(text);
}

std::u16string CurveDuration(int32_t seconds) {
    char text[48];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%d s", seconds);
    } else if (seconds < 3600) {
        if (seconds % 60)
            std::snprintf(text, sizeof text, "%d min %d s", seconds / 60, seconds % 60);
        else
            std::snprintf(text, sizeof text, "%d min", seconds / 60);
    } else if (seconds < 86400 || seconds % 86400) {
        // Days are kept for exact multiples: 90000 s reads "25 h", 172800 s "2 d". From an hour
        // on, leftover seconds are not shown.
        if (seconds / 60 % 60)
            std::snprintf(text, sizeof text, "%d h %d min", seconds / 3600, seconds / 60 % 60);
        else
            std::snprintf(text, sizeof text, "%d h", seconds / 3600);
    } else {
        std::snprintf(text, sizeof text, "%d d", seconds / 86400);
    }
    return platform::FromUtf8(text);
}

std::u16string PowerBestName(size_t index) {
    return index < kPowerBestCount
               ? Formatted(kStrBestPowerOf, CurveDuration(kPowerBestSeconds[index]))
               : std::u16string();
}

std::u16string RunBestName(size_t index) {
    // These names, followed by the two localized ones, must keep the order of kRunBestMetres,
    // because the same index picks the distance in RunBestValue.
    static const char16_t* const kDistances[] = {u"400 m", u"1 km", u"5 km", u"10 km"};
    if (index < std::size(kDistances)) return Formatted(kStrBestTimeOf, kDistances[index]);
    if (index == 4) return Formatted(kStrBestTimeOf, Label(kStrHalfMarathon));
    if (index == 5) return Formatted(kStrBestTimeOf, Label(kStrMarathon));
    return {};
}

std::u16string RunBestValue(size_t index, double seconds) {
    // Without a known distance or a positive time there is no pace to add, and Clock alone decides
    // the text: "0:00" for 0, kNone for NaN.
    if (index >= kRunBestCount || !(seconds > 0)) return Clock(seconds);
    // Scales the time to the distance paces are given for: 1185 s over 5000 m is 237 s for 1000 m,
    // "3:57".
    const double pace =
        seconds * PaceFigureDescriptionOf(PaceFigure::Run).metres / kRunBestMetres[index];
    return Clock(seconds) + u" (" + PaceFigureText(PaceFigure::Run, pace) + u')';
}

std::vector<NamedValue> EffortFigures(const ActivityEffort& effort) {
    std::vector<NamedValue> rows;
    // The description's "of" reads the figure from the effort, so a figure added to
    // kShownEffortFigures needs no code here.
    for (EffortFigure figure : kShownEffortFigures)
        rows.push_back({EffortFigureLabel(figure),
                        EffortFigureText(figure, EffortFigureDescriptionOf(figure).of(effort))});
    return rows;
}

std::vector<ZoneRow> PowerZoneRows(const ActivityEffort& effort) {
    return ZoneRows(effort.powerZones, kPowerZones, effort.zoneThresholds.power, u"W");
}

std::vector<ZoneRow> HeartRateZoneRows(const ActivityEffort& effort) {
    return ZoneRows(effort.heartRateZones, kHeartRateZones, effort.zoneThresholds.heartRate,
                    u"bpm");
}

// Kept apart from ZoneRows because pace runs against speed: the lower speed bound is the slower,
// longer time. With a threshold of 15 km/h, the run zone from 80 to 88 % spans 12 to 13.2 km/h and
// reads "4:33 - 5:00" before its unit.
std::vector<ZoneRow> PaceZoneRows(const ActivityEffort& effort, bool swim) {
    const double speed = effort.zoneThresholds.paceSpeed;
    std::vector<ZoneRow> rows;
    if (effort.paceZones.size() != static_cast<size_t>(kPaceZones.count) || !(speed > 0))
        return rows;
    const PaceFigure pace = swim ? PaceFigure::Swim : PaceFigure::Run;
    const std::u16string unit = std::u16string(u" ") + PaceFigureDescriptionOf(pace).unit;
    double total = 0;
    for (double s : effort.paceZones) total += s;
    const std::vector<ZoneBounds> bounds = ZoneBoundsOf(kPaceZones, speed);
    for (size_t z = 0; z < bounds.size(); ++z) {
        ZoneRow row;
        row.name = Formatted(kStrZoneName, platform::FromUtf8(std::to_string(z + 1)));
        const std::u16string slowest = Clock(PaceSecondsAtSpeed(pace, bounds[z].lower));
        const std::u16string fastest = std::isinf(bounds[z].upper)
                                           ? std::u16string()
                                           : Clock(PaceSecondsAtSpeed(pace, bounds[z].upper));
        // The first zone starts at speed 0, which has no meaningful pace, so only its fast end is
        // printed. The last has no upper speed, marked by the empty fastest, so only its slow end
        // is.
        if (z == 0)
            row.range = u"> " + fastest + unit;
        else if (fastest.empty())
            row.range = u"\u2264 " + slowest + unit;
        else
            row.range = fastest + u" - " + slowest + unit;
        row.time = Clock(effort.paceZones[z]);
        row.share = total > 0 ? Printed("%.1f %%", 100 * effort.paceZones[z] / total) : kNone;
        rows.push_back(row);
    }
    return rows;
}

std::vector<NamedValue> ActivityBestRows(const ActivityEffort& effort, bool run) {
    std::vector<NamedValue> rows;
    // One index links a best's slot to its name, so both must keep the same order.
    for (size_t i = 0; i < kPowerBestCount; ++i)
        if (effort.bests.power[i].found)
            rows.push_back({PowerBestName(i), Watts(effort.bests.power[i].value)});
    if (run) {
        for (size_t i = 0; i < kRunBestCount; ++i)
            if (effort.bests.run[i].found)
                rows.push_back({RunBestName(i), RunBestValue(i, effort.bests.run[i].value)});
    }
    return rows;
}

// Borrows the text form of WPrimeAtEnd, which takes kilojoules, so that the thresholds' and the
// model's W' read like the balance at the end.
std::u16string BalanceKilojoules(double joules) {
    return EffortFigureText(EffortFigure::WPrimeAtEnd, joules / 1000);
}

std::vector<NamedValue> BalanceRows(const ActivityEffort& effort) {
    if (!effort.hasBalance) return {};
    const EffortThresholds& t = effort.zoneThresholds;
    std::vector<NamedValue> rows;
    for (EffortFigure figure : {EffortFigure::LowestWPrimeBalance, EffortFigure::WPrimeSpent,
                                EffortFigure::WPrimeMatches, EffortFigure::WPrimeAtEnd})
        rows.push_back({EffortFigureLabel(figure),
                        EffortFigureText(figure, EffortFigureDescriptionOf(figure).of(effort))});
    // The time belongs to the lowest balance, so that figure must stay first in the list above.
    rows.front().value += u' ' + Formatted(kStrWPrimeLowestAt, Clock(effort.balance.lowestAt));
    rows.push_back({Label(kStrModelCountedAgainst),
                    Watts(t.criticalPower) + u", " + BalanceKilojoules(t.wPrime)});
    return rows;
}

// CP and W' depend on the fit, but peak power is judged by its own value and can show without one.
std::vector<NamedValue> ModelRows(const CriticalPowerModel& model) {
    return {
        {Label(kStrCriticalPower), model.fitted ? Printed("%.1f W", model.criticalPower) : kNone},
        {Label(kStrWPrime), model.fitted ? BalanceKilojoules(model.wPrime) : kNone},
        {Label(kStrPeakPower), Watts(model.peakPower)},
    };
}

std::u16string FoundName(const FoundInterval& interval) {
    switch (interval.kind) {
        case FoundKind::Best:
            return Formatted(kStrFoundBest, CurveDuration(interval.seconds));
        case FoundKind::Effort:
            return Label(kStrFoundEffort);
        case FoundKind::Climb:
            return Label(kStrFoundClimb);
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return {};
}

}  // namespace training_texts
