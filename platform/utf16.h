// Conversions between the UTF-16 text the programs hold and the UTF-8 the system speaks, and the
// one-character steps they are made of (the base library's cursor converters use those too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

// Each broken sequence (the lead byte and the good bytes after it, or one stray byte) becomes
// one U+FFFD; the byte that broke it is read afresh, so an ASCII byte is never swallowed.
std::u16string FromUtf8(std::string_view text);

// What one decoding step found at the source cursor.
struct DecodedChar {
    enum Kind { kChar, kCut, kIllegal };
    Kind kind;
    char32_t cp;  // the character, for kChar
    size_t used;  // source units taken by the character, or skipped in place of an illegal one
};

// The length a UTF-8 lead byte announces; 0 for a byte that cannot start a sequence (a
// continuation byte, an overlong C0/C1 lead, or a lead of a value beyond U+10FFFF).
size_t Utf8Length(uint8_t lead);

// One character at s (s < end). kCut: the sequence or surrogate pair runs past end.
DecodedChar DecodeUtf8(const uint8_t* s, const uint8_t* end);
DecodedChar DecodeUtf16(const char16_t* s, const char16_t* end);

// Write one Unicode scalar value at t and move t past it; false (nothing written) when it does
// not fit before end.
bool EncodeUtf8(char32_t c, uint8_t*& t, uint8_t* end);
bool EncodeUtf16(char32_t c, char16_t*& t, char16_t* end);

}  // namespace platform
