#include "base/int_reader.h"

#include <limits>

int32_t quvoReadInt(const char16_t* text, quvoIntOverflow overflow, quvoIntBlanks blanks) {
    if (!text) return 0;
    if (blanks == quvoIntBlanks::kSkip) {
        while (*text == u' ' || (*text >= u'\t' && *text <= u'\r')) ++text;
    }
    bool negative = false;
    if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
    // The magnitude both ways: wrapped to 32 bits, and exactly until it has left the range
    // (past 2^31 whatever the sign, so the loop reads any number of digits without overflow).
    constexpr uint64_t kBeyond = uint64_t{1} << 31;
    uint32_t wrapped = 0;
    uint64_t exact = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        const uint32_t digit = static_cast<uint32_t>(*text - u'0');
        wrapped = wrapped * 10 + digit;
        if (exact <= kBeyond) exact = exact * 10 + digit;
    }
    const uint64_t limit = negative ? kBeyond : kBeyond - 1;
    if (exact > limit) {
        switch (overflow) {
            case quvoIntOverflow::kWrap:
                break;
            case quvoIntOverflow::kClamp:
                return negative ? std::numeric_limits<int32_t>::min()
                                : std::numeric_limits<int32_t>::max();
            case quvoIntOverflow::kZero:
                return 0;
        }
    }
    return static_cast<int32_t>(negative ? 0u - wrapped : wrapped);
}
