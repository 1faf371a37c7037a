// The tool's text reply read into the twelve values, and the value rules both readers share.
#include <gtest/gtest.h>

#include <string>

#include "photo/camera_values.h"
#include "photo/exif_date_time.h"
#include "photo/exif_info.h"

namespace {

// Checks how printed tag lines become stored values, using fixed strings and numbers only, so no
// photo file or tool process takes part. CExifInfo picks values out of a reply by tag name, and
// the free functions for exposure, camera names and dates are called directly. Expected times are
// built from calendar fields by FileTime, which fails the calling test when the fields make no
// valid date.
uint64_t FileTime(int y, int mo, int d, int h, int mi, int s) {
    uint64_t t = 0;
    wivDateTime f;
    f.year = y, f.month = mo, f.day = d, f.hour = h, f.minute = mi, f.second = s;
    EXPECT_TRUE(FileTimeFromFields(f, &t));
    return t;
}

TEST(ExifInfo, ConstructionValues) {
    CExifInfo info;
    EXPECT_EQ(info.GetShotTime(), 0u);
    EXPECT_FALSE(info.HasPosition());
    EXPECT_EQ(info.GetOrientation(), 1);
    EXPECT_EQ(info.GetExposure(), 1);
    EXPECT_EQ(info.GetMake(), "");
}

// A reply as the tool prints it with -n: aligned names, a colon, the value.
TEST(ExifInfo, ReadsTheToolsReply) {
    CExifInfo info;
    info.ReadExifText(
        "File Type                       : JPEG\n"
        "Date/Time Original              : 2008:05:03 14:22:07\n"
        "GPS Latitude                    : -33.8568\n"
        "GPS Longitude                   : 151.2153\n"
        "Orientation                     : 6\n"
        "Make                            : Canon\r\n"
        "Camera Model Name               : EOS 5D\n"
        "Flash                           : 25\n"
        "Focal Length                    : 24.5\n"
        "Exposure Time                   : 0.004\n"
        "F Number                        : 5.6\n"
        "ISO                             : 400\n"
        "Exposure Compensation           : -0.7\n"
        "Create Date                     : 2001:01:01 00:00:00\n"
        "a line without a colon\n");
    // The reply also ends with a Create Date of 2001, which must not replace this time.
    EXPECT_EQ(info.GetShotTime(), FileTime(2008, 5, 3, 14, 22, 7));
    EXPECT_TRUE(info.HasPosition());
    EXPECT_DOUBLE_EQ(info.GetLatitude(), -33.8568);
    EXPECT_DOUBLE_EQ(info.GetLongitude(), 151.2153);
    EXPECT_EQ(info.GetOrientation(), 6);
    EXPECT_EQ(info.GetMake(), " Canon");  // the blank after the colon stays; CR LF is one end
    EXPECT_EQ(info.GetModel(), " EOS 5D");
    EXPECT_TRUE(info.GetFlashFired());
    EXPECT_DOUBLE_EQ(info.GetFocalLength(), 24.5);
    // The exposure is kept as the whole number under the fraction: 1 / 0.004 = 250.
    EXPECT_EQ(info.GetExposure(), 250);
    EXPECT_DOUBLE_EQ(info.GetFNumber(), 5.6);
    EXPECT_EQ(info.GetIso(), 400);
    EXPECT_DOUBLE_EQ(info.GetExposureCompensation(), -0.7);
}

TEST(ExifInfo, OnlyTheOriginalDateSetsTheShotTimeAndTheLastLineWins) {
    CExifInfo info;
    info.ReadExifText("Create Date : 2001:01:01 00:00:00\n");
    EXPECT_EQ(info.GetShotTime(), 0u);
    info.ReadExifText(
        "Date/Time Original : 2001:01:01 00:00:00\n"
        "Date/Time Original : 2002:02:02 02:02:02\n"
        "Date/Time Original : 0000:00:00 00:00:00\n"
        "Date/Time Original : 2003:03\n");
    // A later line wins only if its date is valid. The all-zero date is refused, and "2003:03" has
    // no day, which counts as 0, so the time from 2002 stays.
    EXPECT_EQ(info.GetShotTime(), FileTime(2002, 2, 2, 2, 2, 2));
}

// A missing longitude does not make the position bad; that is for a coordinate that is present but
// unreadable.
TEST(ExifInfo, ALatitudeAloneGivesAPosition) {
    CExifInfo info;
    info.ReadExifText("GPS Latitude : -33.8568\n");
    EXPECT_TRUE(info.HasPosition());
    EXPECT_FALSE(info.HasBadPosition());
    EXPECT_DOUBLE_EQ(info.GetLatitude(), -33.8568);
}

// The tool prints nothing after the colon's blank for a rational with a zero denominator.
TEST(ExifInfo, ACoordinateThatIsNoNumberIsABadPosition) {
    // The C library's number parsing accepts "inf" and "nan", so a successful parse alone is not
    // enough. The valid longitude does not make up for the bad latitude.
    for (const char* value : {" ", " inf", " nan", " x"}) {
        CExifInfo info;
        info.ReadExifText(std::string("GPS Latitude :") + value + "\nGPS Longitude : 10\n");
        EXPECT_TRUE(info.HasBadPosition()) << value;
        EXPECT_DOUBLE_EQ(info.GetLatitude(), 0) << value;
    }
}

TEST(ExifInfo, TagValueNeedsTheExactNameBeforeTheFirstColon) {
    struct Case {
        const char* line;
        const char* tag;
        const char* value;
    } cases[] = {
        {"Make : Nikon", "Make", " Nikon"},
        {"  Make\t: a:b", "Make", " a:b"},
        {"make : Nikon", "Make", ""},
        {"Make", "Make", ""},
        {"Make :", "Make", ""},
        {"Maker : x", "Make", ""},
        {"Date/Time Original : 2008:05:03 14:22:07", "Date/Time Original", " 2008:05:03 14:22:07"},
    };
    // Blanks and tabs around the name are ignored, but case counts. The value is all that follows
    // the first colon, later colons included. An absent tag and an empty value both give an empty
    // string, so callers cannot tell them apart.
    for (const Case& c : cases) {
        EXPECT_EQ(CExifInfo::GetTagValue(c.line, c.tag), c.value) << c.line;
    }
}

// 25 is 16 + 8 + 1 and fires through its 1; 16 and 24 have only higher bits set and do not.
TEST(ExifInfo, FlashFiresOnTheLowBits) {
    struct Case {
        const char* value;
        bool fired;
    } cases[] = {{" 16", false}, {" 25", true}, {" 0", false}, {" 1", true}, {" 24", false}};
    for (const Case& c : cases) {
        CExifInfo info;
        info.SetFlash(c.value);
        EXPECT_EQ(info.GetFlashFired(), c.fired) << c.value;
    }
}

// Below a second the reciprocal is rounded: 1/62 gives 60 and 0.125 gives 8, then 10, while 125
// and 15 keep their final 5. From two seconds up the result is negative seconds. For 1e-12 the
// reciprocal, like 1e12 itself, is beyond 32 bits.
TEST(CameraValues, ExposureTimes) {
    struct Case {
        double seconds;
        bool stored;
        int32_t exposure;
    } cases[] = {
        {1 / 249.6, true, 250}, {1.0 / 125, true, 125},   {1.0 / 62, true, 60}, {0.004, true, 250},
        {0.0125, true, 80},     {0.125, true, 10},        {0.25, true, 0},      {0.0666, true, 15},
        {1.0 / 30, true, 30},   {1.0 / 1000, true, 1000}, {2.5, true, -2},      {2, true, -2},
        {0, false, 0},          {-1, false, 0},           {1e-12, false, 0},    {1e12, false, 0},
    };
    for (const Case& c : cases) {
        // No accepted case expects 7, so finding it afterwards shows that a refused time leaves
        // the output untouched.
        int32_t exposure = 7;
        EXPECT_EQ(ExposureFromSeconds(c.seconds, &exposure), c.stored) << c.seconds;
        EXPECT_EQ(exposure, c.stored ? c.exposure : 7) << c.seconds;
    }
}

TEST(CameraValues, NamesAreTrimmedAndCut) {
    EXPECT_EQ(CameraNameText(u" Canon"), u"Canon");
    // The explicit length of 9 keeps the two NULs in the string; without it the text would end at
    // the first one.
    EXPECT_EQ(CameraNameText(std::u16string(u"NIKON  \0\0", 9)), u"NIKON");
    EXPECT_EQ(CameraNameText(std::u16string(200, u'x')), std::u16string(127, u'x'));
    EXPECT_EQ(CameraNameText(u"   "), u"");
}

TEST(ExifDateTime, ParsesAsTheCameraWroteIt) {
    struct Case {
        const char* text;
        uint64_t expected;
    } cases[] = {
        {"2008:05:03 14:22:07", FileTime(2008, 5, 3, 14, 22, 7)},
        {"2008:05:03", FileTime(2008, 5, 3, 0, 0, 0)},  // missing numbers count 0
        {"2008:05:03  14:22:07", FileTime(2008, 5, 3, 14, 22, 7)},
        {"2008:02:29 00:00:00", FileTime(2008, 2, 29, 0, 0, 0)},
        {"2009:02:29 00:00:00", 0},
        {"0000:00:00 00:00:00", 0},
        {"2008:13:01 00:00:00", 0},
        {"2008:05:03 24:00:00", 0},
        {"1600:12:31 23:59:59", 0},
        {"99999999999:01:01 00:00:00", 0},
        {"", 0},
        {"    :  :     :  :  ", 0},
    };
    // 0 stands for a refused date: 2009 has no 29 February, and 1600 lies before 1601, where file
    // times begin.
    for (const Case& c : cases) EXPECT_EQ(ParseExifDateTime(c.text), c.expected) << c.text;
}

TEST(ExifDateTime, FormatsAndSplitsBack) {
    EXPECT_EQ(FormatExifDateTime(FileTime(2010, 3, 1, 0, 30, 0)), "2010:03:01 00:30:00");
    EXPECT_EQ(FormatExifDateTime(FileTime(1601, 1, 1, 0, 0, 0)), "1601:01:01 00:00:00");
    // File times count 100 ns steps, so 10000000 adds one second and reaches the year 10000, which
    // no longer fits four digits.
    EXPECT_EQ(FormatExifDateTime(FileTime(9999, 12, 31, 23, 59, 59) + 10000000), "");
}

}  // namespace
