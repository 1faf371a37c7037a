/*
 * Runs tables of inputs through CUnitFormatter and compares the text or number that comes out.
 * Shown hands a formatting call two strings preset to "-" and joins them afterwards, so a unit the
 * formatter does not know reads "-|-". The public unit fields choose the unit, and the loops set
 * them row by row on local formatters. Only the single-instance test writes to the shared object,
 * and it puts the unit back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/values/unit_formatter.h"
#include "tests/support/comma_locale.h"

namespace {

// Cuts each UTF-16 unit down to one char, which is right only while the texts compared are ASCII,
// as they are here.
std::string Narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// "value|unit" of one formatting call; outputs start as "-" so that "nothing written" shows.
template <typename Call>
std::string Shown(Call call) {
    std::u16string value = u"-", unit = u"-";
    call(value, unit);
    return Narrow(value) + "|" + Narrow(unit);
}

CUnitFormatter WithDistanceUnit(int unit) {
    CUnitFormatter f;
    f.m_nDistanceUnit = unit;
    return f;
}

// Where a call takes no option the column stays 0. A pace goes in as a double too, exact for these
// values because they lie far below 2^53.
struct Case {
    int unit;
    double input;
    int option;  // precise flag or decimals
    const char* expected;
};

TEST(UnitFormatter, Distances) {
    // Under one km the metres are cut, not rounded: 0.9999 km shows 999, and -0.0004 km shows 0
    // with no minus sign. Feet are rounded, 3280.84 to 3281, and give way to miles somewhere
    // between 1 and 2 km. The precise flag means three decimals for km and miles but changes
    // nothing for NM.
    const Case cases[] = {
        {0, 0.5, 0, "500|m"},    {0, -0.5, 0, "-500|m"}, {0, 1, 0, "1.0|km"},
        {0, 1, 1, "1.000|km"},   {0, -1, 0, "-1.0|km"},  {0, 12.345678, 1, "12.346|km"},
        {0, 0.9999, 0, "999|m"}, {0, -0.0004, 0, "0|m"}, {1, 1, 0, "3281|ft"},
        {1, -1, 0, "-3281|ft"},  {1, 2, 0, "1.2|mi"},    {1, 2, 1, "1.243|mi"},
        {2, 10, 0, "5.4|NM"},    {2, 10, 1, "5.4|NM"},   {2, 0.1, 0, "0.1|NM"},
        {3, 10, 0, "-|-"},       {-1, 10, 0, "-|-"},
    };
    for (const Case& c : cases) {
        const CUnitFormatter f = WithDistanceUnit(c.unit);
        EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatDistance(c.input, v, u, c.option); }),
                  c.expected)
            << "unit " << c.unit << ", " << c.input << " km";
    }
}

TEST(UnitFormatter, SpeedsPacesAltitudesClimbRates) {
    // 36 km/h times 0.621504 is 22.374 mph, shown as 22 or 22.37 by the decimals asked for. A
    // negative count of decimals works as none.
    const Case speeds[] = {
        {0, 36, 0, "36|km/h"},   {1, 36, 0, "22|mph"},  {1, 36, 2, "22.37|mph"},
        {2, 36, 1, "19.4|knot"}, {0, 2.5, 0, "2|km/h"},  // "%.0f" rounds half to even
        {0, 36, -3, "36|km/h"},  {3, 36, 0, "-|-"},
    };
    for (const Case& c : speeds) {
        const CUnitFormatter f = WithDistanceUnit(c.unit);
        EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatSpeed(c.input, v, u, c.option); }),
                  c.expected)
            << "unit " << c.unit << ", " << c.input << " km/h, " << c.option << " decimals";
    }

    // Paces count 100 ns steps per km: 3.3e9 is 330 s, or 05:30. Per mile it is 530.97 s, cut to
    // 08:50, and 3599999999, just short of six minutes, stays 05:59. Minutes run on past 59, so
    // 6000 s is 100:00.
    const Case paces[] = {
        {0, 3.3e9, 0, "05:30| / km"},
        {1, 3.3e9, 0, "08:50| / mi"},
        {2, 3.3e9, 0, "10:11| / knot"},
        {0, 6e10, 0, "100:00| / km"},
        {0, 3599999999, 0, "05:59| / km"},
        {0, 0, 0, "00:00| / km"},
        {3, 3.3e9, 0, "-|-"},
    };
    for (const Case& c : paces) {
        const CUnitFormatter f = WithDistanceUnit(c.unit);
        EXPECT_EQ(
            Shown([&](auto& v, auto& u) { f.FormatPace(static_cast<int64_t>(c.input), v, u); }),
            c.expected)
            << "unit " << c.unit << ", pace " << c.input;
    }

    // Altitudes are cut toward zero, so -12.7 gives -12 and -0.5 a plain 0; units 1 and 2 both
    // show feet.
    const Case altitudes[] = {
        {0, 100.9, 0, "100|m"}, {0, -0.5, 0, "0|m"},   {0, -12.7, 0, "-12|m"},
        {1, 100, 0, "328|ft"},  {2, 100, 0, "328|ft"}, {3, 100, 0, "-|-"},
    };
    for (const Case& c : altitudes) {
        const CUnitFormatter f = WithDistanceUnit(c.unit);
        EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatAltitude(c.input, v, u); }), c.expected)
            << "unit " << c.unit << ", " << c.input << " m";
    }

    const Case climbs[] = {
        {0, 12.34, 0, "12.3|m/min"},
        {1, 10, 0, "32.8|ft/min"},
        {2, -10, 0, "-32.8|ft/min"},
        {3, 10, 0, "-|-"},
    };
    for (const Case& c : climbs) {
        const CUnitFormatter f = WithDistanceUnit(c.unit);
        EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatClimbRate(c.input, v, u); }), c.expected)
            << "unit " << c.unit << ", " << c.input << " m/min";
    }
}

TEST(UnitFormatter, WeightsHeightsAreas) {
    CUnitFormatter f;
    const Case weights[] = {{0, 70, 0, "70.0|kg"}, {1, 70, 0, "154.3|lbs"}, {2, 70, 0, "-|-"}};
    for (const Case& c : weights) {
        f.m_nWeightUnit = c.unit;
        EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatWeight(c.input, v, u); }), c.expected);
    }

    // Height fills one string with number and unit together. 180 cm is 70.87 inches, so 5 ft and
    // 10.87, shown as 10.9; 182.7 cm is 71.93 inches and rounds to 11.9, just short of the carry.
    const Case heights[] = {
        {0, 180.7, 0, "180 cm"},
        {1, 180, 0, "5 ft 10.9 in"},
        {1, 30.48, 0, "1 ft 0.0 in"},
        {1, 182.88, 0, "6 ft 0.0 in"},
        // 71.97 inches: the tenths round up to a whole foot, which carries.
        {1, 182.8, 0, "6 ft 0.0 in"},
        {1, 182.7, 0, "5 ft 11.9 in"},
        {2, 180, 0, "-"},
    };
    for (const Case& c : heights) {
        f.m_nHeightUnit = c.unit;
        std::u16string value = u"-";
        f.FormatHeight(c.input, value);
        EXPECT_EQ(Narrow(value), c.expected) << c.input << " cm";
    }

    const Case areas[] = {
        {0, 12345, 0, "12345.00|m*m"}, {1, 12345, 0, "0.01|km*km"}, {2, 12345, 0, "18.52|a"},
        {3, 12345, 0, "1.23|ha"},      {4, 12345, 0, "-|-"},
    };
    for (const Case& c : areas) {
        f.m_nAreaUnit = c.unit;
        EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatArea(c.input, v, u); }), c.expected);
    }
}

TEST(UnitFormatter, UnitNamesAndConversions) {
    const char* names[] = {"km", "mi", "NM", "Dist"};
    for (int unit = 0; unit < 4; ++unit) {
        EXPECT_EQ(Narrow(WithDistanceUnit(unit).GetDistanceUnitName()), names[unit]);
    }

    // Each conversion in each unit: {km/h, km, metres, m/min} in, display values out.
    struct Row {
        int unit;
        double speed, distance, altitude, climb;
        int64_t pace;
    } rows[] = {
        {0, 100, 100, 100, 100, 3300000000},
        {1, 62.1504, 62.1504, 328.08399, 328.08399, 5309700339},
        {2, 53.99568, 53.99568, 328.08399, 328.08399, 6111600039},
        {3, 0, 100, 100, 100, 3300000000},
    };
    // In unit 3 speed comes out as 0 while the other conversions hand the input back. A pace is
    // time per distance, so it is divided by the factor that distance is multiplied by: 3.3e9 /
    // 0.621504 is 5309700339.8, cut to a whole number.
    for (const Row& r : rows) {
        const CUnitFormatter f = WithDistanceUnit(r.unit);
        EXPECT_NEAR(f.ConvertSpeed(100), r.speed, 1e-9) << r.unit;
        EXPECT_NEAR(f.ConvertDistance(100), r.distance, 1e-9) << r.unit;
        EXPECT_NEAR(f.DistanceToKm(r.distance), 100, 1e-9) << r.unit;
        EXPECT_NEAR(f.ConvertAltitude(100), r.altitude, 1e-9) << r.unit;
        EXPECT_NEAR(f.ConvertClimbRate(100), r.climb, 1e-9) << r.unit;
        EXPECT_EQ(f.ConvertPace(3300000000), r.pace) << r.unit;
    }
    // Dividing the largest pace by 0.621504 would leave the int64_t range, so the result stays at
    // the maximum.
    EXPECT_EQ(WithDistanceUnit(1).ConvertPace(INT64_MAX), INT64_MAX);

    EXPECT_DOUBLE_EQ(CUnitFormatter::MilesToKm(0.621504), 1.0);
    EXPECT_DOUBLE_EQ(CUnitFormatter::FeetToKm(1000), 0.3048);
    EXPECT_DOUBLE_EQ(CUnitFormatter::FeetToMetres(3.2808399), 1.0);
    EXPECT_DOUBLE_EQ(CUnitFormatter::KgToLbs(1), 2.20462262185);
    EXPECT_DOUBLE_EQ(CUnitFormatter::LbsToKg(2.20462262185), 1.0);

    CUnitFormatter f;
    f.m_nWeightUnit = 1;
    EXPECT_DOUBLE_EQ(f.ConvertWeight(10), 22.0462262185);
    f.m_nWeightUnit = 0;
    EXPECT_DOUBLE_EQ(f.ConvertWeight(10), 10);
    const double areas[] = {12345, 0.012345, 18.5175, 1.2345, 12345};
    for (int unit = 0; unit < 5; ++unit) {
        f.m_nAreaUnit = unit;
        EXPECT_NEAR(f.ConvertArea(12345), areas[unit], 1e-9) << unit;
    }

    int feet = 0;
    double inches = 0, cm = 0, total = 0;
    // The conversion does not round: the inches stay near 10.866, where FormatHeight shows 10.9.
    // That lets the pair go back to 180 cm below.
    CUnitFormatter::CmToFeetInches(180, feet, inches);
    EXPECT_EQ(feet, 5);
    EXPECT_NEAR(inches, 180 / 2.54 - 60, 1e-12);
    CUnitFormatter::CmToInches(180, total);
    EXPECT_NEAR(total, 180 / 2.54, 1e-12);
    CUnitFormatter::FeetInchesToCm(feet, inches, cm);
    EXPECT_NEAR(cm, 180, 1e-12);
}

TEST(UnitFormatter, OneInstanceStartingInMetricUnits) {
    CUnitFormatter& f = GetUnitFormatter();
    EXPECT_EQ(&f, &GetUnitFormatter());
    EXPECT_EQ(f.m_nDistanceUnit, 0);
    EXPECT_EQ(f.m_nWeightUnit, 0);
    EXPECT_EQ(f.m_nHeightUnit, 0);
    EXPECT_EQ(f.m_nAreaUnit, 0);
    f.m_nDistanceUnit = 1;
    EXPECT_EQ(Narrow(GetUnitFormatter().GetDistanceUnitName()), "mi");
    // The object lives on after this test, so a unit left at miles would reach whatever uses it
    // next in the same process.
    f.m_nDistanceUnit = 0;
}

TEST(UnitFormatter, NumbersIgnoreTheUserLocale) {
    testsupport::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had here";
    CUnitFormatter f;
    EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatDistance(12.5, v, u, true); }), "12.500|km");
    EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatSpeed(36.25, v, u, 1); }), "36.2|km/h");
    EXPECT_EQ(Shown([&](auto& v, auto& u) { f.FormatArea(1234.5, v, u); }), "1234.50|m*m");
    f.m_nHeightUnit = 1;
    std::u16string height;
    f.FormatHeight(180, height);
    EXPECT_EQ(Narrow(height), "5 ft 10.9 in");
}

}  // namespace
