// The TCX writers: an activity (ActivityDescription) as a Training Center Database (version 2)
// of activities, and a course as one of a course, valid against the published schema. The
// document is UTF-8 and names this program as its author.
//
// An activity: one Activity a session (its Sport Running, Biking or Other, its Id its start),
// one Lap a lap with its totals (time, distance, calories, the heart rate, cadence and maximum
// speed the device gave, and in the activity extension the average speed and power), and in
// each lap its samples as Trackpoints: time, position, height, distance, heart rate (1 to 255:
// TCX has no heart rate of 0), cadence (whole turns) and, in the activity extension, speed and
// watts. A pause begins a new Track. A sample without a time is no Trackpoint (TCX has none).
// A course: its Name, one Lap over it, its samples with a position as Trackpoints (timed by
// ActivityCourseClock), its course points with their names and types. TCX cuts a course's name
// to 15 characters and a course point's to 10.
//
// The file is written beside the target and renamed onto it once complete: a failure or a cancel
// leaves the target as it was.
#pragma once

#include "logger/files/activity_description.h"

// The namespace of the activity extension (speed and watts of a Trackpoint, a Lap's averages),
// and the prefix the writer declares it as.
constexpr const char* kTcxActivityExtensionNamespace =
    "http://www.garmin.com/xmlschemas/ActivityExtension/v2";
constexpr const char* kTcxActivityExtensionPrefix = "ns3";

ActivityWriteOutcome TcxWriter_WriteActivity(const char16_t* path,
                                             const ActivityDescription& activity,
                                             const ActivityWriteProgress& progress = {});

ActivityWriteOutcome TcxWriter_WriteCourse(const char16_t* path, const ActivityDescription& course,
                                           const ActivityWriteProgress& progress = {});
