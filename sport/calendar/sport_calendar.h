// Calendar arithmetic of the sport log: dates and date spans, the activity filter, the thirteen
// statistics periods, weeks (Sunday to Saturday) and months, the day and week numbers counted
// from Sunday 2 January 2000, and instants (FILETIME: 100-ns ticks since 1601, UTC) broken into
// calendar parts. Dates are taken at 12:00 of their day with no time zone, so a day is always
// kTicksPerDay long.
#pragma once

#include <cstdint>

#include "store/values/track_profile.h"

constexpr int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;

struct CSportDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;

    bool operator==(const CSportDate& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
    bool operator!=(const CSportDate& other) const { return !(*this == other); }
    // Year, then month, then day.
    bool operator<(const CSportDate& other) const;
};

// Both ends included.
struct CSportDateSpan {
    CSportDate from;
    CSportDate to;

    CSportDate GetFrom() const { return from; }
    CSportDate GetTo() const { return to; }
    bool operator==(const CSportDateSpan& other) const {
        return from == other.from && to == other.to;
    }
};

// Which activities a user's query keeps; the tests apply in this order.
struct CSportFilter {
    bool dayTest = false;
    CSportDate day;
    bool rangeTest = false;
    CSportDate from;
    CSportDate to;
    bool sportTypeTest = false;
    // By sport type: 0 to 7 and 9 (swimming); 8 stands for all of them and is none itself.
    bool sportTypes[10] = {};

    void Clear() { *this = CSportFilter(); }
    // Only that sport type; all of them for 8.
    void SetSportType(int32_t type);
    void SetDateRange(const CSportDate& first, const CSportDate& last);
};

// The statistics periods, in the order of their buttons' captions.
enum SportPeriod : int32_t {
    kSportPeriodThisWeek = 0,
    kSportPeriodThisMonth = 1,
    kSportPeriodThisYear = 2,
    kSportPeriodLastWeek = 3,
    kSportPeriodLastMonth = 4,
    kSportPeriodLastYear = 5,
    kSportPeriodPastMonth = 6,
    kSportPeriodPast3Months = 7,
    kSportPeriodPast6Months = 8,
    kSportPeriodPastYear = 9,
    kSportPeriodPast30Days = 10,
    kSportPeriodPast60Days = 11,
    kSportPeriodPast90Days = 12,
};
constexpr int kSportPeriodCount = 13;

// The span of a period kind for a reference date; all zero for a kind outside 0 to 12.
void GetStatisticsPeriodSpan(CSportDateSpan& span, const CSportDate& reference, int32_t kind);
// The Sunday-to-Saturday week that holds the date.
void SportWeekSpan(CSportDateSpan& span, int32_t year, int32_t month, int32_t day);
// The 1st to the last day of the date's month.
void SportMonthSpan(const CSportDate& date, CSportDateSpan& span);
// The calendar date of an instant, without any time-zone shift.
void FileTimeToSportDate(CSportDate& date, uint32_t low, uint32_t high);
// 12:00:00.000 of the date.
void SportDateToFileTime(const CSportDate& date, uint64_t& fileTime);
// Whole days and whole weeks from 2 January 2000, rounded down: negative before it.
int32_t SportDayIndex(const CSportDate& date);
int32_t SportWeekIndex(const CSportDate& date);
// Month index i = (year - 1) x 12 + month - 1.
void SportMonthSpanOfIndex(int32_t index, CSportDateSpan& span);
void SportWeekSpanOfIndex(CSportDateSpan& span, int32_t index);
void SportDaySpanOfIndex(CSportDateSpan& span, int32_t index);
// The local calendar parts of a UTC instant in a zone given by its bias (UTC = local + bias, in
// minutes) and whether daylight time is in force (one hour less bias).
void FileTimeToDateTimeParts(uint64_t fileTime, int32_t& year, int32_t& month, int32_t& day,
                             int32_t& hour, int32_t& minute, int32_t& second, int32_t bias,
                             bool daylight);
// Whole hours (not wrapped into days), minutes and seconds of a duration; returns the seconds.
int32_t SplitDuration(int64_t ticks, int32_t& hours, int32_t& minutes, int32_t& seconds);
