/*
 * Finds out which kind of log a path holds and runs that kind's reader, so that callers get points
 * and one common set of notes whatever the format. A single table drives this: it gives the masks
 * for listing, the test of a file's first bytes and the functions that read. A read looks up its
 * table row, calls the row's function, and an overload of Take turns the reader's own notes into
 * LogFileNotes. The head and distance queries run the same readers with sinks that store no points
 * and can end the reading early.
 */
#include "logger/files/any/log_file_reader.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/file_wrappers.h"
#include "logger/files/fit/fit_laps.h"
#include "logger/files/fit/fit_profile.h"
#include "logger/files/fit/fit_reader.h"
#include "logger/files/tcx/tcx_reader.h"
#include "platform/file_find.h"

namespace {

// What a reader's own notes give to the notes of every kind.
void Take(GpxReadNotes&& read, LogFileNotes& notes) {
    // Copied, not moved, so the fields of read used below are still intact. No firstTime is set
    // for this kind, which leaves LogFile_Head to date such logs by the points its sink saw.
    notes.gpx = read;
    notes.endedEarlyAtLine = read.endedEarlyAtLine;
    notes.damagedAtLine = read.damagedAtLine;
}

void Take(FitReadNotes&& read, LogFileNotes& notes) {
    notes.messages = std::move(read.messages);
    notes.firstTime = read.firstTime;
    notes.distance = read.distance;
    notes.fitFileType = read.device.fileType;
    notes.course = read.device.fileType == fitprofile::file_id::kCourseFile;
    notes.withoutPosition = read.recordsWithoutPosition;
    notes.crcMismatch = read.crcMismatch;
    notes.damaged = read.damaged;
    notes.endedEarlyAtByte = read.endedEarlyAtByte;
    // Runs after messages has been moved out of read, so the laps must not depend on read.messages
    // here.
    notes.laps = LogLaps_OfFit(read);
    notes.thresholds = read.thresholds;
    notes.device = {read.device.manufacturer, read.device.product, read.device.serialNumber};
    // What the file says of itself stands for the time of a file without track points.
    if (notes.firstTime == 0) notes.firstTime = read.device.timeCreated;
}

void Take(TcxReadNotes&& read, LogFileNotes& notes) {
    notes.messages = std::move(read.messages);
    notes.firstTime = read.firstTime;
    notes.course = read.course;
    notes.withoutPosition = read.withoutPosition;
    notes.endedEarlyAtLine = read.endedEarlyAtLine;
    notes.laps = std::move(read.laps);
    notes.damagedAtLine = read.damagedAtLine;
}

// The notes type and reader are template arguments, so each instance is a plain function whose
// signature fits the table. The notes are taken over whatever the result, since LogFile_Head stops
// its reading on purpose and still needs them; notes.read alone tells whether the reading ended
// with kLoggerDone.
template <class Notes, LoggerResult (*Read)(const char16_t*, GpxPointSink&, Notes*)>
LoggerResult ReadIntoAs(const char16_t* path, GpxPointSink& sink, LogFileNotes& notes) {
    Notes read;
    const LoggerResult result = Read(path, sink, &read);
    Take(std::move(read), notes);
    notes.read = result == kLoggerDone;
    return result;
}

template <class Notes, LoggerResult (*Read)(const char16_t*, LogPointBuf_C&, Notes*)>
LoggerResult ReadAs(const char16_t* path, LogPointBuf_C& points, LogFileNotes& notes) {
    Notes read;
    const LoggerResult result = Read(path, points, &read);
    Take(std::move(read), notes);
    notes.read = result == kLoggerDone;
    return result;
}

// Whether the first bytes of a file are a FIT header.
bool IsFitHeader(const unsigned char* head, size_t size) {
    // The size is tested first: a file that is short or could not be opened leaves part or all of
    // head unset, and memcmp must not reach those bytes.
    return size >= static_cast<size_t>(fitprofile::kShortHeader) &&
           std::memcmp(head + 8, fitprofile::kSignature, sizeof fitprofile::kSignature) == 0;
}

// The reader of each kind; the first is the kind of a file that nothing else tells.
struct KindReader {
    LogFileKind kind;
    const char16_t* mask;
    // Whether a file's first bytes are of this kind; null where they do not tell.
    bool (*recognises)(const unsigned char* head, size_t size);
    LoggerResult (*readInto)(const char16_t*, GpxPointSink&, LogFileNotes&);
    LoggerResult (*read)(const char16_t*, LogPointBuf_C&, LogFileNotes&);
};

// The order counts: the first row is the fallback of ReaderOf, and both its searches take the
// first match. A new kind needs a row here and a Take overload for its notes.
const KindReader kReaders[] = {
    {LogFileKind::kGpx, u"*.gpx", nullptr, &ReadIntoAs<GpxReadNotes, GpxReader_ReadInto>,
     &ReadAs<GpxReadNotes, GpxReader_Read>},
    {LogFileKind::kFit, u"*.fit", &IsFitHeader, &ReadIntoAs<FitReadNotes, FitReader_ReadInto>,
     &ReadAs<FitReadNotes, FitReader_Read>},
    {LogFileKind::kTcx, u"*.tcx", nullptr, &ReadIntoAs<TcxReadNotes, TcxReader_ReadInto>,
     &ReadAs<TcxReadNotes, TcxReader_Read>},
};

// Must not be less than fitprofile::kShortHeader, or IsFitHeader could never succeed.
constexpr size_t kHeadBytes = 16;

// Content goes before name: a file "ride.gpx" that starts with a FIT header gets the FIT reader. A
// null path gets the first row.
const KindReader& ReaderOf(const char16_t* path) {
    if (!path) return kReaders[0];
    unsigned char head[kHeadBytes];
    // Stays 0 when the file cannot be opened, so that the name alone decides.
    size_t size = 0;
    if (FILE* file = quvoFOpen(path, u"rb")) {
        size = std::fread(head, 1, sizeof head, file);
        quvoFClose(file);
    }
    for (const KindReader& reader : kReaders) {
        if (reader.recognises && reader.recognises(head, size)) return reader;
    }
    const std::u16string_view name(path);
    for (const KindReader& reader : kReaders) {
        if (platform::MatchesMask(name, reader.mask)) return reader;
    }
    return kReaders[0];
}

// Keeps no point: notes the time of the first track point that has one, where it stops the
// reading, and of the first waypoint that has one.
class HeadSink : public GpxPointSink {
  public:
    explicit HeadSink(const std::atomic<bool>* stop) : m_stop(stop) {}

    // Returning false ends the reading. With a waypoint at time 100, a track point without time
    // and one at 160, the first two let it go on and the third ends it, leaving m_waypointTime 100
    // and m_trackStart 160.
    bool Add(LogPoint_S&& point) override {
        if (m_stop && *m_stop) return false;
        if (point.time == 0) return true;
        if (point.kind == LogPoint_S::kWayPoint) {
            if (m_waypointTime == 0) m_waypointTime = point.time;
            return true;
        }
        m_trackStart = point.time;
        return false;
    }
    bool KeepsExtensionPairs() const override { return false; }

    int64_t TrackStart() const { return m_trackStart; }
    int64_t WaypointTime() const { return m_waypointTime; }

  private:
    // Not owned and may be null; it must outlive the reading, during which another thread may set
    // it.
    const std::atomic<bool>* m_stop;
    int64_t m_trackStart = 0;
    int64_t m_waypointTime = 0;
};

// Keeps no point.
class NoPointSink : public GpxPointSink {
  public:
    explicit NoPointSink(const std::atomic<bool>* stop) : m_stop(stop) {}

    // Accepts points until stop is set, so that the reader gets to the end of the file and its
    // notes cover all of it.
    bool Add(LogPoint_S&&) override { return !(m_stop && *m_stop); }
    bool KeepsExtensionPairs() const override { return false; }

  private:
    const std::atomic<bool>* m_stop;
};

}  // namespace

// Opens the file to look at its first bytes, unlike LogFile_IsListed, which goes by the name
// alone.
LogFileKind LogFile_KindOf(const char16_t* path) {
    return ReaderOf(path).kind;
}

const std::vector<std::u16string>& LogFile_Masks() {
    static const std::vector<std::u16string> masks = [] {
        std::vector<std::u16string> all;
        for (const KindReader& reader : kReaders) all.emplace_back(reader.mask);
        return all;
    }();
    return masks;
}

bool LogFile_IsListed(std::u16string_view name) {
    for (const KindReader& reader : kReaders) {
        if (platform::MatchesMask(name, reader.mask)) return true;
    }
    return false;
}

LoggerResult LogFile_ReadInto(const char16_t* path, GpxPointSink& sink, LogFileNotes* notes) {
    LogFileNotes own;
    LogFileNotes& n = notes ? *notes : own;
    // Clears what a reused notes object still holds from an earlier file.
    n = LogFileNotes();
    const KindReader& reader = ReaderOf(path);
    // Set before the reading, so the kind is known even when the reader fails.
    n.kind = reader.kind;
    return reader.readInto(path, sink, n);
}

LoggerResult LogFile_Read(const char16_t* path, LogPointBuf_C& points, LogFileNotes* notes) {
    LogFileNotes own;
    LogFileNotes& n = notes ? *notes : own;
    n = LogFileNotes();
    const KindReader& reader = ReaderOf(path);
    n.kind = reader.kind;
    return reader.read(path, points, n);
}

LogFileHead LogFile_Head(const char16_t* path, const std::atomic<bool>* stop) {
    HeadSink sink(stop);
    LogFileNotes notes;
    // The result is ignored: the sink ends the reading at the first track point with a time, so an
    // incomplete reading is the normal case.
    LogFile_ReadInto(path, sink, &notes);
    LogFileHead head;
    head.kind = notes.kind;
    head.trackStart = sink.TrackStart();
    // The reader's own start time goes first, then the first timed track point, and a waypoint's
    // time only when neither exists; 0 when there is none at all.
    head.time = notes.firstTime != 0   ? notes.firstTime
                : head.trackStart != 0 ? head.trackStart
                                       : sink.WaypointTime();
    head.course = notes.course;
    head.fitFileType = notes.fitFileType;
    head.device = notes.device;
    return head;
}

double LogFile_OwnDistance(const char16_t* path, const std::atomic<bool>* stop) {
    if (LogFile_KindOf(path) != LogFileKind::kFit) return -1;
    NoPointSink sink(stop);
    FitReadNotes notes;
    // -1 stands for no answer, both for another kind and for a reading that did not end with
    // kLoggerDone; LogFileDistanceKm lists anything not above 0 as 0.
    return FitReader_ReadInto(path, sink, &notes) == kLoggerDone ? notes.distance : -1;
}
