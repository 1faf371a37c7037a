// View points (VP): marked places on a line, each at one of its waypoints and optionally
// showing a POI. A line keeps its view points in a chain: fStartID names the first, each view
// point's fVPID the next, fEndID the last.
#pragma once

#include <cstdint>

#include "store/records/object_records.h"
#include "store/records/store_db.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

class wivStore;

// A view point after "after", or at the end of the chain without it. Line and waypoint are
// required.
wivViewPoint_C* wivVP_Create(wivStore* store, const char16_t* name, const wivType_C* type,
                             wivLine_C* line, const wivPOI_C* poi, const wivWayPoint_C* wp,
                             wivViewPoint_C* after);
// A view point at the front of the chain.
wivViewPoint_C* wivVP_Prepend(wivStore* store, const char16_t* name, const wivType_C* type,
                              wivLine_C* line, const wivPOI_C* poi, const wivWayPoint_C* wp);
// A view point placed by its waypoint: right after the view points of the nearest earlier
// waypoint that has any, else at the front.
wivViewPoint_C* wivVP_CreateAtWayPoint(wivStore* store, const char16_t* name, const wivType_C* type,
                                       wivLine_C* line, const wivPOI_C* poi,
                                       const wivWayPoint_C* wp);
// Deletes the view point's values, the lines that hang from it and the view point, and closes
// the gap in its line's chain.
void wivVP_Delete(wivViewPoint_C* vp);
// Moves the view point behind "after" (of the same line), or to the front without it.
void wivVP_Move(wivViewPoint_C* vp, wivViewPoint_C* after);

wivType_C* wivVP_GetType(const wivViewPoint_C* vp);
wivLine_C* wivVP_GetLine(const wivViewPoint_C* vp);
wivPOI_C* wivVP_GetPOI(const wivViewPoint_C* vp);
wivWayPoint_C* wivVP_GetWayPoint(const wivViewPoint_C* vp);
wivViewPoint_C* wivVP_GetNext(const wivViewPoint_C* vp);
// The POI's map (the project's global map when the POI names none); without a POI the
// waypoint's map.
wivMap_C* wivVP_GetMap(const wivViewPoint_C* vp);
// Those of its waypoint; false without one.
bool wivVP_GetMapPos(const wivViewPoint_C* vp, wivPoint* pos);
bool wivVP_GetGeoPos(const wivViewPoint_C* vp, wivGeoPos* pos);
// The lines whose fVPID names the view point.
int wivVP_ListHangingLines(const wivViewPoint_C* vp, wivObjList& list);
// Store the object's id (0 for none) and save.
bool wivVP_SetPOI(wivViewPoint_C* vp, const wivPOI_C* poi);
bool wivVP_SetWayPoint(wivViewPoint_C* vp, const wivWayPoint_C* wp);

// The view point's values; with a type only those of the type's definitions and of its
// ancestors'.
int wivVP_ListValues(const wivViewPoint_C* vp, wivObjList& list, const wivType_C* type);
void wivVP_DeleteValues(const wivViewPoint_C* vp, const wivType_C* type);
// Changes the type and carries the values over (see wivObj_MigrateValues).
void wivVP_SetType(wivViewPoint_C* vp, const wivType_C* type);
