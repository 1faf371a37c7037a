#include "planner/kml_reader.h"

#include <charconv>
#include <ctime>

#include "base/xml_tree_reader.h"
#include "logger/log_point.h"
#include "store/values/geo_pos.h"

namespace {

constexpr double kNoValue = -5000;

bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

// The number at the start of the field (white space skipped); false when there is none.
bool ToNumber(const char16_t* begin, const char16_t* end, double& value) {
    while (begin < end && (*begin == u'\t' || *begin == u' ' || *begin == u'\v' || *begin == u'\f'))
        ++begin;
    char ascii[64];
    size_t n = 0;
    if (begin < end && *begin == u'+') ++begin;
    while (begin < end && n < sizeof ascii && *begin < 0x80)
        ascii[n++] = static_cast<char>(*begin++);
    double parsed = 0;
    const auto [rest, error] = std::from_chars(ascii, ascii + n, parsed);
    if (error != std::errc() || rest == ascii) return false;
    value = parsed;
    return true;
}

// How many separator-delimited tuples the text holds: the most points it can give.
int32_t CountTuples(const char16_t* begin, const char16_t* end) {
    int32_t count = 0;
    bool inTuple = false;
    for (const char16_t* c = begin; c < end; ++c) {
        const bool separator = IsSeparator(*c);
        if (!separator && !inTuple && count < INT32_MAX) ++count;
        inTuple = !separator;
    }
    return count;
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
    const char16_t* token = m_pos;
    while (m_pos < m_end && !IsSeparator(*m_pos)) ++m_pos;
    const char16_t* tokenEnd = m_pos;
    double* parts[3] = {&pos.lon, &pos.lat, &pos.alt};
    int field = 0;
    bool comma = false;
    const char16_t* start = token;
    for (const char16_t* c = token;; ++c) {
        if (c == tokenEnd || *c == u',') {
            if (field < 3 && c > start) ToNumber(start, c, *parts[field]);
            if (c == tokenEnd) break;
            comma = true;
            ++field;
            start = c + 1;
        }
    }
    return comma;
}

void KmlReader::ReadPoint(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points) {
    const char16_t* text = nullptr;
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next)
        if (child->name == names.coordinates) text = child->text;
    if (!text || !*text) return;
    SetText(text, text + std::char_traits<char16_t>::length(text));
    wivGeoPos pos;
    wivGeoPos_Set(pos, kNoValue, kNoValue, kNoValue);
    if (!ParseCoordinates(pos) || !IsValid(pos)) return;
    LogPoint_S record;
    record.kind = LogPoint_S::kWayPoint;
    record.lat = pos.lat;
    record.lon = pos.lon;
    record.elevation = static_cast<float>(pos.alt);
    record.time = m_now;
    points.Add(record);
}

void KmlReader::ReadLineString(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points) {
    const char16_t* text = nullptr;
    for (const quvoXmlNode* child = node->firstChild; child; child = child->next)
        if (child->name == names.coordinates) text = child->text;
    if (!text || !*text) return;
    const char16_t* end = text + std::char_traits<char16_t>::length(text);
    SetText(text, end);
    // A long line grows the buffer once instead of by doubling; without the room the points
    // still go in one by one.
    points.Reserve(CountTuples(text, end));
    wivGeoPos pos;
    wivGeoPos_Set(pos, kNoValue, kNoValue, kNoValue);
    LogPoint_S record;
    record.kind = LogPoint_S::kTrackPoint;
    while (ParseCoordinates(pos)) {
        if (!IsValid(pos)) continue;
        record.lat = pos.lat;
        record.lon = pos.lon;
        record.elevation = static_cast<float>(pos.alt);
        record.time = m_now;
        points.Add(record);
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
            ReadPlacemark(child, names, points, name);
            if (points.GetCount() > first && name) points.GetAt(first).SetName(name);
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
    m_now = static_cast<int64_t>(std::time(nullptr));
    // Placemarks and folders may stand directly under the root, as well as in a Document.
    ReadContainer(root, names, points);
    m_pos = m_end = nullptr;
    return kRead;
}
