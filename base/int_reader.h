// The one reader of decimal integers in UTF-16 text: an optional sign, then the decimal digits
// up to the first other unit; 0 when there are no digits, and for a null text. What a number
// beyond the 32-bit range gives is the caller's named choice, as is whether blanks before the
// sign are passed over.
#pragma once

#include <cstdint>
#include <string>

enum class quvoIntOverflow : uint8_t {
    // The low 32 bits, as unsigned 32-bit arithmetic wraps (the sign negates what is left).
    kWrap,
    // The nearest end of the range.
    kClamp,
    // 0: such a text names no number, rather than another one.
    kZero,
};

enum class quvoIntBlanks : uint8_t {
    // A blank ends the number before it starts: " 12" gives 0.
    kNone,
    // Spaces and TAB, LF, VT, FF, CR before the sign are passed over, as the C library does.
    kSkip,
};

int32_t quvoReadInt(const char16_t* text, quvoIntOverflow overflow,
                    quvoIntBlanks blanks = quvoIntBlanks::kNone);
inline int32_t quvoReadInt(const std::u16string& text, quvoIntOverflow overflow,
                           quvoIntBlanks blanks = quvoIntBlanks::kNone) {
    return quvoReadInt(text.c_str(), overflow, blanks);
}
