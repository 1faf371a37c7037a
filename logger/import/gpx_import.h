// The import of a log file, GPX or FIT (log_file_reader.h), as a log (Read Device Log, the sport
// log, the planner): the file is read and its points made into tracks and points of interest of
// the project as they come, so that a file of a million points is never held whole beside what
// is made of it.
#pragma once

#include <cstdint>
#include <vector>

#include "logger/files/any/log_file_reader.h"
#include "logger/import/points_to_project.h"

// Reads the file and converts its points as LoggerPointsToProject converts a buffer of them (the
// options' progress callback is not called, and no stationary points are dropped: that needs
// both neighbours of a point, and the caller reads such files into a buffer). activities
// receives the activity of each line appended to lines, in their order: that of the track or
// route it was made of, as the reader gives it on the track's first point (a FIT session's
// sport, a TCX activity's, a GPX track's mode; LogPointsOptions::lineActivities). A file that
// cannot be read to its end gives its read error and leaves nothing behind, activities
// untouched; otherwise the conversion's result. A file cut short or damaged keeps the points it
// completed before (GpxReader_ReadInto, FitReader_ReadInto, TcxReader_ReadInto); notes, when
// given, hear what the read met.
LoggerResult LogFileImport_Read(const char16_t* path, const LogPointsOptions& options,
                                wivObjList& lines, wivObjList& pois,
                                std::vector<int32_t>& activities, LogFileNotes* notes = nullptr);
