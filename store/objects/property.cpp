/*
 * Reads, writes and deletes the named values attached to an object. Text properties are found by
 * owner and name; setting one updates the record that is there or creates it. The annotation takes
 * the same path under a fixed name, except that a null text removes it.
 */
#include "store/objects/property.h"

#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/records/object_store.h"

namespace {

constexpr const char16_t* kAnnotation = u"wivAnnotate";

wivPropText_C* FindText(const wivObject_C* obj, const char16_t* name) {
    return static_cast<wivPropText_C*>(
        wivStore_FindProperty(wivObj_GetStore(obj), kKindPropText, obj, name));
}

}  // namespace

bool wivPropInt_SetValue(wivPropInt_C* prop, int32_t value, bool save) {
    return prop && wivObj_SetField(prop, &wivPropInt_C::fValue, value, save);
}

bool wivPropDouble_SetValue(wivPropDouble_C* prop, double value, bool save) {
    return prop && wivObj_SetField(prop, &wivPropDouble_C::fValue, value, save);
}

bool wivPropText_SetValue(wivPropText_C* prop, const char16_t* text, bool save) {
    return prop && wivObj_SetText(prop, &wivPropText_C::fValue, text, save);
}

const char16_t* wivObj_GetTextProperty(const wivObject_C* obj, const char16_t* name) {
    wivPropText_C* prop = FindText(obj, name);
    return prop ? prop->fValue : nullptr;
}

bool wivObj_SetTextProperty(const wivObject_C* obj, const char16_t* name, const char16_t* text) {
    if (!obj || !name) return false;
    if (wivPropText_C* prop = FindText(obj, name)) {
        // The setter's own result is dropped: true means that the property exists and was given
        // the text.
        wivPropText_SetValue(prop, text, true);
        return true;
    }
    return wivStore_CreateProperty(wivObj_GetStore(obj), obj, name, text, 0) != nullptr;
}

bool wivObj_SetAnnotation(const wivObject_C* obj, const char16_t* text) {
    if (!obj) return false;
    // Returns whether there was an annotation to delete, so clearing twice gives true and then
    // false. An empty text is not null and takes the path below.
    if (!text) {
        wivObject_C* prop = FindText(obj, kAnnotation);
        if (prop) wivStore_DeleteObject(wivObj_GetStore(obj), prop);
        return prop != nullptr;
    }
    return wivObj_SetTextProperty(obj, kAnnotation, text);
}

const char16_t* wivObj_GetAnnotation(const wivObject_C* obj) {
    return wivObj_GetTextProperty(obj, kAnnotation);
}

void wivObj_DeleteProperties(const wivObject_C* obj) {
    wivStore* store = wivObj_GetStore(obj);
    if (!store) return;
    for (int kind : {kKindPropInt, kKindPropDouble, kKindPropText}) {
        // A copy: each deletion changes what the index holds.
        const wivLinkList found = store->FindProperties(kind, obj->m_kind, obj->m_id);
        const std::vector<wivObject_C*> props(found.begin(), found.end());
        for (wivObject_C* p : props) wivStore_DeleteObject(store, p);
    }
}
