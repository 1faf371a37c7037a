// Points of interest (kind 9): the placemarks of a project, with a name, a type, a map
// position, a geographic position and a map, and the files, tags, user field values, view
// points and start time attached to them. Deleting one with what depends on it is
// wivPOI_Delete (delete_cascade.h).
#pragma once

#include <cstdint>

#include "store/records/store_db.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

class wivStoreOwner;
struct wivMap_C;
struct wivPOI_C;
struct wivType_C;

// Made with markFlag 1, a POI carries the header flag 0x80 (in memory only).
constexpr uint8_t kPOIMarkFlag = 0x80;

// Null without database, store, name or type. The project's bounds are due afterwards.
wivPOI_C* wivPOI_Create(wivStoreOwner* db, const char16_t* name, const wivType_C* type,
                        const wivPoint& mapPos, const wivGeoPos& pos, const wivMap_C* map,
                        int markFlag);
// Changes the type and carries the POI's user field values over: kept when the new type lies
// below the old one, deleted down from the old type when it lies above, otherwise matched by
// kind and name below the nearest common type.
void wivPOI_SetType(wivPOI_C* poi, const wivType_C* type);

// Names of the kinds that have one (types, tag and file definitions, field definitions,
// calibration points, POIs, lines, maps, properties, view points, styles); null otherwise.
const char16_t* wivObj_GetName(const wivObject_C* obj);
bool wivObj_SetName(wivObject_C* obj, const char16_t* name);
// The type of a POI, line or view point.
wivType_C* wivObj_GetType(const wivObject_C* obj);
// The map of a POI, waypoint or line; the project's global map when it names none.
wivMap_C* wivObj_GetMapOrFirst(const wivObject_C* obj);
wivGeoPos wivPOI_GetGeoPos(const wivPOI_C* poi);
double wivPOI_GetAltitude(const wivPOI_C* poi);

// Values of the type's own field definitions (all values without a type).
int wivPOI_ListValues(const wivPOI_C* poi, wivObjList& list, const wivType_C* type);
void wivPOI_DeleteValues(const wivPOI_C* poi, const wivType_C* type);
// The file definitions tagged to the POI, only those of the sub-kind when it is not 0.
int wivPOI_CollectFiles(const wivPOI_C* poi, wivObjList& list, uint8_t subKind);
int wivPOI_ListFileTags(const wivPOI_C* poi, wivObjList& list);
int wivPOI_ListNameTags(const wivPOI_C* poi, wivObjList& list);
bool wivPOI_HasNameTags(const wivPOI_C* poi);
// The tag definitions at the end of its name tags.
int wivPOI_CollectTagDefs(const wivPOI_C* poi, wivObjList& list);
// The view points that show the POI, in id order.
int wivPOI_CollectVPs(const wivPOI_C* poi, wivObjList& list);

// The integer properties "t1" and "t2" (high and low word of the start time).
bool wivObj_GetStartTimeProps(const wivObject_C* obj, uint32_t* high, uint32_t* low);
bool wivObj_SetStartTime(const wivObject_C* obj, uint32_t high, uint32_t low);
// "t1" and "t2" when both exist, else the logged time of the waypoint of its first view point.
bool wivPOI_GetStartTime(const wivPOI_C* poi, uint32_t* high, uint32_t* low);
int wivPOI_CompareStartTime(const wivPOI_C* a, const wivPOI_C* b);
