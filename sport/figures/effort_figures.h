// The figures of an activity's effort, each described once: its names, its unit and decimals,
// where its value comes from in what the sport log keeps of the activity, and how the statistics
// total it over a period. The Power page, the track report, the statistics table and chart, the
// spreadsheet export and the fitness chart all take a figure's texts from here, so that one
// figure reads the same wherever it is shown.
//
// How the kept values are counted from an activity's seconds (ComputeActivityEffort): the
// weighted power, average power and work of the seconds with a power reading (power_analysis.h),
// the intensity, power load and variability of the weighted power against the threshold power of
// the activity's day (ComputePowerLoad), the heart-rate load of the heart rates against the
// day's heart-rate thresholds (HeartRateLoad); the day's load is the power load where power
// covers the timer time, else the heart-rate load (ActivityEffort::DailyLoad).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/resource_ids.h"
#include "sport/figures/activity_effort.h"

enum class EffortFigure : int32_t {
    WeightedPower,
    AveragePower,
    Intensity,
    PowerLoad,
    Variability,
    Work,
    HeartRateLoad,
    DailyLoad,
    ThresholdPower,
    ThresholdHeartRate,
    MaxHeartRate,
    RestingHeartRate,
    LowestWPrimeBalance,
    WPrimeSpent,
    WPrimeMatches,
    WPrimeAtEnd,
};

// How the statistics total a figure over a period's activities: summed; averaged over the
// activities with power (the others have none to count); averaged over those that have the
// figure (an activity without a threshold has no intensity and does not pull the mean down).
enum class EffortTotalling { kNone, kSum, kMeanOverPowered, kMeanOverGiven };

struct EffortFigureDescription {
    EffortFigure figure;
    // Its name on the Power page and in the track report.
    uint32_t label;
    // Its column in the statistics table and its field in the spreadsheet export, with the
    // column's English text, which the totals show until the statistics views set theirs; 0 and
    // null for a figure the statistics do not show.
    uint32_t columnLabel;
    const char16_t* columnText;
    // After the number, a blank between; empty for a ratio or points.
    const char16_t* unit;
    int decimals;
    // Its value in what the sport log keeps of the activity, in its unit; 0 or less for none,
    // but for a figure whose values may be 0 or below (a balance, a count): for it only a value
    // that is no finite number is none.
    double (*of)(const ActivityEffort&);
    bool signedValues;
    EffortTotalling totalling;
};

// In the order of EffortFigure.
inline constexpr EffortFigureDescription kEffortFigureDescriptions[] = {
    {EffortFigure::WeightedPower, kStrWeightedPower, kStrStatWeightedPower, u"Weighted Power", u"W",
     0, [](const ActivityEffort& e) { return e.weightedPower; }, false,
     EffortTotalling::kMeanOverPowered},
    {EffortFigure::AveragePower, kStrAveragePower, 0, nullptr, u"W", 0,
     [](const ActivityEffort& e) { return e.averagePower; }, false, EffortTotalling::kNone},
    {EffortFigure::Intensity, kStrPowerIntensity, kStrStatPowerIntensity, u"Power Intensity", u"",
     2, [](const ActivityEffort& e) { return e.intensity; }, false,
     EffortTotalling::kMeanOverGiven},
    {EffortFigure::PowerLoad, kStrTrainingLoad, 0, nullptr, u"", 0,
     [](const ActivityEffort& e) { return e.load; }, false, EffortTotalling::kNone},
    {EffortFigure::Variability, kStrPowerVariability, 0, nullptr, u"", 2,
     [](const ActivityEffort& e) { return e.variability; }, false, EffortTotalling::kNone},
    {EffortFigure::Work, kStrPowerWork, kStrStatWork, u"Work", u"kJ", 0,
     [](const ActivityEffort& e) { return e.workKj; }, false, EffortTotalling::kSum},
    {EffortFigure::HeartRateLoad, kStrHeartRateLoad, kStrStatHeartRateLoad, u"Heart-Rate Load", u"",
     0, [](const ActivityEffort& e) { return e.heartRateLoad; }, false, EffortTotalling::kSum},
    {EffortFigure::DailyLoad, kStrTrainingLoad, kStrStatTrainingLoad, u"Training Load", u"", 0,
     [](const ActivityEffort& e) { return e.DailyLoad(); }, false, EffortTotalling::kSum},
    {EffortFigure::ThresholdPower, kStrThresholdPower, 0, nullptr, u"W", 0,
     [](const ActivityEffort& e) { return e.thresholds.power; }, false, EffortTotalling::kNone},
    {EffortFigure::ThresholdHeartRate, kStrThresholdHeartRate, 0, nullptr, u"bpm", 0,
     [](const ActivityEffort& e) { return e.thresholds.heartRate; }, false, EffortTotalling::kNone},
    {EffortFigure::MaxHeartRate, kStrMaxHeartRateThreshold, 0, nullptr, u"bpm", 0,
     [](const ActivityEffort& e) { return e.thresholds.maxHeartRate; }, false,
     EffortTotalling::kNone},
    {EffortFigure::RestingHeartRate, kStrRestingHeartRate, 0, nullptr, u"bpm", 0,
     [](const ActivityEffort& e) { return e.thresholds.restingHeartRate; }, false,
     EffortTotalling::kNone},
    // The W' balance of the activity against the CP and W' of its day (WPrimeBalanceFiguresOf).
    {EffortFigure::LowestWPrimeBalance, kStrLowestWPrimeBalance, 0, nullptr, u"kJ", 1,
     [](const ActivityEffort& e) { return e.balance.lowest / 1000; }, true, EffortTotalling::kNone},
    {EffortFigure::WPrimeSpent, kStrWPrimeSpent, 0, nullptr, u"kJ", 1,
     [](const ActivityEffort& e) { return e.balance.spent / 1000; }, true, EffortTotalling::kNone},
    {EffortFigure::WPrimeMatches, kStrWPrimeMatches, 0, nullptr, u"", 0,
     [](const ActivityEffort& e) { return static_cast<double>(e.balance.matches); }, true,
     EffortTotalling::kNone},
    {EffortFigure::WPrimeAtEnd, kStrWPrimeAtEnd, 0, nullptr, u"kJ", 1,
     [](const ActivityEffort& e) { return e.balance.end / 1000; }, true, EffortTotalling::kNone},
};
inline constexpr size_t kEffortFigureCount = std::size(kEffortFigureDescriptions);

constexpr const EffortFigureDescription& EffortFigureDescriptionOf(EffortFigure figure) {
    return kEffortFigureDescriptions[static_cast<size_t>(figure)];
}

// The figures the Power page and the track report show of an activity, in their order: the
// power figures and loads, then the thresholds they were counted against.
inline constexpr EffortFigure kShownEffortFigures[] = {
    EffortFigure::WeightedPower, EffortFigure::AveragePower,     EffortFigure::Intensity,
    EffortFigure::PowerLoad,     EffortFigure::Variability,      EffortFigure::Work,
    EffortFigure::HeartRateLoad, EffortFigure::ThresholdPower,   EffortFigure::ThresholdHeartRate,
    EffortFigure::MaxHeartRate,  EffortFigure::RestingHeartRate,
};

// The figure's value as shown: its decimals in the C locale and its unit, "--" for none.
std::u16string EffortFigureText(EffortFigure figure, double value);
// Its number alone to its decimals, 0 and below too (a chart's bar).
std::u16string EffortFigureNumber(EffortFigure figure, double value);
// Its name on the Power page, in the UI language.
std::u16string EffortFigureLabel(EffortFigure figure);
// The title of a column of the figure: its column's name with its unit ("Weighted Power (W)"),
// for a figure the statistics show.
std::u16string EffortFigureColumnTitle(EffortFigure figure);

// The paces of the sports that count one, each described once: a pace is the time one stretch of
// its distance takes, shown as a clock ("3:57") with its unit after it. A run's is the time a km
// (the run's best efforts, its pace zones and its threshold pace), a swim's the time a 100 m (its
// pace zones, its threshold pace, the pace of its laps and lengths).
enum class PaceFigure : int32_t { Run, Swim };
struct PaceFigureDescription {
    PaceFigure figure;
    double metres;  // the distance a pace is the time of
    // After a pace, a blank between; in a column's title, the unit the column's paces are in.
    const char16_t* unit;
    const char16_t* columnUnit;
};
// In the order of PaceFigure.
inline constexpr PaceFigureDescription kPaceFigureDescriptions[] = {
    {PaceFigure::Run, 1000, u"/km", u"min/km"},
    {PaceFigure::Swim, 100, u"/100 m", u"min/100 m"},
};
constexpr const PaceFigureDescription& PaceFigureDescriptionOf(PaceFigure figure) {
    return kPaceFigureDescriptions[static_cast<size_t>(figure)];
}
// The seconds of a pace at a speed in km/h, and the speed (km/h) of a pace in seconds: the
// seconds its distance takes at 1 km/h over the other.
inline double PaceSecondsAtSpeed(PaceFigure figure, double kmh) {
    return PaceFigureDescriptionOf(figure).metres * 3600 / 1000 / kmh;
}
inline double SpeedOfPace(PaceFigure figure, double seconds) {
    return PaceFigureDescriptionOf(figure).metres * 3600 / 1000 / seconds;
}
// The pace of seconds over a distance in km.
inline double PaceSecondsOver(PaceFigure figure, double seconds, double km) {
    return seconds / (km * (1000 / PaceFigureDescriptionOf(figure).metres));
}
// The pace as shown, its unit after it ("3:57 /km"); "--" for none.
std::u16string PaceFigureText(PaceFigure figure, double seconds);
// The title of a column of paces: the name of a pace with the column's unit ("Pace (min/100 m)").
std::u16string PaceColumnTitle(PaceFigure figure);

// The VAM of a climb, described once: the metres climbed an hour, whole, from the ascent and the
// timer's seconds of the climb.
struct ClimbRateDescription {
    uint32_t label;
    const char16_t* unit;
    int decimals;
    double (*of)(double ascentMetres, double seconds);
};
inline constexpr ClimbRateDescription kVamDescription = {
    kStrVam, u"m/h", 0, [](double ascent, double seconds) { return ascent / seconds * 3600; }};
// The title of a column of VAMs: its name with its unit ("VAM (m/h)").
std::u16string VamColumnTitle();
