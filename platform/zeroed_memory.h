// Zero-filled memory for large, long-lived blocks (the record pools of a project): taken from
// the system directly and, where the system allows, backed by huge pages, so that filling a
// million records costs a few hundred page faults rather than a hundred thousand.
#pragma once

#include <cstddef>
#include <new>

namespace platform {

// A zero-filled block of bytes bytes, aligned for any type; null when memory is exhausted.
void* AllocateZeroed(size_t bytes);
// Gives back a block of AllocateZeroed, with the size it was asked for.
void FreeZeroed(void* block, size_t bytes);
// Grows a block of AllocateZeroed (or null with 0 bytes) from bytes to larger bytes: what it held
// stays, the rest is zero-filled. A large block keeps its pages, which move to the larger place
// without a copy beside them. The grown block, or null (the old block kept as it was) when
// memory is exhausted.
void* GrowZeroed(void* block, size_t bytes, size_t larger);

// Asks that the pages of a large block not yet touched (the room a container reserved) come in
// huge pages where the system allows: what the C library's allocator gives a container that
// cannot take ZeroedAllocator. Nothing for a block below a huge page.
void AdviseHugePages(void* block, size_t bytes);

// An allocator of zeroed blocks for the containers of large working arrays (the point chain
// of a long track): megabytes come in huge pages rather than thousands of small ones.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        void* block = AllocateZeroed(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t n) { FreeZeroed(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const ZeroedAllocator<U>&) const {
        return false;
    }
};

}  // namespace platform
