#include "platform/zeroed_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Below a huge page the C library's allocator serves better.
constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedSize(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocateZeroed(size_t bytes) {
    if (bytes < kHugePage) return bytes ? std::calloc(1, bytes) : nullptr;
    const size_t size = MappedSize(bytes);
    // Mapped with room to start at a huge-page boundary; the rest is given back at once.
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    const size_t tail = start + size + kHugePage - (aligned + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the block works as well
    return block;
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
