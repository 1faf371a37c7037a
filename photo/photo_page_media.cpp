/*
 * Answers from the file record what page writers ask about an attached file. Two of the methods
 * hand the question to record functions and one reads the name directly. The last one picks a
 * picture address and a link by page mode, then writes both with the id and title as one script
 * object into the caller's string.
 */
#include "photo/photo_page_media.h"

#include <string>

#include "base/wide_string.h"
#include "photo/file_records.h"
#include "store/exchange/export_text.h"

namespace {

constexpr int kModeExportedPage = 2;
constexpr int kModeUploadPage = 3;

// With folder "pics", prefix "t" and id 12 the result is "pics/t12.jpg". The number is plain
// digits, so widening it character by character is enough.
std::u16string AssetName(const char16_t* folder, const char16_t* prefix, uint32_t id) {
    const std::string number = std::to_string(id);
    return std::u16string(folder) + u"/" + prefix + std::u16string(number.begin(), number.end()) +
           u".jpg";
}

}  // namespace

uint8_t PhotoPageMedia::FileObj_GetKind(const wivTagDef_C* file) const {
    // The leading :: reaches the global function; without it the method would call itself.
    return ::FileObj_GetKind(file);
}

const char16_t* PhotoPageMedia::FileObj_GetFileName(const wivTagDef_C* file) const {
    return file ? file->fName : nullptr;
}

const char16_t* PhotoPageMedia::FileObj_GetTitle(const wivTagDef_C* file) const {
    return FileObj_GetUserText(file);
}

void PhotoPageMedia::PhotoObj_BuildHtmlEntry(const wivTagDef_C* file, quvoWStr_C& entry,
                                             const char16_t* folder, int mode) const {
    // Emptied before the null check, so a null file leaves an empty entry and not the caller's old
    // text.
    entry.Assign(u"");
    if (!file) return;
    if (!folder) folder = u"";
    std::u16string thumb;
    std::u16string link;
    if (mode == kModeUploadPage) {
        std::u16string id;
        if (!FileObj_GetTextProps(file, &id, &link, &thumb)) link.clear();
    } else {
        const bool exported = mode == kModeExportedPage;
        // The file's own path stands in only when the folder is empty, and a null path becomes an
        // empty string.
        thumb = *folder ? AssetName(folder, exported ? u"t" : u"p", file->m_id)
                        : std::u16string(FileObj_GetPath(file) ? FileObj_GetPath(file) : u"");
        link = AssetName(folder, exported ? u"p" : u"org", file->m_id);
    }
    wivTextLine_C e;
    e.Ascii("{'id':").Int(file->m_id).Char(u',');
    if (::FileObj_GetKind(file) == kFileKindPhoto) {
        e.Ascii("'thumb':'").JsText(thumb.c_str()).Ascii("',");
    }
    e.Ascii("'link':'").JsText(link.c_str()).Ascii("','title':'");
    e.JsText(FileObj_GetUserText(file)).Ascii("'}");
    entry.Assign(e.Str().c_str());
}
