/*
 * Converts between split file times and Unix seconds with milliseconds, and on to calendar fields.
 * Both calendar methods go through Time64_Split and then SplitCalendar, differing in the C library
 * call and the offset. Output pointers may be null where a caller does not need the field.
 */
#include "store/values/time_value.h"

#include <ctime>

namespace {

constexpr int64_t kUnitsPerMs = 10000;

bool SplitCalendar(const struct tm* fields, int* year, int* month, int* day, int* hour, int* minute,
                   int* second) {
    // The C library returns null when the year does not fit its field; the calendar outputs then
    // keep their old values.
    if (!fields) return false;
    if (year) *year = fields->tm_year + 1900;
    if (month) *month = fields->tm_mon + 1;
    if (day) *day = fields->tm_mday;
    if (hour) *hour = fields->tm_hour;
    if (minute) *minute = fields->tm_min;
    if (second) *second = fields->tm_sec;
    return true;
}

}  // namespace

void wivTime::Set(uint64_t fileTime) {
    high = static_cast<uint32_t>(fileTime >> 32);
    low = static_cast<uint32_t>(fileTime);
}

void wivTime::TimeToFileTime(int64_t seconds, uint32_t milliseconds) {
    // 128 bits hold the sum of any seconds and milliseconds.
    const __int128 units = static_cast<__int128>(seconds) * 10000000 + kUnixEpoch +
                           static_cast<__int128>(milliseconds) * kUnitsPerMs;
    // The upper end is the signed maximum, not the unsigned one, because Time64_Split reads the
    // value back as signed.
    Set(units < 0 ? 0 : units > INT64_MAX ? INT64_MAX : static_cast<uint64_t>(units));
}

void wivTime::SetNow() {
    TimeToFileTime(static_cast<int64_t>(std::time(nullptr)), 0);
}

bool wivTime::Time64_Split(int64_t* seconds, uint32_t* milliseconds) const {
    // A file time above 2^63 - 1 does not occur in practice; it wraps like the signed value.
    const int64_t a = static_cast<int64_t>(Get() - static_cast<uint64_t>(kUnixEpoch));
    // Floor divisions, so that times before 1970 also round toward the past.
    int64_t ms = a / kUnitsPerMs;
    // Division truncates toward zero, so a negative remainder means one step down. One unit before
    // 1970 gives ms 0, corrected to -1; then s goes from 0 to -1, and the milliseconds come out as
    // -1 + 1000 = 999.
    if (a % kUnitsPerMs < 0) --ms;
    int64_t s = ms / 1000;
    if (ms % 1000 < 0) --s;
    if (seconds) *seconds = s;
    if (milliseconds) *milliseconds = static_cast<uint32_t>(ms - s * 1000);
    return true;
}

bool wivTime::GetUtcFields(int* year, int* month, int* day, int* hour, int* minute, int* second,
                           int32_t offsetSeconds, uint32_t* milliseconds) const {
    int64_t s = 0;
    // The milliseconds are written here, before the calendar split, so they are set even when the
    // method returns false. The offset is whole seconds and leaves them unchanged.
    Time64_Split(&s, milliseconds);
    const time_t t = static_cast<time_t>(s + offsetSeconds);
    struct tm fields {};
    return SplitCalendar(gmtime_r(&t, &fields), year, month, day, hour, minute, second);
}

bool wivTime::GetLocalFields(int* year, int* month, int* day, int* hour, int* minute,
                             int* second) const {
    int64_t s = 0;
    Time64_Split(&s, nullptr);
    const time_t t = static_cast<time_t>(s);
    struct tm fields {};
    return SplitCalendar(localtime_r(&t, &fields), year, month, day, hour, minute, second);
}

int wivTime_Compare(uint32_t aHigh, uint32_t aLow, uint32_t bHigh, uint32_t bLow) {
    // The low words matter only when the high words are equal.
    if (aHigh != bHigh) return aHigh > bHigh ? 1 : -1;
    if (aLow != bLow) return aLow > bLow ? 1 : -1;
    return 0;
}
