// Waypoints (kind 10): the points of a line, each with an optional logger record (kind 17) that
// holds its time and speed. Creation, deletion and moving keep the line's chain and its
// segment tree current.
#pragma once

#include <cstdint>

#include "store/objects/store_creators.h"
#include "store/records/store_db.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

class wivStoreOwner;
struct wivGPSLog_C;
struct wivLine_C;
struct wivMap_C;
struct wivViewPoint_C;
struct wivWayPoint_C;

// Zoom levels run from 0 (the whole earth) to 17; -1 is "no level".
constexpr int kLevelNone = -1;
constexpr int kLevelCount = 18;

// The logger values of a new waypoint.
struct wivLogValues {
    uint32_t timeHigh = 0;
    uint32_t timeLow = 0;
    double speed = 0;  // km/h
    double gx = 0;
    double gy = 0;
    double gz = 0;
};

// --- Creation and deletion ------------------------------------------------------------------

// A new waypoint of a line.
struct wivNewWayPoint {
    wivNewWayPoint() = default;
    // On the line at the positions; the rest as by default.
    wivNewWayPoint(wivLine_C* onLine, const wivPoint& atMapPos, const wivGeoPos& atPos)
        : line(onLine), mapPos(atMapPos), pos(atPos) {}

    wivLine_C* line = nullptr;
    wivPoint mapPos;  // on its map
    wivGeoPos pos;
    // Null: the project's global map, and the position must be valid.
    wivMap_C* map = nullptr;
    wivWayPointValues values;
    int32_t order = 0;  // its number on the line
    // 1 marks the waypoint (its order is stored 65536 higher).
    int markFlag = 0;
};

// A new waypoint after `after` (the line's last when null); null when the line or the store is
// missing, or when no map is given and the position is neither valid nor none (a track point
// without a position, wivGeoPos_SetNoPosition).
wivWayPoint_C* wivWayPoint_Create(wivStoreOwner* db, const wivNewWayPoint& wp,
                                  wivWayPoint_C* after);
// A new waypoint in front of the line's first; its order is stored negated.
wivWayPoint_C* wivWayPoint_CreateOnLine(wivStoreOwner* db, const wivNewWayPoint& wp);
// The same, with a logger record whose id the waypoint keeps.
wivWayPoint_C* wivWayPoint_CreateWithLog(wivStoreOwner* db, const wivNewWayPoint& wp,
                                         wivWayPoint_C* after, const wivLogValues& log);
wivWayPoint_C* wivWayPoint_CreateOnLineWithLog(wivStoreOwner* db, const wivNewWayPoint& wp,
                                               const wivLogValues& log);
// Takes the waypoint out of its line (chain and segments) and deletes it with its logger
// record (wivWayPoint_DeleteRecord deletes both without touching the chain). Its view points
// move to the waypoint before it, or after it for the line's first. Where it ends a pause
// (wivWayPoint_EndsPause), the waypoint after it ends the pause from then on.
void wivWayPoint_Delete(wivWayPoint_C* wp);
// Moves the waypoint to a new geographic position (an altitude of 0 or below keeps the old
// one), keeping lengths and bounds current.
void wivWayPoint_Move(wivWayPoint_C* wp, const wivGeoPos& pos);
// Puts the waypoint directly after another of its line, or in front with null.
bool wivWayPoint_MoveAfter(wivWayPoint_C* wp, wivWayPoint_C* other);

// For changes of many waypoints (wivWayPointBatch_C), the two halves of a creation: the new
// waypoint record with next as its next link and, when log is given, its logger record
// (written), but the waypoint's own row not yet written and the chain and the line not yet
// told (null on the grounds of wivWayPoint_Create); then, once its fields are final, the row
// written (false, the record and its logger record given back, when that fails).
wivWayPoint_C* wivWayPoint_Prepare(wivStoreOwner* db, const wivNewWayPoint& wp,
                                   const wivWayPoint_C* next, const wivLogValues* log,
                                   bool* reused);
bool wivWayPoint_WriteNew(wivWayPoint_C* wp, bool reused);

// --- Fields ------------------------------------------------------------------------------------

// Geographic and map position of a waypoint or a POI (both keep them in the same places).
bool wivWayPoint_SetGeoPos(wivObject_C* obj, const wivGeoPos& pos);
bool wivObj_SetMapPos(wivObject_C* obj, const wivPoint& pt);
wivPoint wivObj_GetMapPos(const wivObject_C* obj);
void wivWayPoint_SetMapPosSaved(wivWayPoint_C* wp, const wivPoint& pt);
wivPoint wivWayPoint_GetMapPos(const wivWayPoint_C* wp);
wivGeoPos wivWayPoint_GetGeoPos(const wivWayPoint_C* wp);

wivLine_C* wivWayPoint_GetLine(const wivWayPoint_C* wp);
wivMap_C* wivWayPoint_GetMap(const wivWayPoint_C* wp);
// The logger record, null when the waypoint has none.
wivGPSLog_C* wivWayPoint_GetLog(const wivWayPoint_C* wp);
bool wivWayPoint_GetLogData(const wivWayPoint_C* wp, uint32_t* timeHigh, uint32_t* timeLow,
                            double* speed);
// The zoom level: the run-time double truncated.
int wivWayPoint_GetLevel(const wivWayPoint_C* wp);
// Whether the waypoint has a geographic position: a track point of a record without one (an
// indoor ride, a pool swim) is a sample of its track's time series that no map, bound, length
// or export of positions takes.
bool wivWayPoint_HasPosition(const wivWayPoint_C* wp);
// Kilometres between the geographic positions of two waypoints; 0 unless both have one.
double wivWayPoint_DistanceKm(const wivWayPoint_C* a, const wivWayPoint_C* b);

// --- Walking the chain --------------------------------------------------------------------------

// The next waypoint (level -1), or the next one whose level is set and not above the level.
// A level outside 0 to 17 counts as -1.
wivWayPoint_C* wivWayPoint_GetNext(const wivWayPoint_C* wp, int level);
// The previous waypoint: with -1 through the segment tree; with a level, the last waypoint
// before wp whose level is set and not above it (the line's first when none is).
wivWayPoint_C* wivWayPoint_GetPrev(const wivWayPoint_C* wp, int level);
// The most steps a walk along a chain of this waypoint's store can take: a damaged file
// whose chain runs in a circle must not hang the program.
uint32_t wivWayPoint_ChainLimit(const wivWayPoint_C* wp);

// --- View points attached to a waypoint ------------------------------------------------------

int wivWayPoint_ListVPs(const wivWayPoint_C* wp, wivObjList& list);
wivViewPoint_C* wivWayPoint_GetFirstLinked(const wivWayPoint_C* wp);
