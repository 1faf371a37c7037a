// wivTime: a file time, the count of 100-nanosecond intervals since 1601-01-01 00:00 UTC, held
// as a high and a low 32-bit word (the two time words of a logged point).
#pragma once

#include <cstdint>

struct wivTime {
    uint32_t high = 0;
    uint32_t low = 0;

    // The file time of 1970-01-01 00:00 UTC.
    static constexpr int64_t kUnixEpoch = 116444736000000000LL;
    // The seconds since 1970 whose file times (any millisecond within them included) the words
    // hold as the times they are: from 1601-01-01 00:00:00 to a second of 30828-09-14, the last
    // whose file time stays below 2^63, as times are read back signed (Time64_Split).
    static constexpr int64_t kFirstSeconds = -kUnixEpoch / 10000000;
    static constexpr int64_t kLastSeconds = (INT64_MAX - kUnixEpoch - 9990000) / 10000000;

    uint64_t Get() const { return static_cast<uint64_t>(high) << 32 | low; }
    void Set(uint64_t fileTime);

    // seconds since 1970 (negative before it) and milliseconds within the second. A time
    // outside kFirstSeconds to kLastSeconds is held at the nearer of the two ends, never wrapped
    // into a time of another century.
    void TimeToFileTime(int64_t seconds, uint32_t milliseconds);
    // The current time, to the second.
    void SetNow();
    // Seconds since 1970, rounded toward the past to the millisecond: the seconds are the floor
    // of the exact quotient, and the milliseconds (0 to 999) count on from them, also before
    // 1970, so that TimeToFileTime gives the same time back to the millisecond. Always true.
    bool Time64_Split(int64_t* seconds, uint32_t* milliseconds) const;
    // Calendar fields in UTC of the time moved by offsetSeconds (month 1 to 12); false when the
    // C library cannot split the seconds.
    bool GetUtcFields(int* year, int* month, int* day, int* hour, int* minute, int* second,
                      int32_t offsetSeconds, uint32_t* milliseconds = nullptr) const;
    // The same in the local time zone, without offset.
    bool GetLocalFields(int* year, int* month, int* day, int* hour, int* minute, int* second) const;
};

// Whether the words hold the time of the seconds since 1970 as it is (kFirstSeconds to
// kLastSeconds).
inline bool wivTime_HoldsSeconds(int64_t seconds) {
    return seconds >= wivTime::kFirstSeconds && seconds <= wivTime::kLastSeconds;
}

// 1 when a is later, -1 when earlier, 0 when equal; the words compare without sign.
int wivTime_Compare(uint32_t aHigh, uint32_t aLow, uint32_t bHigh, uint32_t bLow);
