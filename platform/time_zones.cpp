/*
 * Finds the bias a yearly zone rule gives at a moment, and turns a dated change into its recurring
 * form. RecurringChangeDate reduces a date to weekday and week of the month; ChangeSeconds
 * resolves that form back to a date for BiasAt. BiasAt works from the rule passed in and does not
 * consult the shared source pointer.
 */
#include "platform/time_zones.h"

#include <atomic>

#include "platform/civil_days.h"

namespace platform {
namespace {

std::atomic<TimeZoneSource*> g_source{nullptr};

constexpr int64_t kSecondsPerDay = 86400;

int YearOfDays(int64_t days) {
    return static_cast<int>(CivilFromDays(days).year);
}

int DaysInMonth(int year, int month) {
    const int64_t next =
        month == 12 ? DaysFromCivil(year + 1, 1, 1) : DaysFromCivil(year, month + 1, 1);
    return static_cast<int>(next - DaysFromCivil(year, month, 1));
}

// 0 for Sunday; 1970-01-01 was a Thursday.
int WeekdayOfDays(int64_t days) {
    // The remainder lies in -6..6, so adding 11 (Thursday's 4 plus 7) keeps days before 1970
    // non-negative: day -1 gives 3, Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);
}

// The wall-clock seconds of the change in that year.
int64_t ChangeSeconds(const ZoneChangeDate& date, int year) {
    const int64_t first = DaysFromCivil(year, date.month, 1);
    // October 2024 starts on a Tuesday: its first Sunday is the 6th, week 5 gives 34, and the loop
    // steps back to the 27th.
    int day = 1 + (date.dayOfWeek - WeekdayOfDays(first) + 7) % 7 + (date.day - 1) * 7;
    while (day > DaysInMonth(year, date.month)) day -= 7;
    return (first + day - 1) * kSecondsPerDay + date.hour * 3600 + date.minute * 60 + date.second;
}

}  // namespace

void SetTimeZoneSource(TimeZoneSource* source) {
    g_source = source;
}

TimeZoneSource* GetTimeZoneSource() {
    return g_source;
}

ZoneChangeDate RecurringChangeDate(int year, int month, int day, int hour, int minute) {
    ZoneChangeDate date;
    date.month = static_cast<uint16_t>(month);
    date.dayOfWeek = static_cast<uint16_t>(WeekdayOfDays(DaysFromCivil(year, month, day)));
    // A weekday with no later occurrence in the month counts as week 5, even when it is the
    // fourth: in a 31-day month the 25th gives 5, the 10th gives 2.
    date.day = static_cast<uint16_t>(day + 7 > DaysInMonth(year, month) ? 5 : (day - 1) / 7 + 1);
    date.hour = static_cast<uint16_t>(hour);
    date.minute = static_cast<uint16_t>(minute);
    return date;
}

int32_t BiasAt(const TimeZoneInfo& info, int64_t utcSeconds) {
    const int32_t standard = info.bias + info.standardBias;
    if (info.daylightDate.month == 0 || info.standardDate.month == 0) return standard;
    const int64_t localStandard = utcSeconds - int64_t{standard} * 60;
    // Rounds down, so that second -1 falls on day -1, not day 0.
    const int year = YearOfDays(localStandard >= 0 ? localStandard / kSecondsPerDay
                                                   : (localStandard + 1) / kSecondsPerDay - 1);
    // Each change is given in the time that runs until it happens.
    const int64_t start = ChangeSeconds(info.daylightDate, year) + int64_t{standard} * 60;
    const int64_t end =
        ChangeSeconds(info.standardDate, year) + int64_t{info.bias + info.daylightBias} * 60;
    // Where daylight time starts later in the year than it ends, it spans the new year, so either
    // side counts.
    const bool daylight = start < end ? utcSeconds >= start && utcSeconds < end
                                      : utcSeconds >= start || utcSeconds < end;
    return daylight ? info.bias + info.daylightBias : standard;
}

}  // namespace platform
