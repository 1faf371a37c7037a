/*
 * Turns a buffer of points into one binary block in two passes. Lay checks the course count, fills
 * in absent names and adds up the name records and glyph bytes; GetBytes then allocates exactly
 * that size and writes headers, points, names and glyphs at offsets derived from the same totals.
 * Lay must have succeeded first, and the points must stay unchanged in between, because the second
 * pass relies on what the first one counted.
 */
#include "logger/link/course_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/little_endian.h"
#include "logger/link/device_records.h"
#include "logger/points/log_point.h"
#include "store/values/geo_pos.h"

namespace {

bool IsCourseStart(const LogPoint_S& point, int index) {
    return index == 0 || point.activity != 0;
}

bool IsCheckPoint(const LogPoint_S& point) {
    return point.kind == LogPoint_S::kNamedTrackPoint;
}

bool HasText(const std::unique_ptr<char16_t[]>& text) {
    return text && text[0];
}

std::u16string Numbered(const char16_t* prefix, int number) {
    std::u16string text(prefix);
    for (char c : std::to_string(number)) text += static_cast<char16_t>(c);
    return text;
}

// Truncated toward zero into the field's range; what does not fit is held at the nearest
// bound, and what is no number counts as 0.
template <class Int>
Int Truncated(double value) {
    // C++ leaves the conversion of a NaN or an out-of-range double to an integer undefined, so
    // these cases are settled before the cast. As int32_t, -120.7 gives -120; as uint32_t it gives
    // 0.
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (t >= double(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

double StepKm(const LogPoint_S& from, const LogPoint_S& to) {
    return GeoDistanceKm(from.lon, from.lat, to.lon, to.lat);
}

uint32_t Metres(double km) {
    return Truncated<uint32_t>(km * 1000);
}

void PutU32(std::vector<uint8_t>& bytes, uint64_t at, uint64_t value) {
    quvoPutU32(bytes.data() + at, static_cast<uint32_t>(value));
}

}  // namespace

CourseFile::CourseFile(LogPointBuf_C& points, const GlyphRenderer& glyphs)
    : m_points(points), m_glyphs(glyphs) {}

bool CourseFile::Lay(int courseCount) {
    const int n = m_points.GetCount();
    int starts = 0;
    for (int i = 0; i < n; ++i) starts += IsCourseStart(m_points.GetAt(i), i);
    // Tested before anything is changed, so after a refusal the result of an earlier call still
    // stands. An empty buffer has 0 courses and passes only with a courseCount of 0.
    if (starts != courseCount) return false;

    m_courses.clear();
    m_nameRecords = 0;
    m_glyphBytes = 0;
    // Only the space a name takes matters here, so no renderer is passed: the form and the count
    // of a DeviceName do not depend on one.
    auto addName = [this](const std::unique_ptr<char16_t[]>& name) {
        ++m_nameRecords;
        const DeviceName sent = DeviceName::Of(name.get(), nullptr);
        if (sent.glyphs) m_glyphBytes += uint64_t(sent.count) * kGlyphBytesPerChar;
    };
    for (int i = 0; i < n; ++i) {
        LogPoint_S& point = m_points.GetAt(i);
        if (IsCourseStart(point, i)) {
            const int index = static_cast<int>(m_courses.size());
            // The name is set before addName measures it, so that a generated name is counted as
            // it will be written. An unnamed second course becomes "FC_1".
            if (!HasText(point.trackName)) point.SetTrackName(Numbered(u"FC_", index).c_str());
            Course course;
            course.first = i;
            course.nameRecord = m_nameRecords;
            m_courses.push_back(course);
            addName(point.trackName);
        } else {
            // Point 0 always starts a course, so here both a current course and a previous point
            // exist. The step into a new course belongs to neither course.
            m_courses.back().km += StepKm(m_points.GetAt(i - 1), point);
        }
        Course& course = m_courses.back();
        ++course.points;
        if (IsCheckPoint(point)) {
            if (!HasText(point.name)) point.SetName(Numbered(u"CP_", course.checkPoints).c_str());
            ++course.checkPoints;
            addName(point.name);
        }
    }
    // One course of two points with one check point and plain ASCII names takes 4 + 32 + 2 * 20 +
    // 2 * 20 = 116 bytes.
    m_size = 4 + uint64_t(kHeaderSize) * m_courses.size() + uint64_t(kPointRecordSize) * n +
             uint64_t(kNameRecordSize) * m_nameRecords + m_glyphBytes;
    return true;
}

std::vector<uint8_t> CourseFile::GetBytes() const {
    // With 2 courses and 10 points the point records begin at 4 + 2 * 32 = 68 and the name records
    // at 68 + 10 * 20 = 268.
    const uint64_t pointsAt = 4 + uint64_t(kHeaderSize) * m_courses.size();
    const uint64_t namesAt = pointsAt + uint64_t(kPointRecordSize) * m_points.GetCount();
    const uint64_t glyphsAt = namesAt + uint64_t(kNameRecordSize) * m_nameRecords;
    std::vector<uint8_t> bytes(static_cast<size_t>(m_size), 0);
    PutU32(bytes, 0, m_courses.size());

    for (size_t c = 0; c < m_courses.size(); ++c) {
        const Course& course = m_courses[c];
        const LogPoint_S& first = m_points.GetAt(course.first);
        const LogPoint_S& last = m_points.GetAt(course.first + course.points - 1);
        const uint64_t at = 4 + kHeaderSize * c;
        PutU32(bytes, at, namesAt + uint64_t(kNameRecordSize) * course.nameRecord);
        PutU32(bytes, at + 4, static_cast<uint32_t>(last.time - first.time));
        PutU32(bytes, at + 8, Metres(course.km));
        // Truncated as a signed value first, so that a descent survives: -120.7 is stored as the
        // two's complement of -120, where a direct conversion to uint32_t would hold it at 0.
        PutU32(bytes, at + 12,
               static_cast<uint32_t>(Truncated<int32_t>(double(last.elevation) - first.elevation)));
        PutU32(bytes, at + 16, static_cast<uint32_t>(course.points));
        PutU32(bytes, at + 20, pointsAt + uint64_t(kPointRecordSize) * course.first);
        PutU32(bytes, at + 24, static_cast<uint32_t>(course.checkPoints));
        // The course's own name record comes first, so that of its first check point is the next
        // one.
        PutU32(bytes, at + 28,
               course.checkPoints > 0
                   ? namesAt + uint64_t(kNameRecordSize) * (course.nameRecord + 1)
                   : 0);
    }

    uint64_t nameAt = namesAt;
    uint64_t glyphAt = glyphsAt;
    auto writeName = [&](const char16_t* name) {
        const DeviceName sent = DeviceName::Of(name, m_glyphs);
        uint8_t* record = bytes.data() + nameAt;
        record[0] = sent.glyphs ? 1 : 0;
        record[1] = static_cast<uint8_t>(sent.count);
        for (int i = 0; i < sent.count; ++i) {
            // Seven units of two bytes fill bytes 2 to 15, just short of the glyph offset at 16.
            if (sent.glyphs)
                quvoPutU16(record + 2 + 2 * i, static_cast<uint16_t>(sent.text[i]));
            else
                record[2 + i] = static_cast<uint8_t>(sent.text[i]);
        }
        // A text name needs no write here: its glyph offset is 0 already, as the whole buffer
        // began zeroed.
        if (sent.glyphs) {
            quvoPutU32(record + 16, static_cast<uint32_t>(glyphAt));
            std::memcpy(bytes.data() + glyphAt, sent.glyphBytes.data(), sent.glyphBytes.size());
            glyphAt += sent.glyphBytes.size();
        }
        nameAt += kNameRecordSize;
    };

    double km = 0;
    for (int i = 0; i < m_points.GetCount(); ++i) {
        const LogPoint_S& point = m_points.GetAt(i);
        const bool start = IsCourseStart(point, i);
        // Summed in the same order as in Lay, so the last point of a course carries the length
        // given in its header.
        km = start ? 0 : km + StepKm(m_points.GetAt(i - 1), point);
        uint8_t* record = bytes.data() + pointsAt + uint64_t(kPointRecordSize) * i;
        quvoPutF32(record, static_cast<float>(point.lat));
        quvoPutF32(record + 4, static_cast<float>(point.lon));
        quvoPutU16(record + 8, static_cast<uint16_t>(DeviceElevation(point.elevation)));
        // A speed of 12.34 becomes 123 tenths; for a check point the field then holds 123 * 2 + 1
        // = 247.
        const uint32_t tenths = static_cast<uint32_t>(Truncated<int32_t>(point.speed * 10.0));
        quvoPutU16(record + 10,
                   static_cast<uint16_t>((tenths & 0x7FFF) << 1 | (IsCheckPoint(point) ? 1 : 0)));
        quvoPutU32(record + 12, static_cast<uint32_t>(point.time));
        quvoPutU32(record + 16, Metres(km));
        // Lay counted the names in this order, and the headers' name offsets depend on it: a
        // starting point that is also a check point writes the course name first.
        if (start) writeName(point.trackName.get());
        if (IsCheckPoint(point)) writeName(point.name.get());
    }
    return bytes;
}
