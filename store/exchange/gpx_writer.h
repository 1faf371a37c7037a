// wivGpxWriter_C: a GPX file written element by element as UTF-8 with its byte-order mark,
// through an export file that replaces its target only when complete. The variant picks the header
// and the form of the texts:
//   4  GPX 1.0 header without metadata, texts in CDATA sections;
//   5  GPX 1.1 header of the second device maker, plain texts;
//   2  GPX 1.1 header of the device maker, texts in CDATA, track points with their sensor
//      values in the extensions;
//   other values (0 is used) as 2 without the sensor values.
// The children of a point come in the order of the schema: ele, time (in GPX 1.0 then speed),
// name, desc, the caller's type and sat, extensions. GPX 1.1 has no speed of its own: there the
// speed, and in variant 2 temperature, heart rate and cadence, are elements of the program's own
// namespace (kGpxExtensionNamespace, prefix kGpxExtensionPrefix, declared on the root) in the
// point's extensions, as is a waypoint's extType; variant 2 writes the three readings also in
// the published track point extension (kGpxTrackPointExtensionV1, declared on the root too), so
// that other programs read them. Times are file times (100 ns units since 1601 UTC) as a high
// and a low word, both 0 for none; speeds km/h; altitudes metres, -5000 for none.
// No number is written as "inf" or "nan": such a value's element is left out, and a point whose
// latitude or longitude is one is left out whole.
#pragma once

#include <cstdint>

#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/exchange/track_point.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"

// The namespace of the program's own GPX extension elements and the prefix the writer gives it.
constexpr const char* kGpxExtensionNamespace = "http://www.tavik.com/xmlschemas/GpxPointValues/v1";
constexpr const char* kGpxExtensionPrefix = "gts";
// The two published versions of the track point extension namespace, whose heart rate, cadence
// and temperature other programs read and write; the writer declares the first as
// kGpxTrackPointExtensionPrefix.
constexpr const char* kGpxTrackPointExtensionV1 =
    "http://www.garmin.com/xmlschemas/TrackPointExtension/v1";
constexpr const char* kGpxTrackPointExtensionV2 =
    "http://www.garmin.com/xmlschemas/TrackPointExtension/v2";
constexpr const char* kGpxTrackPointExtensionPrefix = "gpxtpx";
// The published power extension namespace, whose "PowerInWatts" sport files write a point's watts
// in, and the prefix the writer declares it as.
constexpr const char* kGpxPowerExtensionV1 = "http://www.garmin.com/xmlschemas/PowerExtension/v1";
constexpr const char* kGpxPowerExtensionPrefix = "gpxpx";

// A waypoint as the writer takes it.
struct wivGpxWaypoint {
    const char16_t* name = nullptr;
    double latitude = 0;
    double longitude = 0;
    double altitude = kGeoNoValue;
    // Both 0: no time.
    uint32_t timeHigh = 0;
    uint32_t timeLow = 0;
    const char16_t* description = nullptr;
};

class wivGpxWriter_C {
  public:
    // Starts the file for path with the XML declaration and the header; the metadata time of
    // the GPX 1.1 headers is the current time unless a time is given.
    wivGpxWriter_C(const char16_t* path, int variant, const wivTime* headerTime = nullptr);
    wivGpxWriter_C(const wivGpxWriter_C&) = delete;
    wivGpxWriter_C& operator=(const wivGpxWriter_C&) = delete;

    int GetVariant() const { return m_variant; }

    // ele and time of a point, each when it has a value, and in GPX 1.0 its speed (m/s) when
    // above 0.
    void WritePointChildren(double altitude, double speed, uint32_t timeHigh, uint32_t timeLow);

    void WriteWaypoint(const wivGpxWaypoint& wpt, const char16_t* extType);
    // As WriteWaypoint with optional type, sat and extensions (XML given by the caller) in place
    // of the extType.
    void WriteWaypointEx(const wivGpxWaypoint& wpt, const char16_t* type, const char16_t* sat,
                         const char16_t* extensions);

    void BeginTrack(const char16_t* name, const char16_t* description);
    void BeginSegment();
    void EndSegment();
    void EndTrack();
    // A track point: position, altitude, time, and in extensions its speed when above 0 (in
    // GPX 1.0 a speed child instead); in variant 2 the extensions hold the speed of a logged
    // point (0 too) and the temperature, heart rate, cadence and power the point has
    // (wivTrackPoint: a reading of 0 too).
    // extensions: XML of the caller's, joined to the point's own extensions. False when the
    // point was left out (see above).
    bool WriteTrackPoint(const wivTrackPoint& point, const char16_t* name,
                         const char16_t* description, const char16_t* extensions = nullptr);
    // A track point without speed and without its closing tag, for callers that add children.
    void OpenTrackPoint(double latitude, double longitude, double altitude, uint32_t timeHigh,
                        uint32_t timeLow, const char16_t* name, const char16_t* description);
    void CloseTrackPoint();

    // extensions: XML given by the caller, written as it is.
    void BeginRoute(const char16_t* name, const char16_t* extensions);
    void WriteRoutePoint(const wivTrackPoint& point, const char16_t* name,
                         const char16_t* description);
    void WriteRoutePoint(double latitude, double longitude, double altitude, double speed,
                         uint32_t timeHigh, uint32_t timeLow, const char16_t* name,
                         const char16_t* description);
    // The caller's extensions join the speed in one extensions block.
    void WriteRoutePointEx(const wivTrackPoint& point, const char16_t* name,
                           const char16_t* description, const char16_t* extensions);
    void EndRoute();

    // A line of the caller's, as it is.
    void WriteRawLine(const char16_t* text);

    // Closes the document and puts the file in place; true when every byte was written (see
    // wivExportFile_C::Commit).
    bool Finish();

  private:
    void WriteHeader(const wivTime* headerTime);
    void Emit();
    void EmitLine(const char* ascii);
    // The opening tag and the children of a point, left in the line for the next Emit.
    void OpenPoint(const char* tag, double latitude, double longitude);
    // The opening tag and the children both kinds of waypoint have, written.
    void OpenWaypoint(const wivGpxWaypoint& wpt);
    void PointChildren(double altitude, double speed, uint32_t timeHigh, uint32_t timeLow);
    // The opening tag and the children up to desc, written; a name element for any name but
    // null, an empty one too.
    void OpenPointWithChildren(const char* tag, const wivTrackPoint& point, const char16_t* name,
                               const char16_t* description);
    // The extensions block of a point: its speed (GPX 1.1, above 0), with sensors the speed of
    // a logged point (even 0) and the sensor values it has, in our namespace and again in the
    // published track point extension, its watts in the published power extension, then the
    // caller's XML; nothing when none of them is there.
    // Left in the line.
    void PointExtensions(const wivTrackPoint& point, bool sensors, const char16_t* callers);
    // A value element of the program's own namespace on a line of its own.
    void ExtensionValue(const char* name, double value, int decimals);
    // A value element of the namespace of the prefix, left in the line.
    void PrefixedValue(const char* prefix, const char* name, double value, int decimals);
    bool IsGpx10() const { return m_variant == 4; }
    void WriteName(const char16_t* name);
    void WriteDescription(const char16_t* description);
    void TaggedText(const char* tag, const char16_t* text);
    void TaggedMarkup(const char* tag, const char16_t* xml);
    void TimeElement(const char* tag, const wivDateTime& t, bool endLine);

    int m_variant;
    wivExportFile_C m_file;
    // The file's own pending text: elements are put together in place.
    wivUtf8Line_C& m_line;
};
