/*
 * Gathers the types that the project's placemarks use and, in each, replaces the first field of a
 * given name by a multi-line "Description" field. The new field is created first, the values are
 * then moved to it one by one, and the old field is deleted last. Collecting the types in a set
 * means each is handled once, however many placemarks share it.
 */
#include "app/description_fields.h"

#include <set>

#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

constexpr char16_t kDescription[] = u"Description";

wivFieldDef_C* FirstFieldNamed(const wivType_C* type, const std::u16string& name) {
    wivObjList defs;
    wivType_ListValDefs(type, defs, false);
    for (auto* pos = defs.GetHeadPosition(); pos;) {
        auto* def = static_cast<wivFieldDef_C*>(defs.GetNext(pos));
        const char16_t* defName = wivValD_GetName(def);
        if (defName && name == defName) return def;
    }
    return nullptr;
}

bool HoldsPlacemarkValue(const wivFieldDef_C* def) {
    wivObjList values;
    wivValD_ListValues(def, values);
    for (auto* pos = values.GetHeadPosition(); pos;) {
        // A value links its object (the start) to its field (the end).
        const auto* value = static_cast<const wivValue_C*>(values.GetNext(pos));
        if (value->fStartType == kKindPOI) return true;
    }
    return false;
}

// The field gives way to a "Description" field in its place that takes all its values: moving
// them keeps the values of every placemark of the type, not only the first one's.
void TurnIntoDescription(wivStore* store, wivType_C* type, wivFieldDef_C* old) {
    wivFieldDef_C* description =
        wivValD_Create(store, kDescription, type, kMultilineFieldType, old, false);
    // Nothing has moved yet, so a failed creation leaves the old field with its values.
    if (!description) return;
    wivObjList values;
    wivValD_ListValues(old, values);
    for (auto* pos = values.GetHeadPosition(); pos;)
        wivVal_SetDef(static_cast<wivValue_C*>(values.GetNext(pos)), description);
    wivValD_Delete(old);
}

}  // namespace

int ConvertDescriptionFields(wivProjectDB* db, const std::u16string& localName) {
    if (!db || !db->IsOpen() || localName.empty()) return 0;
    wivObjList pois;
    wivProjectDB_ListPOIs(db, pois, nullptr, wivGeoBox());
    std::set<wivType_C*> types;
    for (auto* pos = pois.GetHeadPosition(); pos;)
        if (wivType_C* type = wivObj_GetType(pois.GetNext(pos))) types.insert(type);
    int turned = 0;
    for (wivType_C* type : types) {
        wivFieldDef_C* field = FirstFieldNamed(type, localName);
        // A field that only objects of other kinds have values for stays as it is.
        if (!field || !HoldsPlacemarkValue(field)) continue;
        // When the local word is "Description" itself, only a field of another value type still
        // has to be turned.
        if (localName == kDescription && wivValD_GetObjType(field) == kMultilineFieldType) continue;
        TurnIntoDescription(db->GetStore(), type, field);
        ++turned;
    }
    return turned;
}
