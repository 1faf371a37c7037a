// Lines (kind 11): tracks and routes, each an ordered chain of waypoints (f1stWPID, each
// waypoint's fNextID, fLstWPID) with a name, a type, a map, an optional group line and a chain
// of view points. Lengths and bounds come from the line's node of the segment tree; the zoom
// levels of its waypoints from the simplification of zoom_levels.h.
//
// Deleting a line with what depends on it is wivLine_Delete (delete_cascade.h).
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/wide_string.h"
#include "store/records/store_db.h"
#include "store/values/geo_box.h"
#include "store/values/geo_pixel.h"

class wivStoreOwner;
struct wivLine_C;
struct wivMap_C;
struct wivSegment;
struct wivType_C;
struct wivVStyle_C;
struct wivViewPoint_C;
struct wivWayPoint_C;

// --- Whole lines ---------------------------------------------------------------------------

// A new empty line on the map (the project's global map when null) with its node in the
// segment tree. Null without database, store or type.
wivLine_C* wivLine_Create(wivStoreOwner* db, const char16_t* name, const wivType_C* type,
                          const wivMap_C* map, const wivLine_C* parent);
// Cuts the line after wp: the waypoints from wp's successor on become a new line named
// "<name>-2". False for the last waypoint.
bool wivLine_SplitAt(wivWayPoint_C* wp, wivLine_C** newLine);
// Joins the lines in start-time order into the earliest one, which is returned; the others are
// deleted. Afterwards the list holds only the result.
wivLine_C* wivLine_Merge(wivObjList& lines);
// Lines without a start time go last.
void wivLine_SortByStartTime(wivObjList& lines);
// Changes the type and carries the line's user field values over as for a POI.
void wivLine_SetType(wivLine_C* line, const wivType_C* type);
// The line record without its waypoints: style link, attachments, segments, record (the
// waypoints and view points have moved to another line).
void wivLine_DeleteRecord(wivLine_C* line);

// --- Accessors -------------------------------------------------------------------------------

const char16_t* wivLine_GetName(const wivLine_C* line);
bool wivLine_SetName(wivLine_C* line, const char16_t* name);
wivType_C* wivLine_GetType(const wivLine_C* line);
wivMap_C* wivLine_GetMap(const wivLine_C* line);
wivVStyle_C* wivLine_GetVStyle(const wivLine_C* line);
wivWayPoint_C* wivLine_GetFirstWayPoint(const wivLine_C* line);
wivWayPoint_C* wivLine_GetLastWayPoint(const wivLine_C* line);
wivViewPoint_C* wivLine_GetFirstVP(const wivLine_C* line);
wivViewPoint_C* wivLine_GetLastVP(const wivLine_C* line);
// The view points recorded as the line's start and end (the first and the last of its chain).
inline wivViewPoint_C* wivLine_GetStartVP(const wivLine_C* line) {
    return wivLine_GetFirstVP(line);
}
inline wivViewPoint_C* wivLine_GetEndVP(const wivLine_C* line) {
    return wivLine_GetLastVP(line);
}
wivLine_C* wivLine_GetParent(const wivLine_C* line);
bool wivLine_IsGroup(const wivLine_C* line);
int wivLine_ListChildLines(const wivLine_C* line, wivObjList& list);
// The view points whose line is this one, in their order.
int wivLine_ListVPs(const wivLine_C* line, wivObjList& list);

// --- Times -------------------------------------------------------------------------------------

// The integer properties "t1" (high word) and "t2" (low word) of any object.
bool wivLine_SetStartTime(const wivObject_C* obj, uint32_t high, uint32_t low);
// From "t1" and "t2"; when the first waypoint logged another time, that time wins (and is not
// stored). False when a property is missing.
bool wivLine_GetStartTime(const wivLine_C* line, uint32_t* high, uint32_t* low);
// The logged time of the last waypoint.
bool wivLine_GetLastLogData(const wivLine_C* line, uint32_t* high, uint32_t* low);
// -1 when a goes first, 1 when b does, 0 for equal times; objects without a start time go
// after timed ones.
int wivLine_CompareStartTime(const wivObject_C* a, const wivObject_C* b);

// --- Measures ----------------------------------------------------------------------------------

// Kilometres along the line. With the moving-length mode on, a call without exact leaves out
// the legs that end at a logged speed below 1.01 km/h.
double wivLine_GetLength(wivLine_C* line, bool exact);
// The process-wide moving-length mode; off at start.
void wivLine_SetMovingLengthMode(bool on);
bool wivLine_GetMovingLengthMode();
// Kilometres from the line's start to the waypoint along the line.
double wivLine_GetDistanceTo(wivLine_C* line, const wivWayPoint_C* wp);
int wivLine_CountWayPoints(const wivLine_C* line);
// The waypoints in chain order: the first and the last always (when on the map), the others
// when their level is set and not above the level (every one for a level outside 0 to 17);
// with sameMap only those on the line's map.
int wivLine_ListWayPoints(const wivLine_C* line, wivObjList& list, bool sameMap, int level);
int wivLine_ListWayPointsAll(const wivLine_C* line, wivObjList& list, int level);
// The same waypoints handed to visit one by one, without a list (a long track's would cost a
// node a point); returns their count.
int wivLine_VisitWayPoints(const wivLine_C* line, bool sameMap, int level,
                           void (*visit)(void* context, wivWayPoint_C* wp), void* context);
template <class Visit>
int wivLine_ForEachWayPoint(const wivLine_C* line, bool sameMap, int level, Visit&& visit) {
    using V = std::remove_reference_t<Visit>;
    return wivLine_VisitWayPoints(
        line, sameMap, level,
        [](void* context, wivWayPoint_C* wp) { (*static_cast<V*>(context))(wp); },
        const_cast<void*>(static_cast<const void*>(&visit)));
}
// The line's bounds, recomputed when due; whether the box (rectangle) is valid.
bool wivLine_GetBounds(wivLine_C* line, wivGeoBox& box);
bool wivLine_GetPixelBounds(wivLine_C* line, PixelRect& rect);

// --- Levels and encoding -------------------------------------------------------------------

void wivLine_ComputeLevels(wivLine_C* line);
// The points and levels texts of the map pages; false without both texts or without a first
// and a last waypoint. With china the positions are moved onto the China map. Waypoints without
// a position are left out: a line of none gives empty texts.
bool wivLine_EncodePolyline(const wivLine_C* line, quvoWStr_C* points, quvoWStr_C* levels,
                            bool china);

// --- View points -----------------------------------------------------------------------------

// The last view point of the nearest waypoint before wp that has view points attached.
wivViewPoint_C* wivLine_FindVPBefore(const wivLine_C* line, const wivWayPoint_C* wp);

// --- Segments --------------------------------------------------------------------------------

// The line's node in the segment tree; null when the line has none (its store has no project
// database front).
wivSegment* wivLine_GetGroup(const wivLine_C* line);
// The first leaf of the line's node, in chain order (m_next leads on); null without one.
wivSegment* wivLine_GetFirstSegment(const wivLine_C* line);
// Builds the leaves of the line in one pass (making its node when it has none).
bool wivLine_BuildSegments(wivLine_C* line);
// wivLine_BuildSegments, then wivLine_ComputeLevels, with one walk along the chain.
bool wivLine_Rebuild(wivLine_C* line);
// Gives the leaves back to the pool and clears the waypoints' leaf pointers.
void wivLine_ResetSegments(wivLine_C* line);
// Gives the leaves and the line's node back to the pool; the project's bounds are due.
void wivLine_ReleaseSegments(wivLine_C* line);
// Keep the segments current for a waypoint just linked into the chain after `after` (null:
// in front), and for one about to be taken out of it.
void wivLine_InsertIntoSegments(wivLine_C* line, wivWayPoint_C* wp, wivWayPoint_C* after);
void wivLine_RemoveFromSegments(wivLine_C* line, wivWayPoint_C* wp);
