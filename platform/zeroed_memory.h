// Zero-filled memory for large, long-lived blocks (the record pools of a project): taken from
// the system directly and, where the system allows, backed by huge pages, so that filling a
// million records costs a few hundred page faults rather than a hundred thousand.
#pragma once

#include <cstddef>

namespace platform {

// A zero-filled block of bytes bytes, aligned for any type; null when memory is exhausted.
void* AllocateZeroed(size_t bytes);
// Gives back a block of AllocateZeroed, with the size it was asked for.
void FreeZeroed(void* block, size_t bytes);

}  // namespace platform
