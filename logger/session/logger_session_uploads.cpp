// What the sport loggers take from the computer: points of interest, finder points (slots the
// device can guide to) and courses, each built as a file image in memory and sent by the
// link's block transfer.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/narrow_string.h"
#include "logger/link/course_file.h"
#include "logger/link/device_name.h"
#include "logger/link/logger_link.h"
#include "logger/link/memory_file.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"

namespace {

constexpr int kFinderSlots = 10;
constexpr int kLargeFinderSlots = 20;
// The model family that keeps its finder points as numbered waypoints.
constexpr int kFinderWaypointFamily = 7;

bool AppendPoi(FILE* file, const LogPoint_S& point, const GlyphRenderer& glyphs) {
    uint8_t record[kPoiRecordSize];
    EncodePoi(point, glyphs, record);
    return std::fwrite(record, 1, sizeof record, file) == sizeof record;
}

bool IsEmptySlot(const LogPoint_S& point) {
    return point.lat == 0 && point.lon == 0;
}

}  // namespace

void EncodePoi(const LogPoint_S& point, const GlyphRenderer& glyphs,
               uint8_t record[kPoiRecordSize]) {
    const DeviceName name = DeviceName::Of(point.name.get(), glyphs);
    BuildPoiRecord(point, name.glyphs ? static_cast<int>(name.glyphBytes.size()) : 0,
                   name.glyphBytes.data(), record);
}

LoggerResult LoggerSession::UploadPois(const LogPointBuf_C& points) {
    return Run(kProgressConfigure, true, [&](LoggerLink& link) { return SendPois(link, points); });
}

LoggerResult LoggerSession::SendPois(LoggerLink& link, const LogPointBuf_C& points) {
    const int count = points.GetCount();
    if (count == 0) return kLoggerDone;
    FilePtr file = OpenMemoryFile();
    if (!file) return kLoggerFileFailed;
    for (int i = 0; i < count; ++i) {
        if (!AppendPoi(file.get(), points.GetAt(i), m_glyphs)) return kLoggerFileFailed;
    }
    return link.UploadPoiFile(count, file.get(), m_progress);
}

LoggerResult LoggerSession::UploadFinderPoints(const LogPointBuf_C& points) {
    return Run(kProgressConfigure, true,
               [&](LoggerLink& link) { return SendFinderPoints(link, points); });
}

LoggerResult LoggerSession::WriteFinderPoints(const LogPointBuf_C& points) {
    return Run(kProgressConfigure, false,
               [&](LoggerLink& link) { return SendFinderWaypoints(link, points); });
}

LoggerResult LoggerSession::SendFinderWaypoints(LoggerLink& link, const LogPointBuf_C& points) {
    if (link.GetModelType() != kFinderWaypointFamily) return kLoggerNotOffered;
    const int count = std::min(points.GetCount(), kWrittenFinderPoints);
    for (int i = 0; i < count; ++i) {
        const LogPoint_S& point = points.GetAt(i);
        // The device shows these names as text only: what it cannot show goes as a stand-in.
        const quvoAStr_C name(DeviceFieldName(point.name.get()).c_str());
        // Each point takes its share of the bar from 10 to 100.
        m_progress.SetRange(10 + 90 * i / count, 10 + 90 * (i + 1) / count);
        const LoggerResult result = link.AddWaypoint(i, name, point.lat, point.lon, m_progress);
        // A point the device did not take is a failed finder list.
        if (result != kLoggerDone)
            return result == kLoggerCancelled ? result : kLoggerFinderWriteFailed;
        if (i + 1 < count && !m_progress.Report(kProgressConfigure)) return kLoggerCancelled;
    }
    return kLoggerDone;
}

LoggerResult LoggerSession::SendFinderRun(LoggerLink& link, int first, FILE* file) {
    const long length = FileLengthAtEnd(file);
    return link.UploadFinderFile(first, static_cast<int>(length / kPoiRecordSize), file,
                                 m_progress);
}

LoggerResult LoggerSession::SendFinderPoints(LoggerLink& link, const LogPointBuf_C& points) {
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
            const LoggerResult result =
                run ? SendFinderRun(link, runFirst, run.get()) : kLoggerDone;
            if (result != kLoggerDone) return result;
            run.reset();
            continue;
        }
        if (!run) {
            run = OpenMemoryFile();
            runFirst = slot;
            if (!run) return kLoggerFileFailed;
        }
        if (!AppendPoi(run.get(), point, m_glyphs)) return kLoggerFileFailed;
    }
    return run ? SendFinderRun(link, runFirst, run.get()) : kLoggerDone;
}

LoggerResult LoggerSession::BuildCourseFile(int courseCount, LogPointBuf_C& points,
                                            FILE* file) const {
    CourseFile course(points, m_glyphs);
    // Offsets in the file are 32-bit.
    if (!course.Lay(courseCount) || course.GetSize() > UINT32_MAX) return kLoggerUnsendable;
    const std::vector<uint8_t> bytes = course.GetBytes();
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? kLoggerDone
                                                                            : kLoggerUnsendable;
}

LoggerResult LoggerSession::UploadCourse(int courseCount, LogPointBuf_C& points) {
    return Run(kProgressConfigure, true,
               [&](LoggerLink& link) { return SendCourse(link, courseCount, points); });
}

LoggerResult LoggerSession::SendCourse(LoggerLink& link, int courseCount, LogPointBuf_C& points) {
    if (points.GetCount() == 0) return kLoggerDone;
    FilePtr file = OpenMemoryFile();
    if (!file) return kLoggerFileFailed;
    LoggerResult result = BuildCourseFile(courseCount, points, file.get());
    if (result == kLoggerDone && FileLengthAtEnd(file.get()) > kMaxCourseFileBytes)
        result = kLoggerCourseTooLarge;
    return result == kLoggerDone ? link.UploadCourseFile(courseCount, file.get(), m_progress)
                                 : result;
}
