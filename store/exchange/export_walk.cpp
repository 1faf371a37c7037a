#include "store/exchange/export_walk.h"

#include <algorithm>

#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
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
        if (obj && wivObj_GetKind(obj) == kind) out.push_back(static_cast<T*>(obj));
    }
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

wivWayPoint_C* wivExport_NextWayPoint(const wivWayPoint_C* wp) {
    return wivWayPoint_GetNext(wp, kLevelNone);
}

uint32_t wivExport_ChainLimit(const wivWayPoint_C* wp) {
    return wp ? wivWayPoint_ChainLimit(wp) : 0;
}

int wivExport_Level(const wivWayPoint_C* wp) {
    return wivWayPoint_GetLevel(wp);
}

wivExportVPIndex::wivExportVPIndex(const wivLine_C* line) {
    wivStore* store = line ? wivObj_GetStore(line) : nullptr;
    if (!store) return;
    const wivKindPool_C* pool = store->GetPool(kKindVP);
    uint32_t limit = pool ? pool->Count(false) + 1 : 0;
    for (uint32_t id = line->fStartID; id != 0 && limit-- > 0;) {
        auto* vp = static_cast<const wivViewPoint_C*>(wivStore_FindObject(store, kKindVP, id));
        if (!vp || wivObj_IsDeleted(vp)) break;
        m_first.emplace(vp->fWPID, vp);  // keeps the first one of a waypoint
        if (id == line->fEndID) break;
        id = vp->fVPID;
    }
}

wivPOI_C* wivExportVPIndex::GetPOI(const wivWayPoint_C* wp) const {
    const auto it = m_first.find(wp->m_id);
    return it == m_first.end() ? nullptr : wivVP_GetPOI(it->second);
}
