/*
 * Maps a message number and a field number to the slot its value is kept under, from a constant
 * table sorted by message and then field. One ordering, Before, serves both the compile-time check
 * of the table and the binary search in SlotOf, so the two cannot disagree about what sorted
 * means. The time field is answered ahead of the table, and a pair without a row gives kNoSlot.
 * Nothing here changes at run time: to have another field read, add a row at its sorted place,
 * with a slot from the header.
 */
#include "logger/files/fit/fit_field_slots.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "logger/files/fit/fit_profile.h"

namespace fitmessages {

namespace fp = fitprofile;

namespace {

// One row: the pair of numbers that is searched for and the slot it leads to. Several rows may
// name the same slot, as kMaxHeartRate is filled from the user profile, the zones target, sessions
// and laps, so a slot tells its meaning only together with the message it came in.
struct FieldSlot {
    uint16_t message;
    uint8_t field;
    // Not part of the order: Before looks at the two numbers alone, so a search key can carry any
    // slot.
    Slot slot;
};

// Strict order by message, then by field within a message. Equal pairs are before each other in
// neither direction, which InOrder uses to refuse duplicates and SlotOf uses to recognise a match.
constexpr bool Before(const FieldSlot& a, const FieldSlot& b) {
    return a.message < b.message || (a.message == b.message && a.field < b.field);
}

// The fields the readers use, by message and field number as the profile orders them; the time
// field of every message is no row of its own.
constexpr FieldSlot kFieldSlots[] = {
    {fp::kFileIdMessage, fp::file_id::kType, kType},
    {fp::kFileIdMessage, fp::file_id::kManufacturer, kManufacturer},
    {fp::kFileIdMessage, fp::file_id::kProduct, kProduct},
    {fp::kFileIdMessage, fp::file_id::kSerialNumber, kSerialNumber},
    {fp::kFileIdMessage, fp::file_id::kTimeCreated, kStartTime},
    {fp::kFileIdMessage, fp::file_id::kProductName, kName},

    {fp::kUserProfile, fp::user_profile::kRestingHeartRate, kRestingHeartRate},
    {fp::kUserProfile, fp::user_profile::kDefaultMaxHeartRate, kMaxHeartRate},

    {fp::kZonesTarget, fp::zones_target::kMaxHeartRate, kMaxHeartRate},
    {fp::kZonesTarget, fp::zones_target::kThresholdHeartRate, kThresholdHeartRate},
    {fp::kZonesTarget, fp::zones_target::kFunctionalThresholdPower, kThresholdPower},

    {fp::kSport, fp::sport::kSport, kSport},
    {fp::kSport, fp::sport::kSubSport, kSubSport},

    {fp::kSession, fp::session::kStartTime, kStartTime},
    {fp::kSession, fp::session::kSport, kSport},
    {fp::kSession, fp::session::kSubSport, kSubSport},
    {fp::kSession, fp::session::kTotalElapsedTime, kElapsedTime},
    {fp::kSession, fp::session::kTotalTimerTime, kTimerTime},
    {fp::kSession, fp::session::kTotalDistance, kDistance},
    {fp::kSession, fp::session::kTotalCalories, kCalories},
    {fp::kSession, fp::session::kAvgSpeed, kAvgSpeed},
    {fp::kSession, fp::session::kMaxSpeed, kMaxSpeed},
    {fp::kSession, fp::session::kAvgHeartRate, kAvgHeartRate},
    {fp::kSession, fp::session::kMaxHeartRate, kMaxHeartRate},
    {fp::kSession, fp::session::kAvgCadence, kAvgCadence},
    {fp::kSession, fp::session::kMaxCadence, kMaxCadence},
    {fp::kSession, fp::session::kAvgPower, kAvgPower},
    {fp::kSession, fp::session::kMaxPower, kMaxPower},
    {fp::kSession, fp::session::kTotalAscent, kAscent},
    {fp::kSession, fp::session::kNormalizedPower, kNormalizedPower},
    {fp::kSession, fp::session::kNumActiveLengths, kActiveLengths},
    {fp::kSession, fp::session::kEnhancedAvgSpeed, kEnhancedAvgSpeed},
    {fp::kSession, fp::session::kEnhancedMaxSpeed, kEnhancedMaxSpeed},

    {fp::kLap, fp::lap::kStartTime, kStartTime},
    {fp::kLap, fp::lap::kEndPositionLat, kLat},
    {fp::kLap, fp::lap::kEndPositionLong, kLon},
    {fp::kLap, fp::lap::kTotalElapsedTime, kElapsedTime},
    {fp::kLap, fp::lap::kTotalTimerTime, kTimerTime},
    {fp::kLap, fp::lap::kTotalDistance, kDistance},
    {fp::kLap, fp::lap::kTotalCalories, kCalories},
    {fp::kLap, fp::lap::kAvgSpeed, kAvgSpeed},
    {fp::kLap, fp::lap::kMaxSpeed, kMaxSpeed},
    {fp::kLap, fp::lap::kAvgHeartRate, kAvgHeartRate},
    {fp::kLap, fp::lap::kMaxHeartRate, kMaxHeartRate},
    {fp::kLap, fp::lap::kAvgCadence, kAvgCadence},
    {fp::kLap, fp::lap::kMaxCadence, kMaxCadence},
    {fp::kLap, fp::lap::kAvgPower, kAvgPower},
    {fp::kLap, fp::lap::kMaxPower, kMaxPower},
    {fp::kLap, fp::lap::kTotalAscent, kAscent},
    {fp::kLap, fp::lap::kLapTrigger, kTrigger},
    {fp::kLap, fp::lap::kSport, kSport},
    {fp::kLap, fp::lap::kNormalizedPower, kNormalizedPower},
    {fp::kLap, fp::lap::kSwimStroke, kSwimStroke},
    {fp::kLap, fp::lap::kSubSport, kSubSport},
    {fp::kLap, fp::lap::kNumActiveLengths, kActiveLengths},
    {fp::kLap, fp::lap::kEnhancedAvgSpeed, kEnhancedAvgSpeed},
    {fp::kLap, fp::lap::kEnhancedMaxSpeed, kEnhancedMaxSpeed},

    {fp::kRecord, fp::record::kPositionLat, kLat},
    {fp::kRecord, fp::record::kPositionLong, kLon},
    {fp::kRecord, fp::record::kAltitude, kAltitude},
    {fp::kRecord, fp::record::kHeartRate, kHeartRate},
    {fp::kRecord, fp::record::kCadence, kCadence},
    {fp::kRecord, fp::record::kDistance, kDistance},
    {fp::kRecord, fp::record::kSpeed, kSpeed},
    {fp::kRecord, fp::record::kPower, kPower},
    {fp::kRecord, fp::record::kTemperature, kTemperature},
    {fp::kRecord, fp::record::kFractionalCadence, kFractionalCadence},
    {fp::kRecord, fp::record::kEnhancedSpeed, kEnhancedSpeed},
    {fp::kRecord, fp::record::kEnhancedAltitude, kEnhancedAltitude},

    {fp::kEvent, fp::event::kEvent, kEvent},
    {fp::kEvent, fp::event::kEventType, kEventType},

    {fp::kLocation, fp::location::kName, kName},
    {fp::kLocation, fp::location::kPositionLat, kLat},
    {fp::kLocation, fp::location::kPositionLong, kLon},
    {fp::kLocation, fp::location::kAltitude, kAltitude},
    {fp::kLocation, fp::location::kDescription, kDescription},

    {fp::kCourse, fp::course::kSport, kSport},
    {fp::kCourse, fp::course::kName, kName},

    // A course point gives its time in a field of its own.
    {fp::kCoursePoint, fp::course_point::kTimestamp, kTime},
    {fp::kCoursePoint, fp::course_point::kPositionLat, kLat},
    {fp::kCoursePoint, fp::course_point::kPositionLong, kLon},
    {fp::kCoursePoint, fp::course_point::kName, kName},

    {fp::kLength, fp::length::kStartTime, kStartTime},
    {fp::kLength, fp::length::kTotalElapsedTime, kElapsedTime},
    {fp::kLength, fp::length::kTotalTimerTime, kTimerTime},
    {fp::kLength, fp::length::kTotalStrokes, kStrokes},
    {fp::kLength, fp::length::kAvgSpeed, kAvgSpeed},
    {fp::kLength, fp::length::kSwimStroke, kSwimStroke},
    {fp::kLength, fp::length::kLengthType, kLengthType},

    {fp::kHeartRates, fp::hr::kFractionalTimestamp, kFractionalTime},
    {fp::kHeartRates, fp::hr::kTime256, kTime256},
    {fp::kHeartRates, fp::hr::kFilteredBpm, kFilteredBpm},
    {fp::kHeartRates, fp::hr::kEventTimestamp, kEventTimestamps},
    {fp::kHeartRates, fp::hr::kEventTimestamp12, kEventTimestamp12},

    {fp::kTimestampCorrelation, fp::timestamp_correlation::kSystemTimestamp, kSystemTime},
};

// The lookup halves the table: each row after the one before it, which also keeps a field from
// having two slots.
constexpr bool InOrder() {
    // Starts at 1 because each row is compared with the one before it. Equal neighbours fail as
    // well as swapped ones, since Before is strict.
    for (size_t i = 1; i < std::size(kFieldSlots); ++i) {
        if (!Before(kFieldSlots[i - 1], kFieldSlots[i])) return false;
    }
    return true;
}
// A row put in the wrong place stops the build here. Without this the binary search could miss
// rows that are in the table, and their fields would be dropped silently as kNoSlot.
static_assert(InOrder(), "the field slots are in message and field order, each once");

}  // namespace

// Takes any pair of numbers, also ones the profile does not name, since a definition in a file can
// hold any. The cost is a binary search, and ReadDefinition calls it per field of a definition, so
// data messages use the slots already found.
Slot SlotOf(uint16_t message, uint8_t field) {
    // Decided before the search, so it holds for messages without a single row too. A row with
    // this field number would never be reached.
    if (field == fp::kTimestampField) return kTime;
    // The slot is only a filler to make a whole row for the comparison.
    const FieldSlot key{message, field, kNoSlot};
    // Finds the first row that is not before the key: the row of the pair itself, if there is one,
    // else the next higher one, or the end when the key is above them all.
    const FieldSlot* at =
        std::lower_bound(std::begin(kFieldSlots), std::end(kFieldSlots), key, Before);
    // The end is tested first because it must not be dereferenced. The row found is not before the
    // key, so if the key is not before the row either, the two are equal; a field without a row
    // lands on a later row and fails this test.
    return at != std::end(kFieldSlots) && !Before(key, *at) ? at->slot : kNoSlot;
}

}  // namespace fitmessages
