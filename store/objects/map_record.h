// Maps (Map) and calibration points (CP). Every project has one global map named "GLOBAL"
// whose area is the whole project; the other maps are raster images, calibrated to geographic
// coordinates by their four corners, in a tree by fParentID.
#pragma once

#include <cstdint>

#include "store/records/object_records.h"
#include "store/records/store_db.h"
#include "store/values/geo_box.h"
#include "store/values/geo_pixel.h"

class wivStore;

// The first live map with fMapGlobal 1 in map order, or null.
wivMap_C* wivMap_FindGlobal(wivStore* store);

// A raster map under parent (null for the top level), placed after "after" among its siblings
// or last. Name and file are required.
wivMap_C* wivMap_Create(wivStore* store, const char16_t* name, const char16_t* file,
                        const wivMap_C* parent, const wivMap_C* after);

bool wivMap_IsGlobal(const wivMap_C* map);
bool wivMap_IsGlobalOrCalibrated(const wivMap_C* map);
// The global map: the project's bounds; a calibrated map: the box through its corners;
// otherwise an empty box (false).
bool wivMap_GetBounds(const wivMap_C* map, wivGeoBox& box);
// The box made from the eight corner values, calibrated or not.
void wivMap_GetCornerBox(const wivMap_C* map, wivGeoBox& box);
// A valid box becomes the map's corners (calibrated, saved), and the global map grows by it;
// any other box clears the corners.
void wivMap_SetCorners(wivMap_C* map, const wivGeoBox& box);
// An uncalibrated map takes the box's extent as corners; a calibrated (or the global) map only
// grows outward. Returns whether anything changed.
bool wivMap_GrowCorners(wivMap_C* map, const wivGeoBox& box, bool save);
void wivMap_ClearCorners(wivMap_C* map, bool save);

bool wivMap_SetPixelSize(wivMap_C* map, const wivPoint& size);
wivPoint wivMap_GetPixelSize(const wivMap_C* map);
// Level, grid size, width and height together, saved once.
bool wivMap_SetGrid(wivMap_C* map, uint8_t level, uint16_t gridSize, int32_t width, int32_t height);
void wivMap_GetGrid(const wivMap_C* map, uint8_t* level, uint16_t* gridSize, int32_t* width,
                    int32_t* height);

const char16_t* wivMap_GetName(const wivMap_C* map);
const char16_t* wivMap_GetFile(const wivMap_C* map);
bool wivMap_SetName(wivMap_C* map, const char16_t* name);
bool wivMap_SetFile(wivMap_C* map, const char16_t* file);
wivMap_C* wivMap_GetParent(const wivMap_C* map);

int wivMap_ListCalibPoints(const wivMap_C* map, wivObjList& list);
int wivMap_ListChildMaps(const wivMap_C* map, wivObjList& list);
int wivMap_ListPOIs(const wivMap_C* map, wivObjList& list);
int wivMap_ListLines(const wivMap_C* map, wivObjList& list);
// With a zoom level from 0 to 17 only the waypoints visible at it (a level set and not above
// it); any other level lists all.
int wivMap_ListWayPoints(const wivMap_C* map, wivObjList& list, int level);

// The calibrated maps other than this one and the global map whose bounds meet the box (the
// map's own corners when the box is not valid; every one of them for the global map).
int wivMap_ListOverlapping(const wivMap_C* map, const wivGeoBox& box, wivObjList& list);

void wivMap_Reorder(wivMap_C* map, const wivMap_C* after);
// Deletes the map with its calibration points and child maps. Its POIs and lines are deleted
// with deleteContents, else moved to the global map; the waypoints still on it move to the
// global map either way. The global map is never deleted, and contents are never deleted
// against the caller's choice: when some map of the tree could not hand them to the global map
// (not calibrated, or no global map), nothing is deleted and the result is false.
bool wivMap_Delete(wivMap_C* map, bool deleteContents);

// Calibration points.
wivCalibPoint_C* wivCP_Create(wivStore* store, const char16_t* name, const wivMap_C* map,
                              const wivPoint& pixel, const wivGeoPos& pos);
void wivCP_Delete(wivCalibPoint_C* cp);
const char16_t* wivCP_GetName(const wivCalibPoint_C* cp);
bool wivCP_SetName(wivCalibPoint_C* cp, const char16_t* name);
wivMap_C* wivCP_GetMap(const wivCalibPoint_C* cp);
wivPoint wivCP_GetPixel(const wivCalibPoint_C* cp);
// Altitude is always kGeoNoValue: calibration points have none.
wivGeoPos wivCP_GetGeoPos(const wivCalibPoint_C* cp);
bool wivCP_SetPixelAndPos(wivCalibPoint_C* cp, const wivPoint& pixel, const wivGeoPos& pos);
