/*
 * Sorts a list's lines or points of interest by start time and supplies the steps of a walk along
 * a line's waypoints. A walk starts at the first waypoint, takes the pool and the step limit from
 * it, and follows the next links through that pool. Null passes through the helpers as null or 0,
 * so a line without waypoints gives an empty walk.
 */
#include "store/exchange/export_walk.h"

#include <algorithm>

#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

template <class T, class Compare>
std::vector<T*> SortedOfKind(const wivObjList& list, int kind, Compare compare) {
    std::vector<T*> out;
    out.reserve(static_cast<size_t>(list.GetCount()));
    for (auto* node = list.GetHeadPosition(); node;) {
        wivObject_C* obj = list.GetNext(node);
        // The kind is checked before the cast, as a list may mix kinds.
        if (obj && wivObj_GetKind(obj) == kind) out.push_back(static_cast<T*>(obj));
    }
    // Stable, so that objects which compare equal keep their list order.
    std::stable_sort(out.begin(), out.end(),
                     [&](const T* a, const T* b) { return compare(a, b) < 0; });
    return out;
}

}  // namespace

std::vector<wivLine_C*> wivExport_SortLines(const wivObjList& lines) {
    return SortedOfKind<wivLine_C>(lines, kKindLine, [](const wivLine_C* a, const wivLine_C* b) {
        return wivLine_CompareStartTime(a, b);
    });
}

std::vector<wivPOI_C*> wivExport_SortPOIs(const wivObjList& pois) {
    return SortedOfKind<wivPOI_C>(pois, kKindPOI, [](const wivPOI_C* a, const wivPOI_C* b) {
        return wivPOI_CompareStartTime(a, b);
    });
}

void wivExport_Refill(wivObjList& list, const std::vector<wivLine_C*>& lines) {
    list.RemoveAll();
    for (wivLine_C* line : lines) list.AddTail(line);
}

wivWayPoint_C* wivExport_FirstWayPoint(const wivLine_C* line) {
    return line ? wivLine_GetFirstWayPoint(line) : nullptr;
}

const wivKindPool_C* wivExport_WayPointPool(const wivWayPoint_C* wp) {
    wivStore* store = wp ? wivObj_GetStore(wp) : nullptr;
    return store ? store->GetPool(kKindWP) : nullptr;
}

uint32_t wivExport_ChainLimit(const wivWayPoint_C* wp) {
    return wp ? wivWayPoint_ChainLimit(wp) : 0;
}

bool wivExport_HasPosition(const wivLine_C* line) {
    wivWayPoint_C* wp = wivExport_FirstWayPoint(line);
    const wivKindPool_C* pool = wivExport_WayPointPool(wp);
    for (uint32_t limit = wivExport_ChainLimit(wp); wp && pool && limit > 0; --limit) {
        // The first position found ends the walk; only a line without any costs the whole chain,
        // up to the limit.
        if (wivWayPoint_HasPosition(wp)) return true;
        wp = wivExport_NextWayPoint(pool, wp);
    }
    return false;
}
