// Short names for the UTF-8 and UTF-16 conversions that tests write everywhere.
#pragma once

#include <string>

#include "platform/utf16.h"

namespace testsupport {

inline std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}

inline std::string N(const std::u16string& s) {
    return platform::ToUtf8(s);
}

// The text as the bytes of a UTF-16LE file, with its mark.
inline std::string Utf16LeFile(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

}  // namespace testsupport
