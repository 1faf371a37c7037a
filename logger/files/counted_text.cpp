/*
 * Sets a count's ASCII digits, widened one by one to UTF-16, before the singular or plural words
 * given.
 */
#include "logger/files/counted_text.h"

std::u16string DecimalText(int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string CountedText(int64_t count, std::u16string_view one, std::u16string_view many) {
    std::u16string text = DecimalText(count);
    text += count == 1 ? one : many;
    return text;
}
