/*
 * Does the date arithmetic of the sport log by turning dates into a count of days from 1 January
 * 1601, adding or subtracting there, and turning the result back. Spans of weeks, months and
 * statistics periods, and the day and week numbers, rest on this pair of conversions, so month
 * ends and leap years need no tables here. Instants use the same day count, as their ticks also
 * start in 1601. Divisions that may meet negative numbers round down, so that days before an
 * origin fall into the right week or day.
 */
#include "sport/calendar/sport_calendar.h"

#include <iterator>

#include "platform/civil_days.h"
#include "sport/calendar/sport_obj.h"

namespace {

constexpr int64_t kDays1601To1970 = 134774;

// Days from 1 January 1601 (day 0) to the date; months outside 1 to 12 carry into the year and
// days beyond the month's end into the next month, as the calendar arithmetic relies on.
int64_t DaysFrom1601(int64_t year, int64_t month, int64_t day) {
    // Month 13 of 2023 becomes January 2024, and month 0 of 2024 becomes December 2023. C++
    // division truncates toward zero, so months below 1 need the separate formula to reach the
    // earlier year.
    year += (month - 1 >= 0 ? (month - 1) / 12 : (month - 12) / 12);
    month = ((month - 1) % 12 + 12) % 12 + 1;
    return platform::DaysFromCivil(year, static_cast<int>(month), day) + kDays1601To1970;
}

CSportDate DateOfDay(int64_t days) {
    const platform::CivilDate date = platform::CivilFromDays(days - kDays1601To1970);
    return {static_cast<int32_t>(date.year), static_cast<int32_t>(date.month),
            static_cast<int32_t>(date.day)};
}

int64_t DayOf(const CSportDate& date) {
    return DaysFrom1601(date.year, date.month, date.day);
}

// Plain division would give 0 for -1 / 7; this gives -1, so Saturday 1 January 2000, day -1, falls
// in week -1 and not in week 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Being a Sunday, this origin makes any multiple of 7 days from it the start of a week, which the
// week numbers and their spans rely on.
const int64_t kOriginDay = DaysFrom1601(2000, 1, 2);

// The day in that month, lowered to the month's last day.
CSportDate DayInMonth(int32_t year, int32_t month, int32_t day) {
    // The day before the 1st of the next month is the last of this one; for December, month 13
    // carries into January. Day 31 in February 2023 becomes 28. The month itself is returned as
    // given, so it must be 1 to 12.
    const int32_t last = DateOfDay(DaysFrom1601(year, month + 1, 1) - 1).day;
    return {year, month, day > last ? last : day};
}

// The reference date k months earlier (k up to 12), its day lowered to that month's last day.
CSportDate MonthsEarlier(const CSportDate& date, int32_t months) {
    int32_t year = date.year;
    int32_t month = date.month - months;
    // One wrap is enough as at most 12 months are taken off: 6 months before March 2024 gives 3 -
    // 6 = -3, then month 9 of 2023.
    if (month <= 0) {
        month += 12;
        year -= 1;
    }
    return DayInMonth(year, month, date.day);
}

}  // namespace

bool CSportDate::operator<(const CSportDate& other) const {
    if (year != other.year) return year < other.year;
    if (month != other.month) return month < other.month;
    return day < other.day;
}

// Rewrites the whole table, so an earlier choice does not linger. A type outside the table leaves
// no sport type selected while the test is on.
void CSportFilter::SetSportType(int32_t type) {
    sportTypeTest = true;
    constexpr int32_t kAll = CSportObj::AllTypes;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(sportTypes)); ++i)
        sportTypes[i] = i != kAll && (type == kAll || i == type);
}

void CSportFilter::SetDateRange(const CSportDate& first, const CSportDate& last) {
    from = first;
    to = last;
    rangeTest = true;
}

void SportWeekSpan(CSportDateSpan& span, int32_t year, int32_t month, int32_t day) {
    // Sunday counts as 0 here, so day 0, a Monday, gives 1. Adding 7 keeps the remainder from
    // going negative for dates before 1601: day -1 gives (-1 + 7 + 1) % 7 = 0, a Sunday.
    const int64_t days = DaysFrom1601(year, month, day);
    // 1 January 1601 was a Monday.
    const int64_t weekday = (days % 7 + 7 + 1) % 7;
    span.from = DateOfDay(days - weekday);
    span.to = DateOfDay(days - weekday + 6);
}

void SportMonthSpan(const CSportDate& date, CSportDateSpan& span) {
    span.from = {date.year, date.month, 1};
    span.to = DateOfDay(DaysFrom1601(date.year, date.month + 1, 1) - 1);
}

// The span is cleared before the reference is read, so the reference must not be one of the span's
// own dates.
void GetStatisticsPeriodSpan(CSportDateSpan& span, const CSportDate& reference, int32_t kind) {
    span = CSportDateSpan();
    const CSportDate& r = reference;
    switch (kind) {
        case kSportPeriodThisWeek:
            SportWeekSpan(span, r.year, r.month, r.day);
            break;
        case kSportPeriodThisMonth:
            SportMonthSpan(r, span);
            break;
        case kSportPeriodThisYear:
            span = {{r.year, 1, 1}, {r.year, 12, 31}};
            break;
        case kSportPeriodLastWeek:
            SportWeekSpan(span, r.year, r.month, r.day);
            span = {DateOfDay(DayOf(span.from) - 7), DateOfDay(DayOf(span.to) - 7)};
            break;
        case kSportPeriodLastMonth:
            SportMonthSpan(
                r.month == 1 ? CSportDate{r.year - 1, 12, 1} : CSportDate{r.year, r.month - 1, 1},
                span);
            break;
        case kSportPeriodLastYear:
            span = {{r.year - 1, 1, 1}, {r.year - 1, 12, 31}};
            break;
        case kSportPeriodPastMonth:
        case kSportPeriodPast3Months:
        case kSportPeriodPast6Months: {
            const int32_t months = kind == kSportPeriodPastMonth     ? 1
                                   : kind == kSportPeriodPast3Months ? 3
                                                                     : 6;
            // The day is lowered where the earlier month is shorter: one month back from 31 March
            // 2024 starts on 29 February.
            span = {MonthsEarlier(r, months), r};
            break;
        }
        // From 29 February 2024 the span starts on 28 February 2023.
        case kSportPeriodPastYear:
            span = {DayInMonth(r.year - 1, r.month, r.day), r};
            break;
        case kSportPeriodPast30Days:
        case kSportPeriodPast60Days:
        case kSportPeriodPast90Days: {
            const int32_t days = kind == kSportPeriodPast30Days   ? 30
                                 : kind == kSportPeriodPast60Days ? 60
                                                                  : 90;
            // Counted in days and not in months: 30 days back from 31 March starts on 1 March.
            span = {DateOfDay(DayOf(r) - days), r};
            break;
        }
        default:
            break;
    }
}

void FileTimeToSportDate(CSportDate& date, uint32_t low, uint32_t high) {
    const uint64_t fileTime = (uint64_t{high} << 32) | low;
    date = DateOfDay(static_cast<int64_t>(fileTime / kTicksPerDay));
}

// Noon lies well inside the day, so FileTimeToSportDate gives the same date back. The date must
// not lie before 1601, as the result is unsigned.
void SportDateToFileTime(const CSportDate& date, uint64_t& fileTime) {
    fileTime = static_cast<uint64_t>(DayOf(date) * kTicksPerDay + kTicksPerDay / 2);
}

int32_t SportDayIndex(const CSportDate& date) {
    return static_cast<int32_t>(DayOf(date) - kOriginDay);
}

int32_t SportWeekIndex(const CSportDate& date) {
    return static_cast<int32_t>(FloorDiv(DayOf(date) - kOriginDay, 7));
}

// Index 24287 is 2023 x 12 + 11, so year 2024 and month 12. Rounding down keeps the month within 1
// to 12 for negative indexes too.
void SportMonthSpanOfIndex(int32_t index, CSportDateSpan& span) {
    SportMonthSpan({static_cast<int32_t>(FloorDiv(index, 12)) + 1,
                    static_cast<int32_t>(index - FloorDiv(index, 12) * 12) + 1, 1},
                   span);
}

void SportWeekSpanOfIndex(CSportDateSpan& span, int32_t index) {
    span.from = DateOfDay(kOriginDay + int64_t{7} * index);
    span.to = DateOfDay(kOriginDay + int64_t{7} * index + 6);
}

void SportDaySpanOfIndex(CSportDateSpan& span, int32_t index) {
    span.from = span.to = DateOfDay(kOriginDay + index);
}

void FileTimeToDateTimeParts(uint64_t fileTime, int32_t& year, int32_t& month, int32_t& day,
                             int32_t& hour, int32_t& minute, int32_t& second, int32_t bias,
                             bool daylight) {
    // UTC = local + bias, so the bias is subtracted. A bias of -60 with daylight time becomes
    // -120, which puts local time two hours ahead of UTC.
    const int64_t effective = daylight ? int64_t{bias} - 60 : bias;
    const int64_t local = static_cast<int64_t>(fileTime) - effective * kTicksPerMinute;
    // Shifting may take the instant before 1601; rounding down still leaves a rest from 0 up to
    // one day, so the time parts never go negative.
    const int64_t days = FloorDiv(local, kTicksPerDay);
    const int64_t rest = local - days * kTicksPerDay;
    const CSportDate date = DateOfDay(days);
    year = date.year;
    month = date.month;
    day = date.day;
    hour = static_cast<int32_t>(rest / (60 * kTicksPerMinute));
    minute = static_cast<int32_t>(rest / kTicksPerMinute % 60);
    second = static_cast<int32_t>(rest / kTicksPerSecond % 60);
}

// 3725 seconds give 1 hour, 2 minutes and 5 seconds. Parts of a second are dropped, and a negative
// duration gives parts that are zero or negative.
int32_t SplitDuration(int64_t ticks, int32_t& hours, int32_t& minutes, int32_t& seconds) {
    hours = static_cast<int32_t>(ticks / (60 * kTicksPerMinute));
    const int64_t rest = ticks - int64_t{hours} * 60 * kTicksPerMinute;
    minutes = static_cast<int32_t>(rest / kTicksPerMinute);
    seconds = static_cast<int32_t>((rest - int64_t{minutes} * kTicksPerMinute) / kTicksPerSecond);
    return seconds;
}
