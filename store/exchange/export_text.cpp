#include "store/exchange/export_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/file_wrappers.h"
#include "base/markup_escapes.h"
#include "base/utf_convert.h"
#include "base/wide_text_buffer.h"

namespace {

constexpr uint64_t kUnitsPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kSecondsTo1970 = 11644473600LL;

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t wivFileTime_ToUnixSeconds(uint32_t timeHigh, uint32_t timeLow) {
    const uint64_t fileTime = static_cast<uint64_t>(timeHigh) << 32 | timeLow;
    return static_cast<int64_t>(fileTime / kUnitsPerSecond) - kSecondsTo1970;
}

wivDateTime wivDateTime_FromFileTime(uint32_t timeHigh, uint32_t timeLow, int64_t offsetSeconds) {
    const int64_t t = wivFileTime_ToUnixSeconds(timeHigh, timeLow) + offsetSeconds;
    int64_t days = FloorDiv(t, 86400);
    const int64_t secs = t - days * 86400;
    wivDateTime f;
    f.hour = static_cast<int>(secs / 3600);
    f.minute = static_cast<int>(secs / 60 % 60);
    f.second = static_cast<int>(secs % 60);
    // Days since 1970 to the proleptic Gregorian calendar, in 400-year eras from 0000-03-01.
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2 ? 1 : 0));
    return f;
}

wivTextLine_C& wivTextLine_C::Ascii(const char* text) {
    if (!text) return *this;
    for (; *text; ++text)
        m_text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return *this;
}

wivTextLine_C& wivTextLine_C::Text(const char16_t* text) {
    if (text) m_text.append(text);
    return *this;
}

wivTextLine_C& wivTextLine_C::Text(const char16_t* text, size_t n) {
    if (text) m_text.append(text, n);
    return *this;
}

wivTextLine_C& wivTextLine_C::Fixed(double value, int decimals) {
    // The longest "%.Nf" of a double has 309 digits before the point.
    char buf[352];
    if (decimals < 0) decimals = 0;
    if (decimals > 17) decimals = 17;
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    const size_t n = static_cast<size_t>(res.ptr - buf);
    const size_t at = m_text.size();
    m_text.resize(at + n);
    for (size_t i = 0; i < n; ++i) m_text[at + i] = static_cast<char16_t>(buf[i]);
    return *this;
}

wivTextLine_C& wivTextLine_C::Int(int64_t value, int minDigits) {
    char buf[24];
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const int digits = static_cast<int>(res.ptr - buf);
    // As printf's zero-padded width, which counts the sign.
    if (value < 0) {
        m_text.push_back(u'-');
        --minDigits;
    }
    for (int i = digits; i < minDigits; ++i) m_text.push_back(u'0');
    for (int i = 0; i < digits; ++i) m_text.push_back(static_cast<char16_t>(buf[i]));
    return *this;
}

wivTextLine_C& wivTextLine_C::Hex(uint32_t value, int minDigits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char16_t buf[8];
    int n = 0;
    do {
        buf[n++] = static_cast<char16_t>(digits[value & 15]);
        value >>= 4;
    } while (value);
    for (int i = n; i < minDigits; ++i) m_text.push_back(u'0');
    while (n > 0) m_text.push_back(buf[--n]);
    return *this;
}

wivTextLine_C& wivTextLine_C::XmlText(const char16_t* text) {
    quvoEscapeXmlText(m_text, text);
    return *this;
}

wivTextLine_C& wivTextLine_C::XmlAttr(const char16_t* text) {
    quvoEscapeXmlAttr(m_text, text);
    return *this;
}

wivTextLine_C& wivTextLine_C::CData(const char16_t* text) {
    quvoEscapeXmlCData(m_text, text);
    return *this;
}

wivTextLine_C& wivTextLine_C::JsText(const char16_t* text) {
    quvoEscapeScriptString(m_text, text);
    return *this;
}

bool wivTextLine_C::AppendTo(quvoWTextBuf_C& text) const {
    if (m_text.empty()) return true;
    return text.Append(m_text.data(), static_cast<int>(m_text.size()));
}

bool wivSaveUtf8(const quvoWTextBuf_C& text, const char16_t* path, bool withMark) {
    FILE* stream = quvoFOpen(path, u"wb");
    if (!stream) return false;
    bool ok = !withMark || std::fwrite("\xEF\xBB\xBF", 1, 3, stream) == 3;
    const char16_t* units = text.GetText();
    const size_t length = static_cast<size_t>(text.GetLength());
    // A run of 4096 other units (and a trailing half pair) gives at most this many bytes.
    constexpr size_t kRunBytes = 4097 * 3;
    std::string chunk(size_t{1} << 16, '\0');
    const size_t fill = chunk.size() - kRunBytes;
    size_t i = 0;
    while (ok && i < length) {
        size_t n = 0;
        while (i < length && n < fill) {
            // Pages are mostly ASCII: copy its runs unit by unit without a check per byte.
            while (i < length && n < fill && units[i] < 0x80) {
                chunk[n++] = static_cast<char>(units[i++]);
            }
            if (i >= length || n >= fill) break;
            // A run of other characters (surrogate pairs stay whole inside it).
            size_t end = i + 1;
            while (end < length && units[end] >= 0x80 && end - i < 4096) ++end;
            if (end < length && end - i == 4096 && units[end - 1] >= 0xD800 &&
                units[end - 1] < 0xDC00) {
                ++end;
            }
            const std::string run = quvoUtf16ToUtf8String(units + i, end - i);
            chunk.replace(n, run.size(), run);
            n += run.size();
            i = end;
        }
        ok = std::fwrite(chunk.data(), 1, n, stream) == n;
    }
    ok = std::fclose(stream) == 0 && ok;
    return ok && length > 0;
}
