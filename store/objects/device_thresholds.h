// The athlete's thresholds a sport device counted its zones against, as its file gives them,
// kept with each track made of the file (a text property of its line): what the sport log takes
// where its user has set none.
#pragma once

#include "store/records/object_records.h"

// -1 for a value the device gave none of.
struct wivDeviceThresholds {
    double power = -1;  // watts
    double heartRate = -1;
    double maxHeartRate = -1;
    double restingHeartRate = -1;

    // Whether the device gave any.
    bool Any() const;
};

// Keeps them with the line (none given keeps nothing); false when the store refused them.
bool wivLine_SetDeviceThresholds(const wivLine_C* line, const wivDeviceThresholds& thresholds);
// Those kept with the line; all -1 for none, and for a text that does not read as four numbers.
wivDeviceThresholds wivLine_GetDeviceThresholds(const wivLine_C* line);
