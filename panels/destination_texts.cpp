/*
 * Stateless helpers for UTF-16 text: tests that check each character, a number printer, and a
 * splitter that walks the text once from left to right and collects its tags.
 */
#include "panels/destination_texts.h"

#include <algorithm>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

}  // namespace

bool IsNarrowText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

bool IsLettersOrSpace(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == u' ' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

std::u16string DecimalText(int value) {
    const std::string digits = std::to_string(value);
    // Digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

std::vector<std::u16string> SplitTagText(std::u16string_view text) {
    std::vector<std::u16string> tokens;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        if (at == text.size()) break;
        size_t end = 0;
        std::u16string_view token;
        if (text[at] == u'"') {
            ++at;
            // With no closing quote, find gives npos and min turns it into the text's length: for
            // "a b with only the opening quote, at is 1, end is 4 and the token is a b.
            end = std::min(text.find(u'"', at), text.size());
            token = text.substr(at, end - at);
            // The closing quote goes with its token.
            at = end < text.size() ? end + 1 : end;
        } else {
            end = at;
            while (end < text.size() && !IsBlank(text[end])) ++end;
            token = text.substr(at, end - at);
            at = end;
        }
        if (!token.empty()) tokens.emplace_back(token.substr(0, kMaxTagLength));
    }
    return tokens;
}
