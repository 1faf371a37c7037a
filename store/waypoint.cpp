/*
 * Reads a waypoint's logger record, level and distance to another point, and walks the chain of
 * waypoints. Links are ids resolved through the store, with 0 for none, so each step can fail and
 * is checked. Deleted objects stay findable and are treated as absent.
 */
#include "store/waypoint.h"

#include "store/kind_pool.h"
#include "store/line_segment.h"
#include "store/object_records.h"
#include "store/object_store.h"

namespace {

// A level out of range becomes kLevelNone, which makes wivWayPoint_GetNext return the next point
// whatever its own level.
int NormaliseLevel(int level) {
    return level >= 0 && level < kLevelCount ? level : kLevelNone;
}

bool LevelShown(const wivWayPoint_C* wp, int level) {
    int l = wivWayPoint_GetLevel(wp);
    return l != kLevelNone && l <= level;
}

}  // namespace

// --- Fields ------------------------------------------------------------------------------------

wivGPSLog_C* wivWayPoint_GetLog(const wivWayPoint_C* wp) {
    if (!wp || wp->fGPSLogID == 0) return nullptr;
    auto* log = static_cast<wivGPSLog_C*>(
        wivStore_FindObject(wivObj_GetStore(wp), kKindGPSLog, wp->fGPSLogID));
    return log && !log->m_deleted ? log : nullptr;
}

bool wivWayPoint_GetLogData(const wivWayPoint_C* wp, uint32_t* timeHigh, uint32_t* timeLow,
                            double* speed) {
    // On failure the outputs keep their former values, so callers must test the result.
    const wivGPSLog_C* log = wivWayPoint_GetLog(wp);
    if (!log) return false;
    if (timeHigh) *timeHigh = log->fGPSTime1;
    if (timeLow) *timeLow = log->fGPSTime2;
    if (speed) *speed = log->fGPSSpeed;
    return true;
}

int wivWayPoint_GetLevel(const wivWayPoint_C* wp) {
    return wp ? static_cast<int>(wp->m_level) : kLevelNone;
}

double wivWayPoint_DistanceKm(const wivWayPoint_C* a, const wivWayPoint_C* b) {
    if (!a || !b || !IsValidLonLat(a->fLongitude, a->fLatitude) ||
        !IsValidLonLat(b->fLongitude, b->fLatitude))
        return 0;
    return GeoDistanceKm(a->fLongitude, a->fLatitude, b->fLongitude, b->fLatitude);
}

// --- Walking the chain --------------------------------------------------------------------------

wivWayPoint_C* wivWayPoint_GetNext(const wivWayPoint_C* wp, int level) {
    if (!wp) return nullptr;
    wivStore* store = wivObj_GetStore(wp);
    level = NormaliseLevel(level);
    // Bounds the walk, so that a chain linked into a ring ends with null instead of looping
    // forever.
    uint32_t limit = wivWayPoint_ChainLimit(wp);
    for (uint32_t id = wp->fNextID; id != 0 && limit-- > 0;) {
        auto* next = static_cast<wivWayPoint_C*>(wivStore_FindObject(store, kKindWP, id));
        // A missing or deleted point ends the walk; it is not skipped, even if it links onward.
        if (!next || next->m_deleted) return nullptr;
        if (level == kLevelNone || LevelShown(next, level)) return next;
        id = next->fNextID;
    }
    return nullptr;
}

uint32_t wivWayPoint_ChainLimit(const wivWayPoint_C* wp) {
    wivStore* store = wivObj_GetStore(wp);
    const wivKindPool_C* pool = store ? store->GetDB()->GetPool(kKindWP) : nullptr;
    // Without a store or pool the limit is 0, and wivWayPoint_GetNext takes no step.
    return pool ? pool->Count(false) + 1 : 0;
}
