/*
 * Checks that the store is open and that the kind fits the request, then hands the search to the
 * store's indexes or to one of the database's select calls. Property and link searches filter
 * objects here, while the layout-bound queries leave the filtering to the database. Results go to
 * the end of the caller's list, which is not emptied first, so one list can gather several calls.
 * A request that fails its check gives null or 0 and leaves the list as it was.
 */
#include "store/objects/store_lists.h"

#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

// Guards the cast in PropertyMatches: an object of another kind would be read through a layout it
// does not have.
bool IsProperty(int kind) {
    return kind == kKindPropInt || kind == kKindPropDouble || kind == kKindPropText;
}

// Every property layout keeps owner and name at the same places.
bool PropertyMatches(const wivObject_C* obj, const wivObject_C* owner, const char16_t* name) {
    const auto* p = static_cast<const wivPropInt_C*>(obj);
    // The name is compared by pointer, not by text. This works because record texts are interned
    // and the caller passes the interned pointer; a plain string with the same letters would not
    // match.
    return p->fObjType == owner->m_kind && p->fObjID == owner->m_id && p->fName == name;
}

// Folds a null store and a closed one into the same null, so that callers need a single test.
wivStoreDB* OpenDB(wivStore* store) {
    return store && store->IsOpen() ? store->GetDB() : nullptr;
}

// The open test has to come first: the layout is only asked of a store that exists and is open.
bool HasLayout(wivStore* store, int kind, int layout) {
    return OpenDB(store) && wivStore_GetLayout(store, kind) == layout;
}

}  // namespace

wivObject_C* wivStore_FindProperty(wivStore* store, int kind, const wivObject_C* owner,
                                   const char16_t* name) {
    if (!owner || !name || !IsProperty(kind) || !OpenDB(store)) return nullptr;
    const char16_t* pooled = wivStore_InternString(store, name);
    // The owner's properties come from the store's index, in id order as the table lists them.
    for (wivObject_C* obj : store->FindProperties(kind, owner->m_kind, owner->m_id)) {
        // Two properties of one name are not merged: with ids 4 and 9 the object 4 is returned and
        // 9 is not looked at.
        if (PropertyMatches(obj, owner, pooled)) return obj;
    }
    return nullptr;
}

wivObject_C* wivStore_FindPropertyByWalk(wivStore* store, int kind, const wivObject_C* owner,
                                         const char16_t* name) {
    return wivStore_FindProperty(store, kind, owner, name);
}

// Uses the narrowest source that the arguments allow: the index by start, else the index by end,
// else a walk over the whole kind.
int wivStore_ScanTags(wivStore* store, wivObjList& list, int kind, int startKind, uint32_t startId,
                      int endKind, uint32_t endId) {
    if (!OpenDB(store)) return 0;
    const int layout = wivStore_GetLayout(store, kind);
    // Both accepted layouts are read through wivTag_C below, so other kinds are turned away before
    // the cast.
    if (layout != kLayoutTag && layout != kLayoutVal) return 0;
    auto ends = [&](const wivObject_C* obj) {
        const auto* tag = static_cast<const wivTag_C*>(obj);
        // With endKind 0 the endId is ignored.
        return endKind == 0 || (tag->fEndType == endKind && tag->fEndID == endId);
    };
    int count = 0;
    if (startKind != 0) {
        // An object's own links come from the store's index instead of a walk over them all.
        for (wivObject_C* obj : store->FindLinks(kind, startKind, startId)) {
            // The index has settled the start, so only the end is left to test. An object is
            // counted only when the list took it, which keeps the result equal to the number
            // appended.
            if (ends(obj) && list.AddTail(obj)) ++count;
        }
        return count;
    }
    // Reached only with startKind 0, so the end index alone decides and no further test is needed.
    if (endKind != 0) {
        for (wivObject_C* obj : store->FindLinksTo(kind, endKind, endId)) {
            if (list.AddTail(obj)) ++count;
        }
        return count;
    }
    // Neither end is given here, so each object visited passes the test and the kind is listed
    // whole.
    for (wivObject_C* obj = wivStore_FirstObject(store, kind); obj;
         obj = wivStore_NextObject(store, obj)) {
        if (ends(obj) && list.AddTail(obj)) ++count;
    }
    return count;
}

int wivStore_ListAll(wivStore* store, wivObjList& list, int kind) {
    wivStoreDB* db = OpenDB(store);
    return db ? db->SelectAll(list, kind) : 0;
}

int wivStore_ListRelated(wivStore* store, wivObjList& list, int kind, int relKind, uint32_t relId,
                         int relKind2, uint32_t relId2) {
    wivStoreDB* db = OpenDB(store);
    return db ? db->SelectByRelation(list, kind, relKind, relId, relKind2, relId2) : 0;
}

int wivStore_QueryPOIs(wivStore* store, wivObjList& list, int kind, uint32_t mapId,
                       const char16_t* name, const wivMapPosBox& mapBox, const wivGeoBox& geoBox) {
    // The select filters on columns of this one layout, so a kind of another layout is answered
    // with 0 before the database is asked. The queries below keep the same order of steps.
    if (!HasLayout(store, kind, kLayoutPOI)) return 0;
    return store->GetDB()->SelectPOI(list, kind, mapId, name, mapBox, geoBox);
}

int wivStore_QueryCPs(wivStore* store, wivObjList& list, int kind, uint32_t mapId,
                      const char16_t* name, const wivMapPosBox& pixelBox, const wivGeoBox& geoBox) {
    if (!HasLayout(store, kind, kLayoutCP)) return 0;
    return store->GetDB()->SelectCP(list, kind, mapId, name, pixelBox, geoBox);
}

int wivStore_QueryVPs(wivStore* store, wivObjList& list, int kind, uint32_t lineId, uint32_t poiId,
                      uint32_t wpId, const char16_t* name) {
    if (!HasLayout(store, kind, kLayoutVP)) return 0;
    return store->GetDB()->SelectVP(list, kind, lineId, poiId, wpId, name);
}

int wivStore_QueryWPs(wivStore* store, wivObjList& list, int kind, const wivWayPointQuery& query) {
    if (!HasLayout(store, kind, kLayoutWP)) return 0;
    return store->GetDB()->SelectWP(list, kind, query.lineId, query.mapId, query.pixelBox,
                                    query.geoBox, query.orderFrom, query.orderTo);
}

int wivStore_QueryLines(wivStore* store, wivObjList& list, int kind, uint32_t parentId,
                        uint32_t vpId, uint32_t mapId, bool groupsOnly, const char16_t* name) {
    if (!HasLayout(store, kind, kLayoutLine)) return 0;
    // The select takes groupsOnly before mapId, the reverse of this function's own order. Bool and
    // integers convert into each other silently, so mixing them up need not stop the build.
    return store->GetDB()->SelectLine(list, kind, parentId, vpId, groupsOnly, mapId, name);
}

int wivStore_QueryMaps(wivStore* store, wivObjList& list, int kind, int globalSel,
                       int calibratedSel, uint32_t parentId, const char16_t* name) {
    if (!HasLayout(store, kind, kLayoutMap)) return 0;
    return store->GetDB()->SelectMap(list, kind, globalSel, calibratedSel, parentId, name);
}
