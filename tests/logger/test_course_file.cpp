// The course file a sport logger follows, built from points without a device and compared byte
// for byte with files laid out here by hand: headers, point records, names as text and as
// glyphs, names given to courses and check points without one, and a count that does not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"
#include "store/values/geo_pos.h"
#include "tests/logger/session_test_util.h"

namespace {

using sessiontest::Layout;
using sessiontest::StubGlyphBytes;
using sessiontest::StubGlyphs;

// Makes a plain track point. It takes latitude before longitude, unlike GeoDistanceKm. The first
// point of a buffer opens a course even without Start(), so a single course can be built from
// these alone.
LogPoint_S Point(int64_t time, double lat, double lon, float elevation, float kmh,
                 bool checkPoint = false, const char16_t* name = nullptr) {
    LogPoint_S p;
    p.InitTrackPoint(time, lat, lon, elevation, kmh, checkPoint, name, nullptr);
    return p;
}

// A course start: activity and, when given, the course's name.
LogPoint_S Start(LogPoint_S p, const char16_t* name = nullptr, int activity = 2) {
    // A null name leaves the course unnamed, and the builder then fills one in, such as "FC_0".
    p.SetActivity(name, activity);
    return p;
}

struct Built {
    int result;
    std::string bytes;
};

// Takes the points by non-const reference because building writes the made-up names back into
// them, which some tests check afterwards.
Built Build(int courseCount, LogPointBuf_C& points) {
    LoggerSession session;
    session.SetGlyphRenderer(&StubGlyphs);
    FILE* file = std::tmpfile();
    Built built{session.BuildCourseFile(courseCount, points, file), {}};
    // Needed between writing and reading the same stream, and it takes the reading back to the
    // first byte.
    std::rewind(file);
    // `c` is an int so that a 0xFF byte in the file is not taken for EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) built.bytes += static_cast<char>(c);
    std::fclose(file);
    return built;
}

// Cuts to whole metres and does not round: 1.2349 km gives 1234.
uint32_t Metres(double km) {
    return static_cast<uint32_t>(std::trunc(km * 1000));
}

double Km(const LogPoint_S& a, const LogPoint_S& b) {
    return GeoDistanceKm(a.lon, a.lat, b.lon, b.lat);
}

// Narrows unit by unit, so it suits ASCII names only. "(none)" tells a null name from an empty
// one.
std::string Name(const std::unique_ptr<char16_t[]>& text) {
    return text ? std::string(text.get(),
                              text.get() + std::char_traits<char16_t>::length(text.get()))
                : std::string("(none)");
}

TEST(CourseFile, SingleCourseWithoutNames) {
    LogPointBuf_C points(false);
    points.Add(Point(1000, 10, 20, 100.7f, 12.34f));
    points.Add(Point(1060, 10, 20.01, 90.2f, 5.0f));
    points.Add(Point(1125, 10.01, 20.01, -3.9f, 0.06f));
    const double d1 = Km(points.GetAt(0), points.GetAt(1));
    // Legs are summed in kilometres and cut to metres once. Adding legs already cut could come out
    // a metre short.
    const double d2 = d1 + Km(points.GetAt(1), points.GetAt(2));
    const Built built = Build(1, points);
    ASSERT_EQ(built.result, 0);

    // The height change in the header is cut after subtracting: -3.9 - 100.7 = -104.6 gives -104,
    // while the elevations already cut for the point records would give -103.
    Layout expected;
    expected.U32(1);
    // Header: name at 4 + 32 + 60 = 96, 125 s, the length, -3 - 100 truncated from -104.6.
    expected.U32(96).U32(125).U32(Metres(d2)).U32(static_cast<uint32_t>(-104));
    // Three points, the first at 4 + 32 = 36, then the number of check points and the offset of
    // their names, both 0 here.
    expected.U32(3).U32(36).U32(0).U32(0);
    // A point takes 20 bytes. Speed is stored in tenths, cut and not rounded, above the check
    // point bit: 12.34 gives 123, and 0.06 on the last point gives 0.
    expected.F32(10).F32(20).U16(100).U16(123 << 1).U32(1000).U32(0);
    expected.F32(10).F32(20.01f).U16(90).U16(50 << 1).U32(1060).U32(Metres(d1));
    expected.F32(10.01f)
        .F32(20.01f)
        .U16(static_cast<uint16_t>(-3))
        .U16(0)
        .U32(1125)
        .U32(Metres(d2));
    // A name entry is also 20 bytes: kind (0 for text), length, a 14-byte field and the offset of
    // its glyphs, 0 when it has none.
    expected.U8(0).U8(4).Text("FC_0", 14).U32(0);
    EXPECT_EQ(built.bytes, expected.Bytes());
    // The name given stays with the caller's points.
    EXPECT_EQ(Name(points.GetAt(0).trackName), "FC_0");
}

TEST(CourseFile, CourseStartingAtACheckPointNamesItTwice) {
    LogPointBuf_C points(false);
    // The first point carries two names: "Ride" for the course, and none for itself as a check
    // point, so it gets "CP_0".
    points.Add(Start(Point(50, 1, 2, 0, 0, true), u"Ride"));
    points.Add(Point(60, 1, 2.001, 0, 0));
    points.Add(Point(70, 1, 2.002, 0, 0, true, u"Top"));
    const Built built = Build(1, points);
    ASSERT_EQ(built.result, 0);
    // Names at 4 + 32 + 60 = 96: the course's, then its check points' in point order.
    const std::string& b = built.bytes;
    const auto* u = reinterpret_cast<const uint8_t*>(b.data());
    EXPECT_EQ(quvoGetU32(u + 4), 96u);
    EXPECT_EQ(quvoGetU32(u + 4 + 24), 2u);
    // The check point names follow the single course name: 96 + 20 = 116.
    EXPECT_EQ(quvoGetU32(u + 4 + 28), 116u);
    // With speed 0 the field holds just the check point bit. The three records lie 20 bytes apart,
    // at 36, 56 and 76.
    EXPECT_EQ(quvoGetU16(u + 36 + 10), 1);
    EXPECT_EQ(quvoGetU16(u + 56 + 10), 0);
    EXPECT_EQ(quvoGetU16(u + 76 + 10), 1);
    Layout names;
    names.U8(0).U8(4).Text("Ride", 14).U32(0);
    names.U8(0).U8(4).Text("CP_0", 14).U32(0);
    names.U8(0).U8(3).Text("Top", 14).U32(0);
    EXPECT_EQ(b.substr(96), names.Bytes());
    EXPECT_EQ(Name(points.GetAt(0).name), "CP_0");
}

TEST(CourseFile, EachCourseRestartsItsDistanceAndAOnePointCourseIsAllZero) {
    LogPointBuf_C points(false);
    points.Add(Start(Point(100, 0, 0, 10, 0)));
    points.Add(Point(200, 0, 0.01, 30, 0));
    points.Add(Start(Point(900, 5, 5, 50, 0), u"Back"));
    const Built built = Build(2, points);
    ASSERT_EQ(built.result, 0);
    const auto* u = reinterpret_cast<const uint8_t*>(built.bytes.data());
    // Points from 4 + 64 = 68, names from 68 + 60 = 128.
    const uint32_t first[8] = {128, 100, Metres(Km(points.GetAt(0), points.GetAt(1))), 20, 2, 68,
                               0,   0};
    // The second course's points start at 68 + 2 * 20 = 108 and its name at 128 + 20 = 148. With
    // one point, time, length and height change are all 0.
    const uint32_t second[8] = {148, 0, 0, 0, 1, 108, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(quvoGetU32(u + 4 + 4 * i), first[i]) << "first course, field " << i;
        EXPECT_EQ(quvoGetU32(u + 36 + 4 * i), second[i]) << "second course, field " << i;
    }
    // Distance field of the second course's only point: the first course's running distance must
    // not carry over.
    EXPECT_EQ(quvoGetU32(u + 108 + 16), 0u);
    // The length is passed because the text begins with a zero byte. The escape \4 is octal and
    // stops before the F; a hexadecimal one would swallow the F and C.
    EXPECT_EQ(built.bytes.substr(128, 6), std::string("\0\4FC_0", 6));
    EXPECT_EQ(built.bytes.substr(148, 6), std::string("\0\4Back", 6));
    EXPECT_EQ(built.bytes.size(), 168u);
}

TEST(CourseFile, NamesGoAsTextOrGlyphs) {
    const std::u16string ascii20 = u"abcdefghijklmnopqrst";
    const std::u16string wide10 = u"\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea\u00e0\u00e1\u00e2";
    LogPointBuf_C points(false);
    points.Add(Start(Point(1, 1, 1, 0, 0), u"Z\u00fcrich"));
    points.Add(Start(Point(2, 2, 2, 0, 0), u"Zurich"));
    points.Add(Start(Point(3, 3, 3, 0, 0), ascii20.c_str()));
    points.Add(Start(Point(4, 4, 4, 0, 0), wide10.c_str()));
    const Built built = Build(4, points);
    ASSERT_EQ(built.result, 0);
    // Points from 4 + 128 = 132, names from 212, glyph bytes from 292.
    Layout names;
    // One character outside ASCII turns the whole name into glyphs (kind 1), whose field holds
    // 16-bit units and whose offset points behind the four names: 212 + 4 * 20 = 292.
    names.U8(1).U8(6).Units(u"Z\u00fcrich", 14).U32(292);
    names.U8(0).U8(6).Text("Zurich", 14).U32(0);
    // The 14-byte field holds 14 text characters but only 7 units, so the 20-letter name is cut to
    // 14 and the ten-unit one below to 7.
    names.U8(0).U8(14).Text("abcdefghijklmn", 14).U32(0);
    names.U8(1).U8(7).Units(wide10.substr(0, 7), 14).U32(292 + 192);
    // Glyph bytes follow in name order. The six units of the first name take 192 bytes, which is
    // where the second name's offset comes from.
    names.Raw(StubGlyphBytes(u"Z\u00fcrich")).Raw(StubGlyphBytes(wide10.substr(0, 7)));
    EXPECT_EQ(built.bytes.substr(212), names.Bytes());
}

TEST(CourseFile, CountThatDiffersFromTheCourseStartsWritesNothing) {
    // Two courses start here, since the first point counts without an activity. So 0, 1 and 3 are
    // all wrong.
    for (int count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        LogPointBuf_C points(false);
        points.Add(Point(1, 1, 1, 0, 0, true));
        points.Add(Start(Point(2, 2, 2, 0, 0)));
        const Built built = Build(count, points);
        EXPECT_EQ(built.result, 2);
        EXPECT_TRUE(built.bytes.empty());
        // An unnamed check point that opens a course would get both names in a successful build; a
        // refused one leaves the caller's points untouched.
        EXPECT_EQ(Name(points.GetAt(0).trackName), "(none)");
        EXPECT_EQ(Name(points.GetAt(0).name), "(none)");
    }
}

TEST(CourseFile, SpeedKeepsItsLowerFifteenBitsBesideTheCheckPointBit) {
    LogPointBuf_C points(false);
    // 3300.0 km/h is 33000 tenths: 0x80E8, of which 0x00E8 stays.
    points.Add(Point(1, 1, 1, 40000, 3300.0f, true, u"Fast"));
    const Built built = Build(1, points);
    ASSERT_EQ(built.result, 0);
    const auto* u = reinterpret_cast<const uint8_t*>(built.bytes.data());
    // Bit 15 of 0x80E8 is lost when the speed moves up one place, leaving (0xE8 << 1) | 1 = 0x1D1.
    EXPECT_EQ(quvoGetU16(u + 36 + 10), (0xE8 << 1) | 1);
    // An elevation beyond the field is held at its bound.
    EXPECT_EQ(static_cast<int16_t>(quvoGetU16(u + 36 + 8)), 32767);
}

}  // namespace
