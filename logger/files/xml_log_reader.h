// XmlLogReader: the base of the readers of XML log files (GPX, TCX) that hand their points to a
// GpxPointSink as expat goes through the document: the handlers they use switched on, and the
// handing of a complete point, which gives the first point of a track what the track said of
// itself and stops the reading when the sink refuses a point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/xml_event_parser.h"
#include "logger/files/gpx_log_reader.h"
#include "logger/points/log_point.h"

class XmlLogReader : public quvoXmlUtf8_A {
  public:
    explicit XmlLogReader(GpxPointSink& sink) : m_sink(sink) {}

    // Switches on the element and character data handlers.
    void OnPostCreate() override;
    // Whether the sink stopped the reading.
    bool Stopped() const { return m_stopped; }
    // What a reading that damage ended kept: "the 3 points before it were kept", track points
    // and waypoints alike; "nothing before it was kept".
    std::u16string KeptBeforeText() const;

  protected:
    // The value of the attribute of the name among expat's attributes; null without one.
    static const char* Attribute(const char** attributes, std::string_view name);
    // A track or route begins: the next track point handed is its first.
    void BeginTrackPoints() { m_trackPoints = 0; }
    // Hands a complete point to the sink; the first track point a track keeps carries the
    // track's name (null for none) and activity. A sink that refuses it stops the reading.
    void HandPoint(LogPoint_S&& point, const char16_t* trackName, int32_t activity);

    GpxPointSink& m_sink;

  private:
    bool m_stopped = false;
    int32_t m_trackPoints = 0;
    int32_t m_handed = 0;
};
