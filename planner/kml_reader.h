// Reads the placemarks of a KML file (their names, descriptions, points and line strings,
// nothing else) into point records, as the logger's readers do for their files: a Point gives a
// waypoint, each position of a LineString a track point, and the first record of a Placemark
// its name and description. Elements are known by their names, in the KML 2.2 namespace as in
// the old ones.
// The first point of each LineString starts a track (activity 1) named after its Placemark.
// KML positions carry no time, and the records get none (time 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LogPointBuf_C;
struct quvoXmlNode;
struct wivGeoPos;

// The namespace of what the planner writes into its KML and GPX files beyond what the formats
// say themselves (a route's key and start time, which route a placemark is a stop of), and the
// prefix it gives it.
inline constexpr const char16_t* kPlanXmlNamespace =
    u"http://www.tavik.com/xmlschemas/PlanValues/v1";
inline constexpr const char16_t* kPlanXmlPrefix = u"plan";

// What a KML file says of its line strings and points beside their positions: the colour and
// width of each line's style, and where the planner wrote them, the plan's own values.
struct KmlReadDetails {
    // A line string: the records from start on.
    struct Line {
        int32_t start = 0;
        // KML's aabbggrr colour of the line's style, when it has one.
        bool hasColor = false;
        uint32_t color = 0;
        int width = 0;  // 0: none given
        // The planner's key of the route and its start time ("2024-05-01T09:00:00").
        std::u16string routeKey;
        std::u16string startTime;
    };
    // A point that the planner wrote as a stop of a route: its record, the route's key and the
    // stop's vertex among the route's positions (from 0; -1 when not given).
    struct Stop {
        int32_t record = 0;
        std::u16string routeKey;
        int32_t vertex = -1;
    };
    std::vector<Line> lines;
    std::vector<Stop> stops;
    // Tuples of points and line strings that gave no position (unreadable, or off the globe).
    int64_t skippedCoordinates = 0;
};

class KmlReader {
  public:
    // Results of Read.
    static constexpr int kRead = 0;
    static constexpr int kParseFailed = 11;
    static constexpr int kNotKml = 13;
    // Documents, folders and geometries nested deeper than this are refused (kParseFailed).
    static constexpr int kMaxDepth = 200;

    KmlReader() = default;

    // Appends the records of the file after those already in the buffer. kRead (also when the
    // file yields nothing), kParseFailed when the file cannot be opened or parsed, kNotKml
    // without a root "kml"; the buffer is left as it was on failure. details, when given, gets
    // what the file says beside the records (emptied first).
    int Read(const char16_t* path, LogPointBuf_C& points, KmlReadDetails* details = nullptr);

    // Reads the next tuple "lon,lat[,alt]" of the text into the position: non-empty fields
    // replace their part, empty ones keep it. Tuples are parted by any XML white space. False
    // at the end of the text or at a token without a comma.
    bool ParseCoordinates(wivGeoPos& pos);
    // The coordinates text to read tuples from.
    void SetText(const char16_t* begin, const char16_t* end) {
        m_pos = begin;
        m_end = end;
    }

  private:
    struct Names;
    struct Styles;
    // What a Placemark holds beside its geometries.
    struct PlacemarkValues {
        const char16_t* name = nullptr;
        const char16_t* description = nullptr;
        const quvoXmlNode* style = nullptr;  // its own Style, or the one its styleUrl names
        std::u16string routeKey;
        std::u16string startTime;
        std::u16string stopOf;
        int32_t vertex = -1;
    };
    // Reads tuples from the text of the geometry's last "coordinates"; false when it has none
    // or an empty one.
    bool SetCoordinatesText(const quvoXmlNode* node, const Names& names);
    void ReadContainer(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points);
    void ReadPlacemark(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points,
                       PlacemarkValues& values);
    void ReadPoint(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points);
    void ReadLineString(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points);
    // The planner's values of an ExtendedData element, when it is of the planner's namespace.
    void ReadPlanValues(const quvoXmlNode* node, const Names& names, PlacemarkValues& values);
    // The details of the Placemark's lines and point that it has just read.
    void NoteDetails(const Names& names, const PlacemarkValues& values, int32_t first,
                     LogPointBuf_C& points);

    const char16_t* m_pos = nullptr;
    const char16_t* m_end = nullptr;
    // Where each line, and each point, of the Placemark being read begins in the buffer.
    std::vector<int32_t> m_lineStarts;
    std::vector<int32_t> m_pointRecords;
    // The details being read, and the styles of the document by id.
    KmlReadDetails* m_details = nullptr;
    const Styles* m_styles = nullptr;
    int64_t m_skipped = 0;
};
