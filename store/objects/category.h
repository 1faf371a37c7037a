// Tags and categories. A category is a tag definition (TagD) whose name is its number in
// decimal; its display name and an application string are text properties of it. An object
// is a member of a category through a tag (NTag) from the object to the category.
#pragma once

#include <cstdint>

#include "store/records/object_records.h"
#include "store/records/store_db.h"

class wivStore;

// The object at the start of a link record (tag, file link, style link or value), or null.
wivObject_C* wivTag_GetStartObject(const wivTag_C* tag);
uint8_t wivTag_GetEndType(const wivTag_C* tag);
// Point the link at another object (saved); a null object deletes the link instead.
bool wivTag_SetStart(wivTag_C* tag, const wivObject_C* obj);
bool wivTag_SetEnd(wivTag_C* tag, const wivObject_C* obj);
// The category a tag ends at, and the POI it starts from.
wivTagDef_C* wivTag_GetCategory(const wivTag_C* tag);
wivPOI_C* wivTag_GetPOI(const wivTag_C* tag);

// Show name and application string are set only when given.
wivTagDef_C* wivCategory_Create(wivStore* store, const char16_t* name, const char16_t* showName,
                                const char16_t* appString);
bool wivCategory_SetName(wivTagDef_C* category, const char16_t* name);
// The text of the category's "_CAShowName" property, or null.
const char16_t* wivObj_GetCAShowName(const wivObject_C* category);
bool wivObj_HasCAShowName(const wivObject_C* category);
bool wivObj_SetCAShowName(const wivObject_C* category, const char16_t* text);
const char16_t* wivObj_GetCAAppStr(const wivObject_C* category);
bool wivObj_HasCAAppStr(const wivObject_C* category);
bool wivObj_SetCAAppStr(const wivObject_C* category, const char16_t* text);

// A tag from the object to the category; both are required.
wivTag_C* wivCategory_TagObject(const wivTagDef_C* category, const wivObject_C* obj);
// The tags of the category's members, in store order; their start objects are the members.
int wivCategory_ListMembers(const wivTagDef_C* category, wivObjList& list);
// Deletes the members' tags, the category's properties and the category.
void wivCategory_Delete(wivTagDef_C* category);
