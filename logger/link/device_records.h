// The fixed little-endian records the sport loggers (model families 5, 6, 9, 10) exchange in
// their binary blocks, and the device's time base: unsigned 32-bit seconds since
// 2000-01-01 00:00:00 UTC.
//
// Track record, 32 bytes: u32 time, f32 latitude, f32 longitude, i16 elevation (m), u16 speed
// (0.1 km/h), a byte not read, u8 flags (0x10 marked point, 0x20 heart rate, 0x40 cadence, 0x80
// sensor speed present), u8 heart rate, u8 cadence, i16 barometric altitude (m), i16 a further
// value, four bytes not read, u16 sensor speed (0.1 km/h), two bytes not read.
//
// Point record, 256 bytes, zero where nothing is said: u8 name form (0 8-bit text, 1 UTF-16
// units with glyph pictures), u8 name length (at most 14 resp. 7), 14 bytes of name, 224 bytes
// of glyph pictures (32 a character), f32 latitude, f32 longitude, i16 elevation (m), i16
// symbol, four zero bytes.
#pragma once

#include <cstdint>

struct LogPoint_S;

constexpr int kTrackRecordSize = 32;
constexpr int kPoiRecordSize = 256;
// One track of the device's track index.
constexpr int kTrackIndexRecordSize = 64;
constexpr int kGlyphBytesPerChar = 32;
constexpr int kMaxGlyphChars = 7;
constexpr int kMaxTextNameChars = 14;

// Metres truncated toward zero into a record's 16 bits; what does not fit is held at the
// nearest bound rather than wrapped into a wrong height, and what is no number counts as 0.
int16_t DeviceElevation(float metres);

// Seconds since 1970 UTC of a device time.
int64_t DeviceTimeToTime(uint32_t deviceSeconds);

// The point (emptied first) of one track record.
void ConvertTrackRecord(const uint8_t record[kTrackRecordSize], LogPoint_S& point);

// The point record of a point of interest. glyphByteCount below 1 sends the name as 8-bit text
// (form 0); otherwise as UTF-16 units with the glyph pictures (form 1), at most 7 characters
// and 224 glyph bytes.
void BuildPoiRecord(const LogPoint_S& point, int glyphByteCount, const uint8_t* glyphBytes,
                    uint8_t record[kPoiRecordSize]);
