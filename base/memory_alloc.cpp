/*
 * Wraps the C heap and its byte operations, so either free function can release a block from any
 * allocator here, null included; a failed assertion only prints.
 */
#include "base/memory_alloc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void* quvoMalloc(size_t size, bool zero) {
    if (size == 0) return nullptr;
    return zero ? std::calloc(1, size) : std::malloc(size);
}

void* quvoRealloc(void* block, size_t size, bool zero) {
    if (!block) return quvoMalloc(size, zero);
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    // When this fails it gives null and the old block stays allocated, so the caller must still
    // hold the old pointer.
    return std::realloc(block, size);
}

void quvoFree(void* block) { std::free(block); }

void quvoMemFree(void* block) { std::free(block); }

char* quvoAlloc(size_t n) { return static_cast<char*>(quvoMalloc(n + 1, true)); }

char16_t* quvoWAlloc(size_t n) {
    // With n = 3 this asks for 8 bytes; units after the first hold garbage until written.
    auto* block = static_cast<char16_t*>(quvoMalloc((n + 1) * sizeof(char16_t), false));
    if (block) block[0] = 0;
    return block;
}

void quvoMemSet(void* target, int value, size_t n) {
    if (target) std::memset(target, value, n);
}

void quvoMemCpy(void* target, const void* source, size_t n) {
    // memmove lets the two ranges overlap, as when content shifts within one block.
    if (target && source && n) std::memmove(target, source, n);
}

void quvoAssertFailed(const char* unit, int line) {
    static char report[1024];
    if (unit)
        std::snprintf(report, sizeof report, "Assertion failed in file %s, line %d.\n", unit, line);
    else
        std::snprintf(report, sizeof report, "Assertion failed.\n");
    std::fputs(report, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
