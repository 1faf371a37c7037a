// quvoArena_C: one zero-filled block handed out front to back. Single allocations are never
// given back; users chain arenas (newest first) through their next link.
#pragma once

#include <cstdint>

class quvoArena_C {
  public:
    quvoArena_C() = default;
    // Frees this arena's block only, never the rest of its chain.
    ~quvoArena_C() { FreeData(); }
    quvoArena_C(const quvoArena_C&) = delete;
    quvoArena_C& operator=(const quvoArena_C&) = delete;

    // One zero-filled block of size bytes; false when memory is exhausted (the arena is then
    // empty and every Alloc fails).
    bool Init(int32_t size);
    // n rounded up to a multiple of 4 bytes; null when that is more than remains (a negative
    // n counts as a huge one), and the arena is left as it was.
    void* Alloc(int32_t n);
    // True when p lies in the block: from its start up to but not including its end.
    bool Contains(const void* p) const;
    // Stores the chain link and returns this arena.
    quvoArena_C* SetNext(quvoArena_C* arena) {
        m_next = arena;
        return this;
    }
    quvoArena_C* GetNext() const { return m_next; }
    void FreeData();

    const uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    int32_t GetRemaining() const { return m_remaining; }

  private:
    int32_t m_size = 0;
    int32_t m_remaining = 0;
    uint8_t* m_data = nullptr;
    uint8_t* m_cursor = nullptr;
    quvoArena_C* m_next = nullptr;
};
