// Helpers shared by the text and file tests of the base library.
#pragma once

#include <string>

#include "platform/utf16.h"

namespace texttest {

// A UTF-8 test path or text as the UTF-16 the library takes.
inline std::u16string W(const std::string& utf8) {
    return platform::FromUtf8(utf8);
}

// Bytes written as hex pairs, "ff fe 41 00", so that a failing comparison is readable.
inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Text units as little-endian bytes, the body of a UTF-16LE file.
inline std::string Utf16LE(const std::u16string& text) {
    std::string out;
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

}  // namespace texttest
