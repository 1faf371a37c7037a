// Converters between UTF-8, UTF-16 and UTF-32.
//
// Each converter takes a pointer to the source cursor, the source end, a pointer to the target
// cursor and the target end, and a flag. Both cursors are left just past what was converted, so
// a caller that ran out of target room can make room and call again with the same cursors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/utf16.h"

// Results of the converters.
enum quvoUtfResult {
    quvoUtfOk = 0,               // the whole source was converted
    quvoUtfSourceExhausted = 1,  // a sequence or surrogate pair is cut by the source end
    quvoUtfTargetExhausted = 2,  // the next character does not fit into the target
    quvoUtfSourceIllegal = 3,    // an unpaired surrogate, an illegal sequence or a value > U+10FFFF
};

// Flags of the converters.
enum quvoUtfFlags {
    quvoUtfStrict = 0,   // stop at anything illegal, cursors left in front of it
    quvoUtfLenient = 1,  // write U+FFFD in place of anything illegal and go on
};

int quvoUtf8ToUtf16(const uint8_t** sourceStart, const uint8_t* sourceEnd, char16_t** targetStart,
                    char16_t* targetEnd, int flags);
int quvoUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd, uint8_t** targetStart,
                    uint8_t* targetEnd, int flags);
int quvoUtf16ToUtf32(const char16_t** sourceStart, const char16_t* sourceEnd,
                     char32_t** targetStart, char32_t* targetEnd, int flags);
int quvoUtf32ToUtf16(const char32_t** sourceStart, const char32_t* sourceEnd,
                     char16_t** targetStart, char16_t* targetEnd, int flags);
int quvoUtf8ToUtf32(const uint8_t** sourceStart, const uint8_t* sourceEnd, char32_t** targetStart,
                    char32_t* targetEnd, int flags);
int quvoUtf32ToUtf8(const char32_t** sourceStart, const char32_t* sourceEnd, uint8_t** targetStart,
                    uint8_t* targetEnd, int flags);

// True when the bytes at source form one legal UTF-8 sequence of the length that its lead byte
// announces, and that many bytes lie before sourceEnd.
bool quvoIsLegalUtf8Seq(const uint8_t* source, const uint8_t* sourceEnd);

// Replaces out with the n bytes of UTF-8 at text, lenient. The names and numbers of most
// documents are ASCII: those units are copied as they are, and only the rest goes through the
// decoder. out keeps its room, so a reader that converts text after text reuses it.
void quvoUtf8ToUtf16Into(const char* text, size_t n, std::u16string& out);

// The whole-text conversions of the platform layer under the base library's names, for callers
// that hold C texts: lenient (illegal input becomes U+FFFD), a null text gives an empty result.
inline std::string quvoUtf16ToUtf8String(const char16_t* text) {
    return text ? platform::ToUtf8(text) : std::string();
}
inline std::string quvoUtf16ToUtf8String(const char16_t* text, size_t n) {
    return text ? platform::ToUtf8(std::u16string_view(text, n)) : std::string();
}
inline std::u16string quvoUtf8ToUtf16String(const char* text) {
    return text ? platform::FromUtf8(text) : std::u16string();
}
inline std::u16string quvoUtf8ToUtf16String(const char* text, size_t n) {
    return text ? platform::FromUtf8(std::string_view(text, n)) : std::u16string();
}
