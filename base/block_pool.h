// quvoBlockPool_C: fixed-size items carved from arena blocks, with a free list. Every item
// handed out is zero-filled; blocks are released only all together. Items are carved from the
// newest block as they are asked for, and each block after the first holds twice as many items
// as the one before (up to a cap), so that a pool of a million records takes a few large
// blocks, whose memory comes zeroed from the system.
#pragma once

#include <cstdint>

#include "base/arena.h"

class quvoBlockPool_C {
  public:
    // Items of the first block = (countHint / 64 + 1) * 64; item size = itemSize rounded up to
    // a multiple of 4 (at least 4). The first block is added at once.
    quvoBlockPool_C(int32_t itemSize, int32_t countHint);
    ~quvoBlockPool_C() { FreeAll(); }
    quvoBlockPool_C(const quvoBlockPool_C&) = delete;
    quvoBlockPool_C& operator=(const quvoBlockPool_C&) = delete;

    // A zero-filled item: the one freed last, else the next of the newest block, else the
    // first of a new block; null when memory is exhausted.
    void* Alloc();
    // Clears the item and puts it first on the free list (it is the next one handed out).
    void Free(void* item);
    // Frees every block, and so every item.
    void FreeAll();
    // FreeAll, then deletes this pool, which must have been made with new.
    void Delete() { delete this; }

    int32_t GetItemSize() const { return m_itemSize; }
    // Items of the first block.
    int32_t GetItemsPerBlock() const { return m_itemsPerBlock; }
    int GetBlockCount() const;

  private:
    bool AddBlock();

    // Distance between two items: the item size rounded up so that every item (and the
    // free-list pointer in its first word) is aligned for pointers and doubles.
    int32_t m_stride = 0;
    int32_t m_itemSize = 0;
    int32_t m_itemsPerBlock = 0;
    int32_t m_nextBlockItems = 0;
    quvoArena_C* m_blocks = nullptr;
    void* m_free = nullptr;
};
