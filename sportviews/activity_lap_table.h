// The table of the Analysis view's Laps page: a row a lap of the activity (a split of one
// distance unit where its device gave no laps), with our figures of the lap over its points and,
// beside each, the device's own where it differs beyond rounding (in the same units, by a step of
// the last digit shown or more); the lengths of a pool swum in a lap below it. Texts in the
// user's units and language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSportTrack;

enum LapColumn : int {
    kLapColNumber,
    kLapColStart,  // the time of day in the activity's zone
    kLapColElapsed,
    kLapColTimer,
    kLapColMoving,
    kLapColDistance,
    kLapColAvgSpeed,
    kLapColMaxSpeed,
    kLapColPace,  // of a swim: time a 100 m
    kLapColAvgHeartRate,
    kLapColMaxHeartRate,
    kLapColAvgCadence,
    kLapColMaxCadence,
    kLapColAvgPower,
    kLapColMaxPower,
    kLapColAscent,
    kLapColCalories,
    kLapColLengths,
    kLapColStroke,
    // Of the intervals found in the activity only.
    kLapColWeightedPower,
    kLapColVam,  // metres climbed an hour, of a climb
    kLapColumnCount
};

struct LapCell {
    // Ours; or, of a figure only the device gives (calories, lengths, stroke) and of an activity
    // whose track is not open, the device's. Empty for none.
    std::u16string value;
    // The device's beside ours where it gave one that differs beyond rounding; else empty.
    std::u16string device;
    // "ours (device's)", ours alone, "-- (device's)" where only the device has one.
    std::u16string Text() const;
};

struct LapRow {
    LapCell cells[kLapColumnCount];
    // The stretch's file times [start, end); 0 where its device gave none.
    uint64_t start = 0;
    uint64_t end = 0;
    // The lengths of a pool swum (or rested) in a lap.
    std::vector<LapRow> lengths;
};

struct LapTable {
    bool splits = false;  // the rows are splits: the device gave no laps
    bool linked = false;  // our figures were taken over the activity's track
    std::vector<LapRow> rows;
    // The columns with a value in some row (the number and start always).
    bool shown[kLapColumnCount] = {};
};

// The activity's table in the process's units (GetUnitFormatter); empty rows without laps and
// without a track to split.
LapTable BuildLapTable(CSportTrack& activity);

// The intervals found in the activity (ActivityEffort::found) as rows, its name in the number's
// column ("Best 5 min", "Effort", "Climb"), our figures over its points; no rows while its track
// is not open.
LapTable BuildFoundTable(CSportTrack& activity);

// A column's title in the UI language with the unit of its values.
std::u16string LapColumnTitle(int column, bool splits);
// The name of a swimming stroke (the FIT protocol's swim_stroke); empty for none or unknown.
std::u16string SwimStrokeName(int32_t stroke);
// The tip of the mark of a lap's end (a split's) on the activity's map.
std::u16string LapEndTitle(bool split, const std::u16string& number);
// The note under the table: what the parentheses hold, and what the rows are where they are no
// laps of the device's.
std::u16string LapTableNote(const LapTable& table);
