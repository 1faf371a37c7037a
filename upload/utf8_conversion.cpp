/*
 * Moves text between UTF-16 and UTF-8 through the platform layer, and percent-encodes UTF-8 bytes
 * for use in addresses.
 */
#include "upload/utf8_conversion.h"

#include "platform/utf16.h"

std::string WideToUtf8(const char16_t* text) {
    return text ? platform::ToUtf8(text) : std::string();
}

std::string WideToUtf8(std::u16string_view text) {
    return platform::ToUtf8(text);
}

std::u16string Utf8ToWide(std::string_view bytes) {
    // Without a zero byte, find returns npos and substr keeps everything.
    return platform::FromUtf8(bytes.substr(0, bytes.find('\0')));
}

std::string PercentEncode(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: é is the bytes C3 A9 and becomes "%C3%A9". The unsigned loop
            // variable keeps both indexes within 0 to 15.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::u16string PercentEncode(std::u16string_view text) {
    return Utf8ToWide(PercentEncode(std::string_view(WideToUtf8(text))));
}
