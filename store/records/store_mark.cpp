#include "store/records/store_mark.h"

#include <algorithm>

#include "store/records/kind_pool.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/record_layout.h"
#include "store/records/store_db.h"
#include "store/records/store_registry.h"

wivStoreMark::wivStoreMark(wivStore* store) {
    if (!store || !store->IsOpen()) return;
    m_store = store;
    m_storeIndex = store->GetIndex();
    m_serial = store->GetOpenSerial();
    m_kinds.resize(static_cast<size_t>(kKindCount) + 1);
    for (int kind = 1; kind <= kKindCount; ++kind) {
        const wivKindPool_C* pool = store->GetPool(kind);
        if (!pool) continue;
        Kind& k = m_kinds[kind];
        k.count = pool->Count(false);
        k.free.reserve(pool->GetFreeCount());
        // A free record's id field links to the next on the list.
        uint32_t id = pool->GetFreeHead();
        for (uint32_t steps = pool->GetFreeCount(); id != 0 && steps > 0; --steps) {
            const wivObject_C* obj = pool->Find(id);
            if (!obj) break;
            k.free.push_back(id);
            id = obj->m_id;
        }
    }
}

bool wivStoreMark::TakeBack() {
    if (!m_store || wivStore_FromIndex(m_storeIndex) != m_store || !m_store->IsOpen() ||
        m_store->GetOpenSerial() != m_serial)
        return false;
    wivStoreDB* db = m_store->GetDB();
    // First whether the whole of it can go back: the free list must be the records made since
    // and then deleted, in any order, around the rest of the list as it was; the records made
    // from deleted ones must be the first of that list as it was.
    std::vector<std::vector<bool>> deletedNew(m_kinds.size());
    std::vector<uint32_t> deletedNewCount(m_kinds.size(), 0);
    for (int kind = 1; kind <= kKindCount; ++kind) {
        const wivKindPool_C* pool = m_store->GetPool(kind);
        if (!pool) continue;
        const Kind& k = m_kinds[kind];
        if (pool->Count(false) < k.count) return false;
        std::vector<uint32_t> old;
        uint32_t id = pool->GetFreeHead();
        for (uint32_t steps = pool->GetFreeCount(); id != 0 && steps > 0; --steps) {
            const wivObject_C* obj = pool->Find(id);
            if (!obj) return false;
            if (id > k.count) {
                if (deletedNew[kind].empty()) deletedNew[kind].resize(pool->Count(false) + 1);
                deletedNew[kind][id] = true;
                ++deletedNewCount[kind];
            } else {
                old.push_back(id);
            }
            id = obj->m_id;
        }
        if (old.size() > k.free.size() ||
            !std::equal(old.begin(), old.end(), k.free.end() - static_cast<long>(old.size())))
            return false;
        for (size_t i = 0; i < k.free.size() - old.size(); ++i) {
            const wivObject_C* obj = pool->Find(k.free[i]);
            if (!obj || obj->m_deleted) return false;
        }
    }
    std::vector<const wivObject_C*> leaving;
    for (int kind = 1; kind <= kKindCount; ++kind) {
        wivKindPool_C* pool = m_store->GetPool(kind);
        if (!pool) continue;
        // Made and deleted again: off the free list first, so that every record made goes
        // back by one road.
        if (deletedNewCount[kind] > 0) pool->Reclaim(deletedNew[kind], deletedNewCount[kind]);
        const Kind& k = m_kinds[kind];
        for (size_t i = 0; i < k.free.size() - pool->GetFreeCount(); ++i)
            leaving.push_back(pool->Find(k.free[i]));
        for (uint32_t id = k.count + 1; id <= pool->Count(false); ++id)
            leaving.push_back(pool->Find(id));
    }
    m_store->ForgetLinks(leaving);
    db->HoldSummaryRows();
    for (int kind = 1; kind <= kKindCount; ++kind) {
        wivKindPool_C* pool = m_store->GetPool(kind);
        if (!pool) continue;
        const Kind& k = m_kinds[kind];
        // The newest first, so that each is the highest of its kind when it goes.
        for (uint32_t id = pool->Count(false); id > k.count; --id) {
            wivObject_C* obj = pool->Find(id);
            pool->ClearSide(id);
            if (pool->Withdraw(obj)) db->DeleteRow(kind, id);
        }
        // Back onto the free list in the reverse of the order they left it, with the fields a
        // deletion leaves: no row keeps the work's fields (a line's chain ends name waypoints
        // whose ids are live again by then).
        const wivKindEntry* entry = db->GetEntry(kind);
        for (size_t i = k.free.size() - pool->GetFreeCount(); i-- > 0;) {
            wivObject_C* obj = pool->Find(k.free[i]);
            if (entry && entry->columns) wivLayout_ResetFields(*entry->columns, obj);
            pool->ClearSide(obj->m_ownId);
            pool->Release(obj);
            db->UpdateRow(obj);
        }
        db->WriteSummaryRow(kind);
    }
    // The field definitions found by name may have gone.
    m_store->GetFieldNameCache(kKindPOI).clear();
    m_store->GetFieldNameCache(kKindLine).clear();
    return db->ReleaseSummaryRows();
}
