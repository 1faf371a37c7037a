// The time zones the system knows, as the programs use them: a zone is named by its tz
// database id ("Europe/Berlin"), and its rule is the yearly one of two biases and two recurring
// change dates, with the sign convention UTC = local time + bias (in minutes).
//
// The core sees only this header; the zone database comes from a source that the program
// installs at start-up (the Qt one in platform/time_zone). Without a source no zone is known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A change date in the recurring form: month 1..12, dayOfWeek 0 (Sunday) .. 6, day the week of
// the month 1..5 (5: the last such weekday), and the wall-clock time of the change. A month of
// 0 means the zone has no such change. Laid out as the 16-byte system time record.
struct ZoneChangeDate {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// The 44-byte zone rule: local time = UTC - (bias + the applicable extra bias). daylightDate is
// when daylight time starts, in local standard time; standardDate when it ends, in local
// daylight time.
struct TimeZoneInfo {
    int32_t bias = 0;
    int32_t standardBias = 0;
    int32_t daylightBias = 0;
    ZoneChangeDate standardDate;
    ZoneChangeDate daylightDate;
};

class TimeZoneSource {
  public:
    virtual ~TimeZoneSource() = default;
    // The ids of every zone, in the database's order.
    virtual std::vector<std::u16string> ZoneIds() = 0;
    // The zone's rule for the year; false when the zone cannot be read.
    virtual bool Describe(const std::u16string& id, int year, TimeZoneInfo* info) = 0;
    // The id of the computer's own zone.
    virtual std::u16string SystemZoneId() = 0;
};

// The source in use (null until one is installed); the caller keeps it alive.
void SetTimeZoneSource(TimeZoneSource* source);
TimeZoneSource* GetTimeZoneSource();

// The recurring form of a change that falls on that wall-clock date.
ZoneChangeDate RecurringChangeDate(int year, int month, int day, int hour, int minute);

// The bias that applies at the moment (seconds since 1970 UTC): bias plus the daylight bias
// while daylight time runs by the rule's change dates, else plus the standard bias.
int32_t BiasAt(const TimeZoneInfo& info, int64_t utcSeconds);

}  // namespace platform
