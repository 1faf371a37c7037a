// The sport loggers' track and point records: their conversion from and to points, byte for
// byte, and the device's time base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/little_endian.h"
#include "logger/link/device_records.h"
#include "logger/points/log_point.h"

namespace {

// Checks conversions between raw device bytes and LogPoint_S in both directions: the track test
// builds a record by hand and reads it into a point, the point test builds a record from a point.
// Targets hold junk beforehand, so a field the conversion leaves unset shows as a mismatch. This
// constant is 2000-01-01 00:00 UTC in Unix seconds, the device clock's zero, which the time and
// track tests add to device seconds.
constexpr int64_t kYear2000 = 946684800;

TEST(DeviceTime, CountsFrom2000Utc) {
    EXPECT_EQ(DeviceTimeToTime(0), kYear2000);
    EXPECT_EQ(DeviceTimeToTime(86400), kYear2000 + 86400);
    // 4294967295 + 946684800 = 5241652095 no longer fits 32 bits, so the count has to be taken as
    // unsigned and widened before the addition.
    EXPECT_EQ(DeviceTimeToTime(0xFFFFFFFFu), kYear2000 + 0xFFFFFFFFLL);
}

// The cases tell the flag bits apart: 0x10 sets kind 1, 0x20 lets the heart rate through, 0x40 the
// cadence and 0x80 the sensor speed. So 0x90 gives kind 1 and a sensor speed alone.
struct TrackCase {
    uint8_t flags;
    int kind;
    float heartRate;
    float cadence;
    float sensorSpeed;
};

TEST(DeviceTrackRecord, ConvertsEveryFieldAndOnlyFlaggedSensors) {
    uint8_t record[kTrackRecordSize] = {};
    quvoPutU32(record, 86400);
    quvoPutF32(record + 4, 47.3769f);
    quvoPutF32(record + 8, -8.5417f);
    // Heights are two's complement in 16 bits: -12 is stored as 0xFFF4, which would come out as
    // 65524 if read unsigned.
    quvoPutU16(record + 12, static_cast<uint16_t>(-12));
    quvoPutU16(record + 14, 123);
    record[16] = 0xEE;  // not read
    record[18] = 142;
    record[19] = 88;
    quvoPutU16(record + 20, static_cast<uint16_t>(-3));
    quvoPutU16(record + 22, 777);
    // Speeds are in tenths: 251 becomes 25.1, as 123 at offset 14 becomes 12.3.
    quvoPutU16(record + 28, 251);
    const TrackCase cases[] = {
        {0x00, 0, 0, 0, 0},     {0x60, 0, 142, 88, 0},     {0x30, 1, 142, 0, 0},
        {0x90, 1, 0, 0, 25.1f}, {0xF0, 1, 142, 88, 25.1f}, {0x10, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flags));
        record[17] = c.flags;
        LogPoint_S point;
        point.SetName(u"left over");
        point.temperature = 9;
        ConvertTrackRecord(record, point);
        EXPECT_EQ(point.kind, c.kind);
        EXPECT_EQ(point.time, kYear2000 + 86400);
        EXPECT_EQ(point.lat, double(47.3769f));
        EXPECT_EQ(point.lon, double(-8.5417f));
        EXPECT_EQ(point.elevation, -12.0f);
        EXPECT_EQ(point.speed, 12.3f);
        EXPECT_EQ(point.heartRate, c.heartRate);
        EXPECT_EQ(point.cadence, c.cadence);
        EXPECT_EQ(point.sensorSpeed, c.sensorSpeed);
        EXPECT_EQ(point.baroAltitude, -3.0f);
        EXPECT_EQ(point.auxValue, 777.0f);
        // The point starts empty.
        EXPECT_EQ(point.name, nullptr);
        EXPECT_EQ(point.temperature, 0.0f);
    }
}

// Form 0 stores ASCII at one byte a character, up to 14; form 1 stores little-endian UTF-16, up to
// 7. The length counts the characters stored, so a name of 20 ASCII letters gives 14.
struct PoiCase {
    const char* name;
    std::u16string pointName;
    int glyphBytes;
    float elevation;
    int form;
    int length;
    std::string nameBytes;  // the 14 bytes at offset 2
    int glyphBytesStored;
    int16_t storedElevation;
};

TEST(DevicePoiRecord, NameFormsLengthsGlyphsAndElevation) {
    const std::string zeros(14, '\0');
    const PoiCase cases[] = {
        {"short text", u"Home", 0, 431.9f, 0, 4, std::string("Home") + std::string(10, '\0'), 0,
         431},
        {"20 ASCII characters", u"ABCDEFGHIJKLMNOPQRST", 0, -12.7f, 0, 14, "ABCDEFGHIJKLMN", 0,
         -12},
        {"empty name", u"", 0, 0, 0, 0, zeros, 0, 0},
        {"6 glyphs", u"Z\u00fcrich", 6 * 32, 5, 1, 6, std::string("Z\0\xfc\0r\0i\0c\0h\0\0\0", 14),
         192, 5},
        // Nine characters: the first seven, and no more glyph bytes than the area holds.
        {"9 non-ASCII characters", u"\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4",
         9 * 32, 1, 1, 7, std::string("\xe4\0\xe4\0\xe4\0\xe4\0\xe4\0\xe4\0\xe4\0", 14), 224, 1},
        // Heights the record cannot hold stay at its bounds.
        {"too high", u"Top", 0, 40000.5f, 0, 3, std::string("Top") + std::string(11, '\0'), 0,
         32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogPoint_S point;
        point.InitPoi(c.pointName.c_str(), 47.5, -122.25, c.elevation, 41, 0, nullptr);
        std::string glyphs(static_cast<size_t>(c.glyphBytes), '\0');
        // Starting at 1 gives the 224 bytes that fit the values 1 to 224, none of which can pass
        // for zero fill.
        for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<char>(i + 1);
        uint8_t record[kPoiRecordSize];
        // With junk underneath, the zeros expected in the unused name, glyph and tail bytes must
        // come from the builder.
        std::memset(record, 0xCC, sizeof record);
        BuildPoiRecord(point, c.glyphBytes, reinterpret_cast<const uint8_t*>(glyphs.data()),
                       record);
        EXPECT_EQ(record[0], c.form);
        EXPECT_EQ(record[1], c.length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 2), 14), c.nameBytes);
        for (int i = 0; i < 224; ++i) {
            const int expected = i < c.glyphBytesStored ? (i + 1) & 0xFF : 0;
            ASSERT_EQ(record[16 + i], expected) << "glyph byte " << i;
        }
        EXPECT_EQ(quvoGetF32(record + 240), 47.5f);
        EXPECT_EQ(quvoGetF32(record + 244), -122.25f);
        // The fraction is cut toward zero: 431.9 gives 431 and -12.7 gives -12, where rounding
        // would give 432 and -13.
        EXPECT_EQ(static_cast<int16_t>(quvoGetU16(record + 248)), c.storedElevation);
        EXPECT_EQ(static_cast<int16_t>(quvoGetU16(record + 250)), 41);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 252), 4), std::string(4, '\0'));
    }
}

}  // namespace
