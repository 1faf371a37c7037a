// The texts of an activity's effort figures, one form for every place that shows them (the Power
// page, the statistics view, the track report and the spreadsheet): each figure's name in the UI
// language and its value with its unit, the zones with their bounds, the best efforts' names.
// A figure the activity lacks shows as "--".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sport/figures/activity_effort.h"

namespace training_texts {

constexpr const char16_t* kNone = u"--";

std::u16string Label(uint32_t id);
// A number printed in the C locale by the printf format.
std::u16string Printed(const char* format, double value);
// The label with its "%s" replaced by the argument.
std::u16string Formatted(uint32_t id, const std::u16string& argument);
std::u16string Watts(double watts);
// Points of load, fitness, fatigue and form, as the day's load (effort_figures.h) is shown; 0
// and below too.
std::u16string Points(double load);
// "h:mm:ss", or "m:ss" under an hour.
std::u16string Clock(double seconds);
// A curve's duration: "5 s", "1 min", "1 h 30 min", "2 d".
std::u16string CurveDuration(int32_t seconds);
// "Best 5 s power", "Fastest 5 km".
std::u16string PowerBestName(size_t index);
std::u16string RunBestName(size_t index);
// A run's best time over its distance with the pace it kept: "19:45 (3:57 /km)".
std::u16string RunBestValue(size_t index, double seconds);

struct NamedValue {
    std::u16string name;
    std::u16string value;
};
// The effort's figures the Power page and the track report show (kShownEffortFigures), each
// with its name and its text.
std::vector<NamedValue> EffortFigures(const ActivityEffort& effort);

struct ZoneRow {
    std::u16string name;   // "Zone 1"
    std::u16string range;  // "0 - 138 W", "above 375 W"
    std::u16string time;   // Clock
    std::u16string share;  // of the time in all zones, "12.5 %"
};
// Empty where the zones were not counted (no reading, no threshold).
std::vector<ZoneRow> PowerZoneRows(const ActivityEffort& effort);
std::vector<ZoneRow> HeartRateZoneRows(const ActivityEffort& effort);

// The pace zones of a run (paces a km) or a swim (paces a 100 m), their bounds as paces: the
// first zone slower than 80 % of the threshold speed, the last from 102 % on. Empty where they
// were not counted.
std::vector<ZoneRow> PaceZoneRows(const ActivityEffort& effort, bool swim);

// The activity's own best efforts that it reaches: power always, run times when asked.
std::vector<NamedValue> ActivityBestRows(const ActivityEffort& effort, bool run);

// Joules as the W' figures show them (effort_figures.h), kJ with a tenth: "12.3 kJ"; a balance
// may fall below 0.
std::u16string BalanceKilojoules(double joules);
// The W' balance of the activity: its lowest and when, the W' spent above CP, the matches, the
// balance at the end, and the CP and W' it was counted against; empty without a balance.
std::vector<NamedValue> BalanceRows(const ActivityEffort& effort);
// The model's CP, W' and Pmax, "--" for those it lacks.
std::vector<NamedValue> ModelRows(const CriticalPowerModel& model);
// A found interval's name: "Best 5 min", "Effort", "Climb".
std::u16string FoundName(const FoundInterval& interval);

}  // namespace training_texts
