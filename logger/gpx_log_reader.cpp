#include "logger/gpx_log_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/c_string.h"
#include "base/uni_file.h"
#include "base/xml_event_parser.h"
#include "logger/derived_speeds.h"
#include "logger/log_point.h"
#include "store/exchange/gpx_writer.h"
#include "store/projects/project_trace.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"

namespace {

constexpr double kMissingCoordinate = -5000.0;
constexpr double kMetresPerSecondToKmh = 3600.0 / 1000.0;
// How much of the file expat is given at a time.
constexpr int kReadPiece = 256 * 1024;

bool IsXmlSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// "[white space][sign]digits[.digits]" up to the end or a character that cannot continue a
// number, read with from_chars (which rounds as strtod does); false for any other text. Every
// writer of coordinates writes such numbers, and a million points have several each.
bool ReadPlainDecimal(const char16_t* text, double* value) {
    const char16_t* p = text;
    while (IsXmlSpace(*p)) ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    char digits[64];
    size_t n = 0;
    for (bool dot = false; (*p >= u'0' && *p <= u'9') || (*p == u'.' && !dot); ++p) {
        if (n == sizeof digits) return false;
        dot = dot || *p == u'.';
        digits[n++] = static_cast<char>(*p);
    }
    // A letter may go on with the number (an exponent, a hexadecimal one, an accented letter
    // that the base library folds to one): those take the long way.
    const char16_t next = *p;
    if (next >= 0x80 || (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z'))
        return false;
    const auto read = std::from_chars(digits, digits + n, *value, std::chars_format::fixed);
    if (n == 0 || read.ec != std::errc() || read.ptr != digits + n) return false;
    if (negative) *value = -*value;
    return true;
}

// A number of an element's text or an attribute value: leading white space skipped, the
// longest decimal prefix taken; no number, or one no float can hold, reads as 0.
double ReadNumber(const char16_t* text) {
    double v = 0;
    if (!ReadPlainDecimal(text, &v)) v = quvoWtof(text);
    return std::isfinite(v) ? v : 0.0;
}

// A latitude or longitude: a decimal number (an exponent allowed) with nothing but white space
// around it, of any length (XML pads attribute values as it likes). Any other text (empty,
// "nan", "inf", "0x10", a number with more after it) or a number no double holds is no
// coordinate: kMissingCoordinate, which puts the point off the globe, so that it is skipped
// rather than placed where the text never said.
double ReadCoordinate(const char16_t* text) {
    if (!text) return kMissingCoordinate;
    std::u16string_view number(text);
    while (!number.empty() && IsXmlSpace(number.front())) number.remove_prefix(1);
    while (!number.empty() && IsXmlSpace(number.back())) number.remove_suffix(1);
    if (number.size() > 1 && number[0] == u'+' && number[1] != u'-') number.remove_prefix(1);
    // Nearly every coordinate fits the buffer on the stack; a longer one (digits past any
    // precision) takes one on the heap.
    char shortText[64];
    std::string longText;
    char* ascii = shortText;
    if (number.size() > sizeof shortText) {
        longText.resize(number.size());
        ascii = longText.data();
    }
    for (size_t i = 0; i < number.size(); ++i) {
        if (number[i] >= 0x80) return kMissingCoordinate;
        ascii[i] = static_cast<char>(number[i]);
    }
    double value = 0;
    const auto [rest, error] = std::from_chars(ascii, ascii + number.size(), value);
    if (error != std::errc() || rest != ascii + number.size() || !std::isfinite(value))
        return kMissingCoordinate;
    return value;
}

float ReadFloat(const char16_t* text) {
    const double v = ReadNumber(text);
    return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;
}

bool ReadDigits(std::u16string_view text, int* value) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    *value = v;
    return true;
}

// The three parts of the text between two separators; false when there are not exactly three.
bool SplitThree(std::u16string_view text, char16_t separator, std::u16string_view parts[3]) {
    const size_t a = text.find(separator);
    if (a == std::u16string_view::npos) return false;
    const size_t b = text.find(separator, a + 1);
    if (b == std::u16string_view::npos || text.find(separator, b + 1) != std::u16string_view::npos)
        return false;
    parts[0] = text.substr(0, a);
    parts[1] = text.substr(a + 1, b - a - 1);
    parts[2] = text.substr(b + 1);
    return true;
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Seconds since 1970 of the UTC calendar time, less the offset; 0 when the numbers are no
// calendar time, or one that a project cannot hold (before 1601, or a year of five digits):
// such a time is none, as if the file had given none. A leap second (60) counts as the next
// minute's first.
int64_t CalendarSeconds(int year, int month, int day, int hour, int minute, int second,
                        int64_t offset) {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60) {
        return 0;
    }
    const int64_t seconds =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return wivTime_HoldsSeconds(seconds) ? seconds : 0;
}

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

// The name of an element of the program's own GPX extension namespace, as our writer prefixes it.
std::u16string OwnExtension(const char* name) {
    std::u16string text;
    for (const char* c = kGpxExtensionPrefix; *c; ++c) text += char16_t(*c);
    text += u':';
    for (const char* c = name; *c; ++c) text += char16_t(*c);
    return text;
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
};

Tag TagOf(std::u16string_view name) {
    // The names of our own extension elements, kept for the views of the table.
    static const std::u16string kOwn[] = {OwnExtension("speed"), OwnExtension("temp"),
                                          OwnExtension("bpm"), OwnExtension("rpm"),
                                          OwnExtension("extType")};
    static const std::unordered_map<std::u16string_view, Tag> kTags = [] {
        std::unordered_map<std::u16string_view, Tag> tags = {
            {u"gpx", Tag::kGpx},       {u"trk", Tag::kTrk},
            {u"wpt", Tag::kWpt},       {u"rte", Tag::kRte},
            {u"rtept", Tag::kRtePt},   {u"trkseg", Tag::kTrkSeg},
            {u"trkpt", Tag::kTrkPt},   {u"name", Tag::kName},
            {u"desc", Tag::kDesc},     {u"extensions", Tag::kExtensions},
            {u"mode", Tag::kMode},     {u"ele", Tag::kEle},
            {u"time", Tag::kTime},     {u"speed", Tag::kSpeed},
            {u"temp", Tag::kTemp},     {u"bpm", Tag::kBpm},
            {u"rpm", Tag::kRpm},       {u"action", Tag::kAction},
            {u"unused", Tag::kUnused}, {u"extType", Tag::kExtType},
        };
        const Tag own[] = {Tag::kOwnSpeed, Tag::kOwnTemp, Tag::kOwnBpm, Tag::kOwnRpm,
                           Tag::kOwnExtType};
        for (size_t i = 0; i < std::size(own); ++i) tags[kOwn[i]] = own[i];
        return tags;
    }();
    const auto found = kTags.find(name);
    return found == kTags.end() ? Tag::kOther : found->second;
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

// Whether an element's text is read: only then are its characters kept.
bool ReadsText(Place place) {
    switch (place) {
        case Place::kTrkValue:
        case Place::kTrkMode:
        case Place::kTrkPtValue:
        case Place::kTrkPtExtChild:
        case Place::kWptValue:
        case Place::kWptExtChild:
        case Place::kRteValue:
        case Place::kRteExtChild:
        case Place::kRtePtValue:
        case Place::kRtePtExtChild:
            return true;
        default:
            return false;
    }
}

// Reads the document as expat goes through it: each point goes to the buffer when its element
// ends, so no more of the file than a piece and one point is held at a time. An element's text
// is what it holds after its last child element (all of it when it has none).
class GpxStreamReader : public quvoXml_A {
  public:
    explicit GpxStreamReader(LogPointBuf_C& points) : m_points(points) {}

    void OnPostCreate() override {
        EnableStartElementHandler(true);
        EnableEndElementHandler(true);
        EnableCharacterDataHandler(true);
    }

    bool SawGpxRoot() const { return m_gpxRoot; }
    // The points skipped for a position that is missing, no number or off the globe.
    int32_t SkippedPoints() const { return m_skipped; }

    // Ends a document cut short where it stopped: the point being read, and whatever values
    // were being read, are left out; the segments, tracks and routes open are closed as their
    // end tags would have closed them.
    void CloseCutDocument() {
        while (!m_open.empty()) {
            const Place place = m_open.back().place;
            if (place == Place::kTrkSeg || place == Place::kTrk || place == Place::kRte) {
                OnEndElement(nullptr);
            } else {
                m_open.pop_back();
            }
        }
    }

    void OnStartElement(const char16_t* name, const char16_t** attributes) override {
        m_text.clear();
        const Tag tag = TagOf(name);
        const Place parent = m_open.empty() ? Place::kIgnored : m_open.back().place;
        Element e{Place::kIgnored, tag, Source::kNone};
        if (m_open.empty()) {
            m_gpxRoot = tag == Tag::kGpx;
            e.place = m_gpxRoot ? Place::kGpx : Place::kOtherRoot;
        } else {
            e.place = PlaceIn(parent, tag);
        }
        switch (e.place) {
            case Place::kTrk:
                m_first = m_points.GetCount();
                m_trackName.reset();
                m_mode.reset();
                break;
            case Place::kTrkSeg:
                m_segmentFirst = m_points.GetCount();
                m_ownSpeeds.clear();
                break;
            case Place::kTrkPt:
            case Place::kWpt:
            case Place::kRtePt:
                if (!StartPoint(attributes)) e.place = Place::kIgnored;
                if (e.place == Place::kWpt) m_point.kind = LogPoint_S::kWayPoint;
                break;
            case Place::kRte:
                m_first = m_points.GetCount();
                m_trackName.reset();
                m_routeExtensions.clear();
                break;
            case Place::kTrkPtExt:
            case Place::kWptExt:
            case Place::kRtePtExt:
                m_point.MutableExtensions();
                break;
            case Place::kTrkPtExtChild:
            case Place::kWptExtChild:
            case Place::kRtePtExtChild:
            case Place::kRteExtChild:
                m_extensionName = name;
                e.source = SourceOf(attributes);
                break;
            default:
                break;
        }
        m_open.push_back(e);
    }

    void OnEndElement(const char16_t*) override {
        if (m_open.empty()) return;
        const Element e = m_open.back();
        m_open.pop_back();
        const char16_t* text = m_text.c_str();
        switch (e.place) {
            case Place::kTrkValue:
            case Place::kRteValue:
                m_trackName = text;
                break;
            case Place::kTrkMode:
                m_mode = text;
                break;
            case Place::kTrkPtValue:
                if (ReadCommonChild(e.tag, text) && e.tag == Tag::kName)
                    m_point.kind = LogPoint_S::kNamedTrackPoint;
                break;
            case Place::kTrkPtExtChild:
                m_point.MutableExtensions().emplace_back(m_extensionName, text);
                ReadPointExtension(e, text);
                break;
            case Place::kWptValue:
                if (!ReadCommonChild(e.tag, text)) ReadSensorChild(e.tag, text);
                break;
            case Place::kWptExtChild:
                m_point.MutableExtensions().emplace_back(m_extensionName, text);
                if (e.tag == Tag::kExtType || e.tag == Tag::kOwnExtType) m_point.SetExtType(text);
                break;
            case Place::kRteExtChild:
                m_routeExtensions.emplace_back(m_extensionName, text);
                break;
            case Place::kRtePtValue:
                ReadRoutePointChild(e.tag, text);
                break;
            case Place::kRtePtExtChild:
                m_point.MutableExtensions().emplace_back(m_extensionName, text);
                break;
            case Place::kTrkPt:
                if (m_used) {
                    const bool own = m_ownSpeed;
                    if (m_points.Add(std::move(m_point))) m_ownSpeeds.push_back(own);
                }
                break;
            case Place::kWpt:
            case Place::kRtePt:
                m_points.Add(std::move(m_point));
                break;
            case Place::kTrkSeg:
                // Most GPX files carry times but no speeds.
                LogPoints_DeriveSpeeds(m_points, m_segmentFirst, m_ownSpeeds);
                break;
            case Place::kTrk:
                if (m_points.GetCount() > m_first) {
                    m_points.GetAt(m_first).SetActivity(
                        m_trackName ? m_trackName->c_str() : nullptr,
                        ActivityOf(m_mode ? m_mode->c_str() : nullptr));
                }
                break;
            case Place::kRte:
                if (m_points.GetCount() > m_first) {
                    LogPoint_S& start = m_points.GetAt(m_first);
                    start.SetActivity(m_trackName ? m_trackName->c_str() : nullptr, 1);
                    if (!m_routeExtensions.empty())
                        start.MutableRouteExtensions() = std::move(m_routeExtensions);
                }
                m_routeExtensions.clear();
                break;
            default:
                break;
        }
        // What follows belongs to the parent, after this child.
        m_text.clear();
    }

    void OnCharacterData(const char16_t* text, int length) override {
        if (length > 0 && !m_open.empty() && ReadsText(m_open.back().place))
            m_text.append(text, static_cast<size_t>(length));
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
                return Place::kTrkPtExtChild;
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

    static const char16_t* Attribute(const char16_t** attributes, std::u16string_view name) {
        for (const char16_t** a = attributes; a && *a; a += 2) {
            if (name == a[0]) return a[1];
        }
        return nullptr;
    }

    static Source SourceOf(const char16_t** attributes) {
        const char16_t* src = Attribute(attributes, u"src");
        if (!src) return Source::kNone;
        const std::u16string_view v(src);
        return v == u"gps"   ? Source::kGps
               : v == u"bar" ? Source::kBar
               : v == u"spd" ? Source::kSpd
                             : Source::kOther;
    }

    // Starts a point at the element's position, without a height until an "ele" gives one (and
    // without a time until a "time" does); false when the position is not on the globe.
    bool StartPoint(const char16_t** attributes) {
        m_point = LogPoint_S();
        m_used = true;
        m_ownSpeed = false;
        m_point.elevation = static_cast<float>(kGeoNoValue);
        const char16_t* lat = Attribute(attributes, u"lat");
        const char16_t* lon = Attribute(attributes, u"lon");
        m_point.lat = ReadCoordinate(lat);
        m_point.lon = ReadCoordinate(lon);
        if (m_point.HasValidPosition()) return true;
        ++m_skipped;
        return false;
    }

    // The children that track points and waypoints share.
    bool ReadCommonChild(Tag tag, const char16_t* text) {
        LogPoint_S& p = m_point;
        switch (tag) {
            case Tag::kEle:
                p.elevation = p.baroAltitude = ReadFloat(text);
                return true;
            case Tag::kTime:
                p.time = GpxReader_ParseTime(text);
                return true;
            case Tag::kSpeed:
                p.speed = ReadFloat(text) * float(kMetresPerSecondToKmh);
                m_ownSpeed = true;
                return true;
            case Tag::kName:
                p.SetName(text);
                return true;
            case Tag::kDesc:
                p.SetDesc(text);
                return true;
            default:
                return false;
        }
    }

    // Temperature, heart rate and cadence: children of a waypoint, extensions of a track point
    // (in files we wrote before they carried our namespace, and since).
    bool ReadSensorChild(Tag tag, const char16_t* text) {
        switch (tag) {
            case Tag::kTemp:
            case Tag::kOwnTemp:
                m_point.temperature = ReadFloat(text);
                return true;
            case Tag::kBpm:
            case Tag::kOwnBpm:
                m_point.heartRate = ReadFloat(text);
                return true;
            case Tag::kRpm:
            case Tag::kOwnRpm:
                m_point.cadence = ReadFloat(text);
                return true;
            default:
                return false;
        }
    }

    // A child of a track point's "extensions"; one marked unused drops the point.
    void ReadPointExtension(const Element& e, const char16_t* text) {
        LogPoint_S& p = m_point;
        if (ReadSensorChild(e.tag, text)) return;
        if (e.tag == Tag::kOwnSpeed) {
            p.speed = ReadFloat(text) * float(kMetresPerSecondToKmh);
            m_ownSpeed = true;
        } else if (e.tag == Tag::kEle && e.source == Source::kGps) {
            p.elevation = ReadFloat(text);
        } else if (e.tag == Tag::kEle && e.source == Source::kBar) {
            p.baroAltitude = ReadFloat(text);
        } else if (e.tag == Tag::kSpeed && e.source == Source::kGps) {
            p.speed = ReadFloat(text) * float(kMetresPerSecondToKmh);
            m_ownSpeed = true;
        } else if (e.tag == Tag::kSpeed && e.source == Source::kSpd) {
            p.sensorSpeed = ReadFloat(text) * float(kMetresPerSecondToKmh);
        } else if (e.tag == Tag::kAction) {
            if (std::u16string_view(text) == u"pause") p.pause = 1;
        } else if (e.tag == Tag::kUnused) {
            if (quvoWtoi(text) == 1) m_used = false;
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
            p.elevation = p.baroAltitude = ReadFloat(text);
        } else if (tag == Tag::kTime) {
            // And its times: the point's logger record holds them once it is in the project.
            p.time = GpxReader_ParseTime(text);
        }
    }

    LogPointBuf_C& m_points;
    int32_t m_skipped = 0;
    std::vector<Element> m_open;
    std::u16string m_text;
    bool m_gpxRoot = false;
    // The point being read, whether it is used, and whether it came with a speed.
    LogPoint_S m_point;
    bool m_used = true;
    bool m_ownSpeed = false;
    std::u16string m_extensionName;
    // The track or route being read: where its points begin, its name and its mode.
    int32_t m_first = 0;
    std::optional<std::u16string> m_trackName;
    std::optional<std::u16string> m_mode;
    LogPoint_S::ExtensionPairs m_routeExtensions;
    // The segment being read: its first point and, a point each, whether it had its own speed.
    int32_t m_segmentFirst = 0;
    std::vector<bool> m_ownSpeeds;
};

// "+hh:mm", "-hh:mm" (or "hhmm", "hh") as seconds to subtract from the local clock; false when
// it is no offset.
bool ReadOffset(std::u16string_view text, int64_t* seconds) {
    const bool negative = text[0] == u'-';
    char16_t digits[4];
    size_t n = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == u':' && i == 3) continue;
        if (n == 4) return false;
        digits[n++] = text[i];
    }
    int hh = 0, mm = 0;
    if (n != 2 && n != 4) return false;
    if (!ReadDigits(std::u16string_view(digits, 2), &hh)) return false;
    if (n == 4 && !ReadDigits(std::u16string_view(digits + 2, 2), &mm)) return false;
    if (hh > 14 || mm > 59) return false;
    *seconds = (negative ? -1 : 1) * (hh * 3600 + mm * 60);
    return true;
}

}  // namespace

int64_t GpxReader_ParseTime(const char16_t* text) {
    if (!text) return 0;
    std::u16string_view s(text);
    while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
    while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
    // The form nearly every file writes, "2010-07-04T08:15:30Z", read in place.
    if (s.size() == 20 && s[4] == u'-' && s[7] == u'-' && s[10] == u'T' && s[13] == u':' &&
        s[16] == u':' && s[19] == u'Z') {
        int year, month, day, hour, minute, second;
        if (ReadDigits(s.substr(0, 4), &year) && ReadDigits(s.substr(5, 2), &month) &&
            ReadDigits(s.substr(8, 2), &day) && ReadDigits(s.substr(11, 2), &hour) &&
            ReadDigits(s.substr(14, 2), &minute) && ReadDigits(s.substr(17, 2), &second))
            return CalendarSeconds(year, month, day, hour, minute, second, 0);
    }

    // Date and clock, split at runs of 'T' and 'Z'.
    std::u16string_view parts[2];
    int count = 0;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == u'T' || s[i] == u'Z') {
            ++i;
            continue;
        }
        const size_t end = std::min(s.find_first_of(u"TZ", i), s.size());
        if (count == 2) return 0;
        parts[count++] = s.substr(i, end - i);
        i = end;
    }
    if (count != 2) return 0;

    std::u16string_view clock = parts[1];
    int64_t offset = 0;
    const size_t sign = clock.find_first_of(u"+-");
    if (sign != std::u16string_view::npos) {
        if (!ReadOffset(clock.substr(sign), &offset)) return 0;
        clock = clock.substr(0, sign);
    }
    const size_t fraction = clock.find(u'.');
    if (fraction != std::u16string_view::npos) {
        for (size_t i = fraction + 1; i < clock.size(); ++i) {
            if (clock[i] < u'0' || clock[i] > u'9') return 0;
        }
        clock = clock.substr(0, fraction);
    }

    std::u16string_view date[3], hms[3];
    int year, month, day, hour, minute, second;
    if (!SplitThree(parts[0], u'-', date) || !SplitThree(clock, u':', hms) ||
        !ReadDigits(date[0], &year) || !ReadDigits(date[1], &month) || !ReadDigits(date[2], &day) ||
        !ReadDigits(hms[0], &hour) || !ReadDigits(hms[1], &minute) ||
        !ReadDigits(hms[2], &second)) {
        return 0;
    }
    return CalendarSeconds(year, month, day, hour, minute, second, offset);
}

LoggerResult GpxReader_Read(const char16_t* path, LogPointBuf_C& points, GpxReadNotes* notes) {
    if (notes) *notes = {};
    uniFile_C file;
    if (!path || !file.Open(path, uniFile_C::kRead, uniFile_C::kAutomatic))
        return kLoggerFileFailed;
    // A mark decides the encoding. Without one, expat goes by the document's first bytes and
    // its declaration, so the ISO-8859-1 files of older devices are read too.
    const char* encoding = file.GetEncoding() == uniFile_C::kUtf16LE ? "UTF-16"
                           : file.HasMark()                          ? "UTF-8"
                                                                     : nullptr;
    GpxStreamReader reader(points);
    if (!reader.Create(encoding, nullptr)) return kLoggerFileFailed;
    const int32_t before = points.GetCount();
    // Every byte goes to expat, so that a cut last character is an error and not dropped.
    const bool parsed = reader.ParseStream(
        [&file](char* buffer, int size) { return file.ReadBytes(buffer, size); }, kReadPiece);
    if (!parsed) {
        // The errors expat gives only at the end of the input: the document was well formed up
        // to where the file ends. A read that failed gives none of them.
        const int error = reader.GetErrorCode();
        const bool cutShort = error == XML_ERROR_NO_ELEMENTS || error == XML_ERROR_UNCLOSED_TOKEN ||
                              error == XML_ERROR_PARTIAL_CHAR ||
                              error == XML_ERROR_UNCLOSED_CDATA_SECTION;
        if (!cutShort || !reader.SawGpxRoot()) {
            // A file that is not read to its end gives nothing, as if none of it had been read.
            points.Truncate(before);
            return kLoggerFileFailed;
        }
        reader.CloseCutDocument();
        if (notes) notes->endedEarlyAtLine = std::max(1, reader.GetCurrentLineNumber());
    }
    if (const int32_t count = reader.SkippedPoints()) {
        if (notes) notes->skippedPoints = count;
        // Once for the file, not once a point: a track of bad positions would bury the trace.
        const std::string number = std::to_string(count);
        PrjTrace((u"GPX file " + std::u16string(path) + u": " +
                  std::u16string(number.begin(), number.end()) +
                  u" points without a position on the globe were left out.\n")
                     .c_str());
    }
    return reader.SawGpxRoot() ? kLoggerDone : kLoggerNoData;
}
