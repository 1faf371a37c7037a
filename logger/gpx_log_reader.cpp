#include "logger/gpx_log_reader.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/c_string.h"
#include "base/xml_tree_reader.h"
#include "logger/log_point.h"
#include "store/exchange/gpx_writer.h"
#include "store/values/geo_pos.h"

namespace {

constexpr double kMissingCoordinate = -5000.0;
constexpr double kMetresPerSecondToKmh = 3600.0 / 1000.0;

bool IsXmlSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// A number of an element's text or an attribute value: leading white space skipped, the
// longest decimal prefix taken; no number, or one no float can hold, reads as 0.
double ReadNumber(const char16_t* text) {
    const double v = quvoWtof(text);
    return std::isfinite(v) ? v : 0.0;
}

// A latitude or longitude: a decimal number (an exponent allowed) with nothing but white space
// around it. Any other text (empty, "nan", "inf", "0x10", a number with more after it) or a
// number no double holds is no coordinate: kMissingCoordinate, which puts the point off the
// globe, so that it is skipped rather than placed where the text never said.
double ReadCoordinate(const char16_t* text) {
    if (!text) return kMissingCoordinate;
    while (IsXmlSpace(*text)) ++text;
    if (*text == u'+' && text[1] != u'-') ++text;
    char ascii[128];
    size_t n = 0;
    for (; text[n]; ++n) {
        if (text[n] >= 0x80 || n == sizeof ascii) return kMissingCoordinate;
        ascii[n] = static_cast<char>(text[n]);
    }
    while (n > 0 && IsXmlSpace(char16_t(ascii[n - 1]))) --n;
    double value = 0;
    const auto [rest, error] = std::from_chars(ascii, ascii + n, value);
    if (error != std::errc() || rest != ascii + n || !std::isfinite(value))
        return kMissingCoordinate;
    return value;
}

float ReadFloat(const char16_t* text) {
    const double v = ReadNumber(text);
    return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;
}

bool ReadDigits(const std::u16string& text, int* value) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    *value = v;
    return true;
}

std::vector<std::u16string> Split(const std::u16string& text, char16_t separator) {
    std::vector<std::u16string> parts(1);
    for (char16_t c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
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

// Element and attribute names, pooled in the parser's pool so that a node's name is compared
// by its pointer.
struct Names {
    explicit Names(quvoStringPool_C* pool)
        : gpx(pool->Intern(u"gpx")),
          trk(pool->Intern(u"trk")),
          wpt(pool->Intern(u"wpt")),
          rte(pool->Intern(u"rte")),
          rtept(pool->Intern(u"rtept")),
          trkseg(pool->Intern(u"trkseg")),
          trkpt(pool->Intern(u"trkpt")),
          name(pool->Intern(u"name")),
          desc(pool->Intern(u"desc")),
          extensions(pool->Intern(u"extensions")),
          mode(pool->Intern(u"mode")),
          lat(pool->Intern(u"lat")),
          lon(pool->Intern(u"lon")),
          ele(pool->Intern(u"ele")),
          time(pool->Intern(u"time")),
          speed(pool->Intern(u"speed")),
          temp(pool->Intern(u"temp")),
          bpm(pool->Intern(u"bpm")),
          rpm(pool->Intern(u"rpm")),
          src(pool->Intern(u"src")),
          gps(pool->Intern(u"gps")),
          bar(pool->Intern(u"bar")),
          spd(pool->Intern(u"spd")),
          action(pool->Intern(u"action")),
          unused(pool->Intern(u"unused")),
          extType(pool->Intern(u"extType")),
          ownSpeed(pool->Intern(OwnExtension("speed").c_str())),
          ownTemp(pool->Intern(OwnExtension("temp").c_str())),
          ownBpm(pool->Intern(OwnExtension("bpm").c_str())),
          ownRpm(pool->Intern(OwnExtension("rpm").c_str())),
          ownExtType(pool->Intern(OwnExtension("extType").c_str())) {}

    const char16_t *gpx, *trk, *wpt, *rte, *rtept, *trkseg, *trkpt, *name, *desc, *extensions,
        *mode, *lat, *lon, *ele, *time, *speed, *temp, *bpm, *rpm, *src, *gps, *bar, *spd, *action,
        *unused, *extType, *ownSpeed, *ownTemp, *ownBpm, *ownRpm, *ownExtType;
};

class GpxLogReader {
  public:
    GpxLogReader(quvoXmlParser& parser, LogPointBuf_C& points)
        : m_names(parser.GetPool()), m_points(points) {}

    // False (nothing read) without a "gpx" root.
    bool ReadDocument(const quvoXmlNode* root) {
        if (!root || root->name != m_names.gpx) return false;
        for (const quvoXmlNode* n = root->firstChild; n; n = n->next) {
            if (n->name == m_names.trk) {
                ReadTrack(n);
            } else if (n->name == m_names.wpt) {
                ReadWaypoint(n);
            } else if (n->name == m_names.rte) {
                ReadRoute(n);
            }
        }
        return true;
    }

  private:
    const char16_t* Attribute(const quvoXmlNode* node, const char16_t* name) const {
        for (const quvoXmlAttr* a = node->firstAttribute; a; a = a->next) {
            if (a->name == name) return a->value;
        }
        return nullptr;
    }

    // Starts a point at the node's position, without a height until an "ele" gives one (and
    // without a time until a "time" does); false when the position is not on the globe.
    bool StartPoint(const quvoXmlNode* node, LogPoint_S& p) const {
        p.elevation = static_cast<float>(kGeoNoValue);
        const char16_t* lat = Attribute(node, m_names.lat);
        const char16_t* lon = Attribute(node, m_names.lon);
        p.lat = ReadCoordinate(lat);
        p.lon = ReadCoordinate(lon);
        return p.HasValidPosition();
    }

    // The children that track points and waypoints share.
    bool ReadCommonChild(const quvoXmlNode* c, LogPoint_S& p) const {
        if (c->name == m_names.ele) {
            p.elevation = p.baroAltitude = ReadFloat(c->text);
        } else if (c->name == m_names.time) {
            p.time = GpxReader_ParseTime(c->text);
        } else if (c->name == m_names.speed) {
            p.speed = ReadFloat(c->text) * float(kMetresPerSecondToKmh);
        } else if (c->name == m_names.name) {
            p.SetName(c->text);
        } else if (c->name == m_names.desc) {
            p.SetDesc(c->text);
        } else {
            return false;
        }
        return true;
    }

    // Temperature, heart rate and cadence: children of a waypoint, extensions of a track point
    // (in files we wrote before they carried our namespace, and since).
    bool ReadSensorChild(const quvoXmlNode* c, LogPoint_S& p) const {
        if (c->name == m_names.temp || c->name == m_names.ownTemp) {
            p.temperature = ReadFloat(c->text);
        } else if (c->name == m_names.bpm || c->name == m_names.ownBpm) {
            p.heartRate = ReadFloat(c->text);
        } else if (c->name == m_names.rpm || c->name == m_names.ownRpm) {
            p.cadence = ReadFloat(c->text);
        } else {
            return false;
        }
        return true;
    }

    // Every child element of an "extensions" element, by its name and text.
    static void KeepExtensions(const quvoXmlNode* extensions, LogPoint_S::ExtensionPairs& pairs) {
        for (const quvoXmlNode* e = extensions->firstChild; e; e = e->next)
            pairs.emplace_back(e->name, e->text ? e->text : u"");
    }

    // Returns false when the point is marked as unused.
    bool ReadPointExtensions(const quvoXmlNode* extensions, LogPoint_S& p) const {
        bool used = true;
        KeepExtensions(extensions, p.MutableExtensions());
        for (const quvoXmlNode* e = extensions->firstChild; e; e = e->next) {
            const char16_t* src = Attribute(e, m_names.src);
            if (ReadSensorChild(e, p)) continue;
            if (e->name == m_names.ownSpeed) {
                p.speed = ReadFloat(e->text) * float(kMetresPerSecondToKmh);
            } else if (e->name == m_names.ele && src == m_names.gps) {
                p.elevation = ReadFloat(e->text);
            } else if (e->name == m_names.ele && src == m_names.bar) {
                p.baroAltitude = ReadFloat(e->text);
            } else if (e->name == m_names.speed && src == m_names.gps) {
                p.speed = ReadFloat(e->text) * float(kMetresPerSecondToKmh);
            } else if (e->name == m_names.speed && src == m_names.spd) {
                p.sensorSpeed = ReadFloat(e->text) * float(kMetresPerSecondToKmh);
            } else if (e->name == m_names.action) {
                if (std::u16string(e->text) == u"pause") p.pause = 1;
            } else if (e->name == m_names.unused) {
                if (quvoWtoi(e->text) == 1) used = false;
            }
        }
        return used;
    }

    void ReadTrackPoint(const quvoXmlNode* node) {
        LogPoint_S p;
        if (!StartPoint(node, p)) return;
        bool used = true;
        for (const quvoXmlNode* c = node->firstChild; c; c = c->next) {
            if (ReadCommonChild(c, p)) {
                if (c->name == m_names.name) p.kind = LogPoint_S::kNamedTrackPoint;
            } else if (c->name == m_names.extensions) {
                used = ReadPointExtensions(c, p) && used;
            }
        }
        if (used) m_points.Add(p);
    }

    void ReadTrack(const quvoXmlNode* node) {
        const int32_t first = m_points.GetCount();
        const char16_t* name = nullptr;
        const char16_t* mode = nullptr;
        for (const quvoXmlNode* c = node->firstChild; c; c = c->next) {
            if (c->name == m_names.name) {
                name = c->text;
            } else if (c->name == m_names.trkseg) {
                for (const quvoXmlNode* pt = c->firstChild; pt; pt = pt->next) {
                    if (pt->name == m_names.trkpt) ReadTrackPoint(pt);
                }
            } else if (c->name == m_names.extensions) {
                for (const quvoXmlNode* e = c->firstChild; e; e = e->next) {
                    if (e->name == m_names.mode) mode = e->text;
                }
            }
        }
        if (m_points.GetCount() > first) m_points.GetAt(first).SetActivity(name, ActivityOf(mode));
    }

    void ReadWaypoint(const quvoXmlNode* node) {
        LogPoint_S p;
        if (!StartPoint(node, p)) return;
        p.kind = LogPoint_S::kWayPoint;
        for (const quvoXmlNode* c = node->firstChild; c; c = c->next) {
            if (ReadCommonChild(c, p) || ReadSensorChild(c, p)) continue;
            if (c->name == m_names.extensions) {
                KeepExtensions(c, p.MutableExtensions());
                for (const quvoXmlNode* e = c->firstChild; e; e = e->next) {
                    if (e->name == m_names.extType || e->name == m_names.ownExtType) {
                        p.SetExtType(e->text);
                    }
                }
            }
        }
        m_points.Add(p);
    }

    void ReadRoute(const quvoXmlNode* node) {
        const int32_t first = m_points.GetCount();
        const char16_t* name = nullptr;
        LogPoint_S::ExtensionPairs routeExtensions;
        for (const quvoXmlNode* c = node->firstChild; c; c = c->next) {
            if (c->name == m_names.name) {
                name = c->text;
            } else if (c->name == m_names.extensions) {
                KeepExtensions(c, routeExtensions);
            } else if (c->name == m_names.rtept) {
                LogPoint_S p;
                if (!StartPoint(c, p)) continue;
                for (const quvoXmlNode* e = c->firstChild; e; e = e->next) {
                    if (e->name == m_names.name) {
                        p.kind = LogPoint_S::kNamedTrackPoint;
                        p.SetName(e->text);
                    } else if (e->name == m_names.desc) {
                        p.SetDesc(e->text);
                    } else if (e->name == m_names.ele) {
                        // A planned route keeps its heights as a track does.
                        p.elevation = p.baroAltitude = ReadFloat(e->text);
                    } else if (e->name == m_names.extensions) {
                        KeepExtensions(e, p.MutableExtensions());
                    }
                }
                m_points.Add(p);
            }
        }
        if (m_points.GetCount() > first) {
            LogPoint_S& start = m_points.GetAt(first);
            start.SetActivity(name, 1);
            if (!routeExtensions.empty())
                start.MutableRouteExtensions() = std::move(routeExtensions);
        }
    }

    Names m_names;
    LogPointBuf_C& m_points;
};

// "+hh:mm", "-hh:mm" (or "hhmm", "hh") as seconds to subtract from the local clock; false when
// it is no offset.
bool ReadOffset(const std::u16string& text, int64_t* seconds) {
    const bool negative = text[0] == u'-';
    std::u16string digits;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != u':' || i != 3) digits += text[i];
    }
    int hh = 0, mm = 0;
    if (digits.size() != 2 && digits.size() != 4) return false;
    if (!ReadDigits(digits.substr(0, 2), &hh)) return false;
    if (digits.size() == 4 && !ReadDigits(digits.substr(2, 2), &mm)) return false;
    if (hh > 14 || mm > 59) return false;
    *seconds = (negative ? -1 : 1) * (hh * 3600 + mm * 60);
    return true;
}

}  // namespace

int64_t GpxReader_ParseTime(const char16_t* text) {
    if (!text) return 0;
    std::u16string s(text);
    while (!s.empty() && IsXmlSpace(s.back())) s.pop_back();
    size_t lead = 0;
    while (lead < s.size() && IsXmlSpace(s[lead])) ++lead;
    s.erase(0, lead);

    // Date and clock, split at runs of 'T' and 'Z'.
    std::vector<std::u16string> parts;
    std::u16string part;
    for (char16_t c : s) {
        if (c == u'T' || c == u'Z') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    if (parts.size() != 2) return 0;

    std::u16string clock = parts[1];
    int64_t offset = 0;
    const size_t sign = clock.find_first_of(u"+-");
    if (sign != std::u16string::npos) {
        if (!ReadOffset(clock.substr(sign), &offset)) return 0;
        clock.erase(sign);
    }
    const size_t fraction = clock.find(u'.');
    if (fraction != std::u16string::npos) {
        for (size_t i = fraction + 1; i < clock.size(); ++i) {
            if (clock[i] < u'0' || clock[i] > u'9') return 0;
        }
        clock.erase(fraction);
    }

    const std::vector<std::u16string> date = Split(parts[0], u'-');
    const std::vector<std::u16string> hms = Split(clock, u':');
    int year, month, day, hour, minute, second;
    if (date.size() != 3 || hms.size() != 3 || !ReadDigits(date[0], &year) ||
        !ReadDigits(date[1], &month) || !ReadDigits(date[2], &day) || !ReadDigits(hms[0], &hour) ||
        !ReadDigits(hms[1], &minute) || !ReadDigits(hms[2], &second)) {
        return 0;
    }
    // A leap second (60) counts as the next minute's first.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60) {
        return 0;
    }
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

LoggerResult GpxReader_Read(const char16_t* path, LogPointBuf_C& points) {
    quvoXmlParser parser;
    if (!parser.ParseFile(path, nullptr)) return kLoggerFileFailed;
    GpxLogReader reader(parser, points);
    return reader.ReadDocument(parser.GetRoot()) ? kLoggerDone : kLoggerNoData;
}
