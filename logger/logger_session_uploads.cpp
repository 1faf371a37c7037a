// What the sport loggers take from the computer: points of interest, finder points (slots the
// device can guide to) and courses, each built as a file image in memory and sent by the
// link's block transfer.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "logger/course_file.h"
#include "logger/log_point.h"
#include "logger/logger_link.h"
#include "logger/logger_session.h"
#include "logger/memory_file.h"

namespace {

constexpr int kFinderSlots = 10;
constexpr int kLargeFinderSlots = 20;

bool AppendPoi(FILE* file, const LogPoint_S& point, const GlyphRenderer& glyphs) {
    uint8_t record[kPoiRecordSize];
    EncodePoi(point, glyphs, record);
    return std::fwrite(record, 1, sizeof record, file) == sizeof record;
}

// A point at exactly 0, 0 is a gap, which is what a default LogPoint_S holds. A point without a
// position (NaN in both) compares unequal to 0 and counts as filled.
bool IsEmptySlot(const LogPoint_S& point) {
    return point.lat == 0 && point.lon == 0;
}

}  // namespace

void EncodePoi(const LogPoint_S& point, const GlyphRenderer& glyphs,
               uint8_t record[kPoiRecordSize]) {
    // name has to live until BuildPoiRecord returns, because the record is built from a pointer
    // into its glyph bytes.
    const DeviceName name = DeviceName::Of(point.name.get(), glyphs);
    BuildPoiRecord(point, name.glyphs ? static_cast<int>(name.glyphBytes.size()) : 0,
                   name.glyphBytes.data(), record);
}

int LoggerSession::UploadPois(const LogPointBuf_C& points) {
    return Run(kProgressConfigure, true, [&](LoggerLink& link) { return SendPois(link, points); });
}

int LoggerSession::SendPois(LoggerLink& link, const LogPointBuf_C& points) {
    const int count = points.GetCount();
    if (count == 0) return 0;
    FilePtr file = OpenMemoryFile();
    if (!file) return 11;
    for (int i = 0; i < count; ++i) {
        // The whole image is written before the upload starts, so a failed write sends no points.
        if (!AppendPoi(file.get(), points.GetAt(i), m_glyphs)) return 11;
    }
    return link.UploadPoiFile(count, file.get(), m_progress);
}

int LoggerSession::UploadFinderPoints(const LogPointBuf_C& points) {
    return Run(kProgressConfigure, true,
               [&](LoggerLink& link) { return SendFinderPoints(link, points); });
}

int LoggerSession::SendFinderRun(LoggerLink& link, int first, FILE* file) {
    // Records have a fixed size, so the length gives their number: three appended points make 3 *
    // kPoiRecordSize bytes and a count of 3.
    const long length = FileLengthAtEnd(file);
    return link.UploadFinderFile(first, static_cast<int>(length / kPoiRecordSize), file,
                                 m_progress);
}

// A point's index is its slot, and points past the limit are left out: of 25 points, type 6 or 9
// takes 20, other types 10. With slots 0, 1 and 3 filled and 2 empty, one transfer starts at 0
// with two records and another at 3 with one.
int LoggerSession::SendFinderPoints(LoggerLink& link, const LogPointBuf_C& points) {
    const int type = link.GetModelType();
    const int slots =
        std::min(points.GetCount(), type == 6 || type == 9 ? kLargeFinderSlots : kFinderSlots);
    // A run of filled slots goes in one transfer; empty slots are never sent, so the device
    // keeps what it holds in them.
    FilePtr run;
    int runFirst = 0;
    for (int slot = 0; slot < slots; ++slot) {
        const LogPoint_S& point = points.GetAt(slot);
        if (IsEmptySlot(point)) {
            // A gap ends the open run, if there is one. A failed transfer stops the loop; runs
            // sent before it are not undone.
            const int result = run ? SendFinderRun(link, runFirst, run.get()) : 0;
            if (result != 0) return result;
            // Without this the record of slot 3 in the example would be appended behind that of
            // slot 1, in a run that still starts at 0.
            run.reset();
            continue;
        }
        if (!run) {
            run = OpenMemoryFile();
            runFirst = slot;
            if (!run) return 11;
        }
        if (!AppendPoi(run.get(), point, m_glyphs)) return 11;
    }
    // A run that reaches the last slot has no gap after it to send it.
    return run ? SendFinderRun(link, runFirst, run.get()) : 0;
}

int LoggerSession::BuildCourseFile(int courseCount, LogPointBuf_C& points, FILE* file) const {
    // The size is checked before GetBytes makes the image. A failed layout, an oversized file and
    // a short write all answer 2.
    CourseFile course(points, m_glyphs);
    // Offsets in the file are 32-bit.
    if (!course.Lay(courseCount) || course.GetSize() > UINT32_MAX) return 2;
    const std::vector<uint8_t> bytes = course.GetBytes();
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 0 : 2;
}

int LoggerSession::UploadCourse(int courseCount, LogPointBuf_C& points) {
    return Run(kProgressConfigure, true,
               [&](LoggerLink& link) { return SendCourse(link, courseCount, points); });
}

int LoggerSession::SendCourse(LoggerLink& link, int courseCount, LogPointBuf_C& points) {
    if (points.GetCount() == 0) return 0;
    FilePtr file = OpenMemoryFile();
    if (!file) return 11;
    int result = BuildCourseFile(courseCount, points, file.get());
    // Measured only after a successful build, so that an error of BuildCourseFile is passed on
    // unchanged.
    if (result == 0 && FileLengthAtEnd(file.get()) > kMaxCourseFileBytes) result = 19;
    return result == 0 ? link.UploadCourseFile(courseCount, file.get(), m_progress) : result;
}
