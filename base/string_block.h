// quvoStrBlock_T: what the narrow and the wide string share: a text pointer to an exact-size
// heap block (length + 1 units, from quvoMalloc) and the length beside it.
#pragma once

#include <cstdint>

#include "base/memory_alloc.h"

template <class Ch>
class quvoStrBlock_T {
  public:
    int GetLength() const { return m_length; }
    // Unit at pos clamped to 0 .. length - 1; 0 for the empty string.
    Ch GetAt(int pos) const {
        if (m_length <= 0) return 0;
        if (pos < 0) pos = 0;
        if (pos >= m_length) pos = m_length - 1;
        return m_text[pos];
    }
    // Frees the block; the length becomes 0.
    void Empty() { Take(nullptr, 0); }
    // Frees the block. The string becomes empty too, so that no length is left without its
    // text.
    void FreeBuffer() { Empty(); }

  protected:
    quvoStrBlock_T() = default;
    quvoStrBlock_T(const quvoStrBlock_T&) = delete;  // the classes copy through Assign
    quvoStrBlock_T(quvoStrBlock_T&& other) noexcept
        : m_text(other.m_text), m_length(other.m_length) {
        other.m_text = nullptr;
        other.m_length = 0;
    }
    quvoStrBlock_T& operator=(const quvoStrBlock_T&) = delete;
    quvoStrBlock_T& operator=(quvoStrBlock_T&& other) noexcept {
        if (this != &other) {
            Take(other.m_text, other.m_length);
            other.m_text = nullptr;
            other.m_length = 0;
        }
        return *this;
    }
    ~quvoStrBlock_T() { Empty(); }

    // Replaces the block by one that already holds length units and the terminator.
    void Take(Ch* block, int length) {
        quvoFree(m_text);
        m_text = block;
        m_length = length;
    }

    Ch* m_text = nullptr;
    int32_t m_length = 0;
};
