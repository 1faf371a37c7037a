/*
 * Turns local paths into address text by percent-encoding their UTF-8 bytes, with FileUrl only
 * adding the scheme in front.
 */
#include "webmap/file_url.h"

#include "platform/utf16.h"

namespace {

bool KeptAsIs(unsigned char c) {
    // The '/' is kept so that folders stay separate path segments.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::u16string FileUrl(const std::u16string& path) {
    return u"file://" + UrlPathText(path);
}

std::u16string UrlPathText(const std::u16string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::u16string url;
    for (const char byte : platform::ToUtf8(path)) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside kHex; ü (C3
        // BC) becomes "%C3%BC".
        const auto c = static_cast<unsigned char>(byte);
        if (KeptAsIs(c)) {
            url += static_cast<char16_t>(c);
        } else {
            url += u'%';
            url += static_cast<char16_t>(kHex[c >> 4]);
            url += static_cast<char16_t>(kHex[c & 0xF]);
        }
    }
    return url;
}
