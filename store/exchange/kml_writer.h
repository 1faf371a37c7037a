// wivKmlWriter_C: a KML document with one TAB of indent per nesting level, written as it goes
// through an export file that replaces its target only when complete: KML 2.0 as UTF-8 with its
// byte-order mark, or OGC KML 2.2 as UTF-8 without one. Coordinates are
// "longitude,latitude,altitude"; the points of a line all stand on one line.
#pragma once

#include <cstdint>

#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/exchange/export_values.h"

enum class wivKmlVersion {
    kKml20,  // the old namespace, with a byte-order mark
    kKml22,  // the OGC namespace, no mark; a placemark's elements in the order its schema gives
};

class wivKmlWriter_C {
  public:
    // Starts the file for path with the XML declaration, the kml tag and "<Document>"; the
    // level is then one.
    explicit wivKmlWriter_C(const char16_t* path, wivKmlVersion version = wivKmlVersion::kKml20);
    wivKmlWriter_C(const wivKmlWriter_C&) = delete;
    wivKmlWriter_C& operator=(const wivKmlWriter_C&) = delete;

    // --- Formatting: each returns the formatted text (valid until the next call of the same
    // kind), which the caller appends.
    // Empty for an empty text; else the indented element with CR LF, the text escaped or, with
    // cdata, inside a CDATA section.
    const wivUtf8Line_C& FormatElement(const char* tag, const char16_t* text, bool cdata);
    // "<tag>" or "<tag id="...">" (when the id is not empty), indented, with CR LF.
    const wivUtf8Line_C& FormatOpenTag(const char* tag, const char16_t* id);
    const wivUtf8Line_C& FormatCloseTag(const char* tag);
    // "%f,%f,%f": longitude, latitude, altitude; "%f,%f" when the altitude is no finite number.
    const wivUtf8Line_C& FormatCoordinates(double longitude, double latitude, double altitude);
    void Indent();
    void Outdent();
    int GetLevel() const { return m_level; }

    // --- Document
    void BeginFolder(const char16_t* name);
    void EndFolder();
    // A placemark at a point, with the view that looks at it.
    struct PointPlacemark {
        const char16_t* name = nullptr;
        const char16_t* styleUrl = nullptr;
        const char16_t* description = nullptr;
        double longitude = 0;
        double latitude = 0;
        double altitude = 0;
        int range = 0;  // metres from the point
        int tilt = 0;   // degrees
        int heading = 0;
        // Written as the placemark's ExtendedData, before its Point; none when null or empty.
        const wivExportValues* data = nullptr;
    };
    void WritePointPlacemark(const PointPlacemark& placemark);
    // data: as for a point placemark, before the LineString.
    void BeginLinePlacemark(const char16_t* name, const char16_t* styleUrl,
                            const char16_t* description, const wivExportValues* data = nullptr);
    // "<ExtendedData xmlns:prefix="uri">" with one element of the namespace a value; nothing for
    // no values.
    void WriteExtendedData(const wivExportValues* data);
    // The coordinate triple and one blank, on the current line; nothing for a position that is
    // no finite number.
    void AddLinePoint(double longitude, double latitude, double altitude);
    void EndLinePlacemark();
    void BeginStyle(const char16_t* id);
    // Scale 0.7 and the icon at href; without an href (null or empty) the viewer's own icon.
    void WriteIconStyle(const char16_t* href);
    // color: eight hexadecimal digits aabbggrr, or empty for none.
    void WriteLineStyle(const char16_t* color, int width);
    void EndStyle();

    // Closes the document and puts the file in place; true when every byte was written (see
    // wivExportFile_C::Commit).
    bool Finish();

  private:
    void Put(const wivUtf8Line_C& line) { m_file.Put(line.GetView()); }
    void Open(const char* tag, const char16_t* id = nullptr);
    void Close(const char* tag);
    void Element(const char* tag, const char16_t* text, bool cdata = false);
    // An element of the writer's own ASCII (a number, coordinates): the indented opening tag
    // and the closing tag with CR LF, in the tag line.
    void OpenElementLine(const char* tag);
    // The tag line emptied and indented to the level.
    wivUtf8Line_C& IndentedTag();
    void CloseElementLine(const char* tag);
    void Number(const char* tag, int64_t value);
    // Nothing for a value that is no finite number.
    void Number(const char* tag, double value);

    // The view of a point placemark.
    void WriteLookAt(const PointPlacemark& p);

    wivKmlVersion m_version;
    wivExportFile_C m_file;
    int m_level = 0;
    wivUtf8Line_C m_tag;
    wivUtf8Line_C m_coordinates;
};

// The colour word of a style (alpha, blue, green, red from the high byte down) as KML's
// aabbggrr: always eight digits.
void wivKml_FormatColor(uint32_t colorWord, wivTextLine_C& out);
