/*
 * Carries out the operations on maps and calibration points as field writes, list queries and
 * deletions on the records of a store. Relations are kept as ids, so the parent, child maps, POIs,
 * lines and waypoints of a map are looked up anew at each call. Where several fields change
 * together, they are set without saving and one wivObj_Save follows. Giving a map valid corners
 * also widens the global map. Deleting a map first tests its whole tree when the contents are to
 * be kept, and only then takes the tree apart, each map's contents before its row.
 */
#include "store/objects/map_record.h"

#include <algorithm>
#include <vector>

#include "store/objects/delete_cascade.h"
#include "store/objects/record_links.h"
#include "store/objects/sibling_order.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/records/object_store.h"
#include "store/records/store_owner.h"

namespace {

template <class R>
R* FindLive(wivStore* store, int kind, uint32_t id) {
    return wivStore_FindLive<R>(store, kind, id);
}

// The two member pointers choose the corner, so one function serves all four. Neither write is
// saved here; the caller has to save the map afterwards.
void SetCorner(wivMap_C* map, double wivMap_C::*lon, double wivMap_C::*lat, const wivGeoPos& p) {
    wivObj_SetField(map, lon, p.lon, false);
    wivObj_SetField(map, lat, p.lat, false);
}

// True when a corner value changed.
bool ZeroCorners(wivMap_C* map) {
    bool changed = false;
    for (double wivMap_C::*f : {&wivMap_C::fMapLBLong, &wivMap_C::fMapLBLati, &wivMap_C::fMapLULong,
                                &wivMap_C::fMapLULati, &wivMap_C::fMapRULong, &wivMap_C::fMapRULati,
                                &wivMap_C::fMapRBLong, &wivMap_C::fMapRBLati}) {
        // The |= still calls the setter when changed is already true, so all eight values are
        // zeroed and not just those up to the first change.
        changed |= wivObj_SetField(map, f, 0.0, false);
    }
    return changed;
}

// Whether deleting the map tree without its contents would have to delete POIs or lines
// anyway, because some map of it cannot hand them to the global map.
bool WouldLoseContents(const wivMap_C* map, bool haveGlobal, std::vector<const wivMap_C*>& seen) {
    // The parent links of a damaged file may run in a circle.
    if (std::find(seen.begin(), seen.end(), map) != seen.end()) return false;
    // The list is shared by the whole recursion. In a circle A, B, A the second visit to A returns
    // false, and the answer rests on what the first visits found.
    seen.push_back(map);
    // This is the reverse of the test by which DeleteTree moves contents, so the two conditions
    // have to change together. An uncalibrated map without POIs and lines is no obstacle.
    if (!haveGlobal || map->fBeCal != 1) {
        wivObjList contents;
        if (wivMap_ListPOIs(map, contents) > 0 || wivMap_ListLines(map, contents) > 0) {
            return true;
        }
    }
    wivObjList children;
    wivMap_ListChildMaps(map, children);
    for (wivObject_C* child : wivObjList_Records(children)) {
        if (WouldLoseContents(static_cast<wivMap_C*>(child), haveGlobal, seen)) return true;
    }
    return false;
}

// Works from the top map downwards and calls itself for each child map. It does not ask whether
// contents may be lost: wivMap_Delete must have settled that for the whole tree before the first
// call.
void DeleteTree(wivStore* store, wivMap_C* map, bool deleteContents, wivMap_C* global) {
    if (map->m_deleted || wivMap_IsGlobal(map)) return;
    wivDeletion deletion(map);
    // Leaving here keeps the map as it was, since none of its points, contents or children has
    // been touched yet.
    if (!deletion.Started()) return;
    wivObjList cps;
    wivMap_ListCalibPoints(map, cps);
    while (wivObject_C* cp = cps.RemoveHead()) wivStore_DeleteObject(store, cp);

    // Both lists are filled before the first record is moved or deleted, because those steps
    // change the very relation that the queries select by.
    wivObjList pois, lines;
    wivMap_ListPOIs(map, pois);
    wivMap_ListLines(map, lines);
    // Moving needs a calibrated map and a global map to receive the contents. When deleteContents
    // is false, WouldLoseContents has already turned down trees in which a map with POIs or lines
    // would reach the other branch.
    if (!deleteContents && map->fBeCal == 1 && global) {
        for (wivObject_C* p : wivObjList_Records(pois)) {
            wivObj_SetField(static_cast<wivPOI_C*>(p), &wivPOI_C::fMapID, global->m_id, true);
        }
        for (wivObject_C* l : wivObjList_Records(lines)) {
            wivObj_SetField(static_cast<wivLine_C*>(l), &wivLine_C::fMapID, global->m_id, true);
        }
    } else {
        for (wivObject_C* p : wivObjList_Records(pois)) wivPOI_Delete(static_cast<wivPOI_C*>(p));
        for (wivObject_C* l : wivObjList_Records(lines))
            wivLine_Delete(static_cast<wivLine_C*>(l), false);
    }
    // The waypoints left on the map (those of lines that moved, or of lines on other maps)
    // would name it after it is gone, and the next map to take its id would take them over.
    if (global) {
        // Queried only now, after the lines have been moved or deleted, so that the list holds
        // what still names this map.
        wivObjList wps;
        wivStore_ListRelated(store, wps, kKindWP, kKindMap, map->m_id);
        while (wivObject_C* w = wps.RemoveHead()) {
            wivObj_SetField(static_cast<wivWayPoint_C*>(w), &wivWayPoint_C::fMapID, global->m_id,
                            true);
        }
    }

    // The children are found through this map's id, so they are handled while its row still
    // exists; the row itself goes last.
    wivObjList children;
    wivMap_ListChildMaps(map, children);
    for (wivObject_C* child : wivObjList_Records(children)) {
        DeleteTree(store, static_cast<wivMap_C*>(child), deleteContents, global);
    }
    wivStore_DeleteObject(store, map);
}

}  // namespace

wivMap_C* wivMap_FindGlobal(wivStore* store) {
    wivObjList maps;
    wivStore_QueryMaps(store, maps, kKindMap, 2, 0, 0, nullptr);
    // With no global map the list is empty and the result is null, which the callers here allow
    // for.
    return static_cast<wivMap_C*>(maps.RemoveHead());
}

wivMap_C* wivMap_Create(wivStore* store, const char16_t* name, const char16_t* file,
                        const wivMap_C* parent, const wivMap_C* after) {
    if (!store || !store->IsOpen() || !name || !file) return nullptr;
    const uint32_t parentId = parent ? parent->m_id : 0;
    wivObjList siblings;
    // The siblings are listed before the new map exists, so the list that PlaceNew gets describes
    // the order without it. A null parent gives the parent id 0, the top level.
    wivSiblingOrder::ListChildren<wivMap_C>(store, kKindMap, parentId, siblings);
    wivMap_C* map = wivStore_CreateMap(store, name, file, parent, false);
    if (map) wivSiblingOrder::PlaceNew(map, parentId, after, siblings);
    return map;
}

bool wivMap_IsGlobal(const wivMap_C* map) {
    return map && map->fMapGlobal == 1;
}

bool wivMap_IsGlobalOrCalibrated(const wivMap_C* map) {
    return map && (map->fMapGlobal == 1 || map->fBeCal == 1);
}

bool wivMap_GetBounds(const wivMap_C* map, wivGeoBox& box) {
    // The box is emptied first, so that the early exits do not leave the caller with the values of
    // an earlier call.
    box = wivGeoBox{};
    if (!map) return false;
    if (wivMap_IsGlobal(map)) {
        // The global map's area is the whole project's, which the store's owner keeps; a
        // store opened on its own has none.
        wivStoreOwner* owner = wivObj_GetOwner(map);
        return owner && owner->GetBounds(box);
    }
    // The flag decides, not the corner values: a map whose fBeCal is not 1 has no bounds, even if
    // its corners hold numbers.
    if (map->fBeCal != 1) return false;
    wivMap_GetCornerBox(map, box);
    return wivGeoBox_IsValid(box);
}

void wivMap_GetCornerBox(const wivMap_C* map, wivGeoBox& box) {
    box = wivGeoBox{};
    if (!map) return;
    // The array is filled by named index, so its order follows the constants and not the order of
    // these lines. Corners carry no altitude, hence kGeoNoValue.
    wivGeoPos corners[4];
    wivGeoPos_Set(corners[kLowerLeft], map->fMapLBLong, map->fMapLBLati, kGeoNoValue);
    wivGeoPos_Set(corners[kUpperLeft], map->fMapLULong, map->fMapLULati, kGeoNoValue);
    wivGeoPos_Set(corners[kUpperRight], map->fMapRULong, map->fMapRULati, kGeoNoValue);
    wivGeoPos_Set(corners[kLowerRight], map->fMapRBLong, map->fMapRBLati, kGeoNoValue);
    wivGeoBox_SetQuad(box, corners);
}

void wivMap_SetCorners(wivMap_C* map, const wivGeoBox& box) {
    if (!map || !wivObj_GetStore(map)) return;
    if (wivGeoBox_IsValid(box)) {
        // The four corners are taken from the box as its getters give them, whereas
        // wivMap_GrowCorners builds its corners from the box's minimum and maximum.
        SetCorner(map, &wivMap_C::fMapLBLong, &wivMap_C::fMapLBLati, wivGeoBox_GetLowerLeft(box));
        SetCorner(map, &wivMap_C::fMapLULong, &wivMap_C::fMapLULati, wivGeoBox_GetUpperLeft(box));
        SetCorner(map, &wivMap_C::fMapRULong, &wivMap_C::fMapRULati, wivGeoBox_GetUpperRight(box));
        SetCorner(map, &wivMap_C::fMapRBLong, &wivMap_C::fMapRBLati, wivGeoBox_GetLowerRight(box));
        wivObj_SetField(map, &wivMap_C::fBeCal, 1, false);
        wivObj_Save(map);
        // The global map is a record of its own and is saved separately, if it grew. A store
        // without one passes null, which wivMap_GrowCorners ignores.
        wivMap_GrowCorners(wivMap_FindGlobal(wivObj_GetStore(map)), box, true);
        return;
    }
    ZeroCorners(map);
    // The row is written only when the calibration flag changes.
    wivObj_SetField(map, &wivMap_C::fBeCal, 0, true);
}

bool wivMap_GrowCorners(wivMap_C* map, const wivGeoBox& box, bool save) {
    if (!map) return false;
    const wivGeoPos& mn = wivGeoBox_GetMin(box);
    const wivGeoPos& mx = wivGeoBox_GetMax(box);
    // A box without positions (an empty one) has nothing to grow by.
    if (!wivGeoPos_IsValid(mn) || !wivGeoPos_IsValid(mx)) return false;
    bool changed = false;
    // A map without calibration has no extent to grow from. Comparing with zeroed corners would go
    // wrong: for a box from 10 to 12 degrees, 0 > 10 is false and the left side would stay at 0.
    if (!wivMap_IsGlobalOrCalibrated(map)) {
        wivGeoPos ll, ul, ur, lr;
        wivGeoPos_Set(ll, mn.lon, mn.lat, kGeoNoValue);
        wivGeoPos_Set(ul, mn.lon, mx.lat, kGeoNoValue);
        wivGeoPos_Set(ur, mx.lon, mx.lat, kGeoNoValue);
        wivGeoPos_Set(lr, mx.lon, mn.lat, kGeoNoValue);
        SetCorner(map, &wivMap_C::fMapLBLong, &wivMap_C::fMapLBLati, ll);
        SetCorner(map, &wivMap_C::fMapLULong, &wivMap_C::fMapLULati, ul);
        SetCorner(map, &wivMap_C::fMapRULong, &wivMap_C::fMapRULati, ur);
        SetCorner(map, &wivMap_C::fMapRBLong, &wivMap_C::fMapRBLati, lr);
        wivObj_SetField(map, &wivMap_C::fBeCal, 1, false);
        // No comparison is needed, since fBeCal was not 1 before and is now.
        changed = true;
    } else {
        // Each side belongs to two corners, which both take the new value. With the left side at
        // 10, the right at 12 and a box from 9 to 11, both left corners become 9, and the right
        // ones stay because 12 < 11 is false. The lower left and upper right corners serve as the
        // reference for the comparisons.
        if (map->fMapLBLong > mn.lon) {
            map->fMapLBLong = map->fMapLULong = mn.lon;
            changed = true;
        }
        if (map->fMapLBLati > mn.lat) {
            map->fMapLBLati = map->fMapRBLati = mn.lat;
            changed = true;
        }
        if (map->fMapRULong < mx.lon) {
            map->fMapRULong = map->fMapRBLong = mx.lon;
            changed = true;
        }
        if (map->fMapRULati < mx.lat) {
            map->fMapRULati = map->fMapLULati = mx.lat;
            changed = true;
        }
    }
    // With save false the new corners are only in the record, and saving is left to the caller.
    if (changed && save) wivObj_Save(map);
    return changed;
}

void wivMap_ClearCorners(wivMap_C* map, bool save) {
    if (!map) return;
    bool changed = ZeroCorners(map);
    // The flag is cleared together with the corners, so that zeros are not taken for a calibrated
    // area; one save then covers all nine fields.
    changed |= wivObj_SetField(map, &wivMap_C::fBeCal, 0, false);
    if (changed && save) wivObj_Save(map);
}

bool wivMap_SetPixelSize(wivMap_C* map, const wivPoint& size) {
    if (!map) return false;
    // The two results are kept apart on purpose: joining the calls with || would skip the height
    // whenever the width had changed.
    const bool w = wivObj_SetField(map, &wivMap_C::fMapWidth, size.x, false);
    const bool h = wivObj_SetField(map, &wivMap_C::fMapHeight, size.y, false);
    if (w || h) wivObj_Save(map);
    return w || h;
}

wivPoint wivMap_GetPixelSize(const wivMap_C* map) {
    wivPoint p;
    if (map) wivPoint_Set(p, map->fMapWidth, map->fMapHeight);
    return p;
}

bool wivMap_SetGrid(wivMap_C* map, uint8_t level, uint16_t gridSize, int32_t width,
                    int32_t height) {
    if (!map) return false;
    wivObj_SetField(map, &wivMap_C::fMapLevel, level, false);
    wivObj_SetField(map, &wivMap_C::fMapGSize, gridSize, false);
    wivObj_SetField(map, &wivMap_C::fMapWidth, width, false);
    wivObj_SetField(map, &wivMap_C::fMapHeight, height, false);
    // The row is saved even if no value differs, and the result is that of the save, unlike
    // wivMap_SetPixelSize, which reports a change.
    return wivObj_Save(map);
}

void wivMap_GetGrid(const wivMap_C* map, uint8_t* level, uint16_t* gridSize, int32_t* width,
                    int32_t* height) {
    if (!map) return;
    // A caller may pass null for values it does not want. For a null map the outputs keep what
    // they held.
    if (level) *level = map->fMapLevel;
    if (gridSize) *gridSize = map->fMapGSize;
    if (width) *width = map->fMapWidth;
    if (height) *height = map->fMapHeight;
}

const char16_t* wivMap_GetName(const wivMap_C* map) {
    return map ? map->fName : nullptr;
}

const char16_t* wivMap_GetFile(const wivMap_C* map) {
    return map ? map->fFile : nullptr;
}

bool wivMap_SetName(wivMap_C* map, const char16_t* name) {
    return map && wivObj_SetText(map, &wivMap_C::fName, name, true);
}

bool wivMap_SetFile(wivMap_C* map, const char16_t* file) {
    return map && wivObj_SetText(map, &wivMap_C::fFile, file, true);
}

wivMap_C* wivMap_GetParent(const wivMap_C* map) {
    return map ? FindLive<wivMap_C>(wivObj_GetStore(map), kKindMap, map->fParentID) : nullptr;
}

int wivMap_ListCalibPoints(const wivMap_C* map, wivObjList& list) {
    return map ? wivStore_ListRelated(wivObj_GetStore(map), list, kKindCP, kKindMap, map->m_id) : 0;
}

int wivMap_ListChildMaps(const wivMap_C* map, wivObjList& list) {
    return map ? wivStore_ListRelated(wivObj_GetStore(map), list, kKindMap, kKindMap, map->m_id)
               : 0;
}

int wivMap_ListPOIs(const wivMap_C* map, wivObjList& list) {
    return map ? wivStore_ListRelated(wivObj_GetStore(map), list, kKindPOI, kKindMap, map->m_id)
               : 0;
}

int wivMap_ListLines(const wivMap_C* map, wivObjList& list) {
    return map ? wivStore_QueryLines(wivObj_GetStore(map), list, kKindLine, 0, 0, map->m_id, false,
                                     nullptr)
               : 0;
}

int wivMap_ListWayPoints(const wivMap_C* map, wivObjList& list, int level) {
    if (!map) return 0;
    wivStore* store = wivObj_GetStore(map);
    if (level < 0 || level > 17) {
        return wivStore_ListRelated(store, list, kKindWP, kKindMap, map->m_id);
    }
    // The unfiltered result goes into a list of its own, so that the caller's list receives only
    // the matches, added after whatever it already holds.
    wivObjList all;
    wivStore_ListRelated(store, all, kKindWP, kKindMap, map->m_id);
    int count = 0;
    while (wivObject_C* r = all.RemoveHead()) {
        // The zoom level is kept as a double; -1 marks a point that no level shows.
        const int wpLevel = static_cast<int>(static_cast<wivWayPoint_C*>(r)->m_level);
        // The test for -1 is needed because -1 would pass as below any level. At level 5 a point
        // of level 3 is listed, while those of level 7 and -1 are not. Only points that the list
        // accepted are counted.
        if (wpLevel != -1 && wpLevel <= level && list.AddTail(r)) ++count;
    }
    return count;
}

int wivMap_ListOverlapping(const wivMap_C* map, const wivGeoBox& box, wivObjList& list) {
    wivStore* store = wivObj_GetStore(map);
    if (!store) return 0;
    wivObjList maps;
    wivStore_QueryMaps(store, maps, kKindMap, 1, 2, 0, nullptr);
    wivGeoBox area = box;
    bool all = false;
    // Without a valid box the map's own corners are the area to meet. For the global map the area
    // does not matter, since all is set.
    if (!wivGeoBox_IsValid(box)) {
        wivMap_GetCornerBox(map, area);
        all = wivMap_IsGlobal(map);
    }
    int count = 0;
    while (wivObject_C* r = maps.RemoveHead()) {
        auto* other = static_cast<wivMap_C*>(r);
        if (other == map) continue;
        wivGeoBox bounds;
        // With all set, the bounds are not even asked for, so a map whose corners make no valid
        // box is listed too. Otherwise such a map is left out.
        if (all || (wivMap_GetBounds(other, bounds) && wivGeoBox_Intersects(bounds, area))) {
            if (list.AddTail(other)) ++count;
        }
    }
    return count;
}

void wivMap_Reorder(wivMap_C* map, const wivMap_C* after) {
    if (map) wivSiblingOrder::Move(wivObj_GetStore(map), kKindMap, map, after);
}

bool wivMap_Delete(wivMap_C* map, bool deleteContents) {
    wivStore* store = wivObj_GetStore(map);
    if (!store || map->m_deleted || wivMap_IsGlobal(map)) return false;
    wivMap_C* global = wivMap_FindGlobal(store);
    std::vector<const wivMap_C*> seen;
    // The whole tree is tested before anything is deleted, so a refusal leaves every map and its
    // contents in place. With deleteContents the test is skipped, as nothing has to be handed
    // over.
    if (!deleteContents && WouldLoseContents(map, global != nullptr, seen)) return false;
    DeleteTree(store, map, deleteContents, global);
    return true;
}

wivCalibPoint_C* wivCP_Create(wivStore* store, const char16_t* name, const wivMap_C* map,
                              const wivPoint& pixel, const wivGeoPos& pos) {
    return wivStore_CreateCalibPoint(store, name, map, pixel, pos);
}

void wivCP_Delete(wivCalibPoint_C* cp) {
    // The m_deleted test makes a second call for the same point do nothing.
    if (cp && !cp->m_deleted) wivStore_DeleteObject(wivObj_GetStore(cp), cp);
}

const char16_t* wivCP_GetName(const wivCalibPoint_C* cp) {
    return cp ? cp->fName : nullptr;
}

bool wivCP_SetName(wivCalibPoint_C* cp, const char16_t* name) {
    return cp && wivObj_SetText(cp, &wivCalibPoint_C::fName, name, true);
}

wivMap_C* wivCP_GetMap(const wivCalibPoint_C* cp) {
    // For a calibration point fParentID holds the id of its map.
    return cp ? FindLive<wivMap_C>(wivObj_GetStore(cp), kKindMap, cp->fParentID) : nullptr;
}

wivPoint wivCP_GetPixel(const wivCalibPoint_C* cp) {
    wivPoint p;
    if (cp) wivPoint_Set(p, cp->fPosX, cp->fPosY);
    return p;
}

wivGeoPos wivCP_GetGeoPos(const wivCalibPoint_C* cp) {
    wivGeoPos p;
    if (cp) wivGeoPos_Set(p, cp->fLongitude, cp->fLatitude, kGeoNoValue);
    return p;
}

bool wivCP_SetPixelAndPos(wivCalibPoint_C* cp, const wivPoint& pixel, const wivGeoPos& pos) {
    if (!cp) return false;
    // All four values are set before the single save, which is left out when none of them changed.
    // The altitude in pos is not used.
    bool changed = wivObj_SetField(cp, &wivCalibPoint_C::fPosX, pixel.x, false);
    changed |= wivObj_SetField(cp, &wivCalibPoint_C::fPosY, pixel.y, false);
    changed |= wivObj_SetField(cp, &wivCalibPoint_C::fLongitude, pos.lon, false);
    changed |= wivObj_SetField(cp, &wivCalibPoint_C::fLatitude, pos.lat, false);
    if (changed) wivObj_Save(cp);
    return changed;
}
