/*
 * Hands out zeroed memory by moving a cursor through one block, lowering the remainder by the same
 * amount; after FreeData both are reset, so Alloc fails until the next Init.
 */
#include "base/arena.h"

#include "platform/zeroed_memory.h"

bool quvoArena_C::Init(int32_t size) {
    FreeData();
    if (size > 0)
        m_data = static_cast<uint8_t*>(platform::AllocateZeroed(static_cast<size_t>(size)));
    m_size = m_data ? size : 0;
    m_remaining = m_size;
    m_cursor = m_data;
    // The chain link is dropped too, so SetNext belongs after Init.
    m_next = nullptr;
    return m_data != nullptr;
}

void* quvoArena_C::Alloc(int32_t n) {
    // 64-bit arithmetic, so that rounding a huge request up cannot wrap to a small one.
    const uint64_t rounded = (static_cast<uint64_t>(static_cast<uint32_t>(n)) + 3) & ~uint64_t{3};
    // With 8 bytes left, n = 5 rounds to 8 and fits, while n = -1 rounds to 4294967296 and is
    // refused.
    if (!m_data || rounded > static_cast<uint32_t>(m_remaining)) return nullptr;
    void* p = m_cursor;
    m_cursor += rounded;
    m_remaining -= static_cast<int32_t>(rounded);
    return p;
}

bool quvoArena_C::Contains(const void* p) const {
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto start = reinterpret_cast<uintptr_t>(m_data);
    return m_data && at >= start && at - start < static_cast<uintptr_t>(m_size);
}

void quvoArena_C::FreeData() {
    platform::FreeZeroed(m_data, static_cast<size_t>(m_size));
    m_data = m_cursor = nullptr;
    m_size = m_remaining = 0;
}
