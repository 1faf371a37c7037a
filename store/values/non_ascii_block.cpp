/*
 * Finds the first non-ASCII unit's block; the fallback 1 equals no block, as blocks have a zero
 * low byte.
 */
#include "store/values/non_ascii_block.h"

int FirstNonAsciiBlock(const char16_t* text) {
    if (!text) return 1;
    for (; *text; ++text) {
        if (*text >= 0x80) return *text & 0xFF00;
    }
    return 1;
}
