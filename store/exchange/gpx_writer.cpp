/*
 * Writes a GPX document element by element into an export file. The constructor writes the header,
 * the caller then adds waypoints, tracks or routes, and Finish closes the document and commits the
 * file. Elements are put together in m_line, the file's own pending line, and Emit lets the file
 * write out a full chunk. The variant chosen at the start decides the header, the way texts are
 * protected and which sensor readings go out. Begin and End calls must be paired and nested by the
 * caller, as nothing here checks their order.
 */
#include "store/exchange/gpx_writer.h"

#include <cmath>
#include <string>

#include "store/values/geo_pos.h"

namespace {

constexpr const char* kGpx11Namespace = "http://www.topografix.com/GPX/1/1";

struct HeaderMaker {
    const char* creator;
    const char* site;
    const char* linkText;
};
constexpr HeaderMaker kSecondMaker = {"TORVESKA", "http://www.torveska.com",
                                      "TORVESKA CORPORATION"};
constexpr HeaderMaker kMaker = {"TAVIK Fyndel Daze", "http://www.tavik.com",
                                "TAVIK Technology, Inc."};

// Speeds come in as km/h and GPX takes metres a second: 36 becomes 10.
double KmhToMs(double speed) {
    return speed * 1000.0 / 3600.0;
}

// A point whose position has no number form is no point of the file.
bool Placeable(double latitude, double longitude) {
    return wivNumber_IsWritable(latitude) && wivNumber_IsWritable(longitude);
}

}  // namespace

// m_line refers to the line inside m_file, so m_file has to be initialized before it.
wivGpxWriter_C::wivGpxWriter_C(const char16_t* path, int variant, const wivTime* headerTime)
    : m_variant(variant), m_file(path, wivFileText::kUtf8WithMark), m_line(m_file.Line()) {
    WriteHeader(headerTime);
}

// To be called after a finished piece of text: it tells the file that there is text and writes the
// pending bytes once they fill a chunk. Without it a long export would pile up in memory.
void wivGpxWriter_C::Emit() {
    m_file.Emitted();
}

void wivGpxWriter_C::EmitLine(const char* ascii) {
    m_line.Ascii(ascii).Crlf();
    Emit();
}

// Expects UTC fields, as the "Z" is fixed, and gives for example 2024-03-05T07:08:09Z. It doesn't
// emit; the caller does that when its element is complete.
void wivGpxWriter_C::TimeElement(const char* tag, const wivDateTime& t, bool endLine) {
    m_line.Char(u'<').Ascii(tag).Char(u'>');
    m_line.Int(t.year, 4).Char(u'-').Int(t.month, 2).Char(u'-').Int(t.day, 2);
    m_line.Char(u'T').Int(t.hour, 2).Char(u':').Int(t.minute, 2).Char(u':').Int(t.second, 2);
    m_line.Ascii("Z</").Ascii(tag).Char(u'>');
    if (endLine) m_line.Crlf();
}

void wivGpxWriter_C::WriteHeader(const wivTime* headerTime) {
    EmitLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // This variant has a root element without namespaces and no metadata, so the header ends here.
    if (m_variant == 4) {
        EmitLine("<gpx version=\"v1.0.0\" creator=\"Quenbrook SA - http://www.quenbrook.com\">");
        return;
    }
    const HeaderMaker& maker = m_variant == 5 ? kSecondMaker : kMaker;
    m_line.Ascii("<gpx xmlns=\"").Ascii(kGpx11Namespace).Ascii("\" xmlns:");
    m_line.Ascii(kGpxExtensionPrefix).Ascii("=\"").Ascii(kGpxExtensionNamespace);
    // WriteTrackPoint writes sensor readings for variant 2 alone, and those use these two
    // prefixes. A prefix used without its declaration here would make the document unreadable to a
    // namespace-aware parser, so the two conditions must change together.
    if (m_variant == 2) {
        m_line.Ascii("\" xmlns:").Ascii(kGpxTrackPointExtensionPrefix).Ascii("=\"");
        m_line.Ascii(kGpxTrackPointExtensionV1);
        m_line.Ascii("\" xmlns:").Ascii(kGpxPowerExtensionPrefix).Ascii("=\"");
        m_line.Ascii(kGpxPowerExtensionV1);
    }
    m_line.Ascii("\" creator=\"");
    m_line.Ascii(maker.creator).Ascii("\" version=\"1.1\">").Crlf();
    m_line.Ascii("<metadata>").Crlf();
    m_line.Ascii("<link href=\"").Ascii(maker.site).Ascii("\"><text>").Ascii(maker.linkText);
    m_line.Ascii("</text></link>").Crlf();
    wivTime now;
    // With a given time the header comes out the same on every run.
    if (headerTime) {
        now = *headerTime;
    } else {
        now.SetNow();
    }
    TimeElement("time", wivDateTime_FromFileTime(now.high, now.low, 0), false);
    m_line.Ascii("</metadata>").Crlf();
    Emit();
}

void wivGpxWriter_C::TaggedText(const char* tag, const char16_t* text) {
    m_line.Char(u'<').Ascii(tag).Char(u'>');
    // Texts are the user's: escaped (plain form) or split around "]]>" (CDATA form), so that
    // no name can break the document.
    if (m_variant == 5) {
        m_line.XmlText(text);
    } else {
        m_line.Ascii("<![CDATA[").CData(text).Ascii("]]>");
    }
    m_line.Ascii("</").Ascii(tag).Char(u'>').Crlf();
    Emit();
}

// The markup goes in unescaped: it must be well-formed and use only prefixes that it or the header
// declares.
void wivGpxWriter_C::TaggedMarkup(const char* tag, const char16_t* xml) {
    m_line.Char(u'<').Ascii(tag).Char(u'>').Text(xml).Ascii("</").Ascii(tag).Char(u'>').Crlf();
    Emit();
}

// Written even for an empty name, unlike the description: an empty name element is what marks a
// point as a nameless point of interest.
void wivGpxWriter_C::WriteName(const char16_t* name) {
    TaggedText("name", name);
}

void wivGpxWriter_C::WriteDescription(const char16_t* description) {
    if (!wivText_IsEmpty(description)) TaggedText("desc", description);
}

void wivGpxWriter_C::WritePointChildren(double altitude, double speed, uint32_t timeHigh,
                                        uint32_t timeLow) {
    PointChildren(altitude, speed, timeHigh, timeLow);
    Emit();
}

void wivGpxWriter_C::PointChildren(double altitude, double speed, uint32_t timeHigh,
                                   uint32_t timeLow) {
    // The missing-height marker and numbers without a written form leave the element out, rather
    // than leaving it empty.
    if (altitude != kGeoNoValue && wivNumber_IsWritable(altitude)) {
        m_line.Ascii("<ele>").Fixed6(altitude).Ascii("</ele>").Crlf();
    }
    // Both words 0 stand for no time; one of them may be 0 in a valid time.
    if (timeHigh != 0 || timeLow != 0) {
        TimeElement("time", wivDateTime_FromFileTime(timeHigh, timeLow, 0), true);
    }
    // GPX 1.0 has a speed of its own; GPX 1.1 carries it in the point's extensions.
    if (speed > 0 && IsGpx10() && wivNumber_IsWritable(speed)) {
        m_line.Ascii("<speed>").Fixed6(KmhToMs(speed)).Ascii("</speed>").Crlf();
    }
}

// Height, time, name and description come in the order the GPX schema sets for a point's children.
// A null name writes no element, an empty one writes an empty element. The point stays open: the
// caller adds any extensions and the closing tag.
void wivGpxWriter_C::OpenPointWithChildren(const char* tag, const wivTrackPoint& point,
                                           const char16_t* name, const char16_t* description) {
    OpenPoint(tag, point.latitude, point.longitude);
    WritePointChildren(point.altitude, point.speed, point.TimeHigh(), point.TimeLow());
    if (name) WriteName(name);
    WriteDescription(description);
}

// Adds no line end, so that several values can stand together on one line. The value should be
// checked as writable beforehand, since Fixed adds nothing for an infinity or NaN and the element
// would be empty.
void wivGpxWriter_C::PrefixedValue(const char* prefix, const char* name, double value,
                                   int decimals) {
    m_line.Char(u'<').Ascii(prefix).Char(u':').Ascii(name).Char(u'>');
    m_line.Fixed(value, decimals);
    m_line.Ascii("</").Ascii(prefix).Char(u':').Ascii(name).Char(u'>');
}

void wivGpxWriter_C::ExtensionValue(const char* name, double value, int decimals) {
    PrefixedValue(kGpxExtensionPrefix, name, value, decimals);
    m_line.Crlf();
}

// Adds the readings of a point and the caller's ready-made markup in a single extensions element.
// With sensors false only a speed above 0 is left of the readings. It doesn't emit; the caller
// does so with the closing tag.
void wivGpxWriter_C::PointExtensions(const wivTrackPoint& point, bool sensors,
                                     const char16_t* callers) {
    // Only the readings the point has: a speed of 0 is one where a logger record gave it, a
    // sensor value where the point has that sensor.
    const bool speed = !IsGpx10() && wivNumber_IsWritable(point.speed) &&
                       (point.speed > 0 || (sensors && point.logged));
    const auto has = [sensors](bool reading, double value) {
        return sensors && reading && wivNumber_IsWritable(value);
    };
    const bool temperature = has(point.hasTemperature, point.temperature);
    const bool heartRate = has(point.hasHeartRate, point.heartRate);
    const bool cadence = has(point.hasCadence, point.cadence);
    // A negative power counts as no reading.
    const bool power = has(point.hasPower && point.power >= 0, point.power);
    // Without readings the element is written just for the caller's markup, and without that not
    // at all, so no point gets an empty extensions element.
    if (!speed && !temperature && !heartRate && !cadence && !power) {
        if (!wivText_IsEmpty(callers)) {
            m_line.Ascii("<extensions>").Text(callers).Ascii("</extensions>").Crlf();
        }
        return;
    }
    m_line.Ascii("<extensions>").Crlf();
    if (speed) ExtensionValue("speed", KmhToMs(point.speed), 6);
    if (temperature) ExtensionValue("temp", point.temperature, 2);
    if (heartRate) ExtensionValue("bpm", point.heartRate, 0);
    if (cadence) ExtensionValue("rpm", point.cadence, 2);
    // The same readings in the published track point extension, for other programs: in the
    // order of its schema, heart rate and cadence as the whole numbers of its ranges (1 to 255
    // beats, 0 to 254 turns a minute).
    const char* const tpx = kGpxTrackPointExtensionPrefix;
    const double beats = heartRate ? std::round(point.heartRate) : 0;
    const double turns = cadence ? std::round(point.cadence) : -1;
    const bool tpxBeats = beats >= 1 && beats <= 255;
    const bool tpxTurns = turns >= 0 && turns <= 254;
    // The enclosing element is opened only when at least one child goes into it.
    if (temperature || tpxBeats || tpxTurns) {
        m_line.Char(u'<').Ascii(tpx).Ascii(":TrackPointExtension>");
        if (temperature) PrefixedValue(tpx, "atemp", point.temperature, 2);
        if (tpxBeats) PrefixedValue(tpx, "hr", beats, 0);
        if (tpxTurns) PrefixedValue(tpx, "cad", turns, 0);
        m_line.Ascii("</").Ascii(tpx).Ascii(":TrackPointExtension>").Crlf();
    }
    // Watts in the published power extension, which sport files write them in.
    if (power) {
        const char* const pwr = kGpxPowerExtensionPrefix;
        // Rounded to whole watts: 249.6 goes out as 250.
        PrefixedValue(pwr, "PowerInWatts", std::round(point.power), 0);
        m_line.Crlf();
    }
    // The caller's markup comes after the readings, inside the same element, as a point may have
    // only one extensions element.
    if (!wivText_IsEmpty(callers)) m_line.Text(callers).Crlf();
    m_line.Ascii("</extensions>").Crlf();
}

// Nine decimals of a degree are about a tenth of a millimetre on the ground. Both coordinates must
// be finite, or the attribute would be left empty; the callers that take whole points check this
// with Placeable. The caller closes the element with the same tag.
void wivGpxWriter_C::OpenPoint(const char* tag, double latitude, double longitude) {
    m_line.Char(u'<').Ascii(tag).Ascii(" lat=\"").Fixed(latitude, 9);
    m_line.Ascii("\" lon=\"").Fixed(longitude, 9).Ascii("\">").Crlf();
}

void wivGpxWriter_C::OpenWaypoint(const wivGpxWaypoint& wpt) {
    OpenPoint("wpt", wpt.latitude, wpt.longitude);
    // A speed of 0 keeps the speed element out, as a waypoint has none.
    WritePointChildren(wpt.altitude, 0, wpt.timeHigh, wpt.timeLow);
    WriteName(wpt.name);
    WriteDescription(wpt.description);
}

void wivGpxWriter_C::WriteWaypoint(const wivGpxWaypoint& wpt, const char16_t* extType) {
    // Checked before anything is written, so a point that can't be placed leaves no half-open
    // element behind.
    if (!Placeable(wpt.latitude, wpt.longitude)) return;
    OpenWaypoint(wpt);
    if (!wivText_IsEmpty(extType)) {
        // GPX 1.0 takes elements of any name; GPX 1.1 only those of another namespace.
        const std::string tag =
            IsGpx10() ? std::string("extType") : std::string(kGpxExtensionPrefix) + ":extType";
        m_line.Ascii("<extensions><").Ascii(tag.c_str()).Char(u'>').XmlText(extType);
        m_line.Ascii("</").Ascii(tag.c_str()).Ascii("></extensions>").Crlf();
        Emit();
    }
    EmitLine("</wpt>");
}

// Type, satellites and extensions follow in schema order. The first two are plain texts and get
// escaped; extensions is markup and goes in as it is.
void wivGpxWriter_C::WriteWaypointEx(const wivGpxWaypoint& wpt, const char16_t* type,
                                     const char16_t* sat, const char16_t* extensions) {
    if (!Placeable(wpt.latitude, wpt.longitude)) return;
    OpenWaypoint(wpt);
    if (!wivText_IsEmpty(type)) {
        m_line.Ascii("<type>").XmlText(type).Ascii("</type>").Crlf();
        Emit();
    }
    if (!wivText_IsEmpty(sat)) {
        m_line.Ascii("<sat>").XmlText(sat).Ascii("</sat>").Crlf();
        Emit();
    }
    if (!wivText_IsEmpty(extensions)) TaggedMarkup("extensions", extensions);
    EmitLine("</wpt>");
}

// Name and description have to come before the first segment, so BeginSegment follows this call.
void wivGpxWriter_C::BeginTrack(const char16_t* name, const char16_t* description) {
    EmitLine("<trk>");
    WriteName(name);
    WriteDescription(description);
}

void wivGpxWriter_C::BeginSegment() {
    EmitLine("<trkseg>");
}

void wivGpxWriter_C::EndSegment() {
    EmitLine("</trkseg>");
}

void wivGpxWriter_C::EndTrack() {
    EmitLine("</trk>");
}

// For callers that write a point's further children themselves: the element stays open until
// CloseTrackPoint. The position isn't tested here and must be finite, and the speed is passed as
// 0, so none is written.
void wivGpxWriter_C::OpenTrackPoint(double latitude, double longitude, double altitude,
                                    uint32_t timeHigh, uint32_t timeLow, const char16_t* name,
                                    const char16_t* description) {
    OpenPointWithChildren("trkpt",
                          wivTrackPoint_At(latitude, longitude, altitude, 0, timeHigh, timeLow),
                          name, description);
}

void wivGpxWriter_C::CloseTrackPoint() {
    EmitLine("</trkpt>");
}

// False means that the position couldn't be written and nothing was added. A caller with markup
// meant for one point can therefore keep it for the next point until a call returns true. Write
// errors don't show in this result.
bool wivGpxWriter_C::WriteTrackPoint(const wivTrackPoint& point, const char16_t* name,
                                     const char16_t* description, const char16_t* extensions) {
    if (!Placeable(point.latitude, point.longitude)) return false;
    OpenPointWithChildren("trkpt", point, name, description);
    PointExtensions(point, m_variant == 2, extensions);
    m_line.Ascii("</trkpt>").Crlf();
    Emit();
    return true;
}

// The extensions belong to the route as a whole and so must come before its first point.
void wivGpxWriter_C::BeginRoute(const char16_t* name, const char16_t* extensions) {
    EmitLine("<rte>");
    WriteName(name);
    if (!wivText_IsEmpty(extensions)) TaggedMarkup("extensions", extensions);
}

// Both forms end in WriteRoutePointEx, so that all route points follow the same rules.
void wivGpxWriter_C::WriteRoutePoint(double latitude, double longitude, double altitude,
                                     double speed, uint32_t timeHigh, uint32_t timeLow,
                                     const char16_t* name, const char16_t* description) {
    WriteRoutePointEx(wivTrackPoint_At(latitude, longitude, altitude, speed, timeHigh, timeLow),
                      name, description, nullptr);
}

void wivGpxWriter_C::WriteRoutePoint(const wivTrackPoint& point, const char16_t* name,
                                     const char16_t* description) {
    WriteRoutePointEx(point, name, description, nullptr);
}

void wivGpxWriter_C::WriteRoutePointEx(const wivTrackPoint& point, const char16_t* name,
                                       const char16_t* description, const char16_t* extensions) {
    if (!Placeable(point.latitude, point.longitude)) return;
    OpenPointWithChildren("rtept", point, name, description);
    // Route points carry no sensor readings in any variant, and a speed of 0 is left out even
    // where a logger recorded it.
    PointExtensions(point, false, extensions);
    EmitLine("</rtept>");
}

void wivGpxWriter_C::EndRoute() {
    EmitLine("</rte>");
}

// The text isn't escaped: it must be markup that fits the place where the document stands.
void wivGpxWriter_C::WriteRawLine(const char16_t* text) {
    m_line.Text(text).Crlf();
    Emit();
}

// Call this once, after every open element is closed. Its result is where a failure of any earlier
// write shows, as the other methods don't report one; a writer destroyed without it leaves the
// target file as it was.
bool wivGpxWriter_C::Finish() {
    m_file.Put("</gpx>");
    return m_file.Commit();
}
