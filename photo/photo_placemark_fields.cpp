/*
 * Finds or makes the placemark type and its fields, then reads and writes their values as text.
 * Marks are ordinary texts, so IsMarked and Mark go through Text and SetText. A null field or
 * object passes through quietly: it reads as empty and unmarked, and writing to it does nothing.
 */
#include "photo/photo_placemark_fields.h"

#include <string_view>

#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"

namespace {

// The value type codes of the fields: a flag, and a text.
constexpr uint8_t kFieldFlag = 3;
constexpr uint8_t kFieldText = 12;

}  // namespace

PhotoPlacemarkFields PhotoPlacemarkFields::Of(wivProjectDB* db) {
    PhotoPlacemarkFields fields;
    // An early return hands back null pointers, which the static methods below accept, so callers
    // can use the result without checking each field.
    if (!db || !db->IsOpen()) return fields;
    fields.type = FindOrCreatePlaceMarkTypeIn(db);
    if (!fields.type) return fields;
    fields.autobind = wivValD_FindOrCreate(fields.type, u"autobind", kFieldFlag, true);
    fields.manualbind = wivValD_FindOrCreate(fields.type, u"manualbind", kFieldFlag, true);
    fields.description = wivValD_FindOrCreate(fields.type, u"Description", kFieldText, false);
    return fields;
}

PhotoPlacemarkFields PhotoPlacemarkFields::OfObject(const wivObject_C* obj) {
    // A null object becomes a null database, which Of answers with all fields null.
    return Of(obj ? wivProjectDB_FromObject(obj) : nullptr);
}

bool PhotoPlacemarkFields::IsMarked(const wivFieldDef_C* def, const wivObject_C* obj) {
    // Compares the whole text, so "0", "true" and a missing value all count as unmarked.
    return Text(def, obj) == u"1";
}

void PhotoPlacemarkFields::Mark(const wivFieldDef_C* def, const wivObject_C* obj) {
    SetText(def, obj, u"1");
}

std::u16string PhotoPlacemarkFields::Text(const wivFieldDef_C* def, const wivObject_C* obj) {
    if (!def || !obj) return {};
    const char16_t* text = wivVal_GetText(wivObj_GetValue(def, obj));
    return text ? std::u16string(text) : std::u16string();
}

void PhotoPlacemarkFields::SetText(const wivFieldDef_C* def, const wivObject_C* obj,
                                   const char16_t* text) {
    if (!def || !obj) return;
    // An existing value is changed in place; creating one regardless would give the object a
    // second value for the same field.
    if (wivValue_C* value = wivObj_GetValue(def, obj)) {
        wivVal_SetText(value, text);
    } else {
        // The new value goes into the store the object itself lives in.
        wivVal_CreateIn(wivObj_GetStore(obj), text, obj, def);
    }
}
