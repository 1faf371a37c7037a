/*
 * Checks wivTime, a 64-bit file time held as a high and a low 32-bit word, against Unix seconds
 * with milliseconds, calendar fields and word-wise comparison. The table tests put a file time in
 * through At or TimeToFileTime, read it back through Time64_Split, Get or GetUtcFields, and name
 * the failing row by its text. SplitsToSecondsAndMilliseconds also runs the round trip, where only
 * whole milliseconds survive. The local fields depend on the TZ of the process, so CalendarFields
 * sets it before reading them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "store/values/time_value.h"

namespace {

constexpr int64_t kEpoch = wivTime::kUnixEpoch;
// One unit is 100 ns, so a second is 10,000,000 units and a millisecond 10,000.
constexpr int64_t kSecond = 10000000;  // file-time units
constexpr int64_t kMs = 10000;

wivTime At(int64_t fileTime) {
    wivTime t;
    t.Set(static_cast<uint64_t>(fileTime));
    return t;
}

struct SplitCase {
    const char* what;
    int64_t fileTime;
    // May be negative while ms stays within 0 to 999: 250 ms before 1970 is second -1 plus 750 ms.
    // One unit before 1970 leaves 9,999,999 units of second -1, which cut to 999 ms.
    int64_t seconds;
    uint32_t ms;
    bool whole;  // a whole millisecond: converting back gives the same file time
};

// Times are cut to the millisecond toward the past, before 1970 too: the seconds are the floor
// of the exact quotient and the milliseconds count on from them.
TEST(TimeValue, SplitsToSecondsAndMilliseconds) {
    const SplitCase cases[] = {
        {"1970-01-01 00:00:00.250", kEpoch + 250 * kMs, 0, 250, true},
        {"1601-01-01 00:00:00", 0, -11644473600LL, 0, true},
        {"a quarter second before 1970", kEpoch - 250 * kMs, -1, 750, true},
        {"one unit after 1970", kEpoch + 1, 0, 0, false},
        {"one unit before 1970", kEpoch - 1, -1, 999, false},
        {"2023-06-15 12:34:56.789 and half a millisecond",
         kEpoch + 1686832496LL * kSecond + 789 * kMs + 5000, 1686832496LL, 789, false},
        {"2023-06-15 12:34:56.789", kEpoch + 1686832496LL * kSecond + 789 * kMs, 1686832496LL, 789,
         true},
        // 2023-06-17 00:13:10.631, 2197 units on: the low word is taken without sign.
        {"a low word with bit 31 set", (int64_t{0x01D9A0B0} << 32) | 0x80000005u, 1686960790LL, 631,
         false},
    };
    for (const SplitCase& c : cases) {
        int64_t seconds = 0;
        // A value that no split can give, so a call that leaves ms unwritten fails the comparison
        // below.
        uint32_t ms = 12345;
        wivTime t = At(c.fileTime);
        EXPECT_TRUE(t.Time64_Split(&seconds, &ms)) << c.what;
        EXPECT_EQ(seconds, c.seconds) << c.what;
        EXPECT_EQ(ms, c.ms) << c.what;
        wivTime back;
        back.TimeToFileTime(seconds, ms);
        if (c.whole) {
            EXPECT_EQ(back.Get(), t.Get()) << c.what;
        } else {
            // The cut loses less than one millisecond and only downward: kEpoch + 1 comes back as
            // kEpoch. The margin is added to the smaller side because the values are unsigned and
            // a subtraction could wrap near 0.
            EXPECT_LT(back.Get(), t.Get()) << c.what;
            EXPECT_GT(back.Get() + kMs, t.Get()) << c.what;
        }
    }
}

TEST(TimeValue, FromSecondsAndNow) {
    wivTime t;
    t.TimeToFileTime(0, 0);
    // Together the words are 116444736000000000, which is the 11644473600 seconds from 1601 to
    // 1970 times 10,000,000.
    EXPECT_EQ(t.high, 0x019DB1DEu);
    EXPECT_EQ(t.low, 0xD53E8000u);
    t.TimeToFileTime(-11644473600LL, 0);
    EXPECT_EQ(t.Get(), 0u);
    t.TimeToFileTime(1, 999);
    EXPECT_EQ(t.Get(), static_cast<uint64_t>(kEpoch + kSecond + 999 * kMs));

    // The clock may tick during the test, so the stored second is bracketed by two readings, both
    // ends included. The milliseconds must be 0 because SetNow stores whole seconds.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    t.SetNow();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    int64_t seconds = 0;
    uint32_t ms = 1;
    t.Time64_Split(&seconds, &ms);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    EXPECT_EQ(ms, 0u);
}

// The words hold file times below 2^63 (read back signed): a time outside is held at the
// nearer end, never wrapped into another century.
TEST(TimeValue, TimesOutsideTheWordsAreHeldAtTheEnds) {
    // INT64_MAX units end about 477 ms into a second. That second is last + 1: its start still
    // converts exactly, but at 999 ms it is held at INT64_MAX. wivTime_HoldsSeconds therefore
    // refuses it, since it accepts only seconds whose every millisecond fits.
    const int64_t first = wivTime::kFirstSeconds, last = wivTime::kLastSeconds;
    const struct {
        const char* what;
        int64_t seconds;
        uint32_t ms;
        uint64_t fileTime;
        bool held;  // wivTime_HoldsSeconds
    } cases[] = {
        {"1601-01-01 00:00:00", first, 0, 0, true},
        {"a second before 1601", first - 1, 0, 0, false},
        {"the least seconds", INT64_MIN, 999, 0, false},
        {"the last second, to its last millisecond", last, 999,
         static_cast<uint64_t>(kEpoch + last * kSecond + 999 * kMs), true},
        {"the second after, early in it", last + 1, 0,
         static_cast<uint64_t>(kEpoch + (last + 1) * kSecond), false},
        {"the second after, late in it", last + 1, 999, INT64_MAX, false},
        {"30829-01-01", 910702137600LL, 0, INT64_MAX, false},
        {"the most seconds", INT64_MAX, 999, INT64_MAX, false},
    };
    for (const auto& c : cases) {
        wivTime t;
        // The extreme rows would overflow int64_t if multiplied by 10,000,000, so the range has to
        // be checked before scaling.
        t.TimeToFileTime(c.seconds, c.ms);
        EXPECT_EQ(t.Get(), c.fileTime) << c.what;
        EXPECT_EQ(wivTime_HoldsSeconds(c.seconds), c.held) << c.what;
    }
    // The last second held reads back as itself.
    wivTime t;
    t.TimeToFileTime(last, 999);
    int64_t seconds = 0;
    uint32_t ms = 0;
    t.Time64_Split(&seconds, &ms);
    EXPECT_EQ(seconds, last);
    EXPECT_EQ(ms, 999u);
    int year = 0;
    ASSERT_TRUE(t.GetUtcFields(&year, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(year, 30828);
}

struct CalendarCase {
    const char* what;
    int64_t fileTime;
    // Seconds east of UTC, added before the fields are split: 12:34:56 less 13 hours is 23:34:56
    // on the day before.
    int32_t offset;
    int fields[6];
};

TEST(TimeValue, CalendarFields) {
    const int64_t t2023 = kEpoch + 1686832496LL * kSecond + 789 * kMs;
    const CalendarCase cases[] = {
        {"UTC", t2023, 0, {2023, 6, 15, 12, 34, 56}},
        {"an hour east", t2023, 3600, {2023, 6, 15, 13, 34, 56}},
        {"into the day before", t2023, -13 * 3600, {2023, 6, 14, 23, 34, 56}},
        {"the first file time", 0, 0, {1601, 1, 1, 0, 0, 0}},
        {"a quarter second before 1970", kEpoch - 250 * kMs, 0, {1969, 12, 31, 23, 59, 59}},
        {"leap day", kEpoch + 951782400LL * kSecond, 0, {2000, 2, 29, 0, 0, 0}},
    };
    for (const CalendarCase& c : cases) {
        int f[6] = {};
        uint32_t ms = 0;
        EXPECT_TRUE(
            At(c.fileTime).GetUtcFields(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], c.offset, &ms))
            << c.what;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], c.fields[i]) << c.what << " field " << i;
    }
    int year = 0;
    uint32_t ms = 0;
    // Outputs that are not wanted may be null; the milliseconds are still delivered.
    At(t2023).GetUtcFields(&year, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ms);
    EXPECT_EQ(ms, 789u);

    // Local fields follow the time zone of the process: two hours east of UTC here.
    setenv("TZ", "XYZ-2", 1);
    // POSIX counts TZ offsets westward, so "XYZ-2" lies two hours east and 12:34 UTC reads as
    // 14:34. tzset makes the C library take up the changed variable.
    tzset();
    int f[6] = {};
    EXPECT_TRUE(At(t2023).GetLocalFields(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5]));
    EXPECT_EQ(f[3], 14);
    EXPECT_EQ(f[2], 15);
}

TEST(TimeValue, CompareWithoutSign) {
    struct {
        // High and low word of the first time, then of the second. The high words decide first,
        // and the low words count only when those are equal. Values from 0x80000000 up would turn
        // negative in a signed comparison and reverse the result.
        uint32_t ah, al, bh, bl;
        int result;
    } cases[] = {
        {0, 0x80000000u, 0, 0x7FFFFFFFu, 1},
        {0, 0x7FFFFFFFu, 0, 0x80000000u, -1},
        {0x80000000u, 0, 1, 0xFFFFFFFFu, 1},
        {1, 0, 0, 0xFFFFFFFFu, 1},
        {7, 9, 7, 9, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wivTime_Compare(c.ah, c.al, c.bh, c.bl), c.result) << c.ah << " " << c.al;
    }
}

}  // namespace
