// wivIdIndex_C: finds the record of an id within one kind in one array access. The first block
// of slots grows with the kind up to kMaxCapacity ids; ids beyond it go to further pages of
// kMaxCapacity slots each, made as the kind reaches them, so that the points of a long track
// are found as directly as the first ten thousand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    wivObject_C* Find(uint32_t id) const {
        if (id == 0 || m_capacity == 0) return nullptr;
        wivObject_C** slot = Slot(id);
        return slot ? *slot : nullptr;
    }
    // Takes out the record of the highest id again.
    void RemoveHighest(wivObject_C* obj);

    // Slots of the first block.
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetHighestId() const { return m_highest; }
    // Every id entered fits the first block.
    bool IsDirect() const { return m_capacity >= m_highest; }

    // (n / 256 + 1) * 256, at most kMaxCapacity.
    static uint32_t GrowSize(uint32_t n);

  private:
    // The slot of an id (from 1), or null when none holds it yet.
    wivObject_C** Slot(uint32_t id) const {
        if (id <= m_capacity) return &m_slots[id - 1];
        const size_t page = (id - 1) / kMaxCapacity - 1;
        if (m_capacity != kMaxCapacity || page >= m_pages.size() || !m_pages[page]) return nullptr;
        return &m_pages[page][(id - 1) % kMaxCapacity];
    }
    // The same, making its page when needed; null without memory.
    wivObject_C** MakeSlot(uint32_t id);

    uint32_t m_capacity;
    uint32_t m_highest;
    wivObject_C** m_slots;
    // Ids above the first block: page p holds ids (p + 1) * kMaxCapacity + 1 onward. Only a full
    // first block has pages.
    std::vector<wivObject_C**> m_pages;
    // The first m_bulkPages pages lie in one block taken when the index was made.
    wivObject_C** m_bulk = nullptr;
    size_t m_bulkPages = 0;
};
