// TrackIndexEntry: one track of a sport logger's track index as the read-log dialogs list it:
// the device's 64-byte index record, the user's tick and the name shown for the track.
//
// Index record (little-endian): byte 2 the track's sport value; bytes 4-14 its name in 11
// ASCII characters (byte 4 of 0 or of 0x80 or more: no name); u32 at 16 the start time in
// device seconds; u32 at 24 the length in metres; u32 at 28 the index of its first track
// record; u32 at 32 the number of its records; u16 at 40 its calories.
#pragma once

#include <cstdint>

#include "logger/link/device_records.h"

struct TrackIndexEntry {
    static constexpr int kMaxDisplayName = 63;

    uint8_t record[kTrackIndexRecordSize];
    // 0 after reading; 1 for each track the user ticked.
    uint8_t selected;
    // NUL-terminated narrow text of at most kMaxDisplayName characters.
    char displayName[67];

    int SportValue() const;
    uint32_t StartTime() const;  // device seconds
    uint32_t LengthMetres() const;
    uint32_t FirstRecord() const;
    uint32_t RecordCount() const;
    uint16_t Calories() const;
    bool HasName() const;

    // Takes the index record, clears the tick and makes the display name: the record's name,
    // each byte of 0x80 or more shown as a blank; for a track without one, userName +
    // "-YYYYMMDD-hh:mm" of its local start time ("track-YYYYMMDD-hh:mm" without a user name).
    void Set(const uint8_t indexRecord[kTrackIndexRecordSize], const char* userName);
};

static_assert(sizeof(TrackIndexEntry) == 132, "the dialogs and the planner share this layout");
