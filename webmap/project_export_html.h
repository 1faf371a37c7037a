// The stand-alone map page of a set of project objects: an XHTML document whose head carries
// the caller's style sheets and scripts (linked or copied in), one script block with the data
// arrays gvoaMarkers (points of interest) and gvoaLines (tracks and routes) and the caller's
// script globals, and whose body carries further styles, scripts, globals and a text. The page
// scripts the caller chooses draw the data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "webmap/project_export.h"

class quvoJsonValue_C;
class quvoWTextBuf_C;

// One style sheet or script: linked by its path (already a reference the page can use), or
// its text copied into the page.
struct HtmlFileItem {
    std::u16string path;
    bool inlined = false;
};

// One entry of a page's script globals: with a value "text = <JSON>;", without one the text
// as a whole statement.
class JsGlobalItem {
  public:
    // Keeps a deep copy of value (null: none).
    JsGlobalItem(const std::u16string& text, const quvoJsonValue_C* value);
    ~JsGlobalItem();
    JsGlobalItem(const JsGlobalItem&) = delete;
    JsGlobalItem& operator=(const JsGlobalItem&) = delete;

    const std::u16string& Text() const { return m_text; }
    const quvoJsonValue_C* Value() const { return m_value.get(); }

  private:
    std::u16string m_text;
    std::unique_ptr<quvoJsonValue_C> m_value;
};

// One half of a page (head or body); the body's text is written as it is.
struct HtmlPageParts {
    std::vector<HtmlFileItem> styles;
    std::vector<HtmlFileItem> scripts;
    std::vector<std::unique_ptr<JsGlobalItem>> globals;
    std::u16string text;

    void AddFile(const std::u16string& path, bool inlined) { scripts.push_back({path, inlined}); }
    void AddStyle(const std::u16string& path, bool inlined) { styles.push_back({path, inlined}); }
    void AddGlobal(const std::u16string& text, const quvoJsonValue_C* value = nullptr) {
        globals.push_back(std::make_unique<JsGlobalItem>(text, value));
    }
};

class wivProjExportHtml_C : public wivProjExport_C {
  public:
    using wivProjExport_C::wivProjExport_C;

    // Writes the page to the options' page path (UTF-8 after its mark), replacing a page there
    // only once the new one is complete; false when it could not be written.
    bool Export() override;
    // The page's text as Export writes it; false when the buffer could not grow.
    bool Write(quvoWTextBuf_C& page);

    HtmlPageParts head;
    HtmlPageParts body;

  private:
    bool WriteStyleSheets(quvoWTextBuf_C& page, const std::vector<HtmlFileItem>& items);
    bool WriteScripts(quvoWTextBuf_C& page, const std::vector<HtmlFileItem>& items);
    bool WriteJsGlobals(quvoWTextBuf_C& page,
                        const std::vector<std::unique_ptr<JsGlobalItem>>& items);
    bool WriteMarkers(quvoWTextBuf_C& page);
    bool WriteLines(quvoWTextBuf_C& page);
};

// The copy names of a media record in an asset folder: "<ref>/t<id>.jpg" and "<ref>/p<id>.jpg".
std::u16string PhotoObj_GetThumbRef(uint32_t id, const std::u16string& assetRef);
std::u16string PhotoObj_GetPhotoRef(uint32_t id, const std::u16string& assetRef);

// The text of a file to copy into a page: UTF-16LE or UTF-8 by its byte-order mark, UTF-8
// without one; false when it cannot be read.
bool HtmlExport_ReadText(const std::u16string& path, std::u16string& text);
