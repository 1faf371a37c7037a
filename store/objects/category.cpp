/*
 * Reads and changes the two ends of link records and builds categories on top of them. An end is a
 * kind and an id, resolved through the tag's own store whenever it is asked for. The setters share
 * SetEnd. The texts of a category sit in properties under two fixed names, and its members are
 * found by scanning for tags that end at it, which is why wivCategory_Delete clears both before
 * the record itself.
 */
#include "store/objects/category.h"

#include "store/objects/property.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/records/object_store.h"

namespace {

constexpr const char16_t* kShowName = u"_CAShowName";
constexpr const char16_t* kAppString = u"_CAAppStr";

// Sets both fields of one end and saves once.
bool SetEnd(wivTag_C* tag, uint8_t wivTag_C::*kind, uint32_t wivTag_C::*id,
            const wivObject_C* obj) {
    if (!tag) return false;
    if (!obj) {
        // Returns true although no field was set; the caller's tag then points at a deleted
        // record.
        wivStore_DeleteObject(wivObj_GetStore(tag), tag);
        return true;
    }
    const bool kindChanged = wivObj_SetField(tag, kind, obj->m_kind, false);
    const bool idChanged = wivObj_SetField(tag, id, obj->m_id, false);
    if (kindChanged || idChanged) wivObj_Save(tag);
    return kindChanged || idChanged;
}

}  // namespace

wivObject_C* wivTag_GetStartObject(const wivTag_C* tag) {
    return tag ? wivStore_FindObject(wivObj_GetStore(tag), tag->fStartType, tag->fStartID)
               : nullptr;
}

uint8_t wivTag_GetEndType(const wivTag_C* tag) {
    return tag ? tag->fEndType : 0;
}

bool wivTag_SetStart(wivTag_C* tag, const wivObject_C* obj) {
    return SetEnd(tag, &wivTag_C::fStartType, &wivTag_C::fStartID, obj);
}

bool wivTag_SetEnd(wivTag_C* tag, const wivObject_C* obj) {
    return SetEnd(tag, &wivTag_C::fEndType, &wivTag_C::fEndID, obj);
}

// Looks the id up among TagD records without reading fEndType, so the tag has to be one that ends
// at a category.
wivTagDef_C* wivTag_GetCategory(const wivTag_C* tag) {
    if (!tag) return nullptr;
    return static_cast<wivTagDef_C*>(
        wivStore_FindObject(wivObj_GetStore(tag), kKindTagD, tag->fEndID));
}

// Takes the start to be a POI in the same way, without reading fStartType.
wivPOI_C* wivTag_GetPOI(const wivTag_C* tag) {
    if (!tag) return nullptr;
    return static_cast<wivPOI_C*>(
        wivStore_FindObject(wivObj_GetStore(tag), kKindPOI, tag->fStartID));
}

// The category is made first because the properties hang from it. Their results are not looked at,
// so the category comes back even when a property could not be made. An empty text counts as
// given; null does not.
wivTagDef_C* wivCategory_Create(wivStore* store, const char16_t* name, const char16_t* showName,
                                const char16_t* appString) {
    wivTagDef_C* category = wivStore_CreateTagDef(store, kKindTagD, name, nullptr, 0, nullptr);
    if (!category) return nullptr;
    if (showName) wivStore_CreateProperty(store, category, kShowName, showName, 0);
    if (appString) wivStore_CreateProperty(store, category, kAppString, appString, 0);
    return category;
}

bool wivCategory_SetName(wivTagDef_C* category, const char16_t* name) {
    return category && wivObj_SetText(category, &wivTagDef_C::fName, name, true);
}

const char16_t* wivObj_GetCAShowName(const wivObject_C* category) {
    return wivObj_GetTextProperty(category, kShowName);
}

// Tests the pointer and not the text, so an empty string from the look-up counts as a name.
bool wivObj_HasCAShowName(const wivObject_C* category) {
    return wivObj_GetCAShowName(category) != nullptr;
}

bool wivObj_SetCAShowName(const wivObject_C* category, const char16_t* text) {
    return wivObj_SetTextProperty(category, kShowName, text);
}

const char16_t* wivObj_GetCAAppStr(const wivObject_C* category) {
    return wivObj_GetTextProperty(category, kAppString);
}

bool wivObj_HasCAAppStr(const wivObject_C* category) {
    return wivObj_GetCAAppStr(category) != nullptr;
}

bool wivObj_SetCAAppStr(const wivObject_C* category, const char16_t* text) {
    return wivObj_SetTextProperty(category, kAppString, text);
}

wivTag_C* wivCategory_TagObject(const wivTagDef_C* category, const wivObject_C* obj) {
    if (!category || !obj) return nullptr;
    return wivStore_CreateTag(wivObj_GetStore(category), kKindNTag, obj, category);
}

int wivCategory_ListMembers(const wivTagDef_C* category, wivObjList& list) {
    if (!category) return 0;
    // Zero for the start kind and id leaves the start open, so members of different kinds are
    // found in one scan.
    return wivStore_ScanTags(wivObj_GetStore(category), list, kKindNTag, 0, 0, kKindTagD,
                             category->m_id);
}

void wivCategory_Delete(wivTagDef_C* category) {
    wivStore* store = wivObj_GetStore(category);
    if (!store || category->m_deleted) return;
    wivObjList tags;
    // The tags are gathered before the first is deleted, and they go before the category because
    // they name it by its id.
    wivCategory_ListMembers(category, tags);
    while (wivObject_C* tag = tags.RemoveHead()) wivStore_DeleteObject(store, tag);
    wivObj_DeleteProperties(category);
    wivStore_DeleteObject(store, category);
}
