// Allocation wrappers that every base-library container uses.
#pragma once

#include <cstddef>

// size 0 gives null; otherwise a block of size bytes, zero-filled when zero is set.
void* quvoMalloc(size_t size, bool zero);
// A null block is allocated as by quvoMalloc; size 0 frees the block and gives null; otherwise
// the block is resized and added bytes are left uncleared.
void* quvoRealloc(void* block, size_t size, bool zero);
void quvoFree(void* block);
void quvoMemFree(void* block);
// Zero-filled block of n + 1 bytes: room for a terminator.
char* quvoAlloc(size_t n);
// Block of n + 1 UTF-16 units whose first unit is 0.
char16_t* quvoWAlloc(size_t n);
// Both do nothing when the target is null.
void quvoMemSet(void* target, int value, size_t n);
void quvoMemCpy(void* target, const void* source, size_t n);

// Writes "Assertion failed in file %s, line %d.\n" (or "Assertion failed.\n" for a null name)
// and a line feed to standard output and flushes it. The caller goes on with its failure result.
void quvoAssertFailed(const char* unit, int line);
