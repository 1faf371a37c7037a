// The texts sport fields are stored as, and the sport types' names.
#include <gtest/gtest.h>

#include "sport/calendar/sport_calendar.h"
#include "sport/calendar/sport_obj.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_values.h"
#include "tests/support/utf_text.h"

using testsupport::N;
using testsupport::U;

TEST(SportValues, ReadingTakesTheLeadingNumber) {
    const struct {
        const char* text;
        double real;
        int32_t integer;
    } cases[] = {
        {"12abc", 12, 12},
        {"72.500000", 72.5, 72},
        {"", 0, 0},
        {"abc", 0, 0},
        {"  -3.25x", -3.25, -3},
        {"+7", 7, 7},
        {"nan", 0, 0},
        {"inf", 0, 0},
        {"1e400", 0, 1},
        {"99999999999", 99999999999.0, 2147483647},
        {"-99999999999", -99999999999.0, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        // Reading stops at the first character that no longer fits a number, and text without a
        // finite number gives 0. "1e400" is too large for a double, so it reads as 0 and not as
        // infinity.
        EXPECT_DOUBLE_EQ(SportParseReal(U(c.text)), c.real) << c.text;
        // The integer reading knows no exponent, so "1e400" stops at the e and gives 1. Fractions
        // are cut toward zero (-3.25 gives -3), and values out of range are held at the int32
        // limits.
        EXPECT_EQ(SportParseInt(U(c.text)), c.integer) << c.text;
    }
}

TEST(SportValues, WritingUsesTheStoredForms) {
    EXPECT_EQ(N(SportFormatReal(1.5)), "1.500000");
    EXPECT_EQ(N(SportFormatReal(72.5)), "72.500000");
    EXPECT_EQ(N(SportFormatDate({2009, 3, 7})), "2009 3 7");
    EXPECT_EQ(N(SportFormatPair(-1, 4)), "-1 4");
}

TEST(SportValues, DatesAndInstantsReadPartByPart) {
    const struct {
        const char* text;
        CSportDate date;
    } dates[] = {
        {"2009 3 7", {2009, 3, 7}},
        {"2009 3", {2009, 3, 0}},
        {"", {0, 0, 0}},
        {"x 3 4", {0, 0, 0}},
    };
    // Parts read before the text ends are kept and the rest stay 0. A first part that is no number
    // leaves the later ones unread, so "x 3 4" gives no month or day.
    for (const auto& c : dates) EXPECT_TRUE(SportParseDate(U(c.text)) == c.date) << c.text;

    // The low half above 2^31 is written as a negative number and read back whole.
    const uint64_t instant = (uint64_t{30000000} << 32) | 0x9abcdef0u;
    // The low half 0x9abcdef0 is 2596069104; less 2^32 that is -1698898192.
    const std::u16string text = SportFormatFileTime(instant);
    EXPECT_EQ(N(text), "30000000 -1698898192");
    EXPECT_EQ(SportParseFileTime(text), instant);
    // One half alone gives 0, not a partly filled instant.
    EXPECT_EQ(SportParseFileTime(u"12"), 0u);
}

TEST(SportValues, PacesAreWholeSecondsPerKilometre) {
    const struct {
        double kmh;
        int64_t seconds;
    } cases[] = {{7.5, 480}, {7.3, 493}, {0, 0}, {-4, 0}, {1e-300, 0}};
    // 3600 / 7.3 is 493.15, kept as 493 s. Speeds of zero or below give 0, as does 1e-300, whose
    // pace would overflow the integer.
    for (const auto& c : cases)
        EXPECT_EQ(CSportTrack::PaceOfSpeed(c.kmh), c.seconds * kTicksPerSecond) << c.kmh;
}

TEST(SportValues, SportTypesMatchTheirStoredNamesExactly) {
    const struct {
        const char* name;
        int32_t type;
    } cases[] = {{"Cycling", 0},  {"Running", 1}, {"Hiking", 2},     {"MotorCycling", 3},
                 {"Rowing", 4},   {"Skiing", 5},  {"MultiSport", 6}, {"Others", 7},
                 {"Swimming", 9}, {"cycling", 7}, {"", 7},           {"Cycling ", 7}};
    // Case and trailing spaces count; a name that matches none becomes 7, the type of "Others".
    for (const auto& c : cases) EXPECT_EQ(SportTypeFromName(U(c.name)), c.type) << c.name;
    EXPECT_EQ(N(SportTypeName(0)), "Cycling");
    EXPECT_EQ(N(SportTypeName(9)), "Swimming");
    // Type 8 has no name of its own, so written and read back it becomes 7.
    EXPECT_EQ(N(SportTypeName(8)), "Others");
    EXPECT_EQ(N(SportTypeName(-1)), "Others");
}
