// What the exchange writers (GPX, KML, NMEA, track points, CSV, map-page records) share: a
// scratch line in which one element is put together with C-locale numbers and made-safe texts,
// the calendar fields of a file time, and saving a whole text as UTF-8.
#pragma once

#include <cstdint>
#include <string>

class quvoWTextBuf_C;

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

class wivTextLine_C {
  public:
    wivTextLine_C() { m_text.reserve(512); }

    wivTextLine_C& Clear() {
        m_text.clear();
        return *this;
    }
    // An ASCII literal of the writer's own.
    wivTextLine_C& Ascii(const char* text);
    // A text as it is; null adds nothing.
    wivTextLine_C& Text(const char16_t* text);
    wivTextLine_C& Text(const char16_t* text, size_t n);
    wivTextLine_C& Char(char16_t c) {
        m_text.push_back(c);
        return *this;
    }
    wivTextLine_C& Crlf() {
        m_text.append(u"\r\n", 2);
        return *this;
    }
    // "%.Nf" in the C locale.
    wivTextLine_C& Fixed(double value, int decimals);
    // "%f"
    wivTextLine_C& Fixed6(double value) { return Fixed(value, 6); }
    // "%0Nd" (minDigits 0 or 1: "%d"): zeros after the sign up to that width in all.
    wivTextLine_C& Int(int64_t value, int minDigits = 0);
    // Lower-case (or upper-case) hexadecimal with at least minDigits digits, zeros in front.
    wivTextLine_C& Hex(uint32_t value, int minDigits, bool upper);

    // Escaped texts, by the escapers of base/markup_escapes.h: XML element text, a
    // double-quoted attribute value, the inside of a CDATA section, the inside of a quoted
    // string in a page script.
    wivTextLine_C& XmlText(const char16_t* text);
    wivTextLine_C& XmlAttr(const char16_t* text);
    wivTextLine_C& CData(const char16_t* text);
    wivTextLine_C& JsText(const char16_t* text);

    const char16_t* Data() const { return m_text.data(); }
    int Length() const { return static_cast<int>(m_text.size()); }
    const std::u16string& Str() const { return m_text; }
    // Appends the line to the text; false when the buffer cannot grow.
    bool AppendTo(quvoWTextBuf_C& text) const;

  private:
    std::u16string m_text;
};

// True for a text that is null or empty.
inline bool wivText_IsEmpty(const char16_t* text) {
    return !text || !*text;
}

// Writes the text as UTF-8 (with the mark EF BB BF when withMark) into a new or truncated file.
// True when the file was written and held at least one character; an unpaired surrogate is
// written as U+FFFD.
bool wivSaveUtf8(const quvoWTextBuf_C& text, const char16_t* path, bool withMark);
