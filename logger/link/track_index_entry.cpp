/*
 * Wraps one raw index record and decodes its numbers on demand, so they are not stored a second
 * time. Set fills the record, and the accessors then read it at fixed byte offsets. HasName
 * decides whether the display name comes from the record or from the user name and the start time.
 */
#include "logger/link/track_index_entry.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/little_endian.h"

namespace {

constexpr int kSportAt = 2;
constexpr int kNameAt = 4;
constexpr int kNameLength = 11;
constexpr int kStartAt = 16;
constexpr int kLengthAt = 24;
constexpr int kFirstRecordAt = 28;
constexpr int kRecordCountAt = 32;
constexpr int kCaloriesAt = 40;

}  // namespace

int TrackIndexEntry::SportValue() const {
    return record[kSportAt];
}

uint32_t TrackIndexEntry::StartTime() const {
    return quvoGetU32(record + kStartAt);
}

uint32_t TrackIndexEntry::LengthMetres() const {
    return quvoGetU32(record + kLengthAt);
}

uint32_t TrackIndexEntry::FirstRecord() const {
    return quvoGetU32(record + kFirstRecordAt);
}

uint32_t TrackIndexEntry::RecordCount() const {
    return quvoGetU32(record + kRecordCountAt);
}

uint16_t TrackIndexEntry::Calories() const {
    return quvoGetU16(record + kCaloriesAt);
}

bool TrackIndexEntry::HasName() const {
    return record[kNameAt] >= 1 && record[kNameAt] <= 127;
}

void TrackIndexEntry::Set(const uint8_t indexRecord[kTrackIndexRecordSize], const char* userName) {
    // Must come first: HasName and StartTime below read this copy, not the argument.
    std::memcpy(record, indexRecord, sizeof record);
    selected = 0;
    // The name loop writes at most 11 characters and no terminator; these zeros end the text.
    std::memset(displayName, 0, sizeof displayName);
    if (HasName()) {
        // A zero byte ends the name early.
        for (int i = 0; i < kNameLength; ++i) {
            const uint8_t byte = record[kNameAt + i];
            displayName[i] = static_cast<char>(byte >= 0x80 ? ' ' : byte);
        }
        return;
    }
    const time_t start = static_cast<time_t>(DeviceTimeToTime(StartTime()));
    std::tm local{};
    localtime_r(&start, &local);
    // A null and an empty user name both fall back to "track": 5 March 2024, 07:09 gives
    // "track-20240305-07:09".
    const bool named = userName && *userName;
    // snprintf cuts at the buffer, which holds the longest display name and its terminator.
    std::snprintf(displayName, kMaxDisplayName + 1, "%s-%04d%02d%02d-%02d:%02d",
                  named ? userName : "track", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
}
