// The FIT writers: an activity (ActivityDescription) as a FIT activity file for training sites,
// and a course as a FIT course file for a sport device, as the protocol publishes them.
//
// An activity file: the header (14 bytes, with its CRC), file_id (type activity; the maker,
// product and serial number of the device that recorded it where known, else those of a program
// without a maker number), device_info naming this program as the file's creator, the timer's
// start, one record a sample with the values it holds (a sample without a position, as of an
// indoor ride, a record without one), the timer's stop and start around each pause, its stop
// after the last sample, the laps, one session a sport, one activity message, and the file's CRC.
// A course file: file_id (type course), course (its name and sport), one lap over it, the timer's
// start, its records, the timer's stop, and its course points with their names.
//
// A point costs little: a record has a field for each value any sample holds ("no value" where
// its own sample has none), so that its layout is defined once and kept on a local type for as
// long as records of it come; only a record without a position (or time), or with a height above
// 12,607 m or a speed above 65 m/s (the bigger fields), is of another. Every record carries its
// time: the maker's own decoder reads no compressed-timestamp headers. Values out of a field's
// range are not written (a height below -500 m, a heart rate above 254).
//
// The file is written beside the target and renamed onto it once complete: a failure or a cancel
// leaves the target as it was.
#pragma once

#include "logger/files/activity_description.h"

ActivityWriteOutcome FitWriter_WriteActivity(const char16_t* path,
                                             const ActivityDescription& activity,
                                             const ActivityWriteProgress& progress = {});

// The course's samples need positions; without times they are timed by ActivityCourseClock.
ActivityWriteOutcome FitWriter_WriteCourse(const char16_t* path, const ActivityDescription& course,
                                           const ActivityWriteProgress& progress = {});
