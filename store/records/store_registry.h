// wivStoreRegistry: gives every open store a small number that its records carry, so that a
// record finds its store without holding a pointer.
#pragma once

#include <cstdint>

class wivStore;

class wivStoreRegistry {
  public:
    static constexpr int kSlots = 255;  // slot 0 is never used

    wivStoreRegistry();
    wivStoreRegistry(const wivStoreRegistry&) = delete;
    wivStoreRegistry& operator=(const wivStoreRegistry&) = delete;

    // The registry of the process, made on first use and kept until the process ends.
    static wivStoreRegistry& Process();

    // The store's slot, or 0 when no slot can be given. At most 253 stores hold a slot at once:
    // slot 254 is only ever looked at as the slot that would come next.
    uint8_t Register(wivStore* store);
    // The store of a slot from 1 to 254 (low 8 bits of the argument); null for 0, 255 or an
    // empty slot.
    wivStore* Get(unsigned slot) const;
    void Unregister(unsigned slot);
    uint8_t GetCount() const { return m_count; }

  private:
    uint8_t m_nextFree;
    uint8_t m_count;
    wivStore* m_slots[kSlots];
};
