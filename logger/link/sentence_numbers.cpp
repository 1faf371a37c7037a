/*
 * Turns sentence text into numbers and checks it byte by byte. The two hex readers share
 * HexDigitValue but treat its -1 differently: ReadHexField counts it as a zero digit,
 * DecodeHexPairs stops and fails.
 */
#include "logger/link/sentence_numbers.h"

#include <string>

#include "base/c_string.h"

uint8_t SentenceChecksum(std::string_view body) {
    uint8_t sum = 0;
    for (char c : body) sum ^= static_cast<uint8_t>(c);
    return sum;
}

bool IsSentenceFieldText(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a byte of 0x80 or more would be negative and fail the 0x20 test
        // without this cast.
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F || byte == ',' || byte == '*' || byte == '$') return false;
    }
    return true;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int ReadDecimalField(std::string_view field) {
    // The string copy adds the NUL that a view need not have.
    return quvoAtoi(std::string(field).c_str());
}

uint32_t ReadHexField(std::string_view field) {
    uint32_t value = 0;
    for (char c : field) {
        const int digit = HexDigitValue(c);
        value = (value << 4) + static_cast<uint32_t>(digit < 0 ? 0 : digit);
    }
    return value;
}

bool DecodeHexPairs(std::string_view digits, uint8_t* out) {
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int high = HexDigitValue(digits[i]);
        const int low = HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        *out++ = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}
