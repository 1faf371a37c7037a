// The conversion of the fixes of a logger memory dump into tracks and points of interest of a
// project: the log is split into tracks at time gaps, at time going back and (for the models
// that log them) at new-log markers; waypoint fixes and button fixes become points of interest.
//
// The logger session calls it after parsing a dump, with the part of its progress range that
// the conversion may use.
#pragma once

#include <cstdint>
#include <string>

#include "logger/import/log_project_objects.h"
#include "logger/points/logger_result.h"

class LogRecordBuf_C;
struct LogRecord_S;
class wivProjectDB;
struct wivType_C;

// The stretch [start, end] of the progress bar that a conversion moves through.
struct LogConvertProgress {
    LogConvertProgress_Fn callback = nullptr;
    void* userData = nullptr;
    int32_t start = 0;
    int32_t end = 100;
};

// The name of a track that begins at the time: the user name followed by
// "%d/%02d/%02d_%02d:%02d" of the local time, or noUser followed by it without a user name.
std::u16string LogTrackName(const char* userName, int64_t seconds,
                            const char16_t* noUser = u"Track");

// These models log new-log markers and never split their logs at time gaps.
bool SplitsOnLogMarks(int32_t modelType);

// Whether the conversion takes the fix at all: it has a time and was not dropped.
bool LogFixIsTaken(const LogRecord_S& r);
// Whether a taken fix that is no waypoint fix begins a track: the first one does; after it,
// time going back from the last track point, a new-log marker on the models that log them, or
// on the others a gap to that point longer than splitMinutes (when above 0). gap is counted in
// units of which unitsPerSecond make a second.
bool LogFixBeginsTrack(bool first, int64_t gap, bool logMark, int32_t modelType,
                       int32_t splitMinutes, int64_t unitsPerSecond);

// Appends the lines it makes to the list; points of interest are of the project's "Place Mark"
// type. Fixes with time 0 or a negative speed are skipped. Returns kLogImportDone,
// kLogImportNothing when no fix was taken, or kLogImportTrackFailed / kLogImportCancelled,
// after which the lines it made are deleted again (the lines that were in the list before
// stay, as do the points of interest of waypoint fixes).
LoggerResult RecordsToProject(wivProjectDB* db, const wivType_C* lineType,
                              const LogRecordBuf_C& records, const char* userName,
                              wivObjList& lines, int32_t splitMinutes, int32_t modelType,
                              const LogConvertProgress& progress);
