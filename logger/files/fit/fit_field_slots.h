// The values of FIT messages that the FIT readers use (their slots), and which field of which
// message of the profile (fit_profile.h) fills each: a table of the profile's message and field
// numbers, looked up once for every field of a definition, not for every message.
#pragma once

#include <cstdint>

namespace fitmessages {

// The values of a message that the readers use.
enum Slot : uint8_t {
    kNoSlot,
    kTime,
    kStartTime,
    kLat,
    kLon,
    kAltitude,
    kEnhancedAltitude,
    kHeartRate,
    kCadence,
    kFractionalCadence,
    kDistance,
    kSpeed,
    kEnhancedSpeed,
    kPower,
    kTemperature,
    kType,
    kManufacturer,
    kProduct,
    kSerialNumber,
    kSport,
    kSubSport,
    kEvent,
    kEventType,
    kElapsedTime,
    kTimerTime,
    kSystemTime,
    // The figures of a lap, session or length.
    kAvgHeartRate,
    kMaxHeartRate,
    kAvgCadence,
    kMaxCadence,
    kAvgPower,
    kMaxPower,
    kNormalizedPower,
    kAvgSpeed,
    kMaxSpeed,
    kEnhancedAvgSpeed,
    kEnhancedMaxSpeed,
    kAscent,
    kCalories,
    kTrigger,
    kActiveLengths,
    kSwimStroke,
    kStrokes,
    kLengthType,
    // The athlete's thresholds.
    kThresholdPower,
    kThresholdHeartRate,
    kRestingHeartRate,
    // The fraction of a second of a message's time (of a strap's heart rates), in 32768ths and
    // in 256ths.
    kFractionalTime,
    kTime256,
    // Arrays of numbers: where their bytes lie in the message, and their base type.
    kFilteredBpm,
    kEventTimestamps,
    kEventTimestamp12,
    // Texts.
    kName,
    kDescription,
    kSlotCount,
};

// The slot of a field of a message: kTime for the time field every message may carry, else the
// table's; kNoSlot for one no reader uses.
Slot SlotOf(uint16_t message, uint8_t field);

}  // namespace fitmessages
