/*
 * Keeps the tree of types and the field definitions that hang on it. A type stores only its
 * parent's id: the way up follows that id, and the way down asks for the types related to it. A
 * type's own definitions form a chain that starts at fValID and goes on through fNextID. Walks
 * along stored ids carry a step limit, so that a circle in the data cannot hold them forever.
 * Deletion works from the leaves up and removes the type's own record last.
 */
#include "store/objects/type_record.h"

#include <vector>

#include "store/objects/delete_cascade.h"
#include "store/objects/field_definition.h"
#include "store/objects/record_links.h"
#include "store/objects/sibling_order.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/view_point.h"
#include "store/records/object_store.h"

namespace {

wivType_C* FindType(wivStore* store, uint32_t id) {
    return wivStore_FindLive<wivType_C>(store, kKindTypeD, id);
}

}  // namespace

wivType_C* wivStore_CreateType(wivStore* store, const char16_t* name, const char16_t* icon,
                               const wivType_C* parent, const wivType_C* after, uint8_t objKind,
                               bool system) {
    if (!store || !store->IsOpen() || !name || !icon) return nullptr;
    uint8_t flag = objKind;
    // Only the kind is inherited, not the system mark: under a parent with flag 0x89 a new type
    // starts with 0x09 and becomes 0x89 only if system is set.
    if (parent && objKind == 0) flag = wivType_GetObjKind(parent);
    if (system) flag |= kTypeSystemFlag;
    const uint32_t parentId = parent ? parent->m_id : 0;
    wivObjList children;
    // The siblings are listed before the record is created. Afterwards the new type would be found
    // among them, and PlaceNew is to place it relative to the others.
    wivSiblingOrder::ListChildren<wivType_C>(store, kKindTypeD, parentId, children);
    wivType_C* type = wivStore_CreateTypeRecord(store, name, icon, parent, flag);
    // A failed write gives null here, and the order of the siblings is then left alone.
    if (type) wivSiblingOrder::PlaceNew(type, parentId, after, children);
    return type;
}

const char16_t* wivType_GetName(const wivType_C* type) {
    return type ? type->fName : nullptr;
}

const char16_t* wivType_GetIcon(const wivType_C* type) {
    return type ? type->fIcon : nullptr;
}

bool wivType_SetName(wivType_C* type, const char16_t* name) {
    // The last argument saves the record at once, so no separate save is needed.
    return type && wivObj_SetText(type, &wivType_C::fName, name, true);
}

bool wivType_SetIcon(wivType_C* type, const char16_t* icon) {
    return type && wivObj_SetText(type, &wivType_C::fIcon, icon, true);
}

uint8_t wivType_GetObjKind(const wivType_C* type) {
    // Masks off the system bit: 0x89 gives 9, the same as 0x09.
    return type ? type->m_flag & 0x7F : 0;
}

bool wivType_IsSystem(const wivType_C* type) {
    return type && (type->m_flag & kTypeSystemFlag) != 0;
}

wivType_C* wivType_GetParent(const wivType_C* type) {
    // Null covers both a type at the top level and a parent id that no longer names a live type.
    return type ? FindType(wivObj_GetStore(type), type->fParentID) : nullptr;
}

int wivType_ListChildren(const wivType_C* type, wivObjList& list) {
    if (!type) return 0;
    return wivStore_ListRelated(wivObj_GetStore(type), list, kKindTypeD, kKindTypeD, type->m_id);
}

int wivType_ListObjects(const wivType_C* type, int objKind, wivObjList& list) {
    if (!type) return 0;
    return wivStore_ListRelated(wivObj_GetStore(type), list, objKind, kKindTypeD, type->m_id);
}

// The walk begins at the parent, so in a sound tree a type does not count as its own ancestor.
bool wivType_HasAncestor(const wivType_C* type, const wivType_C* ancestor) {
    if (!type || !ancestor) return false;
    // A circle of parents uses up the steps, and the answer is then false.
    uint32_t steps = wivStore_WalkLimit(wivObj_GetStore(type), kKindTypeD);
    for (const wivType_C* t = wivType_GetParent(type); t && steps > 0;
         t = wivType_GetParent(t), --steps) {
        if (t == ancestor) return true;
    }
    return false;
}

bool wivType_IsAncestorOf(const wivType_C* type, const wivType_C* other) {
    return wivType_HasAncestor(other, type);
}

int wivType_ListValDefs(const wivType_C* type, wivObjList& list, bool withInherited) {
    wivStore* store = wivObj_GetStore(type);
    if (!store) return 0;
    int count = 0;
    if (withInherited) {
        // The walk meets the nearest parent first, so the types are collected and read backwards.
        // With A above B above this type it collects B, A and lists the definitions of A, then of
        // B, then its own.
        std::vector<const wivType_C*> ancestors;
        uint32_t depth = wivStore_WalkLimit(store, kKindTypeD);
        for (const wivType_C* t = wivType_GetParent(type); t && depth > 0;
             t = wivType_GetParent(t), --depth) {
            ancestors.push_back(t);
        }
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            // An ancestor's definitions are found by their relation to it; its chain is not
            // followed, so the chain's order applies only to the type's own definitions.
            count += wivStore_ListRelated(store, list, kKindValD, kKindTypeD, (*it)->m_id);
        }
    }
    // Id 0 is the regular end of the chain. The step limit ends a chain that runs back into
    // itself, and what was appended before a broken link stays in the list.
    uint32_t steps = wivStore_WalkLimit(store, kKindValD);
    for (uint32_t id = type->fValID; id != 0 && steps > 0; --steps) {
        auto* def = wivStore_FindLive<wivFieldDef_C>(store, kKindValD, id);
        if (!def) break;
        if (list.AddTail(def)) ++count;
        id = def->fNextID;
    }
    return count;
}

void wivType_Reorder(wivType_C* type, const wivType_C* after) {
    if (!type) return;
    wivSiblingOrder::Move(wivObj_GetStore(type), kKindTypeD, type, after);
}

void wivType_Delete(wivType_C* type, bool withObjects) {
    wivStore* store = wivObj_GetStore(type);
    if (!store || type->m_deleted) return;
    // The parent links of a damaged file may lead back here.
    wivDeletion deletion(type);
    if (!deletion.Started()) return;

    // Child types first, by the same choice: their objects are deleted with the type's, or move
    // up through this type to its parent. (Moving them onto this type and deleting it right
    // after would leave them naming a deleted type, whose id a new type would take over.)
    wivObjList children;
    // The children are gathered before the recursion starts, because each call deletes types and
    // so changes what this look-up would find.
    wivType_ListChildren(type, children);
    for (wivObject_C* child : wivObjList_Records(children)) {
        wivType_Delete(static_cast<wivType_C*>(child), withObjects);
    }

    // Objects move up to a parent that is still there; in a circle of parents it has gone.
    const uint32_t parentId = FindType(store, type->fParentID) ? type->fParentID : 0;
    // Each kind is listed only after the one before it is done. Deleting a view point also deletes
    // the lines that hang on it, and the later listing of lines no longer contains those.
    for (int kind : {kKindPOI, kKindVP, kKindLine}) {
        wivObjList objects;
        wivType_ListObjects(type, kind, objects);
        for (wivObject_C* obj : wivObjList_Records(objects)) {
            if (obj->m_deleted) continue;  // gone with an object deleted before it
            // With type 7 under type 3, deleting 7 changes fTypeID from 7 to 3, and to 0 if 7 was
            // at the top. Objects of a child of 7 were set to 7 by the recursive call and are
            // picked up here for the next step to 3.
            if (!withObjects) {
                // The values of the type's own definitions go with the definitions below.
                if (kind == kKindPOI) {
                    wivObj_SetField(static_cast<wivPOI_C*>(obj), &wivPOI_C::fTypeID, parentId,
                                    true);
                } else if (kind == kKindVP) {
                    wivObj_SetField(static_cast<wivViewPoint_C*>(obj), &wivViewPoint_C::fTypeID,
                                    parentId, true);
                } else {
                    wivObj_SetField(static_cast<wivLine_C*>(obj), &wivLine_C::fTypeID, parentId,
                                    true);
                }
            } else if (kind == kKindPOI) {
                wivPOI_Delete(static_cast<wivPOI_C*>(obj));
            } else if (kind == kKindVP) {
                wivVP_Delete(static_cast<wivViewPoint_C*>(obj));
            } else {
                wivLine_Delete(static_cast<wivLine_C*>(obj), false);
            }
        }
    }

    wivObjList defs;
    // Inherited definitions must stay out: with true here the definitions of the ancestors, which
    // live on, would be deleted too. The list is complete before the first deletion, so the loop
    // does not depend on chain links that may change under it.
    wivType_ListValDefs(type, defs, false);
    for (wivObject_C* def : wivObjList_Records(defs))
        wivValD_Delete(static_cast<wivFieldDef_C*>(def));

    // The record goes last because the steps above still read its id, its parent and its
    // definition chain.
    wivStore_DeleteObject(store, type);
}
