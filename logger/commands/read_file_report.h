// What Read Device Log tells of the files it read from a drive or a folder: for each file what it
// is (an activity, a track log, a course, a file that holds no activity such as a device's
// settings) and what of it was kept, with what its reader said of it. The texts come from the
// string tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logger/files/any/log_file_reader.h"
#include "logger/points/logger_result.h"

// One file's read.
struct ReadFileOutcome {
    std::u16string path;
    // The reading was cancelled before the file.
    bool cancelled = false;
    // No project was open to take what the file holds: the file was not read.
    bool noProject = false;
    // The file read earlier of which this one is a copy (SameActivityFiles): its activity is
    // read once, and this file is not read.
    std::u16string sameAs;
    // The import's result, and what the read met.
    LoggerResult result = kLoggerDone;
    LogFileNotes notes;
    // What was kept: tracks with their points, points of interest, or (of a course) routes
    // by their names with their places.
    int32_t tracks = 0;
    int64_t points = 0;
    int32_t pois = 0;
    std::vector<std::u16string> routes;
    int32_t places = 0;

    // Whether the file was read and what it holds kept: the import ended done, or its reader
    // read it and found nothing to keep. A file whose tracks or routes the project could not
    // store was not read, nor was one read with no project to take it.
    bool Read() const {
        return !cancelled && !noProject &&
               (result == kLoggerDone || (result == kLoggerNoData && notes.read));
    }
    // Whether the user needs to hear of the file beyond the read's success: all but an activity
    // or track log read whole, its tracks kept, that its reader had nothing to say of.
    bool IsNews() const;
    // Whether the file was not read, or was damaged: the report is a warning then.
    bool IsTrouble() const;
};

// The text of numbered placeholders "%1" to "%9" of the string id filled with the arguments,
// each taken as it is.
std::u16string FormatText(uint32_t id, const std::vector<std::u16string>& arguments);

// "1 track", "2 tracks": the count in the text of one id or the other.
std::u16string CountText(int64_t count, uint32_t oneId, uint32_t manyId);

// The file's line: its path, what it is and what was kept; then, a line each, what its reader
// said, but where that says only what the file's line says already.
std::u16string ReadFileOutcome_Text(const ReadFileOutcome& outcome);

// Every file's text under a heading; empty when no file is news.
std::u16string ReadFilesReport(const std::vector<ReadFileOutcome>& outcomes);
