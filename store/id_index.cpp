/*
 * Maps ids to records through an array of slots, where id n belongs in slot (n - 1) modulo the
 * capacity. Insert grows the array up to kMaxCapacity and raises the highest id; while that id is
 * within the capacity, a slot serves a single id and Find needs one look. Past that, records
 * sharing a slot are linked through m_chain, and ids have to be entered in rising order for Find's
 * early stop to hold.
 */
#include "store/id_index.h"

#include "base/memory_alloc.h"
#include "store/object_records.h"

uint32_t wivIdIndex_C::GrowSize(uint32_t n) {
    // Gives 256 for 0 to 255 and 512 for 256, so the size stays above n until the limit cuts it.
    uint32_t size = (n / 256 + 1) * 256;
    return size > kMaxCapacity ? kMaxCapacity : size;
}

wivIdIndex_C::wivIdIndex_C(uint32_t sizeHint)
    : m_capacity(GrowSize(sizeHint)), m_highest(0), m_slots(nullptr) {
    m_slots = static_cast<wivObject_C**>(quvoMalloc(m_capacity * sizeof(wivObject_C*), true));
    if (!m_slots) m_capacity = 0;
}

wivIdIndex_C::~wivIdIndex_C() {
    quvoFree(m_slots);
}

bool wivIdIndex_C::Insert(wivObject_C* obj) {
    const uint32_t id = obj->m_ownId;
    if (id == 0 || m_capacity == 0) return false;
    if (id > m_highest) {
        if (m_capacity < kMaxCapacity && id >= m_capacity) {
            const uint32_t grown = GrowSize(id);
            auto* slots =
                static_cast<wivObject_C**>(quvoMalloc(grown * sizeof(wivObject_C*), true));
            if (!slots) return false;
            // Growth happens only below the limit, where id n still sits in slot n - 1, so the
            // records keep their positions.
            quvoMemCpy(slots, m_slots, m_capacity * sizeof(wivObject_C*));
            quvoFree(m_slots);
            m_slots = slots;
            m_capacity = grown;
        }
        m_highest = id;
    }
    wivObject_C*& slot = m_slots[(id - 1) % m_capacity];
    // In the direct mode the slot is empty; in the chained mode the newest record goes first.
    obj->m_chain = IsDirect() ? nullptr : slot;
    slot = obj;
    return true;
}

wivObject_C* wivIdIndex_C::Find(uint32_t id) const {
    if (id == 0 || m_capacity == 0) return nullptr;
    if (IsDirect()) return id <= m_capacity ? m_slots[id - 1] : nullptr;
    // Chains hold ids in falling order, newest first.
    for (wivObject_C* r = m_slots[(id - 1) % m_capacity]; r; r = r->m_chain) {
        if (r->m_ownId == id) return r;
        if (r->m_ownId < id) break;
    }
    return nullptr;
}

void wivIdIndex_C::RemoveHighest(wivObject_C* obj) {
    const uint32_t id = obj->m_ownId;
    if (id == 0 || id != m_highest || m_capacity == 0) return;
    wivObject_C*& slot = m_slots[(id - 1) % m_capacity];
    // Ids 1 and 10241 share slot 0 at full capacity; taking out 10241 puts record 1 back there,
    // and the index is direct again.
    if (slot == obj) slot = obj->m_chain;
    obj->m_chain = nullptr;
    m_highest = id - 1;
}
