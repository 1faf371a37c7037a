// What the programs' exports of activities and courses share: the two formats, the names of the
// files made of an activity's name and date, the protocol's sport of the sport log's types, and
// the writing of a batch of files, one an activity or a course.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logger/files/activity_description.h"

enum class ActivityFileFormat { kFit, kTcx };

// The format of its extension, "fit" or "tcx" as written (the exports name formats in lower
// case); false for any other text.
bool ActivityFileFormatOf(const std::u16string& extension, ActivityFileFormat* format);
// "fit" or "tcx".
const char16_t* ActivityFileExtension(ActivityFileFormat format);

// The protocol's sport of a sport log's sport type (0 cycling, 1 running, 2 hiking,
// 3 motorcycling, 4 rowing, 5 skiing, 6 multi-sport, 9 swimming); generic for any other.
int32_t ActivitySportOfSportType(int32_t sportType);

// "<name> <yyyy-mm-dd>.<extension>" of the day of localSeconds (seconds since 1970 in the user's
// time); without a date for localSeconds 0. The name is made safe as a file's (SanitizeFileName);
// an empty one is "Activity".
std::u16string ActivityExportFileName(const std::u16string& name, int64_t localSeconds,
                                      const char16_t* extension);
// The files of the names in the folder, in order: a name that came before is numbered, "<name>
// (2).<extension>", "(3)" ..., so that no file of the batch takes the place of another.
std::vector<std::u16string> ActivityExportPaths(const std::u16string& folder,
                                                const std::vector<std::u16string>& names);

// The file names of the first count paths (without their folders), a line each.
std::u16string ActivityFileNameLines(const std::vector<std::u16string>& paths, size_t count);

// One file of a batch: where it goes, and what it holds, made when its turn comes (a batch of
// long activities holds one at a time).
struct ActivityExportFile {
    std::u16string path;
    std::function<ActivityDescription()> make;
};

// What a batch did: the outcome of the file that ended it (kLoggerDone when every file was
// written; of a batch that goes on past a file not written, the last such file's), how many
// files were written, and each file's outcome in order as far as the batch came.
struct ActivityBatchOutcome {
    ActivityWriteOutcome last;
    size_t written = 0;
    std::vector<ActivityWriteOutcome> each;
};

// What a batch does after a file that could not be written: stop there, or go on with the next.
// A cancel always ends it.
enum class ActivityBatchFailure { kStop, kGoOn };

// Hears which file of the batch is written (its index) and how far, 0 to 100; false cancels.
using ActivityBatchProgress = std::function<bool(size_t file, int percent)>;

// Writes the files in order as activity files (or, with course, as course files) in the format,
// each beside its place and put there when complete (fit_writer.h, tcx_writer.h). A cancel, and
// unless the batch goes on the first file that is not written, ends the batch: the files written
// before it stay, nothing of the file begun is left.
ActivityBatchOutcome WriteActivityFiles(const std::vector<ActivityExportFile>& files,
                                        ActivityFileFormat format, bool course,
                                        const ActivityBatchProgress& progress = {},
                                        ActivityBatchFailure failure = ActivityBatchFailure::kStop);
