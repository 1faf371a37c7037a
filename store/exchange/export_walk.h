// What the exports share when they walk a project's lines: the start-time order of lines and
// POIs, the waypoint chain of a line, and the altitude rule of the files.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/store_db.h"
#include "store/values/geo_pos.h"

// The lines of the list (other kinds left out) in start-time order, earliest first; lines
// without a start time after the timed ones, in list order.
std::vector<wivLine_C*> wivExport_SortLines(const wivObjList& lines);
// The same for POIs.
std::vector<wivPOI_C*> wivExport_SortPOIs(const wivObjList& pois);
// Refills the list in the given order.
void wivExport_Refill(wivObjList& list, const std::vector<wivLine_C*>& lines);

// Calls visit(waypoint) for each waypoint of the line from its first along the next links;
// with simplified only those whose zoom level is 0 or more. A chain that runs in a circle (a
// damaged file) ends after as many steps as the store has waypoints.
template <class Visit>
void wivExport_WalkLine(const wivLine_C* line, bool simplified, Visit&& visit);

// Whether any waypoint of the line has a position (wivWayPoint_HasPosition): a line of none, an
// indoor ride's, is no line on a map.
bool wivExport_HasPosition(const wivLine_C* line);

// Altitudes of -3000 m or less (the -5000 sentinel among them) are written as 0, as is one
// without a number form (an infinity or NaN of a damaged file): no height at all.
inline double wivExport_FileAltitude(double altitude) {
    return altitude <= kGeoMissingAltitude || !std::isfinite(altitude) ? 0.0 : altitude;
}

// ---------------------------------------------------------------------------------------------

wivWayPoint_C* wivExport_FirstWayPoint(const wivLine_C* line);
uint32_t wivExport_ChainLimit(const wivWayPoint_C* wp);
// The record pool of the waypoint's kind: a walk of a million points finds each next one there
// directly, without the store's look-ups a point.
const wivKindPool_C* wivExport_WayPointPool(const wivWayPoint_C* wp);
// The next waypoint of the chain, as wivWayPoint_GetNext at level -1.
inline wivWayPoint_C* wivExport_NextWayPoint(const wivKindPool_C* pool, const wivWayPoint_C* wp) {
    auto* next = wp->fNextID != 0 ? static_cast<wivWayPoint_C*>(pool->Find(wp->fNextID)) : nullptr;
    return next && !next->m_deleted ? next : nullptr;
}

template <class Visit>
void wivExport_WalkLine(const wivLine_C* line, bool simplified, Visit&& visit) {
    wivWayPoint_C* wp = wivExport_FirstWayPoint(line);
    const wivKindPool_C* pool = wivExport_WayPointPool(wp);
    for (uint32_t limit = wivExport_ChainLimit(wp); wp && pool && limit > 0; --limit) {
        // The level as wivWayPoint_GetLevel gives it.
        if (!simplified || static_cast<int>(wp->m_level) >= 0) visit(wp);
        wp = wivExport_NextWayPoint(pool, wp);
    }
}
