/*
 * Widens 8-bit text byte by byte: a table answers for 0x80 to 0x9F and other bytes keep their
 * value, so one byte gives exactly one unit.
 */
#include "base/byte_to_wide.h"

namespace {

// 0x80 to 0x9F; the rest of the upper half equals Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t quvoByteToWide(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
    return byte;
}

int quvoAsciiToWideN(char16_t* target, const char* text, int n) {
    if (!target || n < 1) return 0;
    int count = 0;
    if (text) {
        // One unit stays reserved for the terminator: n = 4 with "abcdef" writes "abc" and returns
        // 3.
        while (count < n - 1 && text[count]) {
            target[count] = quvoByteToWide(static_cast<unsigned char>(text[count]));
            ++count;
        }
    }
    target[count] = 0;
    return count;
}
