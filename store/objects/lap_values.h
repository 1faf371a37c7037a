// The values of a lap record (wivLap_C): a stretch of a track as its device summed it up, in
// the units the store keeps.
#pragma once

#include <cstdint>

// What a stretch of a track is (wivLap_C::fLapType).
enum wivLapType : uint8_t {
    kLapSession = 1,  // one sport of an activity, with the totals its device gave
    kLapLap = 2,
    kLapLength = 3,  // a length of a pool swum
    kLapRest = 4,    // a length of a pool spent resting at the wall
    // A pause of the device's timer: from its stop to its start again, with no figures. The
    // steps of the track's points count as timer time less what of them lies in its pauses.
    kLapPause = 5,
};

// Added to a stretch's type: the whole of that stretch as its device summed it up, which both
// parts of a track cut through it keep aside while neither part holds the whole, until a merge
// brings them together again (wivLine_MoveLaps, wivLine_JoinCutLaps).
constexpr uint8_t kLapCutWhole = 16;

// What ended a lap: the FIT protocol's lap triggers, and TCX's heart rate beside them.
enum wivLapTrigger : int32_t {
    kLapTriggerNone = -1,
    kLapTriggerManual = 0,
    kLapTriggerTime = 1,
    kLapTriggerDistance = 2,
    kLapTriggerPositionStart = 3,
    kLapTriggerPositionLap = 4,
    kLapTriggerPositionWaypoint = 5,
    kLapTriggerPositionMarked = 6,
    kLapTriggerSessionEnd = 7,
    kLapTriggerFitnessEquipment = 8,
    kLapTriggerHeartRate = 9,
};

// Every column of a lap record but its line (wivLap_C): -1 (0 for the times) where its device
// gave none.
struct wivLapValues {
    uint8_t type = kLapLap;
    int32_t order = 0;
    uint64_t start = 0;  // file times
    uint64_t end = 0;
    double elapsed = -1;  // seconds
    double timer = -1;
    double distance = -1;  // metres
    double avgHeartRate = -1;
    double maxHeartRate = -1;
    double avgPower = -1;  // watts
    double maxPower = -1;
    double normPower = -1;
    double avgCadence = -1;
    double maxCadence = -1;
    double avgSpeed = -1;  // km/h
    double maxSpeed = -1;
    double ascent = -1;    // metres
    double calories = -1;  // kilocalories
    int32_t trigger = kLapTriggerNone;
    int32_t sport = -1;
    int32_t subSport = -1;
    int32_t lengths = -1;
    int32_t strokes = -1;
    int32_t stroke = -1;
    uint64_t fileStart = 0;  // file time
};
