// Named properties of objects (PropInt, PropDouble, PropText): the owner and the name identify
// a property. The annotation of an object is its text property "wivAnnotate".
#pragma once

#include <cstdint>

#include "store/records/object_records.h"

bool wivPropInt_SetValue(wivPropInt_C* prop, int32_t value, bool save);
bool wivPropDouble_SetValue(wivPropDouble_C* prop, double value, bool save);
bool wivPropText_SetValue(wivPropText_C* prop, const char16_t* text, bool save);

// The text of the object's text property of that name, or null.
const char16_t* wivObj_GetTextProperty(const wivObject_C* obj, const char16_t* name);
// Updates the property's text (saved) or creates the property.
bool wivObj_SetTextProperty(const wivObject_C* obj, const char16_t* name, const char16_t* text);

// A null text deletes the annotation.
bool wivObj_SetAnnotation(const wivObject_C* obj, const char16_t* text);
const char16_t* wivObj_GetAnnotation(const wivObject_C* obj);

// Deletes every property the object owns, so that none of them passes to a later object that
// takes over the record and its id.
void wivObj_DeleteProperties(const wivObject_C* obj);
