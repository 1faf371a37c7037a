// The files the tracker reads as logs, whatever their kind: GPX files, and the FIT and TCX files
// of sport devices and training sites. Each kind has its reader, which hands its points to a GpxPointSink (gpx_log_reader.h)
// as the GPX reader does, so that the import, the file listings and the planner take every kind
// alike. A file is of the kind its first bytes show (a FIT header), else of the kind its
// extension names (without case), else GPX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logger/gpx_log_reader.h"
#include "logger/log_point.h"
#include "logger/logger_result.h"

enum class LogFileKind { kGpx, kFit, kTcx };

// What a read met besides its points, for every kind.
struct LogFileNotes {
    LogFileKind kind = LogFileKind::kGpx;
    // A GPX file's own notes: where it ends early, the points it left out.
    GpxReadNotes gpx;
    // What the reader of another kind says of the file, a line each, each naming the file: what
    // was wrong with it, what was left out, why it was not read.
    std::vector<std::u16string> messages;
    // The activity of the file as a whole where its reader learns it only after the points (a
    // FIT file's first session); 0 where the tracks' own activities stand.
    int32_t activity = 0;
    // The time of the file's first track point (seconds since 1970 UTC) and the distance the
    // file gives as its own (metres), where its reader knows them; 0 and -1 for none.
    int64_t firstTime = 0;
    double distance = -1;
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

// What a file of a kind that speaks of itself in its own messages (FIT) gives for the listings:
// the time of its first track point (its creation time where it has none), and its distance in
// metres. The file is read without its points being kept; for the time alone, only as far as
// its first track point. 0 and -1 for a GPX file and for a file that cannot be read.
struct LogFileSummary {
    int64_t time = 0;  // seconds since 1970 UTC
    double distance = -1;
};
LogFileSummary LogFile_Summary(const char16_t* path, bool withDistance);
