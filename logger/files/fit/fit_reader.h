// The FIT reader: reads the activity, course and locations files of sport devices (the binary
// FIT protocol) as LogPoint_S points and hands them, in file order, to the same kind of sink as
// the GPX reader (GpxPointSink, log_point_sink.h): track points from `record` messages, a track
// a session, the timer's pauses marked on the points that end them; waypoints from course
// points and saved locations. What the points do not carry (the device, laps, sessions and
// their sports and totals, the lengths of a pool, what was left out or damaged) goes to the
// notes. The reader makes no project objects.
//
// The file is read twice through a buffer of a fixed size, message by message; no more of it
// is held at a time, whatever its length. The first pass decodes only what the records need
// from messages that may follow them (sessions, laps, sport, timestamp correlation, the
// creation time); the second reads the records. Several FIT files chained in one file are read
// one after the other, each on its own. Definitions may be little- or big-endian; compressed-
// timestamp headers and developer fields (skipped by their sizes) are read as the protocol has
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logger/files/activity_description.h"
#include "logger/files/log_point_sink.h"
#include "logger/points/log_point.h"
#include "logger/points/logger_result.h"
#include "store/objects/device_thresholds.h"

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

// What a `lap` and a `session` message say of the stretch they close: its start, its end (its
// start plus its elapsed time, as the device counted it: the message's own time can lie; see
// FitReader_ReadInto), its sport and sub-sport (the protocol's numbers), and its totals: the total
// elapsed time (from start to end), total timer time (the timer running: pauses left out) and
// total distance, and the device's own figures of it (its speeds in m/s, the enhanced speed
// where given; no descent). Times in seconds since 1970 UTC, 0 for none (a time of the device's
// own clock taken to calendar time where the file correlates them); -1 for a value the message
// does not give.
struct FitStretch {
    double start = 0;
    double end = 0;
    int32_t sport = -1;
    int32_t subSport = -1;
    ActivityTotals totals;
    double normalizedPower = -1;  // watts
    // Of a pool swim: the lengths swum, and the swim stroke (the protocol's number).
    int32_t activeLengths = -1;
    int32_t swimStroke = -1;
    // Which of the FIT files chained in the file gave it, from 0.
    int32_t fitFile = 0;
};

// A `lap` message: also where it ended, and what ended it (the protocol's lap trigger).
struct FitLap : FitStretch {
    bool hasEndPosition = false;
    double endLat = 0;
    double endLon = 0;
    int32_t trigger = -1;
};

// A `length` message: a length of a pool, swum (active) or spent resting at the wall. Its end is
// its start and elapsed time, as the device writes its own time when it stores the length.
struct FitLength {
    int64_t start = 0;
    double elapsedTime = -1;
    double timerTime = -1;
    double avgSpeed = -1;  // m/s
    int32_t strokes = -1;
    int32_t swimStroke = -1;
    bool active = true;
    int32_t fitFile = 0;
};

// A `session` message: one sport of the activity, one track.
struct FitSession : FitStretch {
    // The track points of its track handed to the sink; 0 when it made no track. The tracks of
    // a FIT file with sessions are those of its sessions with points, in their order.
    int32_t trackPoints = 0;
};

// A pause of the device's timer, from its stop to its start again, in seconds since 1970 UTC
// with their fraction: where the timer's `event` messages put them, as far as the timer times of
// the sessions and laps allow (LogTimer_Pauses, timer_pauses.h).
struct FitTimerPause {
    double stop = 0;
    double start = 0;
    int32_t fitFile = 0;
};

// What a read met besides its points.
struct FitReadNotes {
    FitDevice device;
    // Of every FIT file of the file, in file order.
    std::vector<FitLap> laps;
    std::vector<FitSession> sessions;
    std::vector<FitLength> lengths;
    // The activity (LogPoint_S::activity) of the file's first session with a sport, else of its
    // first FIT file's `sport` message, course or first lap, else 1.
    int32_t activity = 1;
    // The time of the first point read and the distance of the file in metres: the sessions'
    // total, else the last distance a record gave; -1 for none.
    int64_t firstTime = 0;
    double distance = -1;
    // The FIT files read from the file (several when chained).
    int32_t fitFiles = 0;
    // Whether anything of the file could not be read as it was written (a FIT file cut short,
    // a damaged message, a CRC that does not match, bytes that are no FIT file, most values
    // absurd, records whose time is none, what its sessions and records cannot explain), and the
    // byte of the first damaged message or of the end of a file cut short (0 for none): nothing of
    // its FIT file after it was read.
    bool damaged = false;
    int64_t damagedAtByte = 0;
    // The byte at which a file cut short ends; 0 for a file that ended whole.
    int64_t endedEarlyAtByte = 0;
    // A header or file CRC that does not match the bytes.
    bool crcMismatch = false;
    // Damaged messages, each ending what was read of its FIT file: a message of a local type
    // that no definition gave, a definition or message larger than its FIT file.
    int32_t unreadMessages = 0;
    // Records kept as points without a position (LogPoint_S::ClearPosition): they have none (an
    // indoor ride, a pool swim), or one exactly at 0,0, where devices put a fix they do not
    // have, or one beyond the globe (also counted in recordsOffGlobe).
    int32_t recordsWithoutPosition = 0;
    int32_t recordsOffGlobe = 0;
    // Waypoints left out for a position beyond the globe, at 0,0 or none.
    int32_t skippedPositions = 0;
    // Records left out for a time that is none: no calendar time (seconds since the device was
    // switched on, where the file has no timestamp correlation), more than a year behind the
    // record before, more than a year off the time the file was made (where its records agree
    // that they lie near it) and ahead of the record before, or a lone first record more than a
    // year off the records after it (LogTrackPointOrder).
    int32_t skippedTimes = 0;
    // What the file's own sessions and records cannot explain, left out (the file is then said
    // to be damaged): records more than an hour outside the sessions the records explain; and
    // sessions and laps with no record within an hour of them, or that reach more than a week
    // beyond the records within them.
    int32_t recordsOffTheActivity = 0;
    int32_t unexplainedStretches = 0;
    // Records without a time in a FIT file whose records have times: an untimed point amid
    // timed ones would sit nowhere in time. (A FIT file whose records have no times gives
    // untimed points.)
    int32_t recordsWithoutTime = 0;
    // Of a FIT file whose records have no times (a pool swim that writes a record as each
    // length ends): the records placed at the ends of the file's lengths, one a record in file
    // order, and those left out for having neither a time nor a position where no length is
    // left to place them.
    int32_t recordsPlacedByLengths = 0;
    int32_t recordsUnplaced = 0;
    // Records given a chest strap's heart rate stored apart (`hr` messages), as the format
    // maker's decoder merges them, over the record's own where it has one.
    int32_t strapHeartRates = 0;
    // Records whose time is the device's own clock, taken to calendar time by the file's
    // timestamp correlation.
    int32_t correlatedTimes = 0;
    // Records left out for a time that goes back behind the record before (within a year), and
    // the steps back of the device's clock after which the records were kept as a new segment
    // of their track (LogTrackPointOrder).
    int32_t backInTime = 0;
    int32_t clockSetBack = 0;
    // Heights below -500 m or above 20,000 m and speeds above 1,500 km/h, which no device on or
    // above the earth records: left out of their points (the height kGeoNoValue, the speed
    // taken from the steps to the neighbours).
    int32_t absurdHeights = 0;
    int32_t absurdSpeeds = 0;
    // Jumps of position faster than any vehicle: points far off their neighbours left out, and
    // jumps that the points after them follow, kept.
    int32_t jumpsLeftOut = 0;
    int32_t jumpsKept = 0;
    // Points marked as ending a pause of the timer (LogPoint_S::pause), and the timer's pauses,
    // in file order.
    int32_t pauses = 0;
    std::vector<FitTimerPause> timerPauses;
    // The athlete's thresholds the device counted its zones against: of `zones_target`
    // (threshold power, threshold and maximum heart rate), and of `user_profile` (resting heart
    // rate, and the maximum where no zones_target gives one); the first of each the file gives.
    wivDeviceThresholds thresholds;
    // Whether most records of a FIT file held values no device records (times, positions,
    // heights, speeds as above), each record counted once however many it held, or its records
    // kept span more time than any activity (its sessions', where they tell, else a week) or
    // cover their way faster than any vehicle: a file said to be damaged, where its damaged
    // records lie (damagedAtByte the first of them).
    bool mostlyAbsurd = false;
    // One line for each thing that was wrong, each naming the file: what the user is told.
    std::vector<std::u16string> messages;
};

// The LogPoint_S::activity of the protocol's sport number: running 3, cycling and e-biking 2,
// walking and hiking 4, motorcycling and driving 5, swimming 7, any other 1.
int32_t FitReader_ActivityOfSport(int32_t sport);

// Reads the file into the sink, each point handed on as soon as it is complete.
// Track points: the record's time, position (semicircles as degrees), height (enhanced altitude,
// else altitude, as elevation and barometric altitude; kGeoNoValue without one), speed (enhanced,
// else speed, in km/h; a record without one takes that of its steps to its neighbours as in
// GPX), heart rate, cadence (with its fractional part), temperature, power and the distance the
// device measured, and which of heart rate, cadence, power, distance and temperature it holds
// (LogPoint_S::readings, 0 included). A value that the file marks invalid (all bits set) is no
// value: 0, the height kGeoNoValue; so is a heart rate of 255. A chest strap's heart rates stored
// apart (`hr` messages) win over the record's own (the device counts its figures by the strap's):
// a record takes the mean of the strap's readings after the record before and up to this one, as
// the format maker's decoder merges them.
// Tracks: each session of a FIT file is one track, its first point carrying the activity of the
// session's sport (FitReader_ActivityOfSport) and the name of a course; EndTrack gives the same,
// after TrackCalories with the session's total calories where it gives more than 0.
// A session whose records have no position is a track all the same (of points without one:
// an indoor ride, a pool swim). The records up to a session's
// message are its own where the messages lie among the records, else (all after them) those
// from its start time on; a FIT file without sessions is one track of the sport of its sport
// message, course or laps. Chained FIT files are tracks of their own. The timer's pauses make
// no track: they lie where its `event` messages put them (from a stop to the start again, a stop
// no start followed, before the first start, before a start no stop came before), as far as the
// timer times of the sessions and of laps that add up to them allow (the totals win; where the
// events tell too little, in the recording's gaps; LogTimer_Pauses); where no session gives its
// timer time, a stop no start followed stands until the next record (records after a stop mean
// the timer runs again). They go to notes.timerPauses, and a point whose step from the record
// before they take the most of has LogPoint_S::pause 1: a record the device writes within a stop,
// and the first after the start (the record a device writes as the timer stops stays before the
// pause).
// Times: a record's time of the device's own clock (below 0x10000000) takes the offset of the
// file's timestamp_correlation message, wherever it lies. Where no record of a FIT file has a
// time (a pool swim writes one a length), each lies at the end of the length of its index, with
// its fraction of a second (LogPoint_S::milliseconds). No track runs backwards
// (LogTrackPointOrder): a record whose time goes back is left out, or where the device's clock
// was set back and the rest follows, the records after the step are a new segment of the same
// track, its first point with pause 1.
// Waypoints: course points (name, time, position) and saved locations (name, description,
// height).
// Laps and sessions (the notes): each from its start (else where the one before it ended; the
// first lap of a session without one at the session's start) for its elapsed time, a lap of 0 s
// ending where it starts (else to its message's time where that is later, else to the next one's
// start, never short of its timer time), never past the next one's start nor the activity's end
// (its last record, or the timer's last stop where that came later). A lap that begins less than
// a second off the end of the one before begins there, and the laps of a session whose elapsed
// times add up to the session's follow each other from its start (devices' whole-second starts
// drift from the ends their elapsed times count to).
// Kept without a position and counted in the notes: records without one, at 0,0 or beyond the
// globe (FitReadNotes::recordsWithoutPosition). Left out and counted: records with neither a
// position nor a time (that no length places), waypoints without a position, records whose time
// is none (no calendar time,
// more than a year off the records around it or the time the file was made:
// FitReadNotes::skippedTimes), goes back, or lies far off its neighbours, and records without a
// time in a FIT file whose records have times. Heights below -500 m or above 20,000 m and speeds
// above 1,500 km/h are no values (counted). A FIT file where most records hold such values (each
// counted once), or whose records kept span longer than any activity or cover their way faster
// than any vehicle, is said to be damaged, with where its damaged records lie.
// Damage: every record completed before it is kept, each chained FIT file on its own, and the
// notes say where it is and how many of its records were kept as points: a file cut short, a
// message of an undefined local type or a definition or message that claims more bytes than its FIT
// file holds (the rest of that FIT file is passed over; chained files after it are read), a CRC
// that does not match, a header that gives no size (its messages read to the end of the file). Only
// a file that does not begin with a readable FIT header gives nothing. Everything said goes to
// notes.messages and, once each, to the program's trace (PrjTrace). kLoggerDone; kLoggerFileFailed
// when the file cannot be opened or read, or the sink stopped it (the sink has then had points it
// must take back itself); kLoggerNoData when it does not begin with a FIT header.
LoggerResult FitReader_ReadInto(const char16_t* path, GpxPointSink& sink,
                                FitReadNotes* notes = nullptr);

// Appends the points to the buffer (its filter applies to every point), as FitReader_ReadInto
// hands them. A file that fails leaves the buffer as it was.
LoggerResult FitReader_Read(const char16_t* path, LogPointBuf_C& points,
                            FitReadNotes* notes = nullptr);
