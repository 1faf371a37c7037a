// User field definitions (ValD): the chain of fields that a type defines for its objects.
#pragma once

#include <cstdint>

#include "store/records/object_records.h"
#include "store/records/store_db.h"

class wivStore;

constexpr uint8_t kFieldSystemFlag = 0x80;

// A new definition of the type, linked after "after"; without "after" behind the last of the
// type's chain (or as its first). Null without store, name or type.
wivFieldDef_C* wivValD_Create(wivStore* store, const char16_t* name, wivType_C* type,
                              uint8_t objKind, wivFieldDef_C* after, bool system);
// The first of the type's own definitions for the kind whose name is exactly the name; null
// when there is none (Find), or made then (FindOrCreate).
wivFieldDef_C* wivValD_Find(const wivType_C* type, const char16_t* name, uint8_t objKind);
wivFieldDef_C* wivValD_FindOrCreate(wivType_C* type, const char16_t* name, uint8_t objKind,
                                    bool system);

const char16_t* wivValD_GetName(const wivFieldDef_C* def);
uint8_t wivValD_GetObjType(const wivFieldDef_C* def);
bool wivValD_IsSystem(const wivFieldDef_C* def);
wivType_C* wivValD_GetParentType(const wivFieldDef_C* def);
// The same record, or the same object kind and the same name: values carried from one type to
// another find their new definition by this.
bool wivValD_IsSame(const wivFieldDef_C* a, const wivFieldDef_C* b);

// Every value of the definition, whatever object it belongs to.
int wivValD_ListValues(const wivFieldDef_C* def, wivObjList& list);
// Deletes the definition with all its values and takes it out of its type's chain.
void wivValD_Delete(wivFieldDef_C* def);
// Moves the definition within its type's chain behind "after", or to the front without it.
// "after" must belong to the same type.
void wivValD_MoveAfter(wivFieldDef_C* def, wivFieldDef_C* after);
