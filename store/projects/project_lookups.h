// Find-or-create look-ups of types and user field definitions, and the default types "Place
// Mark" (for points of interest) and "Route" (for lines) that every project has.
#pragma once

#include <cstdint>

class wivProjectDB;
struct wivFieldDef_C;
struct wivType_C;

// The first (or with last, the last) top-level type of the kind whose name is exactly the name;
// null when there is none.
wivType_C* FindTypeIn(wivProjectDB* db, uint8_t kind, const char16_t* name, bool last = false);
// The first such type, made (as a system type, the name also its icon) when there is none. Null
// without an open database.
wivType_C* FindOrCreateTypeIn(wivProjectDB* db, uint8_t kind, const char16_t* name);
// The same in the active project; null without an open project.
wivType_C* FindTypeByKindAndName(uint8_t kind, const char16_t* name);
// The first of the type's own field definitions for the kind whose name is exactly the name;
// null when there is none.
wivFieldDef_C* FindValDefIn(const wivType_C* type, const char16_t* name, uint8_t kind);
// In the active project: the same, made when there is none. Null without an open project.
wivFieldDef_C* FindValDefByKindAndName(wivType_C* type, const char16_t* name, uint8_t kind,
                                       bool system);

// The point-of-interest type "Place Mark" of the active project, made when missing.
wivType_C* FindOrCreatePlaceMarkType();
// The line type "Route" of the database, made when missing.
wivType_C* FindOrCreateRouteType(wivProjectDB* db);
wivType_C* FindOrCreateRouteTypeActive();

// The default types, made whatever the database holds already.
wivType_C* CreateDefaultPlaceMarkType(wivProjectDB* db);
wivType_C* CreateDefaultRouteType(wivProjectDB* db);
