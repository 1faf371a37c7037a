/*
 * Hands out slot numbers lowest first: m_nextFree holds the lowest empty slot, Register fills it
 * and scans upward for the next.
 */
#include "store/records/store_registry.h"

wivStoreRegistry::wivStoreRegistry() : m_nextFree(1), m_count(0), m_slots() {}

wivStoreRegistry& wivStoreRegistry::Process() {
    static wivStoreRegistry registry;
    return registry;
}

uint8_t wivStoreRegistry::Register(wivStore* store) {
    if (m_count >= 254 || m_nextFree == 0) return 0;
    const uint8_t s = m_nextFree;
    for (int f = s + 1; f <= 254; ++f) {
        if (!m_slots[f]) {
            m_slots[s] = store;
            ++m_count;
            m_nextFree = static_cast<uint8_t>(f);
            return s;
        }
    }
    // Zero turns further calls away without a scan until Unregister frees a slot.
    m_nextFree = 0;
    return 0;
}

wivStore* wivStoreRegistry::Get(unsigned slot) const {
    slot &= 0xFF;
    if (slot == 0 || slot == 255) return nullptr;
    return m_slots[slot];
}

void wivStoreRegistry::Unregister(unsigned slot) {
    if (slot < 1 || slot > 254 || !m_slots[slot]) return;
    --m_count;
    m_slots[slot] = nullptr;
    // With 1 to 3 held and 4 next, freeing 2 makes 2 next; the following Register returns to 4.
    if (m_nextFree == 0 || m_nextFree >= slot) m_nextFree = static_cast<uint8_t>(slot);
}
