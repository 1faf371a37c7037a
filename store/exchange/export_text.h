// What the exchange writers (GPX, KML, NMEA, track points, CSV, map-page records) share: a
// scratch line in which one element is put together with C-locale numbers and made-safe texts,
// and the calendar fields of a file time.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Calendar fields of a moment (month 1 to 12).
struct wivDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A file time (100 ns units since 1601-01-01 UTC, high and low word) moved by offsetSeconds,
// split in UTC without the C library, so that exports of a million points stay fast.
wivDateTime wivDateTime_FromFileTime(uint32_t timeHigh, uint32_t timeLow, int64_t offsetSeconds);
// Whole seconds since 1970 (floor) of a file time.
int64_t wivFileTime_ToUnixSeconds(uint32_t timeHigh, uint32_t timeLow);

// A scratch line in which the writers put one element together: in UTF-16 (wivTextLine_C) for
// texts the programs keep, or in UTF-8 (wivUtf8Line_C) for the files, which are written as they
// go. Texts of the user's come in as UTF-16 either way; an unpaired surrogate becomes U+FFFD
// in UTF-8. The line keeps its own buffer so that the appends of a million-point export stay
// inline: each is a capacity check and a copy.
template <class Unit>
class wivTextLineT {
  public:
    using String = std::basic_string<Unit>;
    using View = std::basic_string_view<Unit>;

    wivTextLineT() : m_buf(kInitialCapacity + 1) {}
    wivTextLineT(const wivTextLineT&) = default;
    wivTextLineT& operator=(const wivTextLineT&) = default;
    // A line moved from is empty and can be used again.
    wivTextLineT(wivTextLineT&& other) noexcept
        : m_buf(std::move(other.m_buf)), m_len(other.m_len) {
        other.m_buf.clear();
        other.m_len = 0;
    }
    wivTextLineT& operator=(wivTextLineT&& other) noexcept {
        if (this != &other) {
            m_buf = std::move(other.m_buf);
            m_len = other.m_len;
            other.m_buf.clear();
            other.m_len = 0;
        }
        return *this;
    }

    wivTextLineT& Clear() {
        m_len = 0;
        return *this;
    }
    // An ASCII literal of the writer's own (inline, so that the length of a literal is known
    // where it is written).
    wivTextLineT& Ascii(const char* text) {
        if (text) Digits(text, std::char_traits<char>::length(text));
        return *this;
    }
    // Bytes as they are (a UTF-8 line: text already encoded).
    wivTextLineT& Ascii(std::string_view text) {
        Digits(text.data(), text.size());
        return *this;
    }
    // A text as it is; null adds nothing.
    wivTextLineT& Text(const char16_t* text);
    wivTextLineT& Text(const char16_t* text, size_t n);
    wivTextLineT& Char(char16_t c) {
        if (c < 0x80) {
            Unit* at = Room(1);
            *at = static_cast<Unit>(c);
            m_len += 1;
        } else {
            Text(&c, 1);
        }
        return *this;
    }
    wivTextLineT& Crlf() {
        Unit* at = Room(2);
        at[0] = static_cast<Unit>('\r');
        at[1] = static_cast<Unit>('\n');
        m_len += 2;
        return *this;
    }
    // "%.Nf" in the C locale; nothing for an infinity or NaN (see wivNumber_IsWritable).
    wivTextLineT& Fixed(double value, int decimals);
    // "%f"
    wivTextLineT& Fixed6(double value) { return Fixed(value, 6); }
    // "%0Nd" (minDigits 0 or 1: "%d"): zeros after the sign up to that width in all.
    wivTextLineT& Int(int64_t value, int minDigits = 0);
    // Lower-case (or upper-case) hexadecimal with at least minDigits digits, zeros in front.
    wivTextLineT& Hex(uint32_t value, int minDigits, bool upper);

    // Escaped texts, by the escapers of base/markup_escapes.h: XML element text, a
    // double-quoted attribute value, the inside of a CDATA section, the inside of a quoted
    // string in a page script.
    wivTextLineT& XmlText(const char16_t* text);
    wivTextLineT& XmlAttr(const char16_t* text);
    wivTextLineT& CData(const char16_t* text);
    wivTextLineT& JsText(const char16_t* text);

    const Unit* Data() const { return m_buf.data(); }
    int Length() const { return static_cast<int>(m_len); }
    size_t Size() const { return m_len; }
    View GetView() const { return View(m_buf.data(), m_len); }
    // The text, terminated (valid until the line changes).
    const Unit* CStr() const {
        static const Unit kEmpty[1] = {};
        if (m_buf.empty()) return kEmpty;
        const_cast<Unit*>(m_buf.data())[m_len] = Unit(0);
        return m_buf.data();
    }
    String Str() const { return String(m_buf.data(), m_len); }

  private:
    static constexpr size_t kInitialCapacity = 512;

    // Where n more units go, with room for them and the terminator. Growing moves the text, so
    // what is appended must never be this line's own text.
    Unit* Room(size_t n) {
        if (m_len + n >= m_buf.size()) Grow(n);
        return m_buf.data() + m_len;
    }
    void Grow(size_t n);
    // Appends the ASCII characters of buf.
    void Digits(const char* buf, size_t n) {
        Unit* at = Room(n);
        if constexpr (std::is_same_v<Unit, char>) {
            std::memcpy(at, buf, n);
        } else {
            for (size_t i = 0; i < n; ++i) at[i] = static_cast<Unit>(buf[i]);
        }
        m_len += n;
    }
    // Appends what an escaper of base/markup_escapes.h makes of the text.
    wivTextLineT& Escaped(void (*escape)(std::u16string&, const char16_t*), const char16_t* text);

    // Capacity is the size less one unit kept for the terminator.
    std::vector<Unit> m_buf;
    size_t m_len = 0;
};

using wivTextLine_C = wivTextLineT<char16_t>;
using wivUtf8Line_C = wivTextLineT<char>;

// Whether a number can go into a file: no reader takes "inf" or "nan", so the writers leave out
// the element or value of a number that is not finite, and Fixed writes nothing for one.
inline bool wivNumber_IsWritable(double value) {
    return std::isfinite(value);
}

// True for a text that is null or empty.
inline bool wivText_IsEmpty(const char16_t* text) {
    return !text || !*text;
}
