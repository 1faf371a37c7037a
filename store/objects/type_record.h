// Types (TypeD): the tree of types that classify POIs, lines and view points, their order among
// siblings and their deletion.
#pragma once

#include <cstdint>

#include "store/records/object_records.h"
#include "store/records/store_db.h"

class wivStore;

constexpr uint8_t kTypeSystemFlag = 0x80;

// A new type under parent (null for the top level), placed after "after" among its siblings or
// last. objKind 0 under a parent takes the parent's kind. Name, icon and store are required.
wivType_C* wivStore_CreateType(wivStore* store, const char16_t* name, const char16_t* icon,
                               const wivType_C* parent, const wivType_C* after, uint8_t objKind,
                               bool system);

const char16_t* wivType_GetName(const wivType_C* type);
const char16_t* wivType_GetIcon(const wivType_C* type);
bool wivType_SetName(wivType_C* type, const char16_t* name);
bool wivType_SetIcon(wivType_C* type, const char16_t* icon);
// The kind of object the type is for (9 POI, 11 line).
uint8_t wivType_GetObjKind(const wivType_C* type);
bool wivType_IsSystem(const wivType_C* type);
// Null at the top level.
wivType_C* wivType_GetParent(const wivType_C* type);
// Child types in their order; POIs, lines and view points of the type.
int wivType_ListChildren(const wivType_C* type, wivObjList& list);
int wivType_ListObjects(const wivType_C* type, int objKind, wivObjList& list);

// Whether ancestor lies above type (a type is not its own ancestor).
bool wivType_HasAncestor(const wivType_C* type, const wivType_C* ancestor);
// Whether type lies above other.
bool wivType_IsAncestorOf(const wivType_C* type, const wivType_C* other);

// The field definitions of the type: with inherited, first those of every ancestor from the
// top down, then the type's own chain. A chain link that names no record ends the walk.
int wivType_ListValDefs(const wivType_C* type, wivObjList& list, bool withInherited);

// Moves the type behind "after" (a sibling) or to the front.
void wivType_Reorder(wivType_C* type, const wivType_C* after);
// With objects, the POIs, view points and lines of the type and of its child types are deleted;
// without, they move up to the type's parent (no type at the top level) and lose the values
// of the deleted definitions. The type's definitions and child types go with it.
void wivType_Delete(wivType_C* type, bool withObjects);
