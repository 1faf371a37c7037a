// The laps of an activity as the spreadsheet and the track report write them: a row a lap in
// start order, each figure twice, our own over the lap's points (ComputeLapFigures, while the
// activity's track is open) and the one its device gave (line_laps.h, kept with the activity
// also while its project is closed), as texts in the user's units and language. A figure that
// is not known (not given, or ours with the track closed) is an empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSportTrack;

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
// The caption of the figure in the UI language, and that of the device's figure ("Distance
// (device)").
std::u16string SportLapFigureCaption(int32_t figure);
std::u16string SportLapDeviceCaption(int32_t figure);

struct SportLapRow {
    int32_t number = 0;    // from 1
    std::u16string start;  // the time of day it started, in the activity's zone: "hh:mm:ss"
    std::u16string ours[kLapFigureCount];
    std::u16string device[kLapFigureCount];
};

// The activity's laps; none for an activity whose device gave none.
std::vector<SportLapRow> SportLapRowsOf(CSportTrack& activity);
