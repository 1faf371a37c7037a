// The laps of an activity as every place shows them (the Analysis view's Laps page, the
// spreadsheet and the track report): a row a lap in start order (or, where the caller asks and
// its device gave none, a split of a distance), each figure twice, our own over the lap's points
// (ComputeLapFigures, while the activity's track is open) and the one its device gave
// (line_laps.h, kept with the activity also while its project is closed). One rule says which
// figures are none: one not given, a device's timer time of 0 for a lap that lasted (some
// computers write it for every lap), a device's reading of 0 over a whole lap (a sensor it did
// not have), ours of a sensor that read nothing over the lap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sport/figures/found_intervals.h"

#include "store/objects/lap_values.h"

class CSportTrack;
struct SportLapFigures;

enum SportLapFigure : int32_t {
    kLapFigureElapsed = 0,
    kLapFigureTimer,
    kLapFigureDistance,
    kLapFigureAvgSpeed,
    kLapFigureMaxSpeed,
    kLapFigureAvgHeartRate,
    kLapFigureMaxHeartRate,
    kLapFigureAvgCadence,
    kLapFigureMaxCadence,
    kLapFigureAvgPower,
    kLapFigureMaxPower,
    kLapFigureAscent,
    kLapFigureCalories,  // the device's only
    kLapFigureLengths,   // of a pool swim, the device's only
    kLapFigureCount,
};

// Whether we work the figure out ourselves (all but the calories and the pool lengths).
inline bool SportLapFigureIsOurs(int32_t figure) {
    return figure >= 0 && figure < kLapFigureCalories;
}

// How a lap figure reads, wherever it is shown.
enum class SportLapForm : int32_t {
    kClock,     // seconds, as "h:mm:ss"
    kDistance,  // km, in the user's distance unit
    kSpeed,     // km/h, in the user's speed unit
    kHeight,    // metres, in the user's height unit
    kCount,     // a whole number of the column's unit
};
// The column of a lap figure, the one description the spreadsheet, the track report and the
// Analysis view's Laps page take it from.
struct SportLapColumn {
    uint32_t caption;  // the spreadsheet's and the report's ("Average Speed")
    uint32_t title;    // the Laps page's: "Avg Speed (%s)", %s the unit of the form
    SportLapForm form;
    const char* unit;  // of a count: "bpm", "rpm", "W", "kcal", "" for none
};
// The column of the figure (SportLapFigure, from 0 to below kLapFigureCount).
const SportLapColumn& SportLapColumnOf(int32_t figure);
// The caption of the figure in the UI language, and that of the device's figure ("Distance
// (device)").
std::u16string SportLapFigureCaption(int32_t figure);
std::u16string SportLapDeviceCaption(int32_t figure);

// The figures of a stretch in the store's units (seconds, km, km/h, bpm, rpm, watts, metres,
// kcal, lengths); below 0 none.
struct SportLapValues {
    double figure[kLapFigureCount];
    double moving = -1;   // seconds, ours only
    int32_t stroke = -1;  // the swim stroke (the FIT protocol's), the device's only
    SportLapValues();
};
// The device's figures of a stretch it gave, by the rule above.
SportLapValues SportLapDeviceValues(const wivLapValues& stretch);
// Ours over the stretch's points: none but its times where no point lies in it, none at all
// where it ends before it begins.
SportLapValues SportLapOurValues(const SportLapFigures& ours);

struct SportLapEntry {
    uint64_t start = 0;  // file times: the stretch holds the points of [start, end)
    uint64_t end = 0;
    // Its lap among the device's laps (kLapLap, by their start); -1 for a split.
    int32_t lap = -1;
    SportLapValues device;
    SportLapValues ours;  // none while the track is not open
};

struct SportLapList {
    bool splits = false;  // the device gave no laps: the entries are splits
    bool linked = false;  // ours were taken over the activity's track
    std::vector<SportLapEntry> entries;
};
// The activity's laps; where it has none and splitKm is above 0, splits of splitKm along its
// track. Ours over the track's points are found in one walk for all of them.
SportLapList SportLapListOf(CSportTrack& activity, double splitKm = 0);

// An interval found in the activity (ActivityEffort::found) with our figures over its points,
// and its weighted power (watts; below 0 under 30 s of power).
struct SportFoundEntry {
    FoundInterval interval;
    SportLapValues ours;
    double weightedPower = -1;
};
// The activity's found intervals, in the order it keeps them; none while its track is not open.
std::vector<SportFoundEntry> SportFoundEntriesOf(CSportTrack& activity);
// Keeps the found interval as a lap of the activity's track, with our figures only (its device
// gave none), as one step of the undo history announced from the sender; the activity's figures
// are worked out again with it. False, with nothing done, while its track is not open or where
// the track has a lap of just that stretch already.
bool KeepFoundAsLap(CSportTrack& activity, const FoundInterval& interval, int32_t sender);

// The time of day of a file time in the activity's zone, "hh:mm:ss"; empty for none (0).
class SportClockOfDay {
  public:
    explicit SportClockOfDay(CSportTrack& activity);
    std::u16string operator()(uint64_t fileTime) const;

  private:
    int32_t m_bias = 0;
    bool m_daylight = false;
};

// The texts of a lap for the spreadsheet and the report: in the user's units and language, each
// with its unit; a figure that is none an empty text.
struct SportLapRow {
    int32_t number = 0;    // from 1
    std::u16string start;  // the time of day it started, in the activity's zone: "hh:mm:ss"
    std::u16string ours[kLapFigureCount];
    std::u16string device[kLapFigureCount];
};

// The activity's laps; none for an activity whose device gave none.
std::vector<SportLapRow> SportLapRowsOf(CSportTrack& activity);
