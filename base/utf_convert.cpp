/*
 * Converts text between UTF-8, UTF-16 and UTF-32. Each public conversion hands a decoder and an
 * encoder to the one loop in Convert, which takes the text through code points and moves the
 * caller's source and target pointers to where it stopped. quvoUtf8ToUtf16Into builds on this to
 * fill a whole string, while quvoIsLegalUtf8Seq uses the UTF-8 decoder alone.
 */
#include "base/utf_convert.h"

#include "platform/utf16.h"

namespace {

using platform::DecodedChar;

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Convert calls a decoder only while s is before the end, so the one unit needed is there and the
// end can be ignored.
DecodedChar DecodeUtf32(const char32_t* s, const char32_t*) {
    const char32_t c = s[0];
    if (c > kMaxCodePoint || (c >= 0xD800 && c <= 0xDFFF)) return {DecodedChar::kIllegal, 0, 1};
    return {DecodedChar::kChar, c, 1};
}

bool EncodeUtf32(char32_t c, char32_t*& t, char32_t* end) {
    if (end - t < 1) return false;
    *t++ = c;
    return true;
}

template <class S, class T>
int Convert(const S** sourceStart, const S* sourceEnd, T** targetStart, T* targetEnd, int flags,
            DecodedChar (*decode)(const S*, const S*), bool (*encode)(char32_t, T*&, T*)) {
    if (!sourceStart || !*sourceStart) return quvoUtfOk;
    const S* s = *sourceStart;
    // Without a target t stays null, and the first character to be stored ends the loop with
    // quvoUtfTargetExhausted.
    T* t = targetStart ? *targetStart : nullptr;
    int result = quvoUtfOk;
    while (s < sourceEnd) {
        const DecodedChar d = decode(s, sourceEnd);
        // A cut character stops the loop even in lenient mode, with s still at its start, so the
        // caller can supply the rest or replace it.
        if (d.kind == DecodedChar::kCut) {
            result = quvoUtfSourceExhausted;
            break;
        }
        char32_t c = d.cp;
        if (d.kind == DecodedChar::kIllegal) {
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
        // Moves on only after the character is stored, so when the target is full the source still
        // points at it and a further call can continue there.
        s += d.used;
    }
    *sourceStart = s;
    if (targetStart) *targetStart = t;
    return result;
}

}  // namespace

int quvoUtf8ToUtf16(const uint8_t** sourceStart, const uint8_t* sourceEnd, char16_t** targetStart,
                    char16_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, platform::DecodeUtf8,
                   platform::EncodeUtf16);
}

int quvoUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd, uint8_t** targetStart,
                    uint8_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, platform::DecodeUtf16,
                   platform::EncodeUtf8);
}

int quvoUtf16ToUtf32(const char16_t** sourceStart, const char16_t* sourceEnd,
                     char32_t** targetStart, char32_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, platform::DecodeUtf16,
                   EncodeUtf32);
}

int quvoUtf32ToUtf16(const char32_t** sourceStart, const char32_t* sourceEnd,
                     char16_t** targetStart, char16_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf32,
                   platform::EncodeUtf16);
}

int quvoUtf8ToUtf32(const uint8_t** sourceStart, const uint8_t* sourceEnd, char32_t** targetStart,
                    char32_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, platform::DecodeUtf8,
                   EncodeUtf32);
}

int quvoUtf32ToUtf8(const char32_t** sourceStart, const char32_t* sourceEnd, uint8_t** targetStart,
                    uint8_t* targetEnd, int flags) {
    return Convert(sourceStart, sourceEnd, targetStart, targetEnd, flags, DecodeUtf32,
                   platform::EncodeUtf8);
}

bool quvoIsLegalUtf8Seq(const uint8_t* source, const uint8_t* sourceEnd) {
    if (!source || source >= sourceEnd) return false;
    // Only the first character is judged; bytes after it are ignored. The length is checked
    // against the source first, so the decoder gets exactly len bytes.
    const size_t len = platform::Utf8Length(source[0]);
    if (len == 0 || sourceEnd - source < static_cast<ptrdiff_t>(len)) return false;
    return platform::DecodeUtf8(source, source + len).kind == DecodedChar::kChar;
}

void quvoUtf8ToUtf16Into(const char* text, size_t n, std::u16string& out) {
    // n bytes give at most n units.
    out.resize(n);
    const auto* source = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* end = source + n;
    char16_t* target = &out[0];
    while (source != end && *source < 0x80) *target++ = *source++;
    // Takes over at the first byte that is not ASCII. For 61 C3 A9, out starts with 3 units, the
    // loop stores 61, this call stores E9, and out shrinks to 2. A character cut off at the end
    // adds nothing.
    if (source != end) quvoUtf8ToUtf16(&source, end, &target, &out[0] + n, quvoUtfLenient);
    out.resize(static_cast<size_t>(target - out.data()));
}
