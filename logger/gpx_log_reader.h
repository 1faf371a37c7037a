// The GPX log reader: appends the tracks, routes and waypoints of a GPX file as points of a
// LogPointBuf_C. It makes no project objects; the conversion does that from the buffer.
#pragma once

#include <cstdint>

#include "logger/logger_result.h"

class LogPointBuf_C;

// Appends (the buffer is not cleared first; its filter applies to every point). The first
// point that a track or route stored carries the activity and the track's or route's name. A
// point keeps time 0 without a "time", and the height kGeoNoValue (barometric altitude 0)
// without an "ele": nothing is made up for what the file does not say. A point whose "lat" or
// "lon" is missing, no decimal number, or off the globe is skipped. A track point without a
// speed takes that of its steps to its neighbours in the segment (LogPoints_DeriveSpeeds).
// The file is read piece by piece, each point handed to the buffer as its element ends; a file
// that fails part of the way leaves the buffer as it was. The points skipped for their position
// are counted in the notes, and a file that had any says so once in the program's trace
// (PrjTrace), with its path and the count.
// A file whose document is cut short (it ends inside its elements: a logger that lost power
// while writing) keeps every point it completed, the tracks and segments it left open closed
// where it ends; the point it was writing when it ended is left out.
// kLoggerDone; kLoggerFileFailed when the file was not opened or not read to its end, or is no
// well-formed XML before its end; kLoggerNoData when it has no root element, or a root other
// than "gpx".
struct GpxReadNotes {
    // The line at which a document cut short ends; 0 for a document that ended whole.
    int endedEarlyAtLine = 0;
    // The points left out for a position that is missing, no number or off the globe.
    int32_t skippedPoints = 0;
};
LoggerResult GpxReader_Read(const char16_t* path, LogPointBuf_C& points,
                            GpxReadNotes* notes = nullptr);

// A GPX time ("2010-07-04T08:15:30Z", fractions of a second dropped, a "+hh:mm" or "-hh:mm"
// offset applied) as seconds since 1970 UTC; 0 for a text that is no calendar time, and for a
// time that a project cannot hold (wivTime_HoldsSeconds: before 1601, or after 30828).
int64_t GpxReader_ParseTime(const char16_t* text);
