// The FIT reader: reads the activity, course and locations files of sport devices (the binary
// FIT protocol) as LogPoint_S points and hands them, in file order, to the same kind of sink as
// the GPX reader (GpxPointSink, gpx_log_reader.h): track points from `record` messages, split
// into tracks where the timer paused; waypoints from course points and saved locations. What
// the points do not carry (the device, laps, sessions and their sports, what was left out) goes
// to the notes. The reader makes no project objects.
//
// The file is read through a buffer of a fixed size, message by message; no more of it is held
// at a time, whatever its length. Several FIT files chained in one file are read one after the
// other. Definitions may be little- or big-endian; compressed-timestamp headers and developer
// fields (skipped by their sizes) are read as the protocol has them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logger/gpx_log_reader.h"
#include "logger/log_point.h"
#include "logger/logger_result.h"

// The device that wrote the file, from its first `file_id` message; -1 (0 for the time) where
// the file gives no value.
struct FitDevice {
    int32_t fileType = -1;  // 4 activity, 6 course, 8 locations...
    int32_t manufacturer = -1;
    int32_t product = -1;
    int64_t serialNumber = -1;
    int64_t timeCreated = 0;  // seconds since 1970 UTC
    std::u16string productName;
};

// A `lap` message: its start and end (the message's time), where it ended, and its sport.
struct FitLap {
    int64_t start = 0;  // seconds since 1970 UTC, 0 for none
    int64_t end = 0;
    bool hasEndPosition = false;
    double endLat = 0;
    double endLon = 0;
    int32_t sport = -1;  // the protocol's sport number, -1 for none
};

// A `session` message: one sport of the activity, from start to end.
struct FitSession {
    int64_t start = 0;
    int64_t end = 0;
    int32_t sport = -1;
    int32_t subSport = -1;
    double distance = -1;  // metres, -1 for none
};

// What a read met besides its points.
struct FitReadNotes {
    FitDevice device;
    std::vector<FitLap> laps;
    std::vector<FitSession> sessions;
    // The activity (LogPoint_S::activity) of the file's first session, else of its `sport`
    // message, else 1.
    int32_t activity = 1;
    // The time of the first point read and the distance of the file in metres: the sessions'
    // total, else the last distance a record gave; -1 for none.
    int64_t firstTime = 0;
    double distance = -1;
    // The FIT files read from the file (several when chained).
    int32_t fitFiles = 0;
    // The byte at which a file cut short ends; 0 for a file that ended whole.
    int64_t endedEarlyAtByte = 0;
    // A header or file CRC that does not match the bytes.
    bool crcMismatch = false;
    // Messages that could not be read, and the rest of their FIT file with them: a message of a
    // local type that no definition gave, a definition or message larger than its FIT file.
    int32_t unreadMessages = 0;
    // Records without a position (an indoor ride): no points.
    int32_t recordsWithoutPosition = 0;
    // Records and waypoints left out for a position beyond the globe (or exactly at 0,0, where
    // devices put a missing fix; waypoints also for none), and records for a time that is no
    // calendar time (before 1998: seconds since the device was switched on) or goes back more
    // than a year behind the record before it in its FIT file.
    int32_t skippedPositions = 0;
    int32_t skippedTimes = 0;
    // One line for each thing that was wrong, each naming the file: what the user is told.
    std::vector<std::u16string> messages;
};

// The LogPoint_S::activity of the protocol's sport number: running 3, cycling and e-biking 2,
// walking and hiking 4, motorcycling and driving 5, any other 1.
int32_t FitReader_ActivityOfSport(int32_t sport);

// Reads the file into the sink, each point handed on as soon as its message is read.
// Track points: the record's time, position (semicircles as degrees), height (enhanced altitude,
// else altitude, as elevation and barometric altitude; kGeoNoValue without one), speed (enhanced,
// else speed, in km/h; a record without one takes that of its steps to its neighbours as in
// GPX), heart rate, cadence (with its fractional part), temperature and power. A value that
// the file marks invalid (all bits set) is no value: 0, the height kGeoNoValue. The first point
// of each track carries the activity known when it is read (1 at least, the sport of a session
// usually follows the points: notes.sessions has it) and the name of a course; EndTrack gives
// the activity known then. A new track begins where the timer starts again after it stopped
// (`event` messages of the timer; the record a device writes as the timer stops ends the track
// before), and with each chained FIT file.
// Waypoints: course points (name, time, position) and saved locations (name, description,
// height).
// Left out and counted in the notes: records without a position, records and waypoints whose
// position is beyond the globe, records whose time is no calendar time or goes back decades
// (more than a year: a time far ahead is kept, but the records after it are not measured
// against it).
// A file cut short keeps every message it completed, notes.endedEarlyAtByte saying where it
// ends. A message of an undefined local type, or a definition or message that claims more
// bytes than its FIT file holds, is said, and the rest of that FIT file (up to the end its
// header gives) is skipped; chained files after it are read. A CRC that does not match is said;
// what was read is kept only when every message could be read (else kLoggerFileFailed).
// Everything said goes to notes.messages and, once each, to the program's trace (PrjTrace).
// kLoggerDone; kLoggerFileFailed when the file cannot be opened or read, its CRC does not match
// while a message could not be read, or the sink stopped it (the sink has then had points it
// must take back itself); kLoggerNoData when it does not begin with a FIT header.
LoggerResult FitReader_ReadInto(const char16_t* path, GpxPointSink& sink,
                                FitReadNotes* notes = nullptr);

// Appends the points to the buffer (its filter applies to every point). The first point of each
// track carries the activity of the session it lies in (else that of the file, notes.activity)
// and the course's name. A file that fails leaves the buffer as it was.
LoggerResult FitReader_Read(const char16_t* path, LogPointBuf_C& points,
                            FitReadNotes* notes = nullptr);
