/*
 * Checks coordinate values in both directions: degrees written as text through a pattern of %
 * codes, and typed text read back into degrees, either freely or through a field pattern such as
 * "HDD MM.m". Tables of cases carry the bulk of the rules, and a failing row prints its input, so
 * a new rule is best pinned by a new row. Degrees, kind and text are checked together because one
 * object holds them all and an out-of-range input must clear the text and zero the degrees. The
 * test of the setters runs a chain of calls on one object, where each result depends on the calls
 * before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "store/values/coord_value.h"
#include "tests/support/comma_locale.h"

namespace {

constexpr int kLon = CCoordValue::kLongitude;
constexpr int kLat = CCoordValue::kLatitude;
constexpr int kNone = CCoordValue::kNotSet;
constexpr int kInvalid = CCoordValue::kInvalid;

struct FormatCase {
    double degrees;
    int kind;
    // An empty pattern selects the default form, which gives the same text as "%H%D %m".
    const char* pattern;
    const char* expected;
};

TEST(CoordValue, FormatsEveryCode) {
    // Whole seconds carry, seconds with decimals do not. For 47.1499 the minutes are 8.994 and the
    // seconds 59.64, which round to 60 and give 47'9'0; 47.1497 has 58.92 seconds and stays at 47
    // 8 59. With "%.1s", 59.964 is printed as 60.0 and the minutes remain 59. A value without a
    // kind takes its letter as a longitude does, W below zero and E otherwise. "%C" cuts towards
    // zero, so -0.75 loses its sign.
    const FormatCase cases[] = {
        {25.5, kLat, "", "N25 30.000000"},
        {-121.25, kLon, "", "W121 15.000000"},
        {-121.25, kLon, "%H%D %m", "W121 15.000000"},
        // The guard of 1e-8 degrees makes 23.999999999 a whole 24.
        {23.999999999, kLat, "%D %M %S", "24 0 0"},
        {23.999999999, kLat, "%D %m", "24 0.000000"},
        // 59.964 seconds round to a whole minute, which carries into the minutes and degrees.
        {10.99999, kLat, "%D %M %S", "11 0 0"},
        {47.1499, kLat, "%D'%M'%S\"%H", "47'9'0\"N"},
        {-47.1499, kLon, "%M'%S", "9'0"},
        {47.1497, kLat, "%D %M %S", "47 8 59"},
        {179.99999, kLon, "%D %M %S", "180 0 0"},
        {10.99999, kLat, "%D %M %.1s", "10 59 60.0"},
        {10.99999, kLat, "%D %M %.3s", "10 59 59.964"},
        {0, kLat, "%H", "N"},
        {0, kLon, "%H", "E"},
        {-0.5, kNone, "%H", "W"},
        {0.5, kNone, "%h", "E"},
        {-33.5, kLat, "%h", "S"},
        {180, kLat, "%H%D", "N180"},
        {-180, kLat, "%H%D", "S180"},
        {47.123456, kLon, "%D", "47"},
        {47.123456, kLon, "%M'%S\"%H", "7'24\"E"},
        {47.123456, kLon, "%M'%.2s\"", "7'24.44\""},
        {-121.25, kLon, "%c", "-121.250000"},
        {-121.25, kLon, "%.2c|%C|%d", "-121.25|-121|121.250000"},
        {-0.75, kLon, "%C", "0"},
        {25.5, kLat, "%03D", "025"},
        {25.5, kLat, "%.5d", "25.50000"},
        {25.5, kLat, "%+d|%+D|% D|% c", "+25.500000|+25| 25| 25.500000"},
        {-25.5, kLat, "%+c|%05C|%08.2c", "-25.500000|-0025|-0025.50"},
        {25.5, kLat, "[%-6D][%6D][%-8.1d]", "[25    ][    25][25.5    ]"},
        {25.5, kLat, "%.0d|%#.0d|%.3D", "26|26.|025"},
        {0.25, kLat, "%.0D|%.0M", "|15"},
        {25.5, kLat, "%5H%%%5%", "N%%"},
        {25.5, kLat, "deg %D%", "deg 25%"},
        {25.5, kLat, "%D %x", "25 %x"},
        {25.5, kLat, "no codes", "no codes"},
    };
    for (const FormatCase& c : cases) {
        CCoordValue v(c.degrees, c.kind, c.pattern);
        // The constructor has already formatted the text; no call to Format is needed first.
        EXPECT_EQ(v.GetText(), c.expected) << c.degrees << " with \"" << c.pattern << "\"";
        EXPECT_EQ(v.GetKind(), c.kind) << c.degrees;
        // Exact equality on purpose: the guard and the rounding act on the text alone, and the
        // stored degrees stay as given.
        EXPECT_EQ(v.GetDegrees(), c.degrees);
    }
}

TEST(CoordValue, OutOfRangeBecomesInvalid) {
    // The limits are -180 and 180 inclusive, for latitudes too: the table above accepts 180 as
    // "N180". NaN must be refused as well, though it compares false with both limits.
    const double outside[] = {200.0, -180.0000001, 180.0000001, NAN, INFINITY};
    for (double degrees : outside) {
        CCoordValue v(degrees, kLat, "%D");
        EXPECT_TRUE(v.IsInvalid()) << degrees;
        EXPECT_EQ(v.GetText(), "");
        EXPECT_EQ(v.GetDegrees(), 0);
    }
    CCoordValue v(10.0, kLon, "%D");
    // A value that was valid turns invalid through the setter just as through the constructor.
    v.SetDegrees(-200);
    EXPECT_TRUE(v.IsInvalid());
    EXPECT_EQ(v.Format("%D"), "0");  // an invalid value holds 0 degrees
}

// A pattern comes from users and settings: whatever stands between '%' and the code letter, only
// flags, width and precision take effect, and nothing grows past 127 characters a number.
TEST(CoordValue, PatternsCannotInjectConversions) {
    // A sequence that is not understood is copied to the output as it stands, so a length
    // modifier, "*" or "1$" never acts as a conversion.
    const FormatCase cases[] = {
        {25.5, kLat, "%nD", "%nD"},
        // "h" is a code letter itself: "%h" gives the hemisphere, "hM" stays text.
        {25.5, kLat, "%*D|%ld|%lld|%hhM|%LS", "%*D|%ld|%lld|NhM|%LS"},
        // "%p%" is a "%%" with something between; "xD" is text.
        {25.5, kLat, "%p%xD", "%xD"},
        {25.5, kLat, "%1$D", "%1$D"},
        {25.5, kLat, "%.5.2d", "%.5.2d"},
        {25.5, kLat, "%-+ #0D", "+25"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(CCoordValue(c.degrees, c.kind, c.pattern).GetText(), c.expected) << c.pattern;
    }

    // The number is padded on the left and cut after 127 characters, so the digits at the far
    // right are lost and only blanks remain.
    EXPECT_EQ(CCoordValue(25.5, kLat, "%99999999999999999999D").GetText(), std::string(127, ' '));
    // The limit holds for each number, not for the whole text: 2 digits and 125 blanks make 127,
    // and the "|" still follows.
    EXPECT_EQ(CCoordValue(25.5, kLat, "%-200D|").GetText(), "25" + std::string(125, ' ') + "|");
    EXPECT_EQ(CCoordValue(25.5, kLat, "%0300D").GetText(), std::string(127, '0'));
    EXPECT_EQ(CCoordValue(25.5, kLat, "%.4000D").GetText(), std::string(127, '0'));
    const std::string longFraction = CCoordValue(25.5, kLat, "%.4000d").GetText();
    // The 4 characters of "25.5" and 123 zeros make up the 127.
    EXPECT_EQ(longFraction, "25.5" + std::string(123, '0'));
    // Exact binary digits, not printf's rounding at some shorter length.
    EXPECT_EQ(CCoordValue(0.1, kLat, "%.60d").GetText(),
              "0.100000000000000005551115123125782702118158340454101562500000");
}

// One typed text with the kind given beforehand and the degrees and kind expected afterwards.
struct ParseCase {
    const char* text;
    const char* pattern;  // empty: free form
    int kindIn;
    double degrees;
    int kindOut;
};

TEST(CoordValue, ParsesTypedTexts) {
    // The sign of the hemisphere applies to the whole sum, so S 33 52 10.5 is about -33.869583,
    // not -33 plus the minutes.
    const double south = -(33 + 52 / 60.0 + 10.5 / 3600);
    // A hemisphere letter, before or after the numbers, overrides the kind passed in; a leading
    // minus leaves the kind alone, and a trailing one is ignored. Sixty minutes and sixty seconds
    // are still accepted: N 0 60 60 is 1 + 1/60 degrees. Text without any digits, such as "x",
    // reads as a valid 0. With a pattern, a stray character inside a field is passed over: "N2x
    // 30" gives 2 degrees 30 minutes, 2.5.
    const ParseCase cases[] = {
        {"S 33 52 10.5", "", kNone, south, kLat},
        {"33 52 10.5 S", "", kLon, south, kLat},
        {"-33.5", "", kLon, -33.5, kLon},
        {" \t-33.5", "", kNone, -33.5, kNone},
        {"33.5-", "", kNone, 33.5, kNone},
        {"W 0 30", "", kNone, -0.5, kLon},
        {"E121.25", "", kNone, 121.25, kLon},
        {"N25 30.5", "", kNone, 25 + 30.5 / 60, kLat},
        {"12.5.3", "", kNone, 12.5, kNone},
        {"x", "", kLat, 0, kLat},
        {"180", "", kNone, 180, kNone},
        {"N 0 60 60", "", kNone, 1 + 1 / 60.0, kLat},
        {"N25 30.5", "HDD MM.m", kNone, 25 + 30.5 / 60, kLat},
        {"S33 52 10", "HDD MM SS", kNone, -(33 + 52 / 60.0 + 10 / 3600.0), kLat},
        {"E121.255", "HDDD.ddd", kNone, 121.255, kLon},
        {"W007.5", "HDDD.d", kLat, -7.5, kLon},
        {"N25 30", "HDD MM.mmm", kNone, 25.5, kLat},
        {"n25", "HDD", kLon, 25, kLon},
        {"N2x 30", "HDD MM", kNone, 2.5, kLat},
    };
    for (const ParseCase& c : cases) {
        CCoordValue v(c.text, c.pattern, c.kindIn);
        EXPECT_FALSE(v.IsInvalid()) << c.text << " / " << c.pattern;
        EXPECT_NEAR(v.GetDegrees(), c.degrees, 1e-12) << c.text << " / " << c.pattern;
        EXPECT_EQ(v.GetKind(), c.kindOut) << c.text << " / " << c.pattern;
        // The text stays as typed; it is not formatted anew from the degrees.
        EXPECT_EQ(v.GetText(), c.text);
    }
}

TEST(CoordValue, RejectsOutOfRangeParts) {
    // The loop does not read the last two columns here. "N25 30.5" fails with "HDD MM.M" but is
    // read with "HDD MM.m" above, so the decimals need the small letter. An empty text is refused,
    // unlike "x".
    const ParseCase cases[] = {
        {"33 61", "", kLat, 0, 0},
        {"33 30 60.5", "", kLat, 0, 0},
        {"181", "", kLon, 0, 0},
        {"180 30", "", kLon, 0, 0},  // each part fits, the sum does not
        {"", "", kLat, 0, 0},
        {"", "HDD", kLat, 0, 0},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999",
         "", kNone, 0, 0},
        {"N25 30.5", "HDD MM.M", kNone, 0, 0},
        {"N181", "HDDD", kNone, 0, 0},
    };
    for (const ParseCase& c : cases) {
        CCoordValue v(c.text, c.pattern, c.kindIn);
        EXPECT_TRUE(v.IsInvalid()) << c.text << " / " << c.pattern;
        EXPECT_EQ(v.GetText(), "");
        EXPECT_EQ(v.GetDegrees(), 0);
    }
}

// What a display shows can be typed back in and means the same coordinate.
TEST(CoordValue, FormattedTextsParseBack) {
    // Each tolerance covers the rounding of the last printed digit. Whole seconds are off by at
    // most half a second, 1/7200 degree; minutes with three decimals by 0.0005/60, about 8.3e-6,
    // which is below 1e-5.
    struct RoundTrip {
        const char* format;
        const char* parse;  // empty: free form
        double tolerance;
    } forms[] = {
        {"", "", 1e-8},
        {"%H%D %M %.4s", "", 1e-7},
        {"%H%D %M %S", "", 1.0 / 7200},
        {"%c", "", 1e-6},
        {"%H%.6d", "", 1e-6},
        {"%H%03D %02M %02S", "HDDD MM SS", 1.0 / 7200},
        {"%H%03D %06.3m", "HDDD MM.mmm", 1e-5},
    };
    for (double degrees : {47.123456, -121.98765, 0.0, 89.999, -179.5, 180.0}) {
        for (int kind : {kLon, kLat}) {
            for (const auto& f : forms) {
                CCoordValue shown(degrees, kind, f.format);
                // Parsed with no kind given, so a kind can come only from the letter in the text.
                CCoordValue typed(shown.GetText(), f.parse, kNone);
                ASSERT_FALSE(typed.IsInvalid()) << shown.GetText();
                EXPECT_NEAR(typed.GetDegrees(), degrees, f.tolerance)
                    << shown.GetText() << " from \"" << f.format << "\"";
                // Only formats that name %H themselves are checked for the kind; "%c" prints no
                // letter, and the empty default is passed over by this search.
                if (std::string(f.format).find('H') != std::string::npos) {
                    EXPECT_EQ(typed.GetKind(), kind) << shown.GetText();
                }
            }
        }
    }
}

TEST(CoordValue, ConstructorsAndSetters) {
    CCoordValue south('S', 33, 52, 10, "%H%D %M %S");
    EXPECT_EQ(south.GetText(), "S33 52 10");
    EXPECT_TRUE(south.IsLatitude());
    EXPECT_NEAR(south.GetDegrees(), -(33 + 52 / 60.0 + 10 / 3600.0), 1e-12);
    CCoordValue east('E', 8, 30, 0, "");
    EXPECT_EQ(east.GetText(), "E8 30.000000");
    EXPECT_TRUE(east.IsLongitude());
    // An unknown letter leaves the kind unset and the degrees positive.
    CCoordValue other('x', 8, 30, 0, "%c");
    EXPECT_EQ(other.GetKind(), kNone);
    EXPECT_EQ(other.GetText(), "8.500000");

    // The parts are joined with blanks and parsed; the empty last part adds no trailing blank.
    CCoordValue joined("N", "25", "30", "");
    EXPECT_EQ(joined.GetText(), "N25 30");
    EXPECT_DOUBLE_EQ(joined.GetDegrees(), 25.5);
    EXPECT_TRUE(joined.IsLatitude());
    CCoordValue joined4("W", "7", "15", "36");
    EXPECT_EQ(joined4.GetText(), "W7 15 36");
    // 7 + 15/60 + 36/3600 is 7.26, negative for W.
    EXPECT_DOUBLE_EQ(joined4.GetDegrees(), -7.26);

    CCoordValue copy(joined);
    EXPECT_EQ(copy.GetText(), "N25 30");
    CCoordValue assigned(kLon);
    EXPECT_TRUE(assigned.IsLongitude());
    assigned = south;
    EXPECT_EQ(assigned.GetText(), "S33 52 10");
    EXPECT_EQ(assigned.GetKind(), kLat);

    CCoordValue v;
    EXPECT_EQ(v.GetKind(), kNone);
    v.SetValue(-7.26, "%H%D %M %S", kLon);
    EXPECT_EQ(v.GetText(), "W7 15 36");
    v.SetDegrees(7.5);
    // Setting the degrees keeps the longitude kind but goes back to the default form, not to the
    // pattern given to SetValue.
    EXPECT_EQ(v.GetText(), "E7 30.000000");
    EXPECT_EQ(v.Format("%D"), "7");
    // Format also stores its result as the value's text.
    EXPECT_EQ(v.GetText(), "7");
    v.SetText("S 1 30", "", kLon);
    EXPECT_DOUBLE_EQ(v.GetDegrees(), -1.5);
    EXPECT_TRUE(v.IsLatitude());
    // No letter in this text, so the latitude from the step before is kept.
    v.AssignText("2 15");
    EXPECT_DOUBLE_EQ(v.GetDegrees(), 2.25);
    EXPECT_TRUE(v.IsLatitude());
    v.AssignText("N 200");
    EXPECT_TRUE(v.IsInvalid());
    // Reset also leads out of the invalid state, back to an unset kind.
    v.Reset();
    EXPECT_EQ(v.GetKind(), kNone);
    EXPECT_EQ(v.GetText(), "");
    EXPECT_EQ(v.GetDegrees(), 0);
}

TEST(CoordValue, PartsOfTheDegrees) {
    // The parts are taken from the magnitude, and the sign shows only in the letter: 0.123456 * 60
    // is 7.40736 minutes, and 0.40736 * 60 is 24.4416 seconds, rounded to 24.
    CCoordValue v(-47.123456, kLon, "");
    EXPECT_STREQ(v.GetHemisphere(), "W");
    EXPECT_EQ(v.GetWholeDegrees(), 47);
    EXPECT_NEAR(v.GetMinutes(), 7.40736, 1e-9);
    EXPECT_EQ(v.GetWholeMinutes(), 7);
    EXPECT_NEAR(v.GetSeconds(), 24.4416, 1e-7);
    EXPECT_EQ(v.GetRoundedSeconds(), 24);
}

TEST(CoordValue, NumbersIgnoreTheUserLocale) {
    testsupport::CommaLocale comma;
    // Without such a locale the checks would prove nothing, so the test is reported as skipped,
    // not passed.
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had here";
    EXPECT_EQ(CCoordValue(25.5, kLat, "").GetText(), "N25 30.000000");
    EXPECT_EQ(CCoordValue(-121.25, kLon, "%c|%08.3d").GetText(), "-121.250000|0121.250");
    // Reading is checked as well as writing: a parser that followed a decimal comma would stop at
    // the point and take 30 minutes for 30.5.
    EXPECT_DOUBLE_EQ(CCoordValue("N25 30.5", "", kNone).GetDegrees(), 25 + 30.5 / 60);
}

}  // namespace
