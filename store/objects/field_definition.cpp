/*
 * Keeps the field definitions of a type as a doubly linked chain of stored ids: the type's fValID
 * names the first, and each definition names its neighbours in fPrevID and fNextID, with 0 at the
 * ends. wivValD_Create picks the place of a new definition, Unlink closes the gap when one is
 * deleted or moved, and wivValD_MoveAfter links it in again. A change to the chain therefore
 * touches the records on both sides, with the type standing in for the missing neighbour at the
 * front.
 */
#include "store/objects/field_definition.h"

#include <vector>

#include "store/objects/record_links.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/type_record.h"
#include "store/records/object_store.h"

namespace {

wivFieldDef_C* FindDef(wivStore* store, uint32_t id) {
    return wivStore_FindLive<wivFieldDef_C>(store, kKindValD, id);
}

wivType_C* FindType(wivStore* store, uint32_t id) {
    return wivStore_FindLive<wivType_C>(store, kKindTypeD, id);
}

// The last definition of the type's chain, or null for a type without one.
wivFieldDef_C* LastOfChain(wivStore* store, const wivType_C* type) {
    // The limit on steps ends the walk even if the links form a ring.
    uint32_t steps = wivStore_WalkLimit(store, kKindValD);
    wivFieldDef_C* last = nullptr;
    for (wivFieldDef_C* d = FindDef(store, type->fValID); d && steps > 0;
         d = FindDef(store, d->fNextID), --steps) {
        last = d;
    }
    return last;
}

// Takes the definition out of its type's chain; its own links stay as they were.
void Unlink(wivStore* store, wivFieldDef_C* def) {
    wivType_C* type = FindType(store, def->fParentID);
    if (!type) return;
    // In a chain 3, 5, 8, taking out 5 sets the next of 3 to 8 and the previous of 8 to 3. Taking
    // out 3 makes 5 the type's first and gives 5 the previous id that 3 had.
    if (type->fValID == def->m_id) {
        wivObj_SetField(type, &wivType_C::fValID, def->fNextID, true);
    } else if (wivFieldDef_C* prev = FindDef(store, def->fPrevID)) {
        wivObj_SetField(prev, &wivFieldDef_C::fNextID, def->fNextID, true);
    }
    if (wivFieldDef_C* next = FindDef(store, def->fNextID)) {
        wivObj_SetField(next, &wivFieldDef_C::fPrevID, def->fPrevID, true);
    }
}

}  // namespace

wivFieldDef_C* wivValD_Create(wivStore* store, const char16_t* name, wivType_C* type,
                              uint8_t objKind, wivFieldDef_C* after, bool system) {
    if (!store || !store->IsOpen() || !name || !type) return nullptr;
    // For a type without definitions this stays null, and the new one becomes the first. A given
    // "after" is not compared with the type here, so the caller has to pass one from the same
    // chain.
    if (!after) after = LastOfChain(store, type);
    return wivStore_CreateFieldDef(store, name, type, objKind, after,
                                   system ? kFieldSystemFlag : 0);
}

wivFieldDef_C* wivValD_Find(const wivType_C* type, const char16_t* name, uint8_t objKind) {
    wivStore* store = wivObj_GetStore(type);
    if (!store || !name) return nullptr;
    // Names in the records are pooled, so equal texts have equal pointers and the loop can compare
    // addresses.
    const char16_t* pooled = wivStore_InternString(store, name);
    wivObjList defs;
    wivType_ListValDefs(type, defs, false);
    for (auto* pos = defs.GetHeadPosition(); pos;) {
        auto* def = static_cast<wivFieldDef_C*>(defs.GetNext(pos));
        if (def->fObjType == objKind && def->fName == pooled) return def;
    }
    return nullptr;
}

// The system argument counts only for a definition made here; one that exists keeps the flag it
// has.
wivFieldDef_C* wivValD_FindOrCreate(wivType_C* type, const char16_t* name, uint8_t objKind,
                                    bool system) {
    if (wivFieldDef_C* def = wivValD_Find(type, name, objKind)) return def;
    wivStore* store = wivObj_GetStore(type);
    if (!store || !name) return nullptr;
    return wivValD_Create(store, name, type, objKind, nullptr, system);
}

const char16_t* wivValD_GetName(const wivFieldDef_C* def) {
    return def ? def->fName : nullptr;
}

uint8_t wivValD_GetObjType(const wivFieldDef_C* def) {
    return def ? def->fObjType : 0;
}

bool wivValD_IsSystem(const wivFieldDef_C* def) {
    // Compares the whole field and not a single bit, so the flag has to be exactly
    // kFieldSystemFlag.
    return def && def->m_flag == kFieldSystemFlag;
}

wivType_C* wivValD_GetParentType(const wivFieldDef_C* def) {
    return def ? FindType(wivObj_GetStore(def), def->fParentID) : nullptr;
}

bool wivValD_IsSame(const wivFieldDef_C* a, const wivFieldDef_C* b) {
    if (!a || !b) return false;
    // Names are compared by pointer, so both definitions have to come from the same store.
    return a == b || (a->fObjType == b->fObjType && a->fName == b->fName);
}

int wivValD_ListValues(const wivFieldDef_C* def, wivObjList& list) {
    if (!def) return 0;
    return wivStore_ScanTags(wivObj_GetStore(def), list, kKindVal, 0, 0, kKindValD, def->m_id);
}

void wivValD_Delete(wivFieldDef_C* def) {
    wivStore* store = wivObj_GetStore(def);
    if (!store || def->m_deleted) return;
    wivObjList values;
    // Values name their definition by id, so they are found and deleted while that id still stands
    // for this record.
    wivValD_ListValues(def, values);
    while (wivObject_C* v = values.RemoveHead()) wivStore_DeleteObject(store, v);
    // Unlink reads the parent and the links of the definition, so it runs before the record is
    // deleted.
    Unlink(store, def);
    wivStore_DeleteObject(store, def);
}

void wivValD_MoveAfter(wivFieldDef_C* def, wivFieldDef_C* after) {
    wivStore* store = wivObj_GetStore(def);
    // Moving a definition behind itself would make it its own neighbour.
    if (!store || def == after) return;
    if (after && after->fParentID != def->fParentID) return;
    wivType_C* type = FindType(store, def->fParentID);
    if (!type) return;
    Unlink(store, def);
    // Read only after Unlink: if def stood right behind "after", the link would until then name
    // def itself. Moving 8 behind 3 in the chain 3, 5, 8 first leaves 3, 5, finds 5 here and ends
    // as 3, 8, 5.
    wivFieldDef_C* next = after ? FindDef(store, after->fNextID) : FindDef(store, type->fValID);
    wivObj_SetField(def, &wivFieldDef_C::fPrevID, after ? after->m_id : 0, true);
    wivObj_SetField(def, &wivFieldDef_C::fNextID, next ? next->m_id : 0, true);
    if (after) {
        wivObj_SetField(after, &wivFieldDef_C::fNextID, def->m_id, true);
    } else {
        wivObj_SetField(type, &wivType_C::fValID, def->m_id, true);
    }
    if (next) wivObj_SetField(next, &wivFieldDef_C::fPrevID, def->m_id, true);
}
