// quvoStringPool_C: interns UTF-16 texts in arena blocks so that equal texts share one copy
// and can be compared by pointer. Entries live until the pool is destroyed.
#pragma once

#include <cstdint>
#include <map>

#include "base/arena.h"
#include "base/hash_table.h"

class quvoStringPool_C {
  public:
    // Size of every block after the first.
    static constexpr int32_t kBlockSize = 4096;

    // The first block has firstBlockSize bytes.
    explicit quvoStringPool_C(int32_t firstBlockSize);
    ~quvoStringPool_C();
    quvoStringPool_C(const quvoStringPool_C&) = delete;
    quvoStringPool_C& operator=(const quvoStringPool_C&) = delete;

    // The pooled copy of text: the same pointer for equal texts (case counts). Null or empty
    // text gives EmptyText(); a pointer into the pool comes back unchanged. A text too long
    // for a block gets a copy of its own each time. EmptyText() when memory is exhausted.
    const char16_t* Intern(const char16_t* text);
    // True for EmptyText() and for any pointer inside one of the pool's blocks.
    bool Contains(const void* p) const;

    // The one empty text that every pool hands out.
    static const char16_t* EmptyText();
    // h = h * 9 + unit over the units, in wrapping 32-bit arithmetic.
    static uint32_t Hash(const char16_t* text);
    // Bytes an entry of a text of n units takes in a block, before the arena's rounding.
    static int64_t EntrySize(int64_t n);

    int32_t GetReservedBytes() const { return m_reservedBytes; }
    int32_t GetUsedBytes() const { return m_usedBytes; }
    int GetBlockCount() const;
    int GetOversizedCount() const;

  private:
    struct OversizedNode;

    const char16_t* AddOversized(const char16_t* text, int length);
    void* PlaceEntry(int32_t size);
    void LinkBlock(quvoArena_C* block);

    int32_t m_reservedBytes = 0;
    int32_t m_usedBytes = 0;
    quvoHashTable_C* m_table = nullptr;
    quvoArena_C* m_blocks = nullptr;
    OversizedNode* m_oversized = nullptr;
    // Start and size of every block, so that Contains need not walk the chain.
    std::map<uintptr_t, int32_t> m_blockRanges;
};
