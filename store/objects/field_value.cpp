/*
 * Keeps the text an object has for a field in a value record that starts at the object and ends at
 * the field's definition. Look-ups scan the store for these two ends, and filtering by type goes
 * from the value to its definition and on to the type owning that. When an object changes its
 * type, wivObj_MigrateValues keeps, redirects or deletes values according to where the two types
 * meet in the tree. Access by name sits on top: CachedDef turns a name into a definition through a
 * cache held by the store, and the setters then change or create the value.
 */
#include "store/objects/field_value.h"

#include <algorithm>
#include <string>
#include <vector>

#include "store/objects/field_definition.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/type_record.h"
#include "store/records/object_store.h"

namespace {

wivFieldDef_C* FindDef(wivStore* store, uint32_t id) {
    return wivStore_FindLive<wivFieldDef_C>(store, kKindValD, id);
}

// type, its parent, ... up to but not including stop (to the top without stop).
std::vector<const wivType_C*> TypesUpTo(const wivType_C* type, const wivType_C* stop) {
    std::vector<const wivType_C*> chain;
    // The limit ends the walk should the parents form a ring. If stop does not lie above type, the
    // chain runs to the top.
    uint32_t steps = wivStore_WalkLimit(wivObj_GetStore(type), kKindTypeD);
    for (const wivType_C* t = type; t && t != stop && steps > 0; t = wivType_GetParent(t)) {
        chain.push_back(t);
        --steps;
    }
    return chain;
}

bool Contains(const std::vector<const wivType_C*>& types, uint32_t typeId) {
    return std::any_of(types.begin(), types.end(),
                       [&](const wivType_C* t) { return t->m_id == typeId; });
}

// The object's values whose definitions belong to one of the types, in store order.
std::vector<wivValue_C*> ValuesOfTypes(const wivObject_C* obj,
                                       const std::vector<const wivType_C*>& types) {
    std::vector<wivValue_C*> out;
    wivStore* store = wivObj_GetStore(obj);
    wivObjList values;
    // Passing no type takes the plain scan in wivObj_ListValues; with a type, that function would
    // call back into this one.
    wivObj_ListValues(obj, values, nullptr, false);
    for (auto* pos = values.GetHeadPosition(); pos;) {
        auto* v = static_cast<wivValue_C*>(values.GetNext(pos));
        wivFieldDef_C* def = FindDef(store, v->fEndID);
        // A value whose definition is not found is left out, so callers that delete or redirect by
        // type do not touch it.
        if (def && Contains(types, def->fParentID)) out.push_back(v);
    }
    return out;
}

void DeleteAll(const std::vector<wivValue_C*>& values) {
    for (wivValue_C* v : values) wivVal_Delete(v);
}

}  // namespace

wivValue_C* wivObj_GetValue(const wivFieldDef_C* def, const wivObject_C* obj) {
    if (!def || !obj) return nullptr;
    wivObjList found;
    wivStore_ScanTags(wivObj_GetStore(obj), found, kKindVal, obj->m_kind, obj->m_id, kKindValD,
                      def->m_id);
    return static_cast<wivValue_C*>(found.RemoveHead());
}

wivValue_C* wivPOI_GetValue(const wivFieldDef_C* def, const wivPOI_C* poi) {
    return wivObj_GetValue(def, poi);
}

wivValue_C* wivLine_GetValue(const wivFieldDef_C* def, const wivLine_C* line) {
    return wivObj_GetValue(def, line);
}

wivValue_C* wivVP_GetValue(const wivFieldDef_C* def, const wivViewPoint_C* vp) {
    return wivObj_GetValue(def, vp);
}

wivValue_C* wivVal_CreateIn(wivStore* store, const char16_t* text, const wivObject_C* obj,
                            const wivFieldDef_C* def) {
    // Null text is refused, while an empty text is passed on as a value.
    if (!store || !text || !obj || !def) return nullptr;
    return wivStore_CreateValue(store, obj, def, text);
}

const char16_t* wivVal_GetText(const wivValue_C* value) {
    return value ? value->fValue : nullptr;
}

const char16_t* wivObj_GetValueText(const wivFieldDef_C* def, const wivObject_C* obj) {
    return def && obj ? wivVal_GetText(wivObj_GetValue(def, obj)) : nullptr;
}

bool wivVal_SetText(wivValue_C* value, const char16_t* text) {
    return value && wivObj_SetText(value, &wivValue_C::fValue, text, true);
}

wivFieldDef_C* wivVal_GetDef(const wivValue_C* value) {
    return value ? FindDef(wivObj_GetStore(value), value->fEndID) : nullptr;
}

bool wivVal_SetDef(wivValue_C* value, const wivFieldDef_C* def) {
    if (!value || !def) return false;
    // Both fields are set before the single save. The text is not touched, so a value can pass to
    // another definition and keep its content.
    const bool kindChanged = wivObj_SetField(value, &wivTag_C::fEndType, kKindValD, false);
    const bool idChanged = wivObj_SetField(value, &wivTag_C::fEndID, def->m_id, false);
    if (kindChanged || idChanged) wivObj_Save(value);
    return kindChanged || idChanged;
}

void wivVal_Delete(wivValue_C* value) {
    if (value && !value->m_deleted) wivStore_DeleteObject(wivObj_GetStore(value), value);
}

int wivObj_ListValues(const wivObject_C* obj, wivObjList& list, const wivType_C* type,
                      bool withInherited) {
    if (!obj) return 0;
    wivStore* store = wivObj_GetStore(obj);
    // Without a type the definitions are not looked at, so a value is listed even if its
    // definition cannot be found.
    if (!type) return wivStore_ScanTags(store, list, kKindVal, obj->m_kind, obj->m_id, 0, 0);
    std::vector<const wivType_C*> types =
        withInherited ? TypesUpTo(type, nullptr) : std::vector<const wivType_C*>{type};
    int count = 0;
    for (wivValue_C* v : ValuesOfTypes(obj, types)) {
        // The result counts what this call added, not what the list held before.
        if (list.AddTail(v)) ++count;
    }
    return count;
}

void wivObj_DeleteValues(const wivObject_C* obj, const wivType_C* type, bool withInherited) {
    // The list is complete before the first deletion. A null type selects all values of the
    // object, whatever their definitions.
    wivObjList values;
    wivObj_ListValues(obj, values, type, withInherited);
    while (wivObject_C* v = values.RemoveHead()) wivVal_Delete(static_cast<wivValue_C*>(v));
}

void wivObj_MigrateValues(const wivObject_C* obj, const wivType_C* oldType,
                          const wivType_C* newType) {
    // Without an old type there is nothing to compare against, so the values stay as they are.
    if (!obj || !oldType || oldType == newType) return;
    // Moving down the tree keeps every value: all old definitions are still inherited.
    if (newType && wivType_HasAncestor(newType, oldType)) return;
    if (newType && wivType_HasAncestor(oldType, newType)) {
        // This is a move up the tree. With A above B above C, going from C to A drops the values
        // of fields defined by C and B and keeps those of A and the types over it.
        DeleteAll(ValuesOfTypes(obj, TypesUpTo(oldType, newType)));
        return;
    }
    // The nearest type above the new one that the old one also lies under.
    const wivType_C* common = nullptr;
    // Climbs from the new type, so the first hit is the lowest type both share. With B and C both
    // under A, moving from B to C finds A, and values of fields defined by A or above stay
    // untouched.
    for (const wivType_C* t : TypesUpTo(newType, nullptr)) {
        if (t == oldType || wivType_HasAncestor(oldType, t)) {
            common = t;
            break;
        }
    }
    // Types in separate trees share no inherited field. A null new type ends here too, as its
    // chain is empty, and the object loses all its values.
    if (!common) {
        wivObj_DeleteValues(obj, nullptr, false);
        return;
    }
    std::vector<wivFieldDef_C*> targets;
    // Fields of the new type itself come before those of its parents, so when two have the same
    // kind and name the nearer one is taken.
    for (const wivType_C* t : TypesUpTo(newType, common)) {
        wivObjList defs;
        wivType_ListValDefs(t, defs, false);
        for (auto* pos = defs.GetHeadPosition(); pos;) {
            targets.push_back(static_cast<wivFieldDef_C*>(defs.GetNext(pos)));
        }
    }
    wivStore* store = wivObj_GetStore(obj);
    for (wivValue_C* v : ValuesOfTypes(obj, TypesUpTo(oldType, common))) {
        wivFieldDef_C* def = FindDef(store, v->fEndID);
        auto target = std::find_if(targets.begin(), targets.end(),
                                   [&](const wivFieldDef_C* d) { return wivValD_IsSame(def, d); });
        if (target == targets.end()) {
            wivVal_Delete(v);
        } else {
            wivVal_SetDef(v, *target);
            // A target takes one value only, so two values never end at the same definition
            // through this loop. A further value with the same kind and name is deleted unless
            // another target matches it.
            targets.erase(target);
        }
    }
}

namespace {

wivFieldDef_C* CachedDef(wivType_C* type, const wivObject_C* obj, const char16_t* name) {
    wivStore* store = wivObj_GetStore(obj);
    if (!store || !name) return nullptr;
    if (obj->m_kind != kKindPOI && obj->m_kind != kKindLine) return nullptr;
    // The cache goes by kind and name, not by type: the type counts only when the definition has
    // to be found or made below.
    wivStore::NameCache& cache = store->GetFieldNameCache(obj->m_kind);
    auto found = cache.find(name);
    // A failed look-up is kept too: the name gives no field while this project is open. A
    // definition deleted since (its record may now serve another name) is looked up again.
    if (found != cache.end()) {
        const wivFieldDef_C* def = found->second;
        if (!def || (!def->m_deleted && def->fName == wivStore_InternString(store, name))) {
            return found->second;
        }
    }
    wivFieldDef_C* def = wivValD_FindOrCreate(type, name, obj->m_kind, false);
    cache[name] = def;
    return def;
}

}  // namespace

bool wivObj_SetValueByName(wivType_C* type, const wivObject_C* obj, const char16_t* name,
                           const char16_t* text) {
    wivFieldDef_C* def = CachedDef(type, obj, name);
    if (!def) return false;
    if (wivValue_C* value = wivObj_GetValue(def, obj)) {
        // The result of setting the text is not passed on: true means that the object has a value
        // for the name, whether or not its text changed.
        wivVal_SetText(value, text);
        return true;
    }
    // wivVal_CreateIn refuses null, so a null text becomes an empty one for a new value.
    return wivVal_CreateIn(wivObj_GetStore(obj), text ? text : u"", obj, def) != nullptr;
}

const char16_t* wivObj_GetValueByName(wivType_C* type, const wivObject_C* obj,
                                      const char16_t* name) {
    // CachedDef makes a missing definition, so even reading can add a field to the type. A null
    // from the definition, the value or its text ends as the empty string.
    const char16_t* text = wivVal_GetText(wivObj_GetValue(CachedDef(type, obj, name), obj));
    return text ? text : u"";
}

bool wivObj_SetDescriptionIfChanged(const wivObject_C* obj, const char16_t* text) {
    if (!obj) return false;
    wivType_C* type = wivObj_GetType(obj);
    const std::u16string wanted = text ? text : u"";
    // Compares contents, not pointers. A missing value reads as empty, so an empty or null text
    // creates no value for an object that has none.
    if (wanted == wivObj_GetValueByName(type, obj, u"Description")) return true;
    return wivObj_SetValueByName(type, obj, u"Description", wanted.c_str());
}

namespace {

// Reading makes nothing: a field that was never written has no definition yet.
const char16_t* FieldText(const wivType_C* type, const wivObject_C* obj, const char16_t* name) {
    if (!type || !obj || !name) return u"";
    // For an unknown name wivValD_Find gives null, which passes through wivObj_GetValue and
    // wivVal_GetText and becomes the empty string below.
    const char16_t* text =
        wivVal_GetText(wivObj_GetValue(wivValD_Find(type, name, obj->m_kind), obj));
    return text ? text : u"";
}

}  // namespace

const char16_t* wivPOI_GetFieldText(wivType_C* type, const wivPOI_C* poi, const char16_t* name) {
    return FieldText(type, poi, name);
}

// Writing goes through CachedDef, so the first text for a name also makes its definition.
bool wivPOI_SetFieldText(wivType_C* type, const wivPOI_C* poi, const char16_t* name,
                         const char16_t* text) {
    return wivObj_SetValueByName(type, poi, name, text);
}

// Goes through CachedDef, unlike wivPOI_GetFieldText, so reading a name the type does not define
// yet makes the definition.
const char16_t* wivLine_GetFieldText(wivType_C* type, const wivLine_C* line, const char16_t* name) {
    return wivObj_GetValueByName(type, line, name);
}

bool wivLine_SetFieldText(wivType_C* type, const wivLine_C* line, const char16_t* name,
                          const char16_t* text) {
    return wivObj_SetValueByName(type, line, name, text);
}
