#include "base/utf_convert.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kHighFirst = 0xD800;
constexpr char32_t kLowFirst = 0xDC00;
constexpr char32_t kLowLast = 0xDFFF;

bool IsSurrogate(char32_t c) {
    return c >= kHighFirst && c <= kLowLast;
}

// What one decoding step found at the source cursor.
enum class Step { kChar, kCut, kIllegal };

struct Decoded {
    Step step;
    char32_t cp;  // the character, for kChar
    size_t used;  // source units taken by the character, or skipped in place of an illegal one
};

// The length a UTF-8 lead byte announces; 0 for a byte that cannot start a sequence (a
// continuation byte, an overlong C0/C1 lead, or a lead of a value beyond U+10FFFF).
size_t Utf8Length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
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

Decoded DecodeUtf8(const uint8_t* s, const uint8_t* end) {
    const uint8_t lead = s[0];
    const size_t len = Utf8Length(lead);
    if (len == 0) return {Step::kIllegal, 0, 1};
    if (len == 1) return {Step::kChar, lead, 1};
    size_t i = 1;
    for (; i < len && s + i < end; ++i) {
        const bool ok = i == 1 ? Utf8SecondOk(lead, s[i]) : (s[i] & 0xC0) == 0x80;
        // One replacement stands for the lead and the good bytes after it (the maximal
        // subpart), so a broken sequence never swallows the ASCII byte that follows it.
        if (!ok) return {Step::kIllegal, 0, i};
    }
    if (i < len) return {Step::kCut, 0, 0};
    char32_t cp = lead & (0x7F >> len);
    for (i = 1; i < len; ++i) cp = (cp << 6) | (s[i] & 0x3F);
    return {Step::kChar, cp, len};
}

Decoded DecodeUtf16(const char16_t* s, const char16_t* end) {
    const char32_t u = s[0];
    if (!IsSurrogate(u)) return {Step::kChar, u, 1};
    if (u >= kLowFirst) return {Step::kIllegal, 0, 1};
    if (s + 1 >= end) return {Step::kCut, 0, 0};
    const char32_t low = s[1];
    if (low < kLowFirst || low > kLowLast) return {Step::kIllegal, 0, 1};
    return {Step::kChar, 0x10000 + ((u - kHighFirst) << 10) + (low - kLowFirst), 2};
}

Decoded DecodeUtf32(const char32_t* s, const char32_t*) {
    const char32_t c = s[0];
    if (c > kMaxCodePoint || IsSurrogate(c)) return {Step::kIllegal, 0, 1};
    return {Step::kChar, c, 1};
}

// Encoders get Unicode scalar values only; each writes nothing and gives false when the
// character does not fit.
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

bool EncodeUtf32(char32_t c, char32_t*& t, char32_t* end) {
    if (end - t < 1) return false;
    *t++ = c;
    return true;
}

template <class S, class T>
int Convert(const S** sourceStart, const S* sourceEnd, T** targetStart, T* targetEnd, int flags,
            Decoded (*decode)(const S*, const S*), bool (*encode)(char32_t, T*&, T*)) {
    if (!sourceStart || !*sourceStart) return quvoUtfOk;
    const S* s = *sourceStart;
    T* t = targetStart ? *targetStart : nullptr;
    int result = quvoUtfOk;
    while (s < sourceEnd) {
        const Decoded d = decode(s, sourceEnd);
        if (d.step == Step::kCut) {
            result = quvoUtfSourceExhausted;
            break;
        }
        char32_t c = d.cp;
        if (d.step == Step::kIllegal) {
            if (flags != quvoUtfLenient) {
                result = quvoUtfSourceIllegal;
                break;
            }
            c = kReplacement;
        }
        if (!t || !encode(c, t, targetEnd)) {
            result = quvoUtfTargetExhausted;
            break;
        }
        s += d.used;
    }
    *sourceStart = s;
    if (targetStart) *targetStart = t;
    return result;
}

}  // namespace

int quvoUtf8ToUtf16(const uint8_t** sourceStart, const uint8_t* sourceEnd, char16_t** targetStart,
                    char16_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf8, EncodeUtf16);
}

int quvoUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd, uint8_t** targetStart,
                    uint8_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf16, EncodeUtf8);
}

int quvoUtf16ToUtf32(const char16_t** sourceStart, const char16_t* sourceEnd,
                     char32_t** targetStart, char32_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf16, EncodeUtf32);
}

int quvoUtf32ToUtf16(const char32_t** sourceStart, const char32_t* sourceEnd,
                     char16_t** targetStart, char16_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf32, EncodeUtf16);
}

int quvoUtf8ToUtf32(const uint8_t** sourceStart, const uint8_t* sourceEnd, char32_t** targetStart,
                    char32_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf8, EncodeUtf32);
}

int quvoUtf32ToUtf8(const char32_t** sourceStart, const char32_t* sourceEnd, uint8_t** targetStart,
                    uint8_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf32, EncodeUtf8);
}

bool quvoIsLegalUtf8Seq(const uint8_t* source, const uint8_t* sourceEnd) {
    if (!source || source >= sourceEnd) return false;
    const size_t len = Utf8Length(source[0]);
    if (len == 0 || sourceEnd - source < static_cast<ptrdiff_t>(len)) return false;
    return DecodeUtf8(source, source + len).step == Step::kChar;
}

std::string quvoUtf16ToUtf8String(const char16_t* text) {
    return text ? quvoUtf16ToUtf8String(text, std::char_traits<char16_t>::length(text))
                : std::string();
}

std::string quvoUtf16ToUtf8String(const char16_t* text, size_t n) {
    if (!text || n == 0) return {};
    // A unit gives at most three bytes; a pair (two units) gives four.
    std::string out(n * 3 + 3, '\0');
    const char16_t* s = text;
    auto* t = reinterpret_cast<uint8_t*>(&out[0]);
    uint8_t* end = t + out.size();
    if (quvoUtf16ToUtf8(&s, text + n, &t, end, quvoUtfLenient) == quvoUtfSourceExhausted)
        EncodeUtf8(kReplacement, t, end);  // a high surrogate as the last unit
    out.resize(static_cast<size_t>(t - reinterpret_cast<uint8_t*>(&out[0])));
    return out;
}

std::u16string quvoUtf8ToUtf16String(const char* text) {
    return text ? quvoUtf8ToUtf16String(text, std::char_traits<char>::length(text))
                : std::u16string();
}

std::u16string quvoUtf8ToUtf16String(const char* text, size_t n) {
    if (!text || n == 0) return {};
    std::u16string out(n + 1, u'\0');
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    char16_t* t = &out[0];
    char16_t* end = t + out.size();
    if (quvoUtf8ToUtf16(&s, s + n, &t, end, quvoUtfLenient) == quvoUtfSourceExhausted)
        EncodeUtf16(kReplacement, t, end);  // a sequence cut by the end of the text
    out.resize(static_cast<size_t>(t - &out[0]));
    return out;
}
