/*
 * Opens a project's store, builds the line tree over it and answers queries on its records.
 * Queries go through OpenStore, so without an open store they give 0 or null, and what they append
 * are pointers to the store's records, not copies. The project's bounds are cached in the root
 * segment: a change only clears a flag, and the next request for them recomputes. The bounds
 * methods of the class hand over to the free functions, while the segment functions hand over to
 * the class.
 */
#include "store/projects/project_db.h"

#include <new>
#include <vector>

#include "base/block_pool.h"
#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/map_record.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

constexpr int32_t kSegmentsPerBlock = 64;

// Asks both the front's state and the store itself, because a wivStore object may exist without
// being open.
wivStore* OpenStore(const wivProjectDB* db) {
    wivStore* store = db ? db->GetStore() : nullptr;
    return db && db->IsOpen() && store && store->IsOpen() ? store : nullptr;
}

// Extends the box by a position that is a place: the missing-value marker never counts, the
// equator and the prime meridian do.
void ExtendByPlace(wivGeoBox& box, double lon, double lat) {
    if (IsValidLonLat(lon, lat)) wivGeoBox_ExtendByPoint(box, lon, lat);
}

// Builds the node and the leaves of every line in id order, with their zoom levels.
void BuildTree(wivProjectDB* db, wivStore* store) {
    for (auto* obj = wivStore_FirstObject(store, kKindLine); obj;
         obj = wivStore_NextObject(store, obj)) {
        auto* line = static_cast<wivLine_C*>(obj);
        // The segment pool was emptied on opening, so no earlier node can belong to this line.
        line->m_group = nullptr;
        wivLine_Rebuild(line);
    }
    // Done once after all lines rather than per line, as it walks every map, line and POI.
    wivProjectDB_RecomputeBounds(db);
}

}  // namespace

wivProjectDB::wivProjectDB(wivProjectDoc_C* owner) : m_owner(owner) {
    // If the allocation fails the pointer is null, which wivProjectDB_Open reports as kOpenFailed.
    m_segments = new (std::nothrow) quvoBlockPool_C(sizeof(wivSegment), kSegmentsPerBlock);
}

wivProjectDB::~wivProjectDB() {
    // Reset by hand because the member would otherwise be destroyed only after this body, when the
    // pool is already gone, while the store's lines still hold pointers into it.
    m_store.reset();
    delete m_segments;
}

bool wivProjectDB_Open(wivProjectDB* db, const char16_t* path) {
    if (!db || !path) return false;
    // Opening again starts from nothing: the old store's records and segments go.
    db->m_store.reset();
    db->m_globalMap = nullptr;
    db->m_root = nullptr;
    // Follows the reset of the store, whose lines point to these segments; the old root goes with
    // them, which is why m_root was cleared.
    if (db->m_segments) db->m_segments->FreeAll();
    db->m_store = std::make_unique<wivStore>();
    // After a failure here the wivStore object stays, so GetStore() is not null although IsOpen()
    // is false. Callers have to test the state, not the pointer.
    if (!db->m_segments || !db->m_store->Open(wivKindTable(), path, db)) {
        db->m_state = wivProjectDB::kOpenFailed;
        return false;
    }
    // Has to be set before BuildTree: its bounds step goes through OpenStore, which gives null in
    // any other state, and the bounds would silently not be computed.
    db->m_state = wivProjectDB::kOpen;
    wivStore* store = db->m_store.get();
    db->m_globalMap = wivMap_FindGlobal(store);
    if (!db->m_globalMap) {
        db->m_globalMap = wivStore_CreateMap(store, u"GLOBAL", u"", nullptr, true);
    }
    db->m_root = wivProjectDB_AllocSegment(db);
    if (!db->m_globalMap || !db->m_root) {
        // A half-opened project is undone here. If only the global map is wanting, the root
        // already taken is not freed singly; it stays in the pool until the next opening or the
        // destructor.
        db->m_store->Close();
        db->m_globalMap = nullptr;
        db->m_root = nullptr;
        db->m_state = wivProjectDB::kOpenFailed;
        return false;
    }
    // Must precede BuildTree, which ends by writing the project's box into the root.
    wivSegment_Init(db->m_root, true, false);
    BuildTree(db, store);
    return true;
}

bool wivProjectDB_Commit(wivProjectDB* db) {
    wivStore* store = OpenStore(db);
    return store && store->Commit();
}

wivProjectDB* wivProjectDB_FromObject(const wivObject_C* obj) {
    // The cast also gives null when the record's owner is some other kind of wivStoreOwner.
    return dynamic_cast<wivProjectDB*>(wivObj_GetOwner(obj));
}

wivObject_C* wivProjectDB_FindObject(wivProjectDB* db, int kind, uint32_t id) {
    wivStore* store = OpenStore(db);
    return store ? wivStore_FindObject(store, kind, id) : nullptr;
}

// --- Lists -----------------------------------------------------------------------------------

int wivProjectDB_ListTypes(wivProjectDB* db, wivObjList& list, const wivType_C* parent) {
    wivStore* store = OpenStore(db);
    if (!store) return 0;
    // Types hang under types, so the listed kind and the kind of the parent are the same; id 0
    // stands for no parent.
    return wivStore_ListRelated(store, list, kKindTypeD, kKindTypeD, parent ? parent->m_id : 0);
}

int wivProjectDB_ListTags(wivProjectDB* db, wivObjList& list) {
    wivStore* store = OpenStore(db);
    return store ? wivStore_ListAll(store, list, kKindTagD) : 0;
}

int wivProjectDB_ListFileDefs(wivProjectDB* db, wivObjList& list, uint8_t subKind) {
    wivStore* store = OpenStore(db);
    if (!store) return 0;
    int count = 0;
    for (auto* obj = wivStore_FirstObject(store, kKindFileD); obj;
         obj = wivStore_NextObject(store, obj)) {
        if (subKind != 0 && static_cast<wivTagDef_C*>(obj)->fObjType != subKind) continue;
        // Counted only when the list took it, so the result is what the list really gained.
        if (list.AddTail(obj)) ++count;
    }
    return count;
}

int wivProjectDB_ListMaps(wivProjectDB* db, wivObjList& list, const wivMap_C* parent,
                          bool calibratedOnly, bool globalOnly) {
    wivStore* store = OpenStore(db);
    if (!store) return 0;
    // Without globalOnly the global maps are left out, so no single call returns both sorts. The
    // calibration filter is 2 for calibrated maps only and 0 for no filter.
    return wivStore_QueryMaps(store, list, kKindMap, globalOnly ? 2 : 1, calibratedOnly ? 2 : 0,
                              parent ? parent->m_id : 0, nullptr);
}

int wivProjectDB_ListPOIs(wivProjectDB* db, wivObjList& list, const wivMap_C* map,
                          const wivGeoBox& box) {
    wivStore* store = OpenStore(db);
    if (!store) return 0;
    if (!wivGeoBox_IsValid(box)) {
        return map ? wivStore_ListRelated(store, list, kKindPOI, kKindMap, map->m_id)
                   : wivStore_ListAll(store, list, kKindPOI);
    }
    // The candidates go to a list of their own, because the caller's list may already hold objects
    // that must be neither tested nor counted.
    wivObjList work;
    if (map) {
        wivStore_ListRelated(store, work, kKindPOI, kKindMap, map->m_id);
    } else {
        wivStore_ListAll(store, work, kKindPOI);
    }
    int count = 0;
    for (auto* pos = work.GetHeadPosition(); pos;) {
        auto* poi = static_cast<wivPOI_C*>(work.GetNext(pos));
        if (wivGeoBox_Contains(box, poi->fRealLong, poi->fRealLati, false) && list.AddTail(poi)) {
            ++count;
        }
    }
    return count;
}

int wivProjectDB_ListLines(wivProjectDB* db, wivObjList& list, const char16_t* name, bool all) {
    wivStore* store = OpenStore(db);
    if (!store) return 0;
    // The query's flag asks for group lines only, hence the inversion.
    return wivStore_QueryLines(store, list, kKindLine, 0, 0, 0, !all, name);
}

int wivProjectDB_QueryObjects(wivProjectDB* db, wivObjList& list, const wivMap_C* map,
                              const wivGeoBox& box, const ObjKindFilter& kinds,
                              const char16_t* name, int level) {
    wivStore* store = OpenStore(db);
    if (!store) return 0;
    const uint32_t mapId = map ? map->m_id : 0;
    const bool boxed = wivGeoBox_IsValid(box);
    int count = 0;
    if (kinds.Has(kKindLine)) {
        wivObjList lines;
        wivStore_QueryLines(store, lines, kKindLine, 0, 0, mapId, false, name);
        for (auto* pos = lines.GetHeadPosition(); pos;) {
            auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
            if (boxed) {
                wivGeoBox bounds;
                wivLine_GetBounds(line, bounds);
                const wivSegment* group = wivLine_GetGroup(line);
                // A line with a node in the tree is judged by that node; only one without a node
                // falls back to its plain bounds.
                const bool meets =
                    group ? wivSegment_Meets(group, box) : wivGeoBox_Intersects(bounds, box);
                if (!meets) continue;
            }
            if (list.AddTail(line)) ++count;
        }
    }
    if (kinds.Has(kKindPOI)) {
        count += wivStore_QueryPOIs(store, list, kKindPOI, mapId, name, wivMapPosBox{}, box);
    }
    if (kinds.Has(kKindCP)) {
        count += wivStore_QueryCPs(store, list, kKindCP, mapId, name, wivMapPosBox{}, box);
    }
    if (kinds.Has(kKindWP)) {
        // A level out of range becomes kLevelNone, which turns the test below off. With level 5, a
        // waypoint of level 3 is listed, but one of level 6 or of kLevelNone is not; with level -1
        // all three are.
        if (level < 0 || level >= kLevelCount) level = kLevelNone;
        wivWayPointQuery query;
        query.mapId = mapId;
        query.geoBox = box;
        wivObjList wps;
        wivStore_QueryWPs(store, wps, kKindWP, query);
        for (auto* pos = wps.GetHeadPosition(); pos;) {
            auto* wp = static_cast<wivWayPoint_C*>(wps.GetNext(pos));
            const int l = wivWayPoint_GetLevel(wp);
            if (level != kLevelNone && (l == kLevelNone || l > level)) continue;
            if (list.AddTail(wp)) ++count;
        }
    }
    return count;
}

int wivProjectDB_ListLinesInBox(wivProjectDB* db, utList_C<wivSegment*>& list,
                                const wivGeoBox& box) {
    if (!OpenStore(db) || !db->GetRoot()) return 0;
    const bool boxed = wivGeoBox_IsValid(box);
    int count = 0;
    // The root's direct children are the line nodes, chained by m_next; the leaves below them are
    // not visited.
    for (wivSegment* node = db->GetRoot()->m_firstChild; node; node = node->m_next) {
        if (boxed && !wivSegment_Meets(node, box)) continue;
        if (list.AddTail(node)) ++count;
    }
    return count;
}

wivSegment* wivProjectDB_GetFirstLineNode(wivProjectDB* db) {
    return OpenStore(db) && db->GetRoot() ? db->GetRoot()->m_firstChild : nullptr;
}

// --- Bounds
// ----------------------------------------------------------------------------------------

bool wivProjectDB_GetBounds(wivProjectDB* db, wivGeoBox& box) {
    // Cleared before any check, so a caller that gets false does not go on with an old box.
    box = wivGeoBox{};
    if (!db || !db->GetGlobalMap() || !db->GetRoot()) return false;
    if (!db->GetRoot()->m_boundsValid) wivProjectDB_RecomputeBounds(db);
    return wivSegment_GetBox(db->GetRoot(), box);
}

void wivProjectDB_RecomputeBounds(wivProjectDB* db) {
    wivStore* store = OpenStore(db);
    wivMap_C* global = db ? db->GetGlobalMap() : nullptr;
    wivSegment* root = db ? db->GetRoot() : nullptr;
    if (!store || !global || !root) return;
    wivGeoBox box;
    for (auto* obj = wivStore_FirstObject(store, kKindMap); obj;
         obj = wivStore_NextObject(store, obj)) {
        // A map marked global (the project's, or a second one a file may hold) covers the
        // project itself and adds nothing; its bounds would be these very bounds.
        auto* map = static_cast<wivMap_C*>(obj);
        wivGeoBox corners;
        if (!wivMap_IsGlobal(map) && wivMap_GetBounds(map, corners)) {
            wivGeoBox_ExtendByBox(box, corners);
        }
    }
    for (auto* obj = wivStore_FirstObject(store, kKindLine); obj;
         obj = wivStore_NextObject(store, obj)) {
        wivGeoBox bounds;
        wivLine_GetBounds(static_cast<wivLine_C*>(obj), bounds);
        // A line along one parallel has no valid box of its own, but it is still there.
        if (wivGeoPos_IsValid(bounds.min) && wivGeoPos_IsValid(bounds.max)) {
            ExtendByPlace(box, bounds.min.lon, bounds.min.lat);
            ExtendByPlace(box, bounds.max.lon, bounds.max.lat);
        }
    }
    for (auto* obj = wivStore_FirstObject(store, kKindPOI); obj;
         obj = wivStore_NextObject(store, obj)) {
        auto* poi = static_cast<wivPOI_C*>(obj);
        ExtendByPlace(box, poi->fRealLong, poi->fRealLati);
    }
    // Written even when nothing was found, so the box of objects since deleted does not linger in
    // the root.
    wivSegment_SetBox(root, box.min.lon, box.min.lat, box.max.lon, box.max.lat, true);
    global->fBeCal = 1;
}

void wivProjectDB_InvalidateBounds(wivProjectDB* db) {
    // Only the flag is cleared, so a long run of edits costs one recomputation, at the next
    // wivProjectDB_GetBounds.
    if (db && db->GetRoot()) db->GetRoot()->m_boundsValid = 0;
}

// --- Segment records
// -------------------------------------------------------------------------------

wivSegment* wivProjectDB_AllocSegment(wivProjectDB* db) {
    return db ? db->AllocSegment() : nullptr;
}

void wivProjectDB_FreeSegment(wivProjectDB* db, wivSegment* seg) {
    if (db) db->FreeSegment(seg);
}

// --- What the object model asks of its front
// ------------------------------------------------------------

wivSegment* wivProjectDB::AllocSegment() {
    // Depends on the pool alone, which exists from the constructor on, and not on the open state.
    return m_segments ? static_cast<wivSegment*>(m_segments->Alloc()) : nullptr;
}

void wivProjectDB::FreeSegment(wivSegment* seg) {
    // The segment must come from this front's own pool, since each wivProjectDB has a separate
    // one; null is ignored.
    if (m_segments && seg) m_segments->Free(seg);
}

// This and the two methods below let code that knows only the wivStoreOwner interface reach the
// same cached bounds.
bool wivProjectDB::GetBounds(wivGeoBox& box) {
    return wivProjectDB_GetBounds(this, box);
}

void wivProjectDB::RecomputeBounds() {
    wivProjectDB_RecomputeBounds(this);
}

void wivProjectDB::InvalidateBounds() {
    wivProjectDB_InvalidateBounds(this);
}
