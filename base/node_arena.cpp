#include "base/node_arena.h"

#include <new>

quvoNodeArena_C::quvoNodeArena_C(int32_t blockSize) : fBlockSize(blockSize) {
    auto* block = new (std::nothrow) quvoArena_C();
    if (block && block->Init(fBlockSize)) {
        fBlocks = block;
    } else {
        delete block;
    }
}

quvoNodeArena_C::~quvoNodeArena_C() {
    while (fBlocks) {
        quvoArena_C* next = fBlocks->GetNext();
        delete fBlocks;
        fBlocks = next;
    }
}

void* quvoNodeArena_C::Alloc(int32_t n) {
    if (n < 0 || n >= fBlockSize) return nullptr;
    // Only the newest block is tried: walking the older, nearly full ones for every new block
    // would cost time growing with the square of the tree's size. Each has less left than the
    // request that ended it.
    if (fBlocks)
        if (void* p = fBlocks->Alloc(n)) return p;
    auto* block = new (std::nothrow) quvoArena_C();
    if (!block || !block->Init(fBlockSize)) {
        delete block;
        return nullptr;
    }
    fBlocks = block->SetNext(fBlocks);
    return block->Alloc(n);
}

int64_t quvoNodeArena_C::GetUsedBytes() const {
    int64_t used = 0;
    for (const quvoArena_C* block = fBlocks; block; block = block->GetNext())
        used += block->GetSize() - block->GetRemaining();
    return used;
}

int64_t quvoNodeArena_C::GetReservedBytes() const {
    int64_t reserved = 0;
    for (const quvoArena_C* block = fBlocks; block; block = block->GetNext())
        reserved += block->GetSize();
    return reserved;
}
