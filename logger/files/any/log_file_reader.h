// The logger's room files/: the files that loggers, sport devices and other programs write,
// read and written here, each format in a room of its own on what the formats share:
// - files/ itself: what every format uses: the sink a reader hands its points to
//   (log_point_sink.h), the XML reading of GPX and TCX (xml_log_reader.h) with the numbers and
//   times of their texts, the order of track points and the speeds they lack, the pauses of a
//   timer, the activity descriptions the writers take with the sports they are told by, and the
//   sessions and laps as the store keeps them;
// - fit/, tcx/ and gpx/: each format's reader and writer, and what only that format needs. They
//   sit side by side: a format includes what the formats share, never another format, so that
//   each reads and changes on its own;
// - any/, this header's room: what takes a file of any format and so includes them all: this
//   reader, which picks the format of a file, the export of activities and courses to FIT or
//   TCX, the points of a track made into an activity, and the logs left on drives. It sits above
//   the formats, not with the shared code: the formats include that, and what includes the
//   formats there would close a loop.
// A format knows points/ and the store, never the device link (link/) nor the import into
// projects (import/): a reader serves the import, the file listings and the planner alike.
//
// The files the tracker reads as logs, whatever their kind: GPX files, and the FIT and TCX files
// of sport devices and training sites. Each kind has its reader, which hands its points to a
// GpxPointSink (log_point_sink.h) as the GPX reader does, so that the import, the file listings and
// the planner take every kind alike. A file is of the kind its first bytes show (a FIT header),
// else of the kind its extension names (without case), else GPX.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/points/log_point.h"
#include "logger/points/logger_result.h"
#include "store/objects/device_thresholds.h"
#include "store/objects/lap_values.h"

enum class LogFileKind { kGpx, kFit, kTcx };

// The device that wrote a file, where the file names it (a FIT file's first file_id): its
// maker's number, its product and its serial number; -1 for what it does not give.
struct LogFileDevice {
    int32_t maker = -1;
    int32_t product = -1;
    int64_t serial = -1;
    // Whether it tells one device from every other: a serial number (0 is none in FIT).
    bool Known() const { return serial > 0; }
    bool operator==(const LogFileDevice& o) const {
        return maker == o.maker && product == o.product && serial == o.serial;
    }
};

// What a read met besides its points, for every kind.
struct LogFileNotes {
    LogFileKind kind = LogFileKind::kGpx;
    // A GPX file's own notes: where it ends early, the points it left out.
    GpxReadNotes gpx;
    // What the reader of another kind says of the file, a line each, each naming the file: what
    // was wrong with it, what was left out, why it was not read.
    std::vector<std::u16string> messages;
    // When the file's activity began (seconds since 1970 UTC), where its reader knows: the time
    // of its first track point, else what the file says of itself (a FIT file's creation time, a
    // TCX file's first timed Trackpoint without a position); and the distance the file gives as
    // its own (metres). 0 and -1 for none.
    int64_t firstTime = 0;
    double distance = -1;
    // Whether the reader read the file (its result was kLoggerDone), whatever the file held.
    bool read = false;
    // The FIT file's type (FitDevice::fileType: 4 activity, 6 course, 2 settings...); -1 for
    // another kind and for none.
    int32_t fitFileType = -1;
    // Whether the file holds a course, a plan to follow rather than an activity done: a FIT
    // file of the course type, a TCX file whose first item is a "Course".
    bool course = false;
    // Records kept as track points without a position (an indoor ride, a pool swim, a fix
    // lost): what a route, which runs through places, leaves out.
    int32_t withoutPosition = 0;
    // The sessions, laps and pool lengths a FIT or TCX file gives, with the device's figures
    // of each, in file order (LogLaps_Keep keeps them with the tracks made of the file).
    std::vector<wivLapValues> laps;
    // The athlete's thresholds the device counted its zones against (a FIT file's).
    wivDeviceThresholds thresholds;
    // The reader kept what it read though the file's CRC does not match its bytes (FIT).
    bool crcMismatch = false;
    // The reader found the file damaged, whatever it kept of it (FitReadNotes::damaged: a
    // damaged message, records of values no device records, a track no activity makes).
    bool damaged = false;
    // The device that wrote the file, where it says.
    LogFileDevice device;
    // Where a file cut short ends, as its reader counts: at a byte (FIT) or a line (GPX, TCX);
    // 0 for a whole file. And the line from which a GPX or TCX document is no well-formed XML
    // (what it completed before was kept); 0 for none.
    int64_t endedEarlyAtByte = 0;
    int endedEarlyAtLine = 0;
    int damagedAtLine = 0;
};

// The kind of the file at path (its first bytes, else its name).
LogFileKind LogFile_KindOf(const char16_t* path);

// The name patterns of the files the listings offer ("*.gpx", "*.fit", "*.tcx"), one a kind.
const std::vector<std::u16string>& LogFile_Masks();
// Whether the name matches one of them.
bool LogFile_IsListed(std::u16string_view name);

// Reads the file into the sink with the reader of its kind; the result as that reader gives it
// (GpxReader_ReadInto, FitReader_ReadInto, TcxReader_ReadInto).
LoggerResult LogFile_ReadInto(const char16_t* path, GpxPointSink& sink,
                              LogFileNotes* notes = nullptr);
// Appends the file's points to the buffer with the reader of its kind (GpxReader_Read,
// FitReader_Read, TcxReader_Read): a file that fails leaves the buffer as it was.
LoggerResult LogFile_Read(const char16_t* path, LogPointBuf_C& points,
                          LogFileNotes* notes = nullptr);

// What the listings show of a log file before it is read whole. The file is read only as far as
// its first track point that has a time (a FIT file's messages before it, a GPX or TCX
// document's elements before it), or whole when it has none.
struct LogFileHead {
    LogFileKind kind = LogFileKind::kGpx;
    // When the file's activity began (seconds since 1970 UTC): what its reader knows of it
    // (LogFileNotes::firstTime), else the time of its first track point, else of its first
    // waypoint; 0 where the file tells none.
    int64_t time = 0;
    // The time of its first track point that has one: where the first track an import makes of
    // the file starts; 0 for none.
    int64_t trackStart = 0;
    // A course (LogFileNotes::course).
    bool course = false;
    // A FIT file's type (LogFileNotes::fitFileType).
    int32_t fitFileType = -1;
    // The device that wrote it (LogFileNotes::device).
    LogFileDevice device;
};
// Once stop, when given, is set the reading ends at the next point (what it gives then is of no
// use); so it does in LogFile_OwnDistance.
LogFileHead LogFile_Head(const char16_t* path, const std::atomic<bool>* stop = nullptr);

// The distance a FIT file gives as its own (its sessions', else its records' last), in metres;
// -1 for a file of another kind, for none, and for a file that cannot be read.
double LogFile_OwnDistance(const char16_t* path, const std::atomic<bool>* stop = nullptr);
