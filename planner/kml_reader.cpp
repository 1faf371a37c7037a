#include "planner/kml_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/xml_tree_reader.h"
#include "logger/points/log_point.h"
#include "planner/plan_fields.h"
#include "store/values/geo_pos.h"

namespace {

constexpr double kNoValue = -5000;

// Any white space of XML parts tuples: writers put tabs and runs of blanks between them too.
bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Reads a plain decimal ("-8.123456") exactly: its digits as one integer, then one division by
// a power of ten, which rounds correctly while both numbers are exact in a double. Where the
// number ends; null for anything else (an exponent, too many digits, no digit at all), which
// the caller hands to the full conversion.
const char16_t* ScanPlainDecimal(const char16_t* c, const char16_t* end, double& value) {
    constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr uint64_t kExact = uint64_t(1) << 53;
    const bool negative = c < end && *c == u'-';
    if (negative) ++c;
    uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    for (; c < end && *c >= u'0' && *c <= u'9'; ++c, ++count) digits = digits * 10 + (*c - u'0');
    if (c < end && *c == u'.') {
        for (++c; c < end && *c >= u'0' && *c <= u'9'; ++c, ++count, ++fraction)
            digits = digits * 10 + (*c - u'0');
    }
    if (count == 0 || count > 15 || digits >= kExact || fraction > 22) return nullptr;
    // What could continue the number goes the long way.
    if (c < end && (*c == u'e' || *c == u'E' || *c == u'.')) return nullptr;
    const double magnitude = static_cast<double>(digits) / kPowers[fraction];
    value = negative ? -magnitude : magnitude;
    return c;
}

// The number at the start of the field (white space skipped); false when there is none.
bool ToNumber(const char16_t* begin, const char16_t* end, double& value) {
    while (begin < end && (*begin == u'\t' || *begin == u' ' || *begin == u'\v' || *begin == u'\f'))
        ++begin;
    if (begin < end && *begin == u'+') ++begin;
    if (ScanPlainDecimal(begin, end, value)) return true;
    char ascii[64];
    size_t n = 0;
    while (begin < end && n < sizeof ascii && *begin < 0x80)
        ascii[n++] = static_cast<char>(*begin++);
    double parsed = 0;
    const auto [rest, error] = std::from_chars(ascii, ascii + n, parsed);
    if (error != std::errc() || rest == ascii) return false;
    value = parsed;
    return true;
}

// Whether the text between the two places holds more than white space: a token was read.
bool HasToken(const char16_t* begin, const char16_t* end) {
    for (; begin < end; ++begin)
        if (!IsSeparator(*begin)) return true;
    return false;
}

bool IsValid(const wivGeoPos& pos) {
    return pos.lon >= -180 && pos.lon <= 180 && pos.lat >= -90 && pos.lat <= 90;
}

// The deepest nesting of elements under the node, counted without recursion.
int TreeDepth(const quvoXmlNode* root) {
    int depth = 0;
    int deepest = 0;
    const quvoXmlNode* node = root;
    while (node) {
        if (node->firstChild) {
            node = node->firstChild;
            if (++depth > deepest) deepest = depth;
            continue;
        }
        while (node && node != root && !node->next) {
            node = node->parent;
            --depth;
        }
        if (!node || node == root) break;
        node = node->next;
    }
    return deepest;
}

// The text of the node's attribute of that pooled name; null when it has none.
const char16_t* AttributeOf(const quvoXmlNode* node, const char16_t* name) {
    for (const quvoXmlAttr* a = node->firstAttribute; a; a = a->next)
        if (a->name == name) return a->value;
    return nullptr;
}

// The text without the XML white space around it.
std::u16string_view Trimmed(const char16_t* text) {
    std::u16string_view view = text ? text : u"";
    while (!view.empty() && IsSeparator(view.front())) view.remove_prefix(1);
    while (!view.empty() && IsSeparator(view.back())) view.remove_suffix(1);
    return view;
}

// KML's colour "aabbggrr" (a leading '#' allowed); false for any other text.
bool ReadKmlColor(const char16_t* text, uint32_t& color) {
    std::u16string_view view = Trimmed(text);
    if (!view.empty() && view.front() == u'#') view.remove_prefix(1);
    if (view.size() != 8) return false;
    return PlanField_ReadHex(view, color);
}

// The prefix that the node or one of its ancestors binds to the planner's namespace, with the
// colon; empty when none does.
std::u16string PlanPrefix(const quvoXmlNode* node) {
    for (; node; node = node->parent) {
        for (const quvoXmlAttr* a = node->firstAttribute; a; a = a->next) {
            const std::u16string_view name = a->name;
            if (name.size() > 6 && name.substr(0, 6) == u"xmlns:" &&
                std::u16string_view(a->value) == kPlanXmlNamespace) {
                return std::u16string(name.substr(6)) + u":";
            }
        }
    }
    return {};
}

}  // namespace

struct KmlReader::Names {
    const char16_t* kml;
    const char16_t* document;
    const char16_t* folder;
    const char16_t* placemark;
    const char16_t* multiGeometry;
    const char16_t* point;
    const char16_t* lineString;
    const char16_t* name;
    const char16_t* description;
    const char16_t* coordinates;
    const char16_t* style;
    const char16_t* styleMap;
    const char16_t* styleUrl;
    const char16_t* pair;
    const char16_t* key;
    const char16_t* lineStyle;
    const char16_t* color;
    const char16_t* width;
    const char16_t* extendedData;
    const char16_t* id;
};

// The document's styles by id ("#" and the id, as a styleUrl names them): a Style itself, or
// the Style a StyleMap shows normally.
struct KmlReader::Styles {
    Styles(const quvoXmlNode* root, const Names& names) {
        std::unordered_map<std::u16string, const quvoXmlNode*> maps;
        // Every element of the tree, without recursion.
        const quvoXmlNode* node = root;
        while (node) {
            if (node->name == names.style || node->name == names.styleMap) {
                if (const char16_t* id = AttributeOf(node, names.id)) {
                    (node->name == names.style ? byUrl : maps)
                        .emplace(u"#" + std::u16string(Trimmed(id)), node);
                }
            }
            if (node->firstChild) {
                node = node->firstChild;
                continue;
            }
            while (node && node != root && !node->next) node = node->parent;
            if (!node || node == root) break;
            node = node->next;
        }
        for (const auto& [url, map] : maps) {
            if (const quvoXmlNode* style = Normal(map, names)) byUrl.emplace(url, style);
        }
    }

    const quvoXmlNode* Find(const char16_t* url) const {
        const auto found = byUrl.find(std::u16string(Trimmed(url)));
        return found == byUrl.end() ? nullptr : found->second;
    }

  private:
    // The Style of the map's "normal" pair: its own, or the one its styleUrl names.
    const quvoXmlNode* Normal(const quvoXmlNode* map, const Names& names) const {
        for (const quvoXmlNode* pair = map->firstChild; pair; pair = pair->next) {
            if (pair->name != names.pair) continue;
            const char16_t* key = nullptr;
            const quvoXmlNode* style = nullptr;
            for (const quvoXmlNode* child = pair->firstChild; child; child = child->next) {
                if (child->name == names.key) key = child->text;
                if (child->name == names.style) style = child;
                if (child->name == names.styleUrl && !style) {
                    const auto found = byUrl.find(std::u16string(Trimmed(child->text)));
                    if (found != byUrl.end()) style = found->second;
                }
            }
            if (Trimmed(key) == u"normal") return style;
        }
        return nullptr;
    }

    std::unordered_map<std::u16string, const quvoXmlNode*> byUrl;
};

bool KmlReader::ParseCoordinates(wivGeoPos& pos) {
    while (m_pos < m_end && IsSeparator(*m_pos)) ++m_pos;
    if (m_pos >= m_end) return false;
    double* parts[3] = {&pos.lon, &pos.lat, &pos.alt};
    bool comma = false;
    for (int field = 0;; ++field) {
        const char16_t* start = m_pos;
        // A plain decimal that fills its field is read where it stands; anything else is
        // measured to the field's end and converted whole.
        double value = 0;
        const char16_t* stop = field < 3 ? ScanPlainDecimal(start, m_end, value) : nullptr;
        if (stop && (stop == m_end || *stop == u',' || IsSeparator(*stop))) {
            *parts[field] = value;
            m_pos = stop;
        } else {
            while (m_pos < m_end && *m_pos != u',' && !IsSeparator(*m_pos)) ++m_pos;
            if (field < 3 && m_pos > start) ToNumber(start, m_pos, *parts[field]);
        }
        if (m_pos == m_end || *m_pos != u',') break;
        comma = true;
        ++m_pos;
    }
    return comma;
}

bool KmlReader::SetCoordinatesText(const quvoXmlNode* node, const Names& names) {
    const char16_t* text = nullptr;
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next)
        if (child->name == names.coordinates) text = child->text;
    if (!text || !*text) return false;
    SetText(text, text + std::char_traits<char16_t>::length(text));
    return true;
}

void KmlReader::ReadPoint(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points) {
    if (!SetCoordinatesText(node, names)) return;
    wivGeoPos pos;
    wivGeoPos_Set(pos, kNoValue, kNoValue, kNoValue);
    const char16_t* before = m_pos;
    const bool read = ParseCoordinates(pos);
    if (!read || !IsValid(pos)) {
        // A text of blanks alone holds no coordinates to skip.
        if (read || HasToken(before, m_pos)) ++m_skipped;
        return;
    }
    m_pointRecords.push_back(points.GetCount());
    points.AddPosition(LogPoint_S::kWayPoint, 0, pos.lat, pos.lon, static_cast<float>(pos.alt));
}

void KmlReader::ReadLineString(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points) {
    if (!SetCoordinatesText(node, names)) return;
    // The buffer grows with the points taken, never with the tokens of the text: a text of
    // millions of tokens that give no point costs no room.
    const int32_t first = points.GetCount();
    wivGeoPos pos;
    wivGeoPos_Set(pos, kNoValue, kNoValue, kNoValue);
    for (;;) {
        const char16_t* before = m_pos;
        if (!ParseCoordinates(pos)) {
            // A token that is no tuple ends the line: it is skipped too.
            if (HasToken(before, m_pos)) ++m_skipped;
            break;
        }
        if (IsValid(pos)) {
            points.AddPosition(LogPoint_S::kTrackPoint, 0, pos.lat, pos.lon,
                               static_cast<float>(pos.alt));
        } else {
            ++m_skipped;
        }
    }
    // Its first point starts a line of its own, so that every line string becomes its own
    // route.
    if (points.GetCount() > first) {
        points.GetAt(first).SetActivity(nullptr, 1);
        m_lineStarts.push_back(first);
    }
}

void KmlReader::ReadPlacemark(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points,
                              PlacemarkValues& values) {
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next) {
        if (child->name == names.multiGeometry) {
            ReadPlacemark(child, names, points, values);
        } else if (child->name == names.point) {
            ReadPoint(child, names, points);
        } else if (child->name == names.lineString) {
            ReadLineString(child, names, points);
        } else if (child->name == names.name) {
            values.name = child->text;
        } else if (child->name == names.description) {
            values.description = child->text;
        } else if (child->name == names.style) {
            values.style = child;
        } else if (child->name == names.styleUrl && !values.style && m_styles) {
            values.style = m_styles->Find(child->text);
        } else if (child->name == names.extendedData) {
            ReadPlanValues(child, names, values);
        }
    }
}

void KmlReader::ReadPlanValues(const quvoXmlNode* node, const Names&, PlacemarkValues& values) {
    if (!m_details) return;
    const std::u16string prefix = PlanPrefix(node);
    if (prefix.empty()) return;
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next) {
        const std::u16string_view name = child->name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const std::u16string_view local = name.substr(prefix.size());
        const std::u16string text(Trimmed(child->text));
        if (local == u"route") {
            values.routeKey = text;
        } else if (local == u"startTime") {
            values.startTime = text;
        } else if (local == u"stopOf") {
            values.stopOf = text;
        } else if (local == u"vertex") {
            int32_t vertex = -1;
            const std::string ascii(text.begin(), text.end());
            const auto [end, error] =
                std::from_chars(ascii.data(), ascii.data() + ascii.size(), vertex);
            if (error == std::errc() && end == ascii.data() + ascii.size() && vertex >= 0)
                values.vertex = vertex;
        }
    }
}

void KmlReader::NoteDetails(const Names& names, const PlacemarkValues& values, int32_t first,
                            LogPointBuf_C& points) {
    if (!m_details) return;
    KmlReadDetails::Line line;
    line.routeKey = values.routeKey;
    line.startTime = values.startTime;
    const quvoXmlNode* lineStyle = nullptr;
    if (values.style) {
        for (const quvoXmlNode* child = values.style->firstChild; child; child = child->next)
            if (child->name == names.lineStyle) lineStyle = child;
    }
    for (const quvoXmlNode* child = lineStyle ? lineStyle->firstChild : nullptr; child;
         child = child->next) {
        if (child->name == names.color) {
            line.hasColor = ReadKmlColor(child->text, line.color);
        } else if (child->name == names.width) {
            double width = 0;
            const std::u16string_view text = Trimmed(child->text);
            if (ToNumber(text.data(), text.data() + text.size(), width) && width >= 1 &&
                width <= 100) {
                line.width = static_cast<int>(std::lround(width));
            }
        }
    }
    for (const int32_t start : m_lineStarts) {
        line.start = start;
        m_details->lines.push_back(line);
    }
    // A stop is the one point of its placemark.
    if (!values.stopOf.empty() && !m_pointRecords.empty() && m_pointRecords[0] >= first &&
        m_pointRecords[0] < points.GetCount()) {
        KmlReadDetails::Stop stop;
        stop.record = m_pointRecords[0];
        stop.routeKey = values.stopOf;
        stop.vertex = values.vertex;
        m_details->stops.push_back(std::move(stop));
    }
}

void KmlReader::ReadContainer(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points) {
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next) {
        if (child->name == names.document || child->name == names.folder) {
            ReadContainer(child, names, points);
        } else if (child->name == names.placemark) {
            const int32_t first = points.GetCount();
            PlacemarkValues values;
            m_lineStarts.clear();
            m_pointRecords.clear();
            ReadPlacemark(child, names, points, values);
            if (points.GetCount() > first && values.name) {
                points.GetAt(first).SetName(values.name);
                // The lines of a named placemark carry its name as theirs.
                for (const int32_t start : m_lineStarts)
                    points.GetAt(start).SetTrackName(values.name);
            }
            if (points.GetCount() > first && !Trimmed(values.description).empty())
                points.GetAt(first).SetDesc(values.description);
            NoteDetails(names, values, first, points);
        }
    }
}

int KmlReader::Read(const char16_t* path, LogPointBuf_C& points, KmlReadDetails* details) {
    if (details) *details = {};
    quvoXmlParser parser;
    if (!parser.ParseFile(path, nullptr)) return kParseFailed;
    const quvoXmlNode* root = parser.GetRoot();
    quvoStringPool_C* pool = parser.GetPool();
    const Names names{pool->Intern(u"kml"),           pool->Intern(u"Document"),
                      pool->Intern(u"Folder"),        pool->Intern(u"Placemark"),
                      pool->Intern(u"MultiGeometry"), pool->Intern(u"Point"),
                      pool->Intern(u"LineString"),    pool->Intern(u"name"),
                      pool->Intern(u"description"),   pool->Intern(u"coordinates"),
                      pool->Intern(u"Style"),         pool->Intern(u"StyleMap"),
                      pool->Intern(u"styleUrl"),      pool->Intern(u"Pair"),
                      pool->Intern(u"key"),           pool->Intern(u"LineStyle"),
                      pool->Intern(u"color"),         pool->Intern(u"width"),
                      pool->Intern(u"ExtendedData"),  pool->Intern(u"id")};
    if (!root || root->name != names.kml) return kNotKml;
    // The walk recurses through containers and geometries; a document nested past any real
    // use is refused rather than walked.
    if (TreeDepth(root) > kMaxDepth) return kParseFailed;
    // Styles matter only to a caller that takes the details.
    std::unique_ptr<Styles> styles;
    if (details) styles = std::make_unique<Styles>(root, names);
    m_details = details;
    m_styles = styles.get();
    m_skipped = 0;
    // Placemarks and folders may stand directly under the root, as well as in a Document.
    ReadContainer(root, names, points);
    if (details) details->skippedCoordinates = m_skipped;
    m_pos = m_end = nullptr;
    m_lineStarts.clear();
    m_pointRecords.clear();
    m_details = nullptr;
    m_styles = nullptr;
    return kRead;
}
