// Reads the placemarks of a KML file (their names, points and line strings, nothing else) into
// point records, as the logger's readers do for their files: a Point gives a waypoint, each
// position of a LineString a track point, and the first record of a named Placemark its name.
// The first point of each LineString starts a track (activity 1) named after its Placemark.
// KML positions carry no time, and the records get none (time 0).
#pragma once

#include <cstdint>
#include <vector>

class LogPointBuf_C;
struct quvoXmlNode;
struct wivGeoPos;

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
    // without a root "kml"; the buffer is left as it was on failure.
    int Read(const char16_t* path, LogPointBuf_C& points);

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
    // Reads tuples from the text of the geometry's last "coordinates"; false when it has none
    // or an empty one.
    bool SetCoordinatesText(const quvoXmlNode* node, const Names& names);
    void ReadContainer(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points);
    void ReadPlacemark(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points,
                       const char16_t*& name);
    void ReadPoint(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points);
    void ReadLineString(const quvoXmlNode* node, const Names& names, LogPointBuf_C& points);

    const char16_t* m_pos = nullptr;
    const char16_t* m_end = nullptr;
    // Where each line of the Placemark being read begins in the buffer.
    std::vector<int32_t> m_lineStarts;
};
