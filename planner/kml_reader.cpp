#include "planner/kml_reader.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "base/xml_tree_reader.h"
#include "logger/log_point.h"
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
    const char16_t* coordinates;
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
    if (!ParseCoordinates(pos) || !IsValid(pos)) return;
    points.AddPosition(LogPoint_S::kWayPoint, 0, pos.lat, pos.lon, static_cast<float>(pos.alt));
}

void KmlReader::ReadLineString(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points) {
    if (!SetCoordinatesText(node, names)) return;
    // The buffer grows with the points taken, never with the tokens of the text: a text of
    // millions of tokens that give no point costs no room.
    const int32_t first = points.GetCount();
    wivGeoPos pos;
    wivGeoPos_Set(pos, kNoValue, kNoValue, kNoValue);
    while (ParseCoordinates(pos)) {
        if (IsValid(pos)) {
            points.AddPosition(LogPoint_S::kTrackPoint, 0, pos.lat, pos.lon,
                               static_cast<float>(pos.alt));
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
                              const char16_t*& name) {
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next) {
        if (child->name == names.multiGeometry) {
            ReadPlacemark(child, names, points, name);
        } else if (child->name == names.point) {
            ReadPoint(child, names, points);
        } else if (child->name == names.lineString) {
            ReadLineString(child, names, points);
        } else if (child->name == names.name) {
            name = child->text;
        }
    }
}

void KmlReader::ReadContainer(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points) {
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next) {
        if (child->name == names.document || child->name == names.folder) {
            ReadContainer(child, names, points);
        } else if (child->name == names.placemark) {
            const int32_t first = points.GetCount();
            const char16_t* name = nullptr;
            m_lineStarts.clear();
            ReadPlacemark(child, names, points, name);
            if (points.GetCount() > first && name) {
                points.GetAt(first).SetName(name);
                // The lines of a named placemark carry its name as theirs.
                for (const int32_t start : m_lineStarts) points.GetAt(start).SetTrackName(name);
            }
        }
    }
}

int KmlReader::Read(const char16_t* path, LogPointBuf_C& points) {
    quvoXmlParser parser;
    if (!parser.ParseFile(path, nullptr)) return kParseFailed;
    const quvoXmlNode* root = parser.GetRoot();
    quvoStringPool_C* pool = parser.GetPool();
    const Names names{
        pool->Intern(u"kml"),        pool->Intern(u"Document"),      pool->Intern(u"Folder"),
        pool->Intern(u"Placemark"),  pool->Intern(u"MultiGeometry"), pool->Intern(u"Point"),
        pool->Intern(u"LineString"), pool->Intern(u"name"),          pool->Intern(u"coordinates")};
    if (!root || root->name != names.kml) return kNotKml;
    // The walk recurses through containers and geometries; a document nested past any real
    // use is refused rather than walked.
    if (TreeDepth(root) > kMaxDepth) return kParseFailed;
    // Placemarks and folders may stand directly under the root, as well as in a Document.
    ReadContainer(root, names, points);
    m_pos = m_end = nullptr;
    m_lineStarts.clear();
    return kRead;
}
