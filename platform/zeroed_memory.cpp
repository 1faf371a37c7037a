#include "platform/zeroed_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Below a huge page the C library's allocator serves better.
constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedSize(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// size bytes of fresh mapping at a huge-page boundary; null when none is left.
void* MapAligned(size_t size) {
    // Mapped with room to start at a huge-page boundary; the rest is given back at once.
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    const size_t tail = start + size + kHugePage - (aligned + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* AllocateZeroed(size_t bytes) {
    if (bytes < kHugePage) return bytes ? std::calloc(1, bytes) : nullptr;
    const size_t size = MappedSize(bytes);
    void* block = MapAligned(size);
    if (block) madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the block works as well
    return block;
}

void* GrowZeroed(void* block, size_t bytes, size_t larger) {
    if (!block || bytes == 0) return AllocateZeroed(larger);
    if (larger <= bytes) return block;
    if (larger < kHugePage) {
        auto* grown = static_cast<char*>(std::realloc(block, larger));
        if (grown) std::memset(grown + bytes, 0, larger - bytes);
        return grown;
    }
    if (bytes < kHugePage) {
        // Below a huge page the copy is small.
        void* grown = AllocateZeroed(larger);
        if (!grown) return nullptr;
        std::memcpy(grown, block, bytes);
        std::free(block);
        return grown;
    }
    const size_t size = MappedSize(bytes), grownSize = MappedSize(larger);
    if (grownSize == size) return block;
    // Where the pages after the block are free it grows where it is; else its pages move to a
    // fresh place at a huge-page boundary. The pages added are zero-filled either way.
    void* grown = mremap(block, size, grownSize, 0);
    if (grown == MAP_FAILED) {
        void* target = MapAligned(grownSize);
        if (!target) return nullptr;
        grown = mremap(block, size, grownSize, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (grown == MAP_FAILED) {
            munmap(target, grownSize);
            return nullptr;
        }
    }
    madvise(grown, grownSize, MADV_HUGEPAGE);
    return grown;
}

void AdviseHugePages(void* block, size_t bytes) {
    if (!block || bytes < kHugePage) return;
    // The advice takes whole pages: those that lie within the block.
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + bytes) / page * page;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void FreeZeroed(void* block, size_t bytes) {
    if (!block) return;
    if (bytes < kHugePage) {
        std::free(block);
    } else {
        munmap(block, MappedSize(bytes));
    }
}

}  // namespace platform
