#include "logger/files/gpx/gpx_log_reader.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/c_string.h"
#include "base/utf_convert.h"
#include "base/xml_event_parser.h"
#include "logger/files/counted_text.h"
#include "logger/files/derived_speeds.h"
#include "logger/files/log_point_buffer_sink.h"
#include "logger/files/xml_log_file.h"
#include "logger/files/xml_log_reader.h"
#include "logger/files/xml_text_numbers.h"
#include "logger/points/log_point.h"
#include "store/exchange/gpx_writer.h"
#include "store/projects/project_trace.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"

namespace {

using xmltext::kMetresPerSecondToKmh;
using xmltext::ReadCoordinate;
using xmltext::ReadFloat;
using xmltext::ReadNumber;

int ActivityOf(const char16_t* mode) {
    static const struct {
        const char* name;
        int activity;
    } kModes[] = {{"biking", 2}, {"running", 3}, {"walking", 4}, {"vehicle", 5}, {"survey", 6}};
    if (!mode) return 1;
    for (const auto& m : kModes) {
        size_t i = 0;
        for (; m.name[i] && mode[i]; ++i) {
            char16_t c = mode[i];
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
            if (c != char16_t(m.name[i])) break;
        }
        if (!m.name[i] && !mode[i]) return m.activity;
    }
    return 1;
}

// The element names the reader knows.
enum class Tag : uint8_t {
    kOther,
    kGpx,
    kTrk,
    kWpt,
    kRte,
    kRtePt,
    kTrkSeg,
    kTrkPt,
    kName,
    kDesc,
    kExtensions,
    kMode,
    kEle,
    kTime,
    kSpeed,
    kTemp,
    kBpm,
    kRpm,
    kAction,
    kUnused,
    kExtType,
    kOwnSpeed,
    kOwnTemp,
    kOwnBpm,
    kOwnRpm,
    kOwnExtType,
    // Of the track point extension namespace.
    kTpxContainer,
    kTpxHeartRate,
    kTpxCadence,
    kTpxTemperature,
    // Of the power extension namespace.
    kPowerInWatts,
};

// The tag of a name without a prefix: every element of a point comes by here, so by its length
// and its first letter rather than through a table.
Tag PlainTagOf(std::string_view n) {
    switch (n.size()) {
        case 3:
            return n == "ele"   ? Tag::kEle
                   : n == "trk" ? Tag::kTrk
                   : n == "wpt" ? Tag::kWpt
                   : n == "rte" ? Tag::kRte
                   : n == "gpx" ? Tag::kGpx
                   : n == "bpm" ? Tag::kBpm
                   : n == "rpm" ? Tag::kRpm
                                : Tag::kOther;
        case 4:
            return n == "time"   ? Tag::kTime
                   : n == "name" ? Tag::kName
                   : n == "desc" ? Tag::kDesc
                   : n == "mode" ? Tag::kMode
                   : n == "temp" ? Tag::kTemp
                                 : Tag::kOther;
        case 5:
            return n == "trkpt"   ? Tag::kTrkPt
                   : n == "speed" ? Tag::kSpeed
                   : n == "rtept" ? Tag::kRtePt
                                  : Tag::kOther;
        case 6:
            return n == "trkseg"   ? Tag::kTrkSeg
                   : n == "action" ? Tag::kAction
                   : n == "unused" ? Tag::kUnused
                                   : Tag::kOther;
        case 7:
            return n == "extType" ? Tag::kExtType : Tag::kOther;
        case 10:
            return n == "extensions" ? Tag::kExtensions : Tag::kOther;
        default:
            return Tag::kOther;
    }
}

// The tag of an element by the name it is written with: a prefix other than ours makes it none of
// these.
Tag TagOf(const XmlName& name) {
    // Our own extension elements, with the prefix our writer gives them, are kept apart for
    // the views of the table.
    if (name.prefix == kGpxExtensionPrefix) {
        switch (PlainTagOf(name.local)) {
            case Tag::kSpeed:
                return Tag::kOwnSpeed;
            case Tag::kTemp:
                return Tag::kOwnTemp;
            case Tag::kBpm:
                return Tag::kOwnBpm;
            case Tag::kRpm:
                return Tag::kOwnRpm;
            case Tag::kExtType:
                return Tag::kOwnExtType;
            default:
                return Tag::kOther;
        }
    }
    return PlainTagOf(name.qualified);
}

// The names of the track point extension namespace the reader knows, by their local names.
Tag TpxTagOf(std::string_view local) {
    return local == "TrackPointExtension" ? Tag::kTpxContainer
           : local == "hr"                ? Tag::kTpxHeartRate
           : local == "cad"               ? Tag::kTpxCadence
           : local == "atemp"             ? Tag::kTpxTemperature
                                          : Tag::kOther;
}

// The published extension namespaces the reader knows, which devices and the services they
// upload to write under prefixes of their own choosing: the track point extension namespace in
// its two published versions, and the power extension namespace.
enum : XmlNamespaceId { kTrackPointNamespace = kXmlFirstKnownNamespace, kPowerNamespace };
const std::vector<XmlKnownNamespace>& KnownNamespaces() {
    static const std::vector<XmlKnownNamespace> kKnown = {
        {kGpxTrackPointExtensionV1, kTrackPointNamespace},
        {kGpxTrackPointExtensionV2, kTrackPointNamespace},
        {kGpxPowerExtensionV1, kPowerNamespace}};
    return kKnown;
}

// The tag of an element name of the track point or the power extension namespace, by the
// prefix in scope; kOther for any other name.
Tag ExtensionTagOf(const XmlName& name) {
    switch (name.ns) {
        case kTrackPointNamespace:
            return TpxTagOf(name.local);
        case kPowerNamespace:
            return name.local == "PowerInWatts" ? Tag::kPowerInWatts : Tag::kOther;
        default:
            return Tag::kOther;
    }
}

// Where an element stands in the document, which says what its text and children mean.
enum class Place : uint8_t {
    kIgnored,    // nothing in it is read
    kOtherRoot,  // a root other than "gpx"
    kGpx,
    kTrk,
    kTrkValue,  // "name" of a track
    kTrkExt,    // "extensions" of a track
    kTrkMode,   // its "mode"
    kTrkSeg,
    kTrkPt,
    kTrkPtValue,  // a child of a track point
    kTrkPtExt,
    kTrkPtExtChild,
    kTrkPtTpx,       // a track point extension element among them
    kTrkPtTpxValue,  // a sensor value in it
    kWpt,
    kWptValue,
    kWptExt,
    kWptExtChild,
    kRte,
    kRteValue,  // "name" of a route
    kRteExt,
    kRteExtChild,
    kRtePt,
    kRtePtValue,
    kRtePtExt,
    kRtePtExtChild,
};

// The "src" attribute of an extension "ele" or "speed".
enum class Source : uint8_t { kNone, kGps, kBar, kSpd, kOther };

struct Element {
    Place place;
    Tag tag;
    Source source;
};

// An element as the base keeps it open, and back.
XmlElement Kept(const Element& e) {
    return {static_cast<uint8_t>(e.place), static_cast<uint8_t>(e.tag),
            static_cast<uint8_t>(e.source)};
}
Element Of(const XmlElement& e) {
    return {static_cast<Place>(e.place), static_cast<Tag>(e.tag), static_cast<Source>(e.detail)};
}

// The elements whose text is read.
const XmlPlaces kReadingText = {Place::kTrkValue,      Place::kTrkMode,     Place::kTrkPtValue,
                                Place::kTrkPtExtChild, Place::kTrkPtTpx,    Place::kTrkPtTpxValue,
                                Place::kWptValue,      Place::kWptExtChild, Place::kRteValue,
                                Place::kRteExtChild,   Place::kRtePtValue,  Place::kRtePtExtChild};
// Where a document is cut short, the point being read, and whatever values were being read,
// are left out; the segments, tracks and routes open are closed.
const XmlPlaces kEndedWhenCut = {Place::kTrkSeg, Place::kTrk, Place::kRte};

// The sensor values a point's extensions give, and which form a value came in: temperature,
// heart rate and cadence in ours or the track point extension's, power in the power extension's.
enum Sensor : uint8_t { kSensorTemp, kSensorHeart, kSensorCadence, kSensorPower, kSensors };
enum class SensorForm : uint8_t { kNone, kOwn, kTrackPointExtension, kPowerExtension };

// Reads the document as expat goes through it: each point goes to the sink when it is complete,
// so no more of the file than a piece and two points is held at a time. An element's text is
// what it holds after its last child element (all of it when it has none). Names are looked at
// in UTF-8 as expat gives them; only the texts that are read become UTF-16. A prefix that no
// declaration binds names no namespace the reader knows: many programs write such files.
class GpxStreamReader : public XmlLogReader {
  public:
    explicit GpxStreamReader(GpxPointSink& sink)
        : XmlLogReader(sink, KnownNamespaces(), UnboundPrefixes::kOtherNamespace,
                       {kGpxKeptTextLength, std::numeric_limits<size_t>::max()}, kReadingText,
                       kEndedWhenCut),
          m_keepPairs(sink.KeepsExtensionPairs()) {}

    bool SawGpxRoot() const { return m_gpxRoot; }
    // The points skipped for a position that is missing, no number or off the globe.
    int32_t SkippedPoints() const { return m_skipped; }
    // The sensor values left out as none a body or a sensor can give.
    int32_t ImpossibleValues() const { return m_impossibleValues; }

  protected:
    XmlElement BeginElement(const XmlName& name, const char** attributes,
                            const XmlElement* parentElement) override {
        const Place parent = parentElement ? Of(*parentElement).place : Place::kIgnored;
        Element e{Place::kIgnored, Tag::kOther, Source::kNone};
        if (parent == Place::kTrkPtExt || parent == Place::kTrkPtTpx) {
            e.tag = ExtensionTagOf(name);
            if (e.tag == Tag::kOther) e.tag = TagOf(name);
        } else {
            e.tag = TagOf(name);
        }
        if (!parentElement) {
            m_gpxRoot = e.tag == Tag::kGpx;
            e.place = m_gpxRoot ? Place::kGpx : Place::kOtherRoot;
        } else {
            e.place = PlaceIn(parent, e.tag);
        }
        switch (e.place) {
            case Place::kTrk:
                BeginTrack(false);
                break;
            case Place::kTrkPt:
            case Place::kWpt:
            case Place::kRtePt:
                if (!StartPoint(attributes)) e.place = Place::kIgnored;
                if (e.place == Place::kWpt) m_point.kind = LogPoint_S::kWayPoint;
                break;
            case Place::kRte:
                BeginTrack(true);
                break;
            case Place::kTrkPtExt:
            case Place::kWptExt:
            case Place::kRtePtExt:
                if (m_keepPairs) m_point.MutableExtensions();
                break;
            case Place::kTrkPtExtChild:
            case Place::kTrkPtTpx:
            case Place::kWptExtChild:
            case Place::kRtePtExtChild:
            case Place::kRteExtChild:
                if (m_keepPairs)
                    quvoUtf8ToUtf16Into(name.qualified.data(), name.qualified.size(),
                                        m_extensionName);
                e.source = SourceOf(attributes);
                break;
            default:
                break;
        }
        return Kept(e);
    }

    void EndElement(const XmlElement& element, const XmlElement*) override {
        const Element e = Of(element);
        switch (e.place) {
            case Place::kTrkValue:
            case Place::kRteValue:
                m_trackName = WideText();
                break;
            case Place::kTrkMode:
                m_mode = WideText();
                break;
            case Place::kTrkPtValue:
                if (ReadCommonChild(e.tag) && e.tag == Tag::kName)
                    m_point.kind = LogPoint_S::kNamedTrackPoint;
                break;
            case Place::kTrkPtExtChild:
            case Place::kTrkPtTpx:
                KeepPair();
                ReadPointExtension(e);
                break;
            case Place::kTrkPtTpxValue:
                ReadTrackPointExtension(e.tag);
                break;
            case Place::kWptValue:
                if (!ReadCommonChild(e.tag)) ReadSensorChild(e.tag);
                break;
            case Place::kWptExtChild:
                KeepPair();
                if (e.tag == Tag::kExtType || e.tag == Tag::kOwnExtType)
                    m_point.SetExtType(WideText());
                break;
            case Place::kRteExtChild:
                if (m_keepPairs) m_routeExtensions.emplace_back(m_extensionName, WideText());
                break;
            case Place::kRtePtValue:
                ReadRoutePointChild(e.tag, WideText());
                break;
            case Place::kRtePtExtChild:
                KeepPair();
                break;
            case Place::kTrkPt:
                if (m_used && m_sink.Accepts(m_point)) {
                    m_speeds.Next(std::move(m_point), m_ownSpeed,
                                  [this](LogPoint_S&& done) { Hand(std::move(done)); });
                }
                break;
            case Place::kWpt:
                if (m_sink.Accepts(m_point)) Hand(std::move(m_point));
                break;
            case Place::kRtePt:
                if (m_sink.Accepts(m_point)) Hand(std::move(m_point));
                break;
            case Place::kTrkSeg:
                m_speeds.End([this](LogPoint_S&& done) { Hand(std::move(done)); });
                break;
            case Place::kTrk:
            case Place::kRte:
                EndTrack();
                break;
            default:
                break;
        }
    }

  private:
    static Place PlaceIn(Place parent, Tag tag) {
        switch (parent) {
            case Place::kGpx:
                return tag == Tag::kTrk   ? Place::kTrk
                       : tag == Tag::kWpt ? Place::kWpt
                       : tag == Tag::kRte ? Place::kRte
                                          : Place::kIgnored;
            case Place::kTrk:
                return tag == Tag::kName         ? Place::kTrkValue
                       : tag == Tag::kTrkSeg     ? Place::kTrkSeg
                       : tag == Tag::kExtensions ? Place::kTrkExt
                                                 : Place::kIgnored;
            case Place::kTrkExt:
                return tag == Tag::kMode ? Place::kTrkMode : Place::kIgnored;
            case Place::kTrkSeg:
                return tag == Tag::kTrkPt ? Place::kTrkPt : Place::kIgnored;
            // A point's children are read by their names as they end.
            case Place::kTrkPt:
                return tag == Tag::kExtensions ? Place::kTrkPtExt : Place::kTrkPtValue;
            case Place::kTrkPtExt:
                return tag == Tag::kTpxContainer ? Place::kTrkPtTpx : Place::kTrkPtExtChild;
            case Place::kTrkPtTpx:
                return tag == Tag::kTpxHeartRate || tag == Tag::kTpxCadence ||
                               tag == Tag::kTpxTemperature
                           ? Place::kTrkPtTpxValue
                           : Place::kIgnored;
            case Place::kWpt:
                return tag == Tag::kExtensions ? Place::kWptExt : Place::kWptValue;
            case Place::kWptExt:
                return Place::kWptExtChild;
            case Place::kRte:
                return tag == Tag::kName         ? Place::kRteValue
                       : tag == Tag::kExtensions ? Place::kRteExt
                       : tag == Tag::kRtePt      ? Place::kRtePt
                                                 : Place::kIgnored;
            case Place::kRteExt:
                return Place::kRteExtChild;
            case Place::kRtePt:
                return tag == Tag::kExtensions ? Place::kRtePtExt : Place::kRtePtValue;
            case Place::kRtePtExt:
                return Place::kRtePtExtChild;
            default:
                return Place::kIgnored;
        }
    }

    static Source SourceOf(const char** attributes) {
        const char* src = Attribute(attributes, "src");
        if (!src) return Source::kNone;
        const std::string_view v(src);
        return v == "gps"   ? Source::kGps
               : v == "bar" ? Source::kBar
               : v == "spd" ? Source::kSpd
                            : Source::kOther;
    }

    void BeginTrack(bool route) {
        m_route = route;
        m_trackName.reset();
        m_mode.reset();
        m_routeExtensions.clear();
        BeginTrackPoints();
        m_sink.BeginTrack();
    }

    // A route's activity is always the default one; a track's comes from its mode.
    int32_t TrackActivity() const {
        return m_route ? 1 : ActivityOf(m_mode ? m_mode->c_str() : nullptr);
    }

    void EndTrack() {
        m_sink.EndTrack(m_trackName ? m_trackName->c_str() : nullptr, TrackActivity(),
                        std::move(m_routeExtensions));
        m_routeExtensions.clear();
        BeginTrackPoints();
    }

    // Hands a complete point to the sink; the first a track or route keeps carries what its
    // element gave so far. A sink that refuses it stops the reading.
    void Hand(LogPoint_S&& point) {
        HandPoint(std::move(point), m_trackName ? m_trackName->c_str() : nullptr, TrackActivity());
    }

    // Starts a point at the element's position, without a height until an "ele" gives one (and
    // without a time until a "time" does); false when the position is not on the globe.
    bool StartPoint(const char** attributes) {
        m_point = LogPoint_S();
        m_used = true;
        m_ownSpeed = false;
        std::fill(std::begin(m_sensorForms), std::end(m_sensorForms), SensorForm::kNone);
        m_point.elevation = static_cast<float>(kGeoNoValue);
        const char* lat = Attribute(attributes, "lat");
        const char* lon = Attribute(attributes, "lon");
        m_point.lat = ReadCoordinate(lat ? Wide(lat) : nullptr);
        m_point.lon = ReadCoordinate(lon ? Wide(lon) : nullptr);
        if (m_point.HasValidPosition()) return true;
        ++m_skipped;
        return false;
    }

    void KeepPair() {
        if (m_keepPairs) m_point.MutableExtensions().emplace_back(m_extensionName, WideText());
    }

    // The children that track points and waypoints share.
    bool ReadCommonChild(Tag tag) {
        LogPoint_S& p = m_point;
        switch (tag) {
            case Tag::kEle:
                // A GPX height is a GPS height: only the extension's "bar" height is barometric.
                p.elevation = ReadFloat(Text());
                return true;
            case Tag::kTime:
                p.time = GpxReader_ParseTime(WideText());
                return true;
            case Tag::kSpeed:
                p.speed = ReadFloat(Text()) * float(kMetresPerSecondToKmh);
                m_ownSpeed = true;
                return true;
            case Tag::kName:
                p.SetName(WideText());
                return true;
            case Tag::kDesc:
                p.SetDesc(WideText());
                return true;
            default:
                return false;
        }
    }

    // A sensor value in one of its forms: a form other than the one that gave the point its
    // value first leaves it alone. A number outside what a body or a sensor can give is no value
    // (and gives the point none of that form); it is counted. A value given, 0 too, is a
    // reading of the point.
    void SetSensor(Sensor sensor, SensorForm form) {
        SensorForm& given = m_sensorForms[sensor];
        if (given != SensorForm::kNone && given != form) return;
        // Power as far as the watts of a sport file's record reach.
        static const struct {
            double low, high;
        } kRanges[kSensors] = {{-90, 70}, {0, 255}, {0, 255}, {0, 65534}};
        const double value = ReadNumber(Text(), true);
        if (!(value >= kRanges[sensor].low && value <= kRanges[sensor].high)) {
            ++m_impossibleValues;
            return;
        }
        given = form;
        float* const fields[kSensors] = {&m_point.temperature, &m_point.heartRate, &m_point.cadence,
                                         &m_point.power};
        *fields[sensor] = static_cast<float>(value);
        static const uint8_t kRead[kSensors] = {LogPoint_S::kTemperatureRead,
                                                LogPoint_S::kHeartRateRead,
                                                LogPoint_S::kCadenceRead, LogPoint_S::kPowerRead};
        m_point.readings |= kRead[sensor];
    }

    // Temperature, heart rate and cadence: children of a waypoint, extensions of a track point
    // (in files we wrote before they carried our namespace, and since).
    bool ReadSensorChild(Tag tag) {
        switch (tag) {
            case Tag::kTemp:
            case Tag::kOwnTemp:
                SetSensor(kSensorTemp, SensorForm::kOwn);
                return true;
            case Tag::kBpm:
            case Tag::kOwnBpm:
                SetSensor(kSensorHeart, SensorForm::kOwn);
                return true;
            case Tag::kRpm:
            case Tag::kOwnRpm:
                SetSensor(kSensorCadence, SensorForm::kOwn);
                return true;
            default:
                return false;
        }
    }

    void ReadTrackPointExtension(Tag tag) {
        const Sensor sensor = tag == Tag::kTpxHeartRate ? kSensorHeart
                              : tag == Tag::kTpxCadence ? kSensorCadence
                                                        : kSensorTemp;
        SetSensor(sensor, SensorForm::kTrackPointExtension);
    }

    // A child of a track point's "extensions"; one marked unused drops the point.
    void ReadPointExtension(const Element& e) {
        LogPoint_S& p = m_point;
        if (ReadSensorChild(e.tag)) return;
        const std::string& utf8 = Text();
        if (e.tag == Tag::kPowerInWatts) {
            SetSensor(kSensorPower, SensorForm::kPowerExtension);
        } else if (e.tag == Tag::kOwnSpeed) {
            p.speed = ReadFloat(utf8) * float(kMetresPerSecondToKmh);
            m_ownSpeed = true;
        } else if (e.tag == Tag::kEle && e.source == Source::kGps) {
            p.elevation = ReadFloat(utf8);
        } else if (e.tag == Tag::kEle && e.source == Source::kBar) {
            p.baroAltitude = ReadFloat(utf8);
        } else if (e.tag == Tag::kSpeed && e.source == Source::kGps) {
            p.speed = ReadFloat(utf8) * float(kMetresPerSecondToKmh);
            m_ownSpeed = true;
        } else if (e.tag == Tag::kSpeed && e.source == Source::kSpd) {
            p.sensorSpeed = ReadFloat(utf8) * float(kMetresPerSecondToKmh);
        } else if (e.tag == Tag::kAction) {
            if (utf8 == "pause") p.pause = 1;
        } else if (e.tag == Tag::kUnused) {
            if (quvoWtoi(WideText()) == 1) m_used = false;
        }
    }

    void ReadRoutePointChild(Tag tag, const char16_t* text) {
        LogPoint_S& p = m_point;
        if (tag == Tag::kName) {
            p.kind = LogPoint_S::kNamedTrackPoint;
            p.SetName(text);
        } else if (tag == Tag::kDesc) {
            p.SetDesc(text);
        } else if (tag == Tag::kEle) {
            // A planned route keeps its heights as a track does.
            p.elevation = ReadFloat(text);
        } else if (tag == Tag::kTime) {
            // And its times: the point's logger record holds them once it is in the project.
            p.time = GpxReader_ParseTime(text);
        }
    }

    const bool m_keepPairs;
    int32_t m_skipped = 0;
    int32_t m_impossibleValues = 0;
    bool m_gpxRoot = false;
    // The point being read, whether it is used, whether it came with a speed, and which form
    // gave each of its sensor values.
    LogPoint_S m_point;
    bool m_used = true;
    bool m_ownSpeed = false;
    SensorForm m_sensorForms[kSensors] = {};
    std::u16string m_extensionName;
    // The track or route being read: whether it is a route, its name and its mode.
    bool m_route = false;
    std::optional<std::u16string> m_trackName;
    std::optional<std::u16string> m_mode;
    LogPoint_S::ExtensionPairs m_routeExtensions;
    // The segment being read: its points wait for their neighbours' speeds.
    LogSpeedDeriver m_speeds;
};

}  // namespace

LoggerResult GpxReader_ReadInto(const char16_t* path, GpxPointSink& sink, GpxReadNotes* notes) {
    if (notes) *notes = {};
    GpxStreamReader reader(sink);
    const XmlLogRead read = XmlLogFile_Parse(path, reader);
    if (read == XmlLogRead::kNotOpened || reader.Stopped()) return kLoggerFileFailed;
    if (read != XmlLogRead::kWhole) {
        // A file that was not read, or whose root cannot be read, gives nothing, as if none of
        // it had been read; whatever else ends the document early keeps what came before.
        if (read == XmlLogRead::kFailed || !reader.SawGpxRoot()) return kLoggerFileFailed;
        const XmlLogReader::EarlyEnd end = reader.CloseEarlyEnd();
        // The points waiting for their neighbours may have gone to a sink that stops.
        if (reader.Stopped()) return kLoggerFileFailed;
        const bool cut = read == XmlLogRead::kCutShort;
        if (notes) (cut ? notes->endedEarlyAtLine : notes->damagedAtLine) = end.line;
        PrjTrace((u"GPX file " + std::u16string(path) +
                  (cut ? u" ends early, at line " + DecimalText(end.line)
                       : u" is damaged at line " + DecimalText(end.line) +
                             u", where it is no well-formed XML (" + end.error + u")") +
                  u": " + reader.KeptBeforeText() + u".\n")
                     .c_str());
    }
    // Each once for the file, not once a point: a track of bad values would bury the trace.
    const auto say = [path](int32_t count, std::u16string_view one, std::u16string_view many) {
        PrjTrace(
            (u"GPX file " + std::u16string(path) + u": " + CountedText(count, one, many)).c_str());
    };
    if (const int32_t count = reader.SkippedPoints()) {
        if (notes) notes->skippedPoints = count;
        say(count, u" point without a position on the globe was left out.\n",
            u" points without a position on the globe were left out.\n");
    }
    if (const int32_t count = reader.ImpossibleValues()) {
        if (notes) notes->impossibleSensorValues = count;
        say(count,
            u" heart rate, cadence, temperature or power that no body or sensor gives was left "
            u"out.\n",
            u" heart rates, cadences, temperatures or powers that no body or sensor gives were "
            u"left out.\n");
    }
    if (const int32_t count = reader.CutTexts()) {
        if (notes) notes->cutTexts = count;
        const std::u16string limit = DecimalText(kGpxKeptTextLength);
        say(count, u" text longer than " + limit + u" characters was cut there.\n",
            u" texts longer than " + limit + u" characters were cut there.\n");
    }
    return reader.SawGpxRoot() ? kLoggerDone : kLoggerNoData;
}

LoggerResult GpxReader_Read(const char16_t* path, LogPointBuf_C& points, GpxReadNotes* notes) {
    LogPointBufferSink sink(points);
    const LoggerResult result = GpxReader_ReadInto(path, sink, notes);
    // A file that is not read to its end gives nothing, as if none of it had been read.
    if (result == kLoggerFileFailed) sink.TakeBack();
    return result;
}
