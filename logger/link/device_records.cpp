/*
 * Translates between the device's fixed-size binary records and LogPoint_S. ConvertTrackRecord
 * reads a track record into a point, and BuildPoiRecord writes a point as a point-of-interest
 * record. Both work on little-endian fields at fixed offsets and expect the caller to provide a
 * full-size record.
 */
#include "logger/link/device_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "base/little_endian.h"
#include "base/narrow_string.h"
#include "logger/points/log_point.h"

namespace {

constexpr uint8_t kFlagMarked = 0x10;
constexpr uint8_t kFlagHeartRate = 0x20;
constexpr uint8_t kFlagCadence = 0x40;
constexpr uint8_t kFlagSensorSpeed = 0x80;

// Offsets in the point-of-interest record. The name has bytes 2 to 15, and the glyph area runs
// from 16 up to the latitude at 240.
constexpr int kNameAt = 2;
constexpr int kGlyphsAt = 16;
constexpr int kLatitudeAt = 240;
constexpr int kLongitudeAt = 244;
constexpr int kElevationAt = 248;
constexpr int kSymbolAt = 250;

int64_t DeviceEpoch() {
    static const int64_t epoch = [] {
        // Year 100 counts from 1900 and month 0 is January, so this is 2000-01-01 00:00. timegm
        // reads it as UTC, which keeps the result independent of the local time zone.
        std::tm start{};
        start.tm_year = 100;
        start.tm_mday = 1;
        return static_cast<int64_t>(timegm(&start));
    }();
    return epoch;
}

int16_t I16(const uint8_t* p) {
    return static_cast<int16_t>(quvoGetU16(p));
}

// A coordinate of the record; one that is no number (erased or damaged memory) lies off the
// globe, so that the record is left out rather than kept as one without a position.
double Coordinate(const uint8_t* p) {
    const float value = quvoGetF32(p);
    return std::isnan(value) ? 1000.0 : value;
}

}  // namespace

int16_t DeviceElevation(float metres) {
    if (std::isnan(metres)) return 0;
    // Clamped before the cast, since converting a float outside the int16_t range is undefined.
    // -12.9 gives -12, and 40000 gives 32767.
    return static_cast<int16_t>(std::clamp(std::trunc(metres), -32768.0f, 32767.0f));
}

int64_t DeviceTimeToTime(uint32_t deviceSeconds) {
    return DeviceEpoch() + deviceSeconds;
}

void ConvertTrackRecord(const uint8_t record[kTrackRecordSize], LogPoint_S& point) {
    point.Free();
    const uint8_t flags = record[17];
    point.kind = flags & kFlagMarked ? LogPoint_S::kNamedTrackPoint : LogPoint_S::kTrackPoint;
    point.time = DeviceTimeToTime(quvoGetU32(record));
    point.lat = Coordinate(record + 4);
    point.lon = Coordinate(record + 8);
    point.elevation = I16(record + 12);
    point.speed = static_cast<float>(quvoGetU16(record + 14) * 0.1);
    // Heart rate, cadence and sensor speed are taken only when their flag is set; otherwise the
    // point keeps what Free() left there.
    if (flags & kFlagHeartRate) point.heartRate = record[18];
    if (flags & kFlagCadence) point.cadence = record[19];
    point.baroAltitude = I16(record + 20);
    point.auxValue = I16(record + 22);
    if (flags & kFlagSensorSpeed)
        point.sensorSpeed = static_cast<float>(quvoGetU16(record + 28) * 0.1);
}

void BuildPoiRecord(const LogPoint_S& point, int glyphByteCount, const uint8_t* glyphBytes,
                    uint8_t record[kPoiRecordSize]) {
    // Clears the padding after a short name and, for a text name, the whole glyph area.
    std::memset(record, 0, kPoiRecordSize);
    quvoPutF32(record + kLatitudeAt, static_cast<float>(point.lat));
    quvoPutF32(record + kLongitudeAt, static_cast<float>(point.lon));
    quvoPutU16(record + kElevationAt, static_cast<uint16_t>(DeviceElevation(point.elevation)));
    quvoPutU16(record + kSymbolAt, point.symbol);
    const char16_t* name = point.name ? point.name.get() : u"";
    const int chars = static_cast<int>(std::char_traits<char16_t>::length(name));
    // The glyph byte count alone picks the form, not the characters of the name, so a caller that
    // wants glyphs must pass a count above 0.
    if (glyphByteCount < 1) {
        const int length = std::min(chars, kMaxTextNameChars);
        const quvoAStr_C text(name);
        record[0] = 0;
        record[1] = static_cast<uint8_t>(length);
        std::memcpy(record + kNameAt, text.GetBuffer(), static_cast<size_t>(length));
        return;
    }
    const int length = std::min(chars, kMaxGlyphChars);
    // Seven glyphs of 32 bytes make 224, which ends exactly where the latitude begins. A name of 9
    // characters with 288 glyph bytes keeps 7 characters and 224 bytes.
    constexpr int kGlyphArea = kMaxGlyphChars * kGlyphBytesPerChar;
    // A long name keeps the glyphs of its first characters: never more bytes than the area
    // holds, and never more than the caller gave.
    glyphByteCount = std::min(glyphByteCount, kGlyphArea);
    record[0] = 1;
    record[1] = static_cast<uint8_t>(length);
    for (int i = 0; i < length; ++i)
        quvoPutU16(record + kNameAt + 2 * i, static_cast<uint16_t>(name[i]));
    // Without glyph data the record still has the glyph form, with its pictures left zero.
    if (glyphBytes)
        std::memcpy(record + kGlyphsAt, glyphBytes, static_cast<size_t>(glyphByteCount));
}
