// quvoStringPool_C: interns UTF-16 texts in arena blocks so that equal texts share one copy
// and can be compared by pointer. Entries live until the pool is destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/arena.h"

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
    // An entry's number: one more than its offset in four-byte units counted over the blocks
    // in the order they were made (the first block's units, then 1024 for each block after
    // it); 0 is no entry. Four bytes where a pointer takes eight.
    uint8_t* EntryAt(uint32_t number) const;
    uint32_t NumberOf(const void* entry) const;
    // The entry of the text in its hash chain, or null.
    void* Find(const char16_t* text, uint32_t hash) const;
    // Makes the bucket array when there is none; false without memory.
    bool HaveBuckets();
    // Doubles the buckets; keeps working at the old size without memory.
    void Grow();

    int32_t m_reservedBytes = 0;
    int32_t m_usedBytes = 0;
    // Chains of entry numbers: each entry begins with the number of the next of its chain.
    uint32_t* m_buckets = nullptr;
    uint32_t m_bucketCount = 512;
    uint32_t m_entryCount = 0;
    quvoArena_C* m_blocks = nullptr;
    // Where each block's data starts, oldest first, and the units of the first block.
    std::vector<uint8_t*> m_blockStarts;
    uint32_t m_firstUnits = 0;
    OversizedNode* m_oversized = nullptr;
    // Start and size of every block, so that Contains need not walk the chain.
    std::map<uintptr_t, int32_t> m_blockRanges;
};
