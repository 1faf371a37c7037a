// The calendar arithmetic of the period views, checked case by case and, for every day of
// 2000 to 2030, against Python's own calendar.
#include <gtest/gtest.h>

#include <sstream>

#include "sport/calendar/sport_calendar.h"
#include "tests/support/run_tool.h"

namespace {

// Writes the numbers without leading zeros, exactly as the "%d-%d-%d" of the Python script does;
// the two outputs are compared as text, so both forms must change together.
std::string Text(const CSportDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

std::string Text(const CSportDateSpan& s) {
    return Text(s.from) + ".." + Text(s.to);
}

// The span starts out default-constructed, so a kind that GetStatisticsPeriodSpan does not know
// shows up as "0-0-0..0-0-0".
std::string PeriodText(const CSportDate& reference, int kind) {
    CSportDateSpan span;
    GetStatisticsPeriodSpan(span, reference, kind);
    return Text(span);
}

}  // namespace

// Weeks run from Sunday to Saturday, and a Sunday belongs to the week it starts. Going back by
// months or a year keeps the day of the month, cut to the last day of a shorter month: a month
// before 31 March 2009 is 28 February, a year before 29 February 2008 is 28 February 2007. The
// kinds 13 and -1 lie just outside the valid range.
TEST(SportCalendar, PeriodSpans) {
    const struct {
        CSportDate reference;
        int kind;
        const char* span;
    } cases[] = {
        {{2009, 3, 11}, kSportPeriodThisWeek, "2009-3-8..2009-3-14"},
        {{2009, 3, 11}, kSportPeriodLastWeek, "2009-3-1..2009-3-7"},
        {{2009, 3, 8}, kSportPeriodThisWeek, "2009-3-8..2009-3-14"},
        {{2009, 3, 31}, kSportPeriodPastMonth, "2009-2-28..2009-3-31"},
        {{2009, 3, 31}, kSportPeriodPast3Months, "2008-12-31..2009-3-31"},
        {{2009, 1, 15}, kSportPeriodLastMonth, "2008-12-1..2008-12-31"},
        {{2009, 1, 15}, kSportPeriodPast6Months, "2008-7-15..2009-1-15"},
        {{2008, 2, 29}, kSportPeriodPastYear, "2007-2-28..2008-2-29"},
        {{2009, 3, 1}, kSportPeriodPast30Days, "2009-1-30..2009-3-1"},
        {{2009, 3, 1}, kSportPeriodThisYear, "2009-1-1..2009-12-31"},
        {{2009, 3, 1}, 13, "0-0-0..0-0-0"},
        {{2009, 3, 1}, -1, "0-0-0..0-0-0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodText(c.reference, c.kind), c.span) << Text(c.reference) << " " << c.kind;
}

// Before the origin the week number must round down, not towards zero. 1 January 2000 is day -1
// and already in week -1; 25 December 1999 is day -8 and in week -2, where plain integer division
// of -8 by 7 would give -1.
TEST(SportCalendar, NumbersCountFromSundayTheSecondOfJanuary2000) {
    const struct {
        CSportDate date;
        int32_t day;
        int32_t week;
    } cases[] = {
        {{2000, 1, 2}, 0, 0},   {{2000, 1, 9}, 7, 1},     {{2000, 1, 8}, 6, 0},
        {{2000, 1, 1}, -1, -1}, {{1999, 12, 26}, -7, -1}, {{1999, 12, 25}, -8, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SportDayIndex(c.date), c.day) << Text(c.date);
        EXPECT_EQ(SportWeekIndex(c.date), c.week) << Text(c.date);
    }
    CSportDateSpan span;
    // Months count from January of the year 1: (2009 - 1) * 12 + 0 = 24096.
    SportMonthSpanOfIndex(24096, span);
    EXPECT_EQ(Text(span), "2009-1-1..2009-1-31");
}

TEST(SportCalendar, InstantsAndDurations) {
    uint64_t noon = 0;
    SportDateToFileTime({2009, 3, 8}, noon);
    CSportDate back;
    // The instant is handed over as two 32-bit halves, the low one first.
    FileTimeToSportDate(back, static_cast<uint32_t>(noon), static_cast<uint32_t>(noon >> 32));
    EXPECT_EQ(Text(back), "2009-3-8");

    int32_t y, mo, d, h, mi, s;
    const uint64_t evening = noon + 8 * 60 * kTicksPerMinute;  // 20:00 UTC
    // A bias of -480 puts local time 8 hours ahead of UTC, so 20:00 becomes 4:00 on the next day.
    FileTimeToDateTimeParts(evening, y, mo, d, h, mi, s, -480, false);
    EXPECT_EQ(Text(CSportDate{y, mo, d}) + " " + std::to_string(h), "2009-3-9 4");
    // A bias of 300 is 5 hours behind UTC; daylight time gives one hour back, hence 16:00.
    FileTimeToDateTimeParts(evening, y, mo, d, h, mi, s, 300, true);
    EXPECT_EQ(Text(CSportDate{y, mo, d}) + " " + std::to_string(h), "2009-3-8 16");

    int32_t hours, minutes, seconds;
    // 37230 seconds are 10 hours, 20 minutes and 30 seconds; the seconds are also the return
    // value.
    EXPECT_EQ(SplitDuration(37230 * kTicksPerSecond, hours, minutes, seconds), 30);
    EXPECT_EQ(hours, 10);
    EXPECT_EQ(minutes, 20);
}

// Builds one line of text for each day in Python and in C++ and compares the two as a whole. It
// needs a python3 that RunTool can start.
TEST(SportCalendar, EveryDayOf2000To2030AgreesWithPython) {
    // Each line holds the date, its day, week and month numbers, and then thirteen spans. The
    // spans must stand in the numeric order of the kSportPeriod kinds, because the loop below
    // prints them by kind from 0 up. The remainder of isoweekday by 7 is the number of days since
    // Sunday, and Python's // rounds down, which gives 1 January 2000 the week -1.
    const char* script = R"(
import calendar, datetime
def t(d): return "%d-%d-%d" % (d.year, d.month, d.day)
def last(y, m): return calendar.monthrange(y, m)[1]
def back(y, m, k):
    m -= k
    if m <= 0: m += 12; y -= 1
    return y, m
origin = datetime.date(2000, 1, 2)
d = datetime.date(2000, 1, 1)
while d <= datetime.date(2030, 12, 31):
    Y, M, D = d.year, d.month, d.day
    sun = d - datetime.timedelta(days=d.isoweekday() % 7)
    week = (sun, sun + datetime.timedelta(days=6))
    month = (d.replace(day=1), d.replace(day=last(Y, M)))
    py, pm = back(Y, M, 1)
    spans = [week, month, (datetime.date(Y, 1, 1), datetime.date(Y, 12, 31)),
             (week[0] - datetime.timedelta(days=7), week[1] - datetime.timedelta(days=7)),
             (datetime.date(py, pm, 1), datetime.date(py, pm, last(py, pm))),
             (datetime.date(Y - 1, 1, 1), datetime.date(Y - 1, 12, 31))]
    for k in (1, 3, 6):
        y, m = back(Y, M, k)
        spans.append((datetime.date(y, m, min(D, last(y, m))), d))
    spans.append((datetime.date(Y - 1, M, min(D, last(Y - 1, M))), d))
    for n in (30, 60, 90):
        spans.append((d - datetime.timedelta(days=n), d))
    days = (d - origin).days
    print(t(d), days, days // 7, (Y - 1) * 12 + M - 1, " ".join(t(a) + ".." + t(b) for a, b in spans))
    d += datetime.timedelta(days=1)
)";
    std::string expected;
    ASSERT_EQ(testsupport::RunTool({"python3", "-c", script}, &expected), 0);

    std::ostringstream got;
    uint64_t day = 0;
    SportDateToFileTime({2000, 1, 1}, day);
    // Steps from noon to noon in UTC, where each day has the same length. The loop ends at the
    // first date after 2030.
    for (;; day += kTicksPerDay) {
        CSportDate date;
        FileTimeToSportDate(date, static_cast<uint32_t>(day), static_cast<uint32_t>(day >> 32));
        if (date.year > 2030) break;
        const int32_t dayIndex = SportDayIndex(date);
        const int32_t weekIndex = SportWeekIndex(date);
        const int32_t monthIndex = (date.year - 1) * 12 + date.month - 1;
        // The spans of the indexes hold the date they came from.
        CSportDateSpan byDay, byWeek, byMonth, week, month;
        // The way back is checked too: a number made from a date must lead to the day, week or
        // month that contains it.
        SportDaySpanOfIndex(byDay, dayIndex);
        SportWeekSpanOfIndex(byWeek, weekIndex);
        SportMonthSpanOfIndex(monthIndex, byMonth);
        SportWeekSpan(week, date.year, date.month, date.day);
        SportMonthSpan(date, month);
        EXPECT_EQ(Text(byDay), Text(date) + ".." + Text(date));
        EXPECT_EQ(Text(byWeek), Text(week));
        EXPECT_EQ(Text(byMonth), Text(month));
        got << Text(date) << " " << dayIndex << " " << weekIndex << " " << monthIndex;
        for (int kind = 0; kind < kSportPeriodCount; ++kind)
            got << (kind ? " " : " ") << PeriodText(date, kind);
        got << "\n";
    }
    EXPECT_EQ(got.str(), expected);
}
