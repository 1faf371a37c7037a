/*
 * Appends numbers and texts to a growing line of UTF-16 or UTF-8 and turns file times into
 * calendar fields. Appends reserve space through Room first and move m_len on afterwards. Numbers
 * are formatted as ASCII without the C locale, while escaped texts are built in UTF-16 and then
 * passed through Text, which encodes them when the line holds UTF-8. The members are templates
 * defined here, so the instantiations at the end are what other sources link against.
 */
#include "store/exchange/export_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "base/markup_escapes.h"
#include "platform/civil_days.h"
#include "platform/utf16.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr uint64_t kUnitsPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kSecondsTo1970 = 11644473600LL;

// Division in C++ rounds toward zero, which would put moments before 1970 on the wrong day: -1 /
// 86400 is 0, while this gives -1, the day before.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// "00" to "99" one after the other.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Hands the UTF-8 bytes of the UTF-16 text to put(bytes, count), an unpaired surrogate as
// U+FFFD.
template <class Put>
void PutUtf8(const char16_t* text, size_t n, Put put) {
    const char16_t* s = text;
    const char16_t* end = text + n;
    while (s < end) {
        // ASCII needs no decoding and goes out as a single byte.
        if (*s < 0x80) {
            const char ascii = static_cast<char>(*s++);
            put(&ascii, 1);
            continue;
        }
        const platform::DecodedChar d = platform::DecodeUtf16(s, end);
        // Four bytes hold the longest UTF-8 form of one character; t ends up behind the last byte
        // written, so its distance from bytes is the count.
        uint8_t bytes[4];
        uint8_t* t = bytes;
        platform::EncodeUtf8(d.kind == platform::DecodedChar::kChar ? d.cp : kReplacement, t,
                             bytes + sizeof bytes);
        put(reinterpret_cast<const char*>(bytes), static_cast<size_t>(t - bytes));
        // A surrogate cut off by the end of the text counts as one unit, so that the loop moves on
        // and ends.
        s += d.kind == platform::DecodedChar::kCut ? 1 : d.used;
    }
}

}  // namespace

int64_t wivFileTime_ToUnixSeconds(uint32_t timeHigh, uint32_t timeLow) {
    const uint64_t fileTime = static_cast<uint64_t>(timeHigh) << 32 | timeLow;
    // The division is done unsigned and before the shift to 1970, so it rounds down for early
    // times too; a file time of 0 gives -11644473600.
    return static_cast<int64_t>(fileTime / kUnitsPerSecond) - kSecondsTo1970;
}

wivDateTime wivDateTime_FromFileTime(uint32_t timeHigh, uint32_t timeLow, int64_t offsetSeconds) {
    // The offset is added before the split, so it can carry the moment into another day, month or
    // year.
    const int64_t t = wivFileTime_ToUnixSeconds(timeHigh, timeLow) + offsetSeconds;
    const int64_t days = FloorDiv(t, 86400);
    // Always 0 to 86399, as the days were rounded down. For t = 90061, days is 1 and secs is 3661,
    // which makes 01:01:01.
    const int64_t secs = t - days * 86400;
    wivDateTime f;
    f.hour = static_cast<int>(secs / 3600);
    f.minute = static_cast<int>(secs / 60 % 60);
    f.second = static_cast<int>(secs % 60);
    const platform::CivilDate date = platform::CivilFromDays(days);
    f.year = static_cast<int>(date.year);
    f.month = date.month;
    f.day = date.day;
    return f;
}

// The second size matters when one append is larger than the doubled buffer, or when the buffer is
// empty after a move and doubling gives 0. The extra unit is the terminator's.
template <class Unit>
void wivTextLineT<Unit>::Grow(size_t n) {
    // Doubling, so that a line built piece by piece is copied a few times at most.
    m_buf.resize(std::max(m_buf.size() * 2, m_len + n + 1));
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::Text(const char16_t* text) {
    return text ? Text(text, std::char_traits<char16_t>::length(text)) : *this;
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::Text(const char16_t* text, size_t n) {
    if (!text) return *this;
    // UTF-8 is appended character by character, as its length isn't known beforehand; UTF-16 is
    // copied in one go, unpaired surrogates included.
    if constexpr (std::is_same_v<Unit, char>) {
        PutUtf8(text, n, [this](const char* bytes, size_t count) { Digits(bytes, count); });
    } else {
        std::memcpy(Room(n), text, n * sizeof(char16_t));
        m_len += n;
    }
    return *this;
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::Fixed(double value, int decimals) {
    // The longest "%.Nf" of a double has 309 digits before the point.
    char buf[352];
    if (!wivNumber_IsWritable(value)) return *this;
    // With 17 decimals at most, the longest result is a sign, 309 digits, a point and 17 decimals:
    // 328 characters, which fit the 352 reserved.
    if (decimals < 0) decimals = 0;
    if (decimals > 17) decimals = 17;
    if constexpr (std::is_same_v<Unit, char>) {
        // Straight into the line.
        char* at = Room(sizeof buf);
        const auto res =
            std::to_chars(at, at + sizeof buf, value, std::chars_format::fixed, decimals);
        // Only what was written counts, not the whole reserve: 1.5 with 6 decimals adds 8.
        m_len += static_cast<size_t>(res.ptr - at);
    } else {
        const auto res =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        Digits(buf, static_cast<size_t>(res.ptr - buf));
    }
    return *this;
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::Int(int64_t value, int minDigits) {
    if (value >= 0 && value < 10000 && minDigits <= 4) {
        // Dates and times: the common case, four digits by two pairs, of which the last n count.
        const auto v = static_cast<uint32_t>(value);
        char small[4];
        std::memcpy(small, kDigitPairs.data() + 2 * (v / 100), 2);
        std::memcpy(small + 2, kDigitPairs.data() + 2 * (v % 100), 2);
        // The digits stand right-aligned in small, so a shorter number is its tail: 7 with
        // minDigits 2 is held as "0007", n becomes 2 and "07" is appended.
        int n = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
        if (n < minDigits) n = minDigits;
        Digits(small + 4 - n, static_cast<size_t>(n));
        return *this;
    }
    char buf[24];
    // Negating as unsigned also works for the smallest int64_t, whose magnitude has no signed
    // form.
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const int digits = static_cast<int>(res.ptr - buf);
    // As printf's zero-padded width, which counts the sign.
    if (value < 0) {
        Char(u'-');
        // The sign takes one place of the width: -5 with minDigits 4 becomes "-005".
        --minDigits;
    }
    for (int i = digits; i < minDigits; ++i) Char(u'0');
    Digits(buf, static_cast<size_t>(digits));
    return *this;
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::Hex(uint32_t value, int minDigits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buf[8];
    int n = 0;
    // Digits come out lowest first and are appended in reverse; 0x1a with minDigits 4 gives
    // "001a". The loop runs at least once, so 0 still yields a digit, and eight digits fill buf
    // exactly.
    do {
        buf[n++] = digits[value & 15];
        value >>= 4;
    } while (value);
    for (int i = n; i < minDigits; ++i) Char(u'0');
    while (n > 0) Char(static_cast<char16_t>(buf[--n]));
    return *this;
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::Escaped(void (*escape)(std::u16string&, const char16_t*),
                                                const char16_t* text) {
    std::u16string escaped;
    escape(escaped, text);
    return Text(escaped.data(), escaped.size());
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::XmlText(const char16_t* text) {
    return Escaped(quvoEscapeXmlText, text);
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::XmlAttr(const char16_t* text) {
    return Escaped(quvoEscapeXmlAttr, text);
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::CData(const char16_t* text) {
    return Escaped(quvoEscapeXmlCData, text);
}

template <class Unit>
wivTextLineT<Unit>& wivTextLineT<Unit>::JsText(const char16_t* text) {
    return Escaped(quvoEscapeScriptString, text);
}

template class wivTextLineT<char16_t>;
template class wivTextLineT<char>;
