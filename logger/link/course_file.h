// CourseFile: the file of courses (routes with check points) a sport logger follows, laid out
// from a buffer of points. A course begins at the buffer's first point and at every point with
// an activity; its name is that point's track name, its check points are its points of kind 1,
// named by their names.
//
// The file, all values little-endian, offsets from its start:
//   u32 course count C; C course headers of 32 bytes; one point record of 20 bytes a point, in
//   buffer order; name records of 20 bytes, for each course its own, then its check points'
//   (that is, in point order); the glyph bytes of the names sent as glyphs, in name order.
// Course header: u32 offset of its name record; u32 seconds from its first to its last point;
//   u32 its length in metres (great-circle distances between consecutive points, truncated);
//   i32 elevation of its last point minus that of its first (m, truncated); u32 its number of
//   points; u32 offset of its first point record; u32 its number of check points; u32 offset of
//   its first check point's name record, 0 without check points.
// Point record: f32 latitude; f32 longitude; i16 elevation (m, truncated); u16 1 for a check
//   point, plus the speed in 0.1 km/h (truncated, lower 15 bits) shifted up by one; u32 time
//   (seconds since 1970, lower 32 bits); u32 metres along its course from the course's start.
// Name record: u8 form (0 text, 1 glyphs); u8 characters (text, at most 14) or glyphs (at most
//   7); 14 bytes of ASCII characters or UTF-16 units, the rest zero; u32 offset of the name's
//   glyph bytes (32 a glyph), 0 for text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "logger/link/device_name.h"

class LogPointBuf_C;

class CourseFile {
  public:
    static constexpr int kHeaderSize = 32;
    static constexpr int kPointRecordSize = 20;
    static constexpr int kNameRecordSize = 20;

    // Both must outlive the object.
    CourseFile(LogPointBuf_C& points, const GlyphRenderer& glyphs);

    // Lays the courses out and names, in the buffer, the courses without a track name "FC_n"
    // (n: the course's index) and the check points without a name "CP_n" (n: the index among
    // the course's check points), all from 0. False, with nothing named, when courseCount is
    // not the number of courses the points begin: its headers would not fit their slots.
    bool Lay(int courseCount);
    // The length of the file in bytes, once laid out.
    uint64_t GetSize() const { return m_size; }
    // The whole file, once laid out.
    std::vector<uint8_t> GetBytes() const;

  private:
    struct Course {
        int first = 0;
        int points = 0;
        int checkPoints = 0;
        int nameRecord = 0;  // the index of its name record
        double km = 0;
    };

    LogPointBuf_C& m_points;
    const GlyphRenderer& m_glyphs;
    std::vector<Course> m_courses;
    int m_nameRecords = 0;
    uint64_t m_glyphBytes = 0;
    uint64_t m_size = 0;
};
