// Visual styles (VStyle) and the style links (VSTag) from objects to them. A style made for an
// object is named after it ("POI_12") and carries its kind as define type.
#pragma once

#include <cstdint>

#include "store/objects/store_creators.h"
#include "store/records/object_records.h"
#include "store/records/store_db.h"

class wivStore;

// The style at the end of the object's first style link in id order, or null.
wivVStyle_C* wivObj_GetVStyle(const wivObject_C* obj);
// Gives the object a new style of its own (its old one is unlinked, and deleted when nothing
// else uses it) and returns it. Without an object a style named "system" is made.
wivVStyle_C* wivObj_EnsureOwnVStyle(wivStore* store, const wivObject_C* obj);
// The same for an object that has no style yet, the style made with the values at once (one
// row written, never rewritten for them).
wivVStyle_C* wivObj_CreateOwnVStyle(wivStore* store, const wivObject_C* obj,
                                    const wivVStyleValues& values);
// Gives the object a new style of its own with every value of the style from (its name and
// define type the object's), its old style unlinked as wivObj_EnsureOwnVStyle does.
wivVStyle_C* wivObj_CopyOwnVStyle(wivStore* store, const wivObject_C* obj, const wivVStyle_C* from);
// The style to write for a change of the object's look alone. Objects of one look may share a
// style (the placemarks of an import do): a change written to a shared style would change them
// all. So the object's style when no other object links to it; when others do, a copy of it
// made the object's own, the shared style left to them. Without a style, a new one of its own,
// or with make false none.
wivVStyle_C* wivObj_GetOwnVStyle(wivStore* store, const wivObject_C* obj, bool make = true);
// Every value of the style but its name and define type.
wivVStyleValues wivVStyle_GetValues(const wivVStyle_C* style);
// The live style links that end at the style.
int wivVStyle_ListLinks(const wivVStyle_C* style, wivObjList& list);
// Deletes the object's links to the style (every link without an object) and the style when no
// link to it is left.
void wivVStyle_Unlink(wivVStyle_C* style, const wivObject_C* obj);
wivTag_C* wivVStyle_Link(const wivObject_C* obj, const wivVStyle_C* style);

// Colours are packed as colour words; read back, alpha is always 255.
bool wivVStyle_SetColor(wivVStyle_C* style, int r, int g, int b, int a);
void wivVStyle_GetColor(const wivVStyle_C* style, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);
bool wivVStyle_SetBackColor(wivVStyle_C* style, int r, int g, int b, int a);
void wivVStyle_GetBackColor(const wivVStyle_C* style, uint8_t* r, uint8_t* g, uint8_t* b,
                            uint8_t* a);
bool wivVStyle_SetIconName(wivVStyle_C* style, const char16_t* name);
bool wivVStyle_SetFontName(wivVStyle_C* style, const char16_t* name);
bool wivVStyle_SetPatternName(wivVStyle_C* style, const char16_t* name);
bool wivVStyle_SetWidth(wivVStyle_C* style, int32_t width);
bool wivVStyle_SetWidth(wivVStyle_C* style, int32_t width, bool save);
