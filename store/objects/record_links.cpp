/*
 * Supports walks and deletes that follow id links. Deletion guards share one static list of the
 * records under way. The first guard for a record enters it, and a nested guard finds it there and
 * does not start.
 */
#include "store/objects/record_links.h"

#include <algorithm>

#include "store/records/kind_pool.h"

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

namespace {

std::vector<const wivObject_C*>& Deleting() {
    static std::vector<const wivObject_C*> records;
    return records;
}

}  // namespace

wivDeletion::wivDeletion(const wivObject_C* obj) : m_obj(obj), m_started(!UnderWay(obj)) {
    if (m_started) Deleting().push_back(obj);
}

wivDeletion::~wivDeletion() {
    // A nested guard must leave the entry alone: the outer one still relies on it and later erases
    // it, which needs it to be found.
    if (!m_started) return;
    auto& records = Deleting();
    records.erase(std::find(records.begin(), records.end(), m_obj));
}

bool wivDeletion::UnderWay(const wivObject_C* obj) {
    const auto& records = Deleting();
    return std::find(records.begin(), records.end(), obj) != records.end();
}
