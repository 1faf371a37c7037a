// CObjInfoStylize: the builder of the information page of a placemark or a route, the small
// read-only HTML page that the information form and the area map's hover popups show. The page
// of either kind has the same skeleton and shares the type row and the rows of the user field
// values (texts, yes/no, ratings, links, attached files and sounds, pictures with captions,
// notes); what differs by kind is its title, its header, the picture of a type without an icon,
// and the rows on the map before the type: a placemark's coordinates, a route's length (each on
// the global map or a calibrated one only), with the placemarks along a route after its fields.
//
// Every text from the project (names, field labels, values, captions, addresses) is escaped for
// the place it lands in, element text or attribute, so nothing a project holds can add markup
// or script to the page. Paths become escaped file addresses. The page links the style sheet
// "POI_Info.css" and the pictures of "Res" in the program's resource folder.
//
// A builder lives for one page: construct it, set the display unit of its kind, call
// BuildPage, destroy it. Pages are built on the UI thread.
#pragma once

#include <string>

#include "store/exchange/export_text.h"

struct wivFieldDef_C;
struct wivLine_C;
struct wivObject_C;
struct wivPOI_C;
struct wivType_C;
struct wivValue_C;

class CObjInfoStylize {
  public:
    // The page of a placemark: its name, its coordinates, its type and the values of its fields.
    explicit CObjInfoStylize(const wivPOI_C* poi);
    // The page of a route: its name, its length, its type, the values of its fields and the
    // placemarks along it. Not const: the length may be measured and kept in the line's cache.
    explicit CObjInfoStylize(wivLine_C* line);
    ~CObjInfoStylize();
    CObjInfoStylize(const CObjInfoStylize&) = delete;
    CObjInfoStylize& operator=(const CObjInfoStylize&) = delete;

    // Replaces the text with the whole page. Without an object the page has a head and no body.
    void BuildPage(std::u16string& text);

    // The path of the pages' own picture of that name: "Res/" in the resource folder.
    static std::u16string GetResPath(const char16_t* fileName);
    // Whether an attached file is a sound the page offers to play: the name ends in ".mp3",
    // ".wav" or ".wma", with case.
    static bool IsAudioFile(const char16_t* name);

    // A note's icon links to this scheme followed by the id of the object the page shows; the
    // host that shows the page takes the link up.
    static constexpr const char* kNoteScheme = "addnote://";

    // How a placemark's coordinates are written, as the option LatLongUnit: 0 degrees, minutes
    // and seconds; anything else decimal degrees. The host sets it before building.
    int m_nLatLongUnit = 1;
    // The unit of a route's length, as the option DistanceUnit: 0 kilometres, 1 statute miles,
    // 2 nautical miles. The host sets it before building.
    int m_nDistanceUnit = 0;

    // What the two kinds of page differ in besides their rows.
    struct PageKind;

  private:
    CObjInfoStylize(const wivObject_C* object, const PageKind& kind);

    void WriteHead(wivTextLine_C& page);
    // The body: the header of the kind with the name, then the table of WriteDetails.
    void WriteBody(wivTextLine_C& page);
    void WriteStyleLink(wivTextLine_C& page);
    // The rows of the page's table.
    void WriteDetails(wivTextLine_C& page);
    // The row that shows the object's type, with the type's icon from the project's icon pool
    // or the kind's picture of "Res" when the pool has none; nothing without a type.
    void WriteTypeRow(const wivType_C* type, wivTextLine_C& page);
    // An icon of the project's pool (or the fallback picture) with its name, and a blank.
    static void WriteIcon(const char16_t* iconName, const char16_t* fallbackIcon,
                          wivTextLine_C& page);
    void WriteCoordinates(const wivPOI_C* poi, wivTextLine_C& page) const;
    void WriteLength(wivLine_C* line, wivTextLine_C& page) const;
    // The placemarks of the route's view points in their order, arrows between them.
    static void WritePlacemarks(wivLine_C* line, wivTextLine_C& page);
    // The value rows of the fields of the type and of its ancestors, topmost first.
    void WriteTypeFields(const wivType_C* type, wivTextLine_C& page);
    const wivValue_C* FindValue(const wivFieldDef_C* def) const;
    void WriteValueRow(const wivValue_C* value, wivTextLine_C& page);
    void WriteWebLink(const char16_t* address, wivTextLine_C& row);
    void WriteAttachedFile(const char16_t* label, const char16_t* name, wivTextLine_C& row);
    void WritePicture(const wivValue_C* value, const char16_t* label, const char16_t* name,
                      wivTextLine_C& row);
    void WriteNote(const char16_t* text, wivTextLine_C& row) const;

    const wivObject_C* m_object;
    const PageKind& m_kind;
    // The route the page shows (m_object), null on a placemark's page.
    wivLine_C* m_line = nullptr;
    // Rows of the object's note fields, written after all other rows.
    std::u16string m_notes;
};

// Appends the text, escaped, breaking it at its line feeds: a text of two or more lines (empty
// lines dropped) as its lines with "<br />" between them, and one in front unless
// noLeadingBreak; a text of fewer lines as it is, line feed included. Null appends nothing.
void WriteMultiline(const char16_t* text, wivTextLine_C& page, bool noLeadingBreak);
