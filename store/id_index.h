// wivIdIndex_C: finds the record of an id within one kind. Direct slots serve the first 10240
// ids; beyond them records share slots in chains.
#pragma once

#include <cstdint>

struct wivObject_C;

class wivIdIndex_C {
  public:
    static constexpr uint32_t kMaxCapacity = 10240;

    // Capacity for about sizeHint records (a multiple of 256, at most kMaxCapacity). A failed
    // allocation leaves capacity 0, and every Insert fails.
    explicit wivIdIndex_C(uint32_t sizeHint);
    ~wivIdIndex_C();
    wivIdIndex_C(const wivIdIndex_C&) = delete;
    wivIdIndex_C& operator=(const wivIdIndex_C&) = delete;

    // Enters a record under its own id; false when no memory is left for the slots.
    bool Insert(wivObject_C* obj);
    // The record whose own id is id, live or deleted, or null.
    wivObject_C* Find(uint32_t id) const;
    // Takes out the record of the highest id again.
    void RemoveHighest(wivObject_C* obj);

    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetHighestId() const { return m_highest; }
    bool IsDirect() const { return m_capacity >= m_highest; }

    // (n / 256 + 1) * 256, at most kMaxCapacity.
    static uint32_t GrowSize(uint32_t n);

  private:
    uint32_t m_capacity;
    uint32_t m_highest;
    wivObject_C** m_slots;
};
