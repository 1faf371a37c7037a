/*
 * Ties objects to their visual styles through link records (kKindVSTag) that start at the object
 * and end at the style. A look-up goes from the object to its first link and on to the style that
 * fEndID names. A new style is created before its link, because the link takes the style as its
 * end. Unlinking deletes links and, once none is left, the style with them. The setters and
 * getters at the end work on a style already found and accept a null one.
 */
#include "store/objects/visual_style.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "store/objects/store_lists.h"
#include "store/records/object_store.h"
#include "store/values/colour_word.h"

namespace {

// The first live style link in id order whose start is the object, from the store's index of
// links: a walk over every link would make each look-up cost as much as the styles there are.
wivTag_C* FindLink(wivStore* store, const wivObject_C* obj) {
    const wivLinkList links = store->FindLinks(kKindVSTag, obj->m_kind, obj->m_id);
    return links.empty() ? nullptr : static_cast<wivTag_C*>(links.front());
}

// Unpacks into locals first, so that a caller may pass null for a channel it does not want.
void Unpack(uint32_t word, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    uint8_t rr, gg, bb, aa;
    wivColor_Unpack(word, &rr, &gg, &bb, &aa);
    if (r) *r = rr;
    if (g) *g = gg;
    if (b) *b = bb;
    if (a) *a = aa;
}

}  // namespace

wivVStyle_C* wivObj_GetVStyle(const wivObject_C* obj) {
    wivStore* store = wivObj_GetStore(obj);
    wivTag_C* link = store ? FindLink(store, obj) : nullptr;
    if (!link) return nullptr;
    return static_cast<wivVStyle_C*>(wivStore_FindObject(store, kKindVStyle, link->fEndID));
}

// The result is a new style with default values even when the object already had one of its own;
// nothing is carried over from the old style.
wivVStyle_C* wivObj_EnsureOwnVStyle(wivStore* store, const wivObject_C* obj) {
    if (!store || !store->IsOpen()) return nullptr;
    if (obj) {
        if (wivTag_C* link = FindLink(store, obj)) {
            auto* old =
                static_cast<wivVStyle_C*>(wivStore_FindObject(store, kKindVStyle, link->fEndID));
            if (!old || old->m_deleted) {
                // Links left pointing at a deleted style are cleared away.
                wivObjList stale;
                // Zeros leave the start of the link open, so links from other objects to the lost
                // style go as well.
                wivStore_ScanTags(store, stale, kKindVSTag, 0, 0, kKindVStyle, link->fEndID);
                while (wivObject_C* s = stale.RemoveHead()) wivStore_DeleteObject(store, s);
            } else {
                // This may delete the old style too, if the object held the last link to it, so
                // neither old nor link may be used afterwards.
                wivVStyle_Unlink(old, obj);
            }
        }
    }
    return wivObj_CreateOwnVStyle(store, obj, wivVStyleValues{});
}

wivVStyle_C* wivObj_CreateOwnVStyle(wivStore* store, const wivObject_C* obj,
                                    const wivVStyleValues& values) {
    if (!store || !store->IsOpen()) return nullptr;
    std::u16string name = u"system";
    uint8_t defineType = 0;
    if (obj) {
        // "<table>_<id>", the id as a signed number as it always was; put together by hand, as
        // a track import names the style of each of a million placemarks.
        const char16_t* table = wivStore_GetTableName(store, obj->m_kind);
        // Table "POI" and id 12 give "POI_12"; without a table name the result is "_12".
        name = table ? table : u"";
        name += u'_';
        // The longest number, -2147483648, takes 11 characters, so the conversion always fits. An
        // id of 4294967295 comes out as -1.
        char digits[16];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, static_cast<int32_t>(obj->m_id));
        name.append(digits, written.ptr);
        defineType = obj->m_kind;
    }
    wivVStyle_C* style = wivStore_CreateVStyle(store, name.c_str(), defineType, values);
    if (style && obj) wivVStyle_Link(obj, style);
    return style;
}

int wivVStyle_ListLinks(const wivVStyle_C* style, wivObjList& list) {
    if (!style) return 0;
    return wivStore_ScanTags(wivObj_GetStore(style), list, kKindVSTag, 0, 0, kKindVStyle,
                             style->m_id);
}

// The count starts at the style's live links and drops with each one deleted. With three links,
// one of them the object's, two are left and the style stays. A style that had no links to begin
// with is deleted as well.
void wivVStyle_Unlink(wivVStyle_C* style, const wivObject_C* obj) {
    wivStore* store = wivObj_GetStore(style);
    if (!store || style->m_deleted) return;
    wivObjList links;
    int left = wivVStyle_ListLinks(style, links);
    while (wivObject_C* r = links.RemoveHead()) {
        auto* link = static_cast<wivTag_C*>(r);
        if (!obj || (link->fStartType == obj->m_kind && link->fStartID == obj->m_id)) {
            wivStore_DeleteObject(store, link);
            --left;
        }
    }
    if (left == 0) wivStore_DeleteObject(store, style);
}

// Does not look for an existing link. An object that has a style must be unlinked first, or
// look-ups keep finding the older link.
wivTag_C* wivVStyle_Link(const wivObject_C* obj, const wivVStyle_C* style) {
    if (!obj || !style) return nullptr;
    return wivStore_CreateTag(wivObj_GetStore(style), kKindVSTag, obj, style);
}

bool wivVStyle_SetColor(wivVStyle_C* style, int r, int g, int b, int a) {
    return style &&
           wivObj_SetField(style, &wivVStyle_C::fVSFColor, wivColor_Pack(r, g, b, a), true);
}

// A null style leaves the outputs untouched, so the caller presets them if it needs a fallback.
void wivVStyle_GetColor(const wivVStyle_C* style, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    if (style) Unpack(style->fVSFColor, r, g, b, a);
}

bool wivVStyle_SetBackColor(wivVStyle_C* style, int r, int g, int b, int a) {
    return style &&
           wivObj_SetField(style, &wivVStyle_C::fVSBColor, wivColor_Pack(r, g, b, a), true);
}

void wivVStyle_GetBackColor(const wivVStyle_C* style, uint8_t* r, uint8_t* g, uint8_t* b,
                            uint8_t* a) {
    if (style) Unpack(style->fVSBColor, r, g, b, a);
}

bool wivVStyle_SetIconName(wivVStyle_C* style, const char16_t* name) {
    return style && wivObj_SetText(style, &wivVStyle_C::fVSIconName, name, true);
}

bool wivVStyle_SetFontName(wivVStyle_C* style, const char16_t* name) {
    return style && wivObj_SetText(style, &wivVStyle_C::fVSFontName, name, true);
}

bool wivVStyle_SetPatternName(wivVStyle_C* style, const char16_t* name) {
    return style && wivObj_SetText(style, &wivVStyle_C::fVSPatternName, name, true);
}

bool wivVStyle_SetWidth(wivVStyle_C* style, int32_t width) {
    return wivVStyle_SetWidth(style, width, true);
}

// With save false the new width stays in the record until the caller saves it, which lets several
// changes share one write.
bool wivVStyle_SetWidth(wivVStyle_C* style, int32_t width, bool save) {
    return style && wivObj_SetField(style, &wivVStyle_C::fVSWidth, width, save);
}
