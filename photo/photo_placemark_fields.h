// The user fields of the project's "Place Mark" type that mark the placemarks of the photo
// library: "autobind" (made by the library, rebuilt by every binding run), "manualbind" (a
// photo was attached by hand: kept) and "Description". A mark counts only when its text is
// exactly "1".
#pragma once

#include <string>

class wivProjectDB;
struct wivFieldDef_C;
struct wivObject_C;
struct wivType_C;

struct PhotoPlacemarkFields {
    wivType_C* type = nullptr;
    wivFieldDef_C* autobind = nullptr;
    wivFieldDef_C* manualbind = nullptr;
    wivFieldDef_C* description = nullptr;

    // The type and its fields, each made when missing; all null unless the database is open.
    static PhotoPlacemarkFields Of(wivProjectDB* db);
    // Those of the database the object belongs to.
    static PhotoPlacemarkFields OfObject(const wivObject_C* obj);

    static bool IsMarked(const wivFieldDef_C* def, const wivObject_C* obj);
    static void Mark(const wivFieldDef_C* def, const wivObject_C* obj);
    // The value's text; empty without one.
    static std::u16string Text(const wivFieldDef_C* def, const wivObject_C* obj);
    // Sets the value's text, making the value when missing.
    static void SetText(const wivFieldDef_C* def, const wivObject_C* obj, const char16_t* text);
};
