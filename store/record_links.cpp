/*
 * Supplies a kind's record count, 0 without a store or a pool, and copies an object list into a
 * vector in list order.
 */
#include "store/record_links.h"

#include "store/kind_pool.h"

uint32_t wivStore_WalkLimit(wivStore* store, int kind) {
    wivKindPool_C* pool = store ? store->GetPool(kind) : nullptr;
    return pool ? pool->Count(false) : 0;
}

std::vector<wivObject_C*> wivObjList_Records(const wivObjList& list) {
    std::vector<wivObject_C*> out;
    out.reserve(static_cast<size_t>(list.GetCount()));
    for (auto* pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}
