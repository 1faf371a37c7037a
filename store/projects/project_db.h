// wivProjectDB: the front through which the rest of the program reaches the objects of an open
// project. It opens the store, makes sure the project has its global map, builds the segment
// tree of all lines, keeps the bounds of the whole project in the tree's root, and answers the
// lists and area queries of the panels, map views and writers.
#pragma once

#include <cstdint>
#include <memory>

#include "store/records/object_kinds.h"
#include "store/records/store_db.h"
#include "store/records/store_owner.h"
#include "store/values/geo_box.h"

class quvoBlockPool_C;
class wivProjectDoc_C;
class wivStore;
struct wivLine_C;
struct wivMap_C;
struct wivSegment;
struct wivType_C;

class wivProjectDB : public wivStoreOwner {
  public:
    enum State : int32_t { kNotOpen = 0, kOpen = 1, kOpenFailed = 2 };

    // The owner is the project document; nothing here uses it.
    explicit wivProjectDB(wivProjectDoc_C* owner = nullptr);
    ~wivProjectDB();
    wivProjectDB(const wivProjectDB&) = delete;
    wivProjectDB& operator=(const wivProjectDB&) = delete;

    wivProjectDoc_C* GetOwner() const { return m_owner; }
    State GetState() const { return m_state; }
    bool IsOpen() const { return m_state == kOpen; }
    wivStore* GetStore() const override { return m_store.get(); }
    wivMap_C* GetGlobalMap() const override { return m_globalMap; }
    wivSegment* GetRoot() const override { return m_root; }
    wivSegment* AllocSegment() override;
    void FreeSegment(wivSegment* seg) override;
    bool GetBounds(wivGeoBox& box) override;
    void RecomputeBounds() override;
    void InvalidateBounds() override;

  private:
    friend bool wivProjectDB_Open(wivProjectDB* db, const char16_t* path);

    wivProjectDoc_C* m_owner;
    State m_state = kNotOpen;
    std::unique_ptr<wivStore> m_store;
    wivMap_C* m_globalMap = nullptr;
    wivSegment* m_root = nullptr;
    quvoBlockPool_C* m_segments = nullptr;
};

// --- Life cycle ------------------------------------------------------------------------------

// Opens (or creates) the project database: the global map is found or made and the segment
// tree of every line built with its zoom levels. False for a null path (nothing changes) or
// when the store or the global map fails (state 2).
bool wivProjectDB_Open(wivProjectDB* db, const char16_t* path);
bool wivProjectDB_Commit(wivProjectDB* db);
// The front that opened the record's store, or null.
wivProjectDB* wivProjectDB_FromObject(const wivObject_C* obj);

// --- Finding -------------------------------------------------------------------------------------

// The live or deleted record of a kind and id; null when not open.
wivObject_C* wivProjectDB_FindObject(wivProjectDB* db, int kind, uint32_t id);

// --- Lists: each appends to the list and returns how many it appended (0 when not open) ---

// The types under the parent (top-level types without one), in their order.
int wivProjectDB_ListTypes(wivProjectDB* db, wivObjList& list, const wivType_C* parent);
int wivProjectDB_ListTags(wivProjectDB* db, wivObjList& list);
// The file definitions in id order, only those of the sub-kind when it is not 0.
int wivProjectDB_ListFileDefs(wivProjectDB* db, wivObjList& list, uint8_t subKind);
// The maps that are global (globalOnly) or not, calibrated ones only with calibratedOnly, under
// the parent when one is given; in their order.
int wivProjectDB_ListMaps(wivProjectDB* db, wivObjList& list, const wivMap_C* parent,
                          bool calibratedOnly, bool globalOnly);
// The POIs of the map (of every map without one) whose geographic position lies in the box;
// all of them when the box is not valid.
int wivProjectDB_ListPOIs(wivProjectDB* db, wivObjList& list, const wivMap_C* map,
                          const wivGeoBox& box);
// The lines whose name contains the filter (null: any); group lines only unless all.
int wivProjectDB_ListLines(wivProjectDB* db, wivObjList& list, const char16_t* name, bool all);
// The objects of the kinds the filter chooses (lines, POIs, calibration points, waypoints, in
// that order) on the map and in the box; waypoints only down to the zoom level (every one for
// a level outside 0 to 17).
int wivProjectDB_QueryObjects(wivProjectDB* db, wivObjList& list, const wivMap_C* map,
                              const wivGeoBox& box, const ObjKindFilter& kinds,
                              const char16_t* name, int level);
// The line nodes of the segment tree whose cached box meets the box (every one when the box
// is not valid). The list holds wivSegment pointers.
int wivProjectDB_ListLinesInBox(wivProjectDB* db, utList_C<wivSegment*>& list,
                                const wivGeoBox& box);
wivSegment* wivProjectDB_GetFirstLineNode(wivProjectDB* db);

// --- Bounds
// ----------------------------------------------------------------------------------------

// The bounds of the whole project, recomputed when due; whether they are valid.
bool wivProjectDB_GetBounds(wivProjectDB* db, wivGeoBox& box);
// Recomputes them from the maps, the lines and the POIs.
void wivProjectDB_RecomputeBounds(wivProjectDB* db);
// Marks them due (the root's bounds-valid flag cleared).
void wivProjectDB_InvalidateBounds(wivProjectDB* db);

// --- Segment records
// -------------------------------------------------------------------------------

// A zero-filled record from the pool; null when not open or out of memory.
wivSegment* wivProjectDB_AllocSegment(wivProjectDB* db);
void wivProjectDB_FreeSegment(wivProjectDB* db, wivSegment* seg);
