// A chain of equal arena blocks, newest first, from which the XML readers take their tree nodes.
// Nothing is given back one by one: the whole chain goes when the owner does.
#pragma once

#include <cstdint>

#include "base/arena.h"

class quvoNodeArena_C {
  public:
    // Makes the first block at once.
    explicit quvoNodeArena_C(int32_t blockSize);
    ~quvoNodeArena_C();
    quvoNodeArena_C(const quvoNodeArena_C&) = delete;
    quvoNodeArena_C& operator=(const quvoNodeArena_C&) = delete;

    // n zero-filled bytes from the newest block when it has room, else from a new block put at
    // the head of the chain. Null for a request of a whole block or more, or when memory is
    // exhausted.
    void* Alloc(int32_t n);
    // Bytes handed out (rounding included) and bytes of all blocks.
    int64_t GetUsedBytes() const;
    int64_t GetReservedBytes() const;

  private:
    int32_t fBlockSize;
    quvoArena_C* fBlocks = nullptr;
};
