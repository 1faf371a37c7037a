/*
 * Finds types and field definitions by listing them and comparing kind and exact name, and makes
 * the missing ones in the database's store. The functions without a database argument take the
 * active one from CProjectMgr and then follow the same path. Each look-up lists afresh, so nothing
 * is cached between calls.
 */
#include "store/projects/project_lookups.h"

#include <string_view>

#include "store/objects/field_definition.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

struct DefaultType {
    const char16_t* name;
    const char16_t* icon;
    uint8_t kind;
};

constexpr DefaultType kPlaceMark = {u"Place Mark", u"Place Mark", kKindPOI};
// The icon differs from the name here. FindOrCreateTypeIn with "Route" would make the type with
// "Route" as its icon, so a missing route type should come from FindOrCreateRouteType.
constexpr DefaultType kRoute = {u"Route", u"DefaultRouteIcon", kKindLine};

// A null text equals nothing, not even another null, and never reaches string_view, which cannot
// be built from one.
bool SameText(const char16_t* a, const char16_t* b) {
    return a && b && std::u16string_view(a) == std::u16string_view(b);
}

wivType_C* CreateSystemType(wivProjectDB* db, const char16_t* name, const char16_t* icon,
                            uint8_t kind) {
    if (!db || !db->IsOpen()) return nullptr;
    return wivStore_CreateType(db->GetStore(), name, icon, nullptr, nullptr, kind, true);
}

wivType_C* FindOrCreate(wivProjectDB* db, const DefaultType& def) {
    // FindTypeIn hands db straight to the listing, so null is turned away before it.
    if (!db) return nullptr;
    wivType_C* type = FindTypeIn(db, def.kind, def.name);
    return type ? type : CreateSystemType(db, def.name, def.icon, def.kind);
}

}  // namespace

wivType_C* FindTypeIn(wivProjectDB* db, uint8_t kind, const char16_t* name, bool last) {
    wivObjList types;
    wivProjectDB_ListTypes(db, types, nullptr);
    wivType_C* found = nullptr;
    for (auto* pos = types.GetHeadPosition(); pos;) {
        // GetNext also advances pos, so it has to run before the continue below or the loop would
        // not end.
        auto* type = static_cast<wivType_C*>(types.GetNext(pos));
        if (wivType_GetObjKind(type) != kind || !SameText(wivType_GetName(type), name)) continue;
        // With last set the loop goes on and overwrites found: of two equal matches the second is
        // returned.
        found = type;
        if (!last) break;
    }
    return found;
}

wivType_C* FindOrCreateTypeIn(wivProjectDB* db, uint8_t kind, const char16_t* name) {
    if (!db || !name) return nullptr;
    wivType_C* type = FindTypeIn(db, kind, name);
    return type ? type : CreateSystemType(db, name, name, kind);
}

// A missing type is created, so this is no pure query: a misspelt name adds a type to the project.
wivType_C* FindTypeByKindAndName(uint8_t kind, const char16_t* name) {
    return FindOrCreateTypeIn(CProjectMgr::g_PrjMgr().GetActiveDB(), kind, name);
}

wivFieldDef_C* FindValDefIn(const wivType_C* type, const char16_t* name, uint8_t kind) {
    wivObjList defs;
    wivType_ListValDefs(type, defs, false);
    for (auto* pos = defs.GetHeadPosition(); pos;) {
        auto* def = static_cast<wivFieldDef_C*>(defs.GetNext(pos));
        if (wivValD_GetObjType(def) == kind && SameText(wivValD_GetName(def), name)) return def;
    }
    return nullptr;
}

// The system flag counts only when a definition is made; an existing one is returned whatever its
// own flag. The new one goes into the active project's store.
wivFieldDef_C* FindValDefByKindAndName(wivType_C* type, const char16_t* name, uint8_t kind,
                                       bool system) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!db || !db->IsOpen() || !type || !name) return nullptr;
    if (wivFieldDef_C* def = FindValDefIn(type, name, kind)) return def;
    return wivValD_Create(db->GetStore(), name, type, kind, nullptr, system);
}

wivType_C* FindOrCreatePlaceMarkType() {
    return FindOrCreate(CProjectMgr::g_PrjMgr().GetActiveDB(), kPlaceMark);
}

wivType_C* FindOrCreateRouteType(wivProjectDB* db) {
    return FindOrCreate(db, kRoute);
}

wivType_C* FindOrCreateRouteTypeActive() {
    return FindOrCreateRouteType(CProjectMgr::g_PrjMgr().GetActiveDB());
}

// Calling this twice makes two types. CProjectMgr::AddDefaultTypes therefore checks first, and by
// kind alone: a point-of-interest type of another name is enough to skip it.
wivType_C* CreateDefaultPlaceMarkType(wivProjectDB* db) {
    return CreateSystemType(db, kPlaceMark.name, kPlaceMark.icon, kPlaceMark.kind);
}

wivType_C* CreateDefaultRouteType(wivProjectDB* db) {
    return CreateSystemType(db, kRoute.name, kRoute.icon, kRoute.kind);
}
