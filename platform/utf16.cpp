#include "platform/utf16.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighFirst = 0xD800;
constexpr char32_t kLowFirst = 0xDC00;
constexpr char32_t kLowLast = 0xDFFF;

bool IsSurrogate(char32_t c) {
    return c >= kHighFirst && c <= kLowLast;
}

// The second byte carries the checks against overlong forms, encoded surrogates and values
// beyond U+10FFFF; later bytes only need to be continuation bytes.
bool Utf8SecondOk(uint8_t lead, uint8_t b) {
    switch (lead) {
        case 0xE0:
            return b >= 0xA0 && b <= 0xBF;
        case 0xED:
            return b >= 0x80 && b <= 0x9F;
        case 0xF0:
            return b >= 0x90 && b <= 0xBF;
        case 0xF4:
            return b >= 0x80 && b <= 0x8F;
        default:
            return b >= 0x80 && b <= 0xBF;
    }
}

}  // namespace

size_t Utf8Length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

DecodedChar DecodeUtf8(const uint8_t* s, const uint8_t* end) {
    const uint8_t lead = s[0];
    const size_t len = Utf8Length(lead);
    if (len == 0) return {DecodedChar::kIllegal, 0, 1};
    if (len == 1) return {DecodedChar::kChar, lead, 1};
    size_t i = 1;
    for (; i < len && s + i < end; ++i) {
        const bool ok = i == 1 ? Utf8SecondOk(lead, s[i]) : (s[i] & 0xC0) == 0x80;
        // One replacement stands for the lead and the good bytes after it (the maximal
        // subpart), so a broken sequence never swallows the ASCII byte that follows it.
        if (!ok) return {DecodedChar::kIllegal, 0, i};
    }
    if (i < len) return {DecodedChar::kCut, 0, 0};
    char32_t cp = lead & (0x7F >> len);
    for (i = 1; i < len; ++i) cp = (cp << 6) | (s[i] & 0x3F);
    return {DecodedChar::kChar, cp, len};
}

DecodedChar DecodeUtf16(const char16_t* s, const char16_t* end) {
    const char32_t u = s[0];
    if (!IsSurrogate(u)) return {DecodedChar::kChar, u, 1};
    if (u >= kLowFirst) return {DecodedChar::kIllegal, 0, 1};
    if (s + 1 >= end) return {DecodedChar::kCut, 0, 0};
    const char32_t low = s[1];
    if (low < kLowFirst || low > kLowLast) return {DecodedChar::kIllegal, 0, 1};
    return {DecodedChar::kChar, 0x10000 + ((u - kHighFirst) << 10) + (low - kLowFirst), 2};
}

bool EncodeUtf8(char32_t c, uint8_t*& t, uint8_t* end) {
    const size_t len = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (end - t < static_cast<ptrdiff_t>(len)) return false;
    static const uint8_t kLeadMark[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (size_t i = len - 1; i > 0; --i) {
        t[i] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    t[0] = static_cast<uint8_t>(kLeadMark[len] | c);
    t += len;
    return true;
}

bool EncodeUtf16(char32_t c, char16_t*& t, char16_t* end) {
    if (c < 0x10000) {
        if (end - t < 1) return false;
        *t++ = static_cast<char16_t>(c);
        return true;
    }
    if (end - t < 2) return false;
    c -= 0x10000;
    *t++ = static_cast<char16_t>(kHighFirst + (c >> 10));
    *t++ = static_cast<char16_t>(kLowFirst + (c & 0x3FF));
    return true;
}

std::string ToUtf8(std::u16string_view text) {
    // A unit gives at most three bytes; a pair (two units) gives four.
    std::string out(text.size() * 3, '\0');
    const char16_t* s = text.data();
    const char16_t* end = s + text.size();
    auto* start = reinterpret_cast<uint8_t*>(out.data());
    uint8_t* t = start;
    while (s < end) {
        const DecodedChar d = DecodeUtf16(s, end);
        EncodeUtf8(d.kind == DecodedChar::kChar ? d.cp : kReplacement, t, start + out.size());
        s += d.kind == DecodedChar::kCut ? 1 : d.used;  // cut: a high surrogate as the last unit
    }
    out.resize(static_cast<size_t>(t - start));
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* end = s + text.size();
    char16_t* t = out.data();
    while (s < end) {
        const DecodedChar d = DecodeUtf8(s, end);
        if (d.kind == DecodedChar::kCut) {  // a sequence cut by the end of the text
            EncodeUtf16(kReplacement, t, out.data() + out.size());
            break;
        }
        EncodeUtf16(d.kind == DecodedChar::kChar ? d.cp : kReplacement, t, out.data() + out.size());
        s += d.used;
    }
    out.resize(static_cast<size_t>(t - out.data()));
    return out;
}

}  // namespace platform
