// CObjInfoStylize: the builder of the information page of a placemark or a route, the small
// read-only HTML page that the information form and the area map's hover popups show. The
// subclasses CPoiInfoStylize and CRouteInfoStylize write what differs; this class writes the
// skeleton and what both share: the type row and the rows of the user field values (texts,
// yes/no, ratings, links, attached files and sounds, pictures with captions, notes).
//
// Every text from the project (names, field labels, values, captions, addresses) is escaped for
// the place it lands in, element text or attribute, so nothing a project holds can add markup
// or script to the page. Paths become escaped file addresses. The page links the style sheet
// "POI_Info.css" and the pictures of "Res" in the program's resource folder.
//
// A builder lives for one page: construct it, set the display unit of the subclass, call
// BuildPage, destroy it. Pages are built on the UI thread.
#pragma once

#include <string>

class wivTextLine_C;
struct wivFieldDef_C;
struct wivObject_C;
struct wivType_C;
struct wivValue_C;

class CObjInfoStylize {
  public:
    explicit CObjInfoStylize(const wivObject_C* object);
    virtual ~CObjInfoStylize();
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

  protected:
    virtual void WriteHead(wivTextLine_C& page);
    virtual void WriteBody(wivTextLine_C& page) = 0;
    virtual void WriteEnd(wivTextLine_C& page);
    // The page's title element.
    virtual std::u16string WriteTitle() = 0;
    virtual void WriteStyleLink(wivTextLine_C& page);
    // The rows of the page's table.
    virtual void WriteDetails(wivTextLine_C& page) = 0;
    // The row that shows the object's type; nothing without a type.
    virtual void WriteTypeRow(const wivType_C* type, wivTextLine_C& page) = 0;

    // The body: the header of that class with the name, then the table of WriteDetails.
    void WriteBodyWith(const char* headerClass, const char16_t* name, wivTextLine_C& page);
    // The type row with the type's icon from the project's icon pool, or the picture of "Res"
    // of that name when the pool has none.
    void WriteTypeRowWith(const wivType_C* type, const char16_t* fallbackIcon, wivTextLine_C& page);
    // An icon of the project's pool (or the fallback picture) with its name, and a blank.
    static void WriteIcon(const char16_t* iconName, const char16_t* fallbackIcon,
                          wivTextLine_C& page);
    // The rows every page has after its first: the type row and the rows of the values of the
    // type's fields, those of the topmost ancestor type first. Starts the notes afresh.
    void WriteTypeAndFields(const wivType_C* type, wivTextLine_C& page);
    // The note rows collected by WriteTypeAndFields.
    void WriteNotes(wivTextLine_C& page) const;

    const wivObject_C* m_object;

  private:
    // The value rows of the fields of the type and of its ancestors, topmost first.
    void WriteTypeFields(const wivType_C* type, wivTextLine_C& page);
    const wivValue_C* FindValue(const wivFieldDef_C* def) const;
    void WriteValueRow(const wivValue_C* value, wivTextLine_C& page);
    void WriteWebLink(const char16_t* address, wivTextLine_C& row);
    void WriteAttachedFile(const char16_t* label, const char16_t* name, wivTextLine_C& row);
    void WritePicture(const wivValue_C* value, const char16_t* label, const char16_t* name,
                      wivTextLine_C& row);
    void WriteNote(const char16_t* text, wivTextLine_C& row) const;

    // Rows of the object's note fields, written after all other rows.
    std::u16string m_notes;
};

// Appends the text, escaped, breaking it at its line feeds: a text of two or more lines (empty
// lines dropped) as its lines with "<br />" between them, and one in front unless
// noLeadingBreak; a text of fewer lines as it is, line feed included. Null appends nothing.
void WriteMultiline(const char16_t* text, wivTextLine_C& page, bool noLeadingBreak);
