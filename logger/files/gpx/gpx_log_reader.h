// The GPX log reader: reads the tracks, routes and waypoints of a GPX file as LogPoint_S points
// and hands them, in document order, to a sink: GpxReader_Read appends them to a LogPointBuf_C,
// the log import makes project objects of them as they come (gpx_import.h). The reader itself
// makes no project objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "logger/files/log_point_sink.h"
#include "logger/files/xml_log_times.h"
#include "logger/points/log_point.h"
#include "logger/points/logger_result.h"

// The longest text, in characters, that the reader keeps of an element (a name, a description,
// an extension's value): what goes beyond it is left out.
constexpr size_t kGpxKeptTextLength = 65536;

// What a read met besides its points.
struct GpxReadNotes {
    // The line at which a document cut short ends, and the line from which a document is no
    // well-formed XML (after its root began); 0 for a document that ended whole.
    int endedEarlyAtLine = 0;
    int damagedAtLine = 0;
    // The points left out for a position that is missing, no number or off the globe.
    int32_t skippedPoints = 0;
    // The heart rates and cadences outside 0 to 255 a minute, the temperatures outside -90 to
    // +70 degrees Celsius and the powers outside 0 to 65534 W, left out: no body or sensor
    // gives them.
    int32_t impossibleSensorValues = 0;
    // The texts cut at kGpxKeptTextLength characters.
    int32_t cutTexts = 0;
};

// Reads the file into the sink. A point keeps time 0 without a "time", and the height
// kGeoNoValue (barometric altitude 0) without an "ele": nothing is made up for what the file
// does not say. A point whose "lat" or "lon" is missing, no decimal number, or off the globe is
// skipped. A track point without a speed takes that of its steps to its neighbours in the
// segment (LogSpeedDeriver). Heart rate, cadence and temperature come from the point's own
// extension elements ("bpm", "rpm", "temp", bare or in our namespace) or from those of the track
// point extension namespace in its published versions ("hr", "cad", "atemp", whatever their
// prefix); where a point has both, the form that comes first gives the value. Power comes from
// "PowerInWatts" of the power extension namespace (whatever its prefix). A value given, 0 too,
// is a reading of the point (LogPoint_S::readings); a value no body or sensor gives
// (GpxReadNotes) is none. A track point whose extension "action" is "pause" ends a pause
// (LogPoint_S::pause). Every text is kept up to kGpxKeptTextLength
// characters. The file is read piece by piece, each point handed on as soon as it is complete;
// namespace declarations and attributes cost no more than their length. The points skipped for
// their position, the sensor values left out and the texts cut are counted in the notes, and a
// file that had any says so once for each in the program's trace (PrjTrace), with its path and
// the count.
// A file whose document is cut short (it ends inside its elements: a logger that lost power
// while writing), or is no well-formed XML from a place after its root began (a damaged byte, a
// broken tag), keeps every point it completed before, the tracks and segments it left open
// closed there; the point it was writing is left out. The line is in the notes, and the trace
// says it with what was kept.
// kLoggerDone; kLoggerFileFailed when the file was not opened or not read to its end, its root
// cannot be read, or the sink stopped it (the sink has then had points it must take back
// itself); kLoggerNoData when it has no root element, or a root other than "gpx".
LoggerResult GpxReader_ReadInto(const char16_t* path, GpxPointSink& sink,
                                GpxReadNotes* notes = nullptr);

// Appends the points to the buffer (it is not cleared first; its filter applies to every
// point), with the pairs of every point's extension elements. The first point that a track or
// route stored carries the activity and the track's or route's name, the first of a route also
// the route's own extension pairs. A file that fails part of the way leaves the buffer as it
// was.
LoggerResult GpxReader_Read(const char16_t* path, LogPointBuf_C& points,
                            GpxReadNotes* notes = nullptr);
