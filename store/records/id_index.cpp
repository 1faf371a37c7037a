/*
 * Finds records by id through a first block of slots and, beyond it, pages of fixed size. Insert
 * grows the block to its full size before MakeSlot adds a page, because the page arithmetic counts
 * on a full block. Only slots are owned here: the destructor leaves the records alone.
 */
#include "store/records/id_index.h"

#include <new>

#include "base/memory_alloc.h"
#include "platform/zeroed_memory.h"
#include "store/records/object_records.h"

// Leaves room above n below the limit: 255 gives 256, 256 gives 512, and 10000 gives 10240.
uint32_t wivIdIndex_C::GrowSize(uint32_t n) {
    uint32_t size = (n / 256 + 1) * 256;
    return size > kMaxCapacity ? kMaxCapacity : size;
}

wivIdIndex_C::wivIdIndex_C(uint32_t sizeHint)
    : m_capacity(GrowSize(sizeHint)), m_highest(0), m_slots(nullptr) {
    m_slots = static_cast<wivObject_C**>(quvoMalloc(m_capacity * sizeof(wivObject_C*), true));
    if (!m_slots) {
        m_capacity = 0;
        return;
    }
    // The pages of the ids a load will bring are taken at once, in one block: a million ids
    // then cost a few huge pages instead of thousands of small ones. Without that memory the
    // pages come one by one as before.
    if (sizeHint > kMaxCapacity) {
        // A hint of 25000 gives 2 pages, beside the first block.
        const size_t pages = (sizeHint - 1) / kMaxCapacity;
        const size_t bytes = pages * kMaxCapacity * sizeof(wivObject_C*);
        m_bulk = static_cast<wivObject_C**>(platform::AllocateZeroed(bytes));
        if (m_bulk) {
            try {
                m_pages.resize(pages);
            } catch (const std::bad_alloc&) {
                platform::FreeZeroed(m_bulk, bytes);
                m_bulk = nullptr;
                return;
            }
            m_bulkPages = pages;
            for (size_t p = 0; p < pages; ++p) m_pages[p] = m_bulk + p * kMaxCapacity;
        }
    }
}

wivIdIndex_C::~wivIdIndex_C() {
    // Pages below m_bulkPages lie inside m_bulk and are freed with it, not one by one.
    for (size_t p = m_bulkPages; p < m_pages.size(); ++p) quvoFree(m_pages[p]);
    platform::FreeZeroed(m_bulk, m_bulkPages * kMaxCapacity * sizeof(wivObject_C*));
    quvoFree(m_slots);
}

wivObject_C** wivIdIndex_C::MakeSlot(uint32_t id) {
    if (wivObject_C** slot = Slot(id)) return slot;
    if (m_capacity != kMaxCapacity) return nullptr;
    // Id 10241 falls on page 0, slot 0; id 20480 on page 0, slot 10239. Pages skipped by a jump in
    // ids stay null until needed.
    const size_t page = (id - 1) / kMaxCapacity - 1;
    if (page >= m_pages.size()) m_pages.resize(page + 1, nullptr);
    m_pages[page] =
        static_cast<wivObject_C**>(quvoMalloc(kMaxCapacity * sizeof(wivObject_C*), true));
    return m_pages[page] ? &m_pages[page][(id - 1) % kMaxCapacity] : nullptr;
}

bool wivIdIndex_C::Insert(wivObject_C* obj) {
    const uint32_t id = obj->m_ownId;
    if (id == 0 || m_capacity == 0) return false;
    // With capacity 256, id 300 grows the block to 512; id 15000 grows it to 10240 and then gets a
    // page. A failed allocation keeps the old block.
    if (id > m_highest && m_capacity < kMaxCapacity && id >= m_capacity) {
        const uint32_t grown = GrowSize(id);
        auto* slots = static_cast<wivObject_C**>(quvoMalloc(grown * sizeof(wivObject_C*), true));
        if (!slots) return false;
        quvoMemCpy(slots, m_slots, m_capacity * sizeof(wivObject_C*));
        quvoFree(m_slots);
        m_slots = slots;
        m_capacity = grown;
    }
    wivObject_C** slot = MakeSlot(id);
    if (!slot) return false;
    *slot = obj;
    if (id > m_highest) m_highest = id;
    return true;
}

void wivIdIndex_C::RemoveHighest(wivObject_C* obj) {
    const uint32_t id = obj->m_ownId;
    if (id == 0 || id != m_highest || m_capacity == 0) return;
    wivObject_C** slot = Slot(id);
    if (slot && *slot == obj) *slot = nullptr;
    // Steps back by one without looking for the next filled slot, so records come out from the top
    // down.
    m_highest = id - 1;
}
