// User field values (Val): the text of one field definition for one object.
#pragma once

#include <cstdint>

#include "store/records/object_records.h"
#include "store/records/store_db.h"

class wivStore;

// The object's first value for the definition, or null.
wivValue_C* wivObj_GetValue(const wivFieldDef_C* def, const wivObject_C* obj);
wivValue_C* wivPOI_GetValue(const wivFieldDef_C* def, const wivPOI_C* poi);
wivValue_C* wivLine_GetValue(const wivFieldDef_C* def, const wivLine_C* line);
wivValue_C* wivVP_GetValue(const wivFieldDef_C* def, const wivViewPoint_C* vp);

// All four are required.
wivValue_C* wivVal_CreateIn(wivStore* store, const char16_t* text, const wivObject_C* obj,
                            const wivFieldDef_C* def);
const char16_t* wivVal_GetText(const wivValue_C* value);
// The text of the object's first value for the definition; null without either or a value.
const char16_t* wivObj_GetValueText(const wivFieldDef_C* def, const wivObject_C* obj);
bool wivVal_SetText(wivValue_C* value, const char16_t* text);
wivFieldDef_C* wivVal_GetDef(const wivValue_C* value);
bool wivVal_SetDef(wivValue_C* value, const wivFieldDef_C* def);
void wivVal_Delete(wivValue_C* value);

// The object's values: all of them without a type; with one, those of the type's own
// definitions, or with inherited also those of its ancestors' definitions.
int wivObj_ListValues(const wivObject_C* obj, wivObjList& list, const wivType_C* type,
                      bool withInherited);
void wivObj_DeleteValues(const wivObject_C* obj, const wivType_C* type, bool withInherited);

// Carries the object's values over when its type changes from oldType to newType: values of
// definitions that stay inherited stay; the others move to a definition of the new branch of
// the same kind and name, or are deleted. The type field itself is the caller's.
void wivObj_MigrateValues(const wivObject_C* obj, const wivType_C* oldType,
                          const wivType_C* newType);

// A POI's or line's field by the field's name. The definition is looked up (made when
// missing) under the type the first time a name is used in the object's store, and that
// answer is kept for the name as long as the store is open, whatever type later calls pass.
bool wivObj_SetValueByName(wivType_C* type, const wivObject_C* obj, const char16_t* name,
                           const char16_t* text);
// u"" when the object has no value.
const char16_t* wivObj_GetValueByName(wivType_C* type, const wivObject_C* obj,
                                      const char16_t* name);
// A POI's or line's field of the type by its name: the text, u"" without a value (reading makes
// no definition); the setters write the value at once, making the definition (as
// wivObj_SetValueByName) and the value when missing.
const char16_t* wivPOI_GetFieldText(wivType_C* type, const wivPOI_C* poi, const char16_t* name);
bool wivPOI_SetFieldText(wivType_C* type, const wivPOI_C* poi, const char16_t* name,
                         const char16_t* text);
const char16_t* wivLine_GetFieldText(wivType_C* type, const wivLine_C* line, const char16_t* name);
bool wivLine_SetFieldText(wivType_C* type, const wivLine_C* line, const char16_t* name,
                          const char16_t* text);
// The POI's or line's "Description" (under its own type) set to the text when it differs; true
// when it is the text afterwards.
bool wivObj_SetDescriptionIfChanged(const wivObject_C* obj, const char16_t* text);
