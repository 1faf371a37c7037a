/*
 * Converts numbers, dates and file times to text and back. Composite values are integers in
 * decimal with one space between them, and the readers take them apart again with ReadInt. The
 * parsers report no errors: text that holds no usable number gives 0, and only SportParseInts
 * tells how many values it found.
 */
#include "sport/log/sport_values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "sport/calendar/sport_calendar.h"
#include "store/values/c_locale_number.h"

namespace {

std::u16string Widen(const std::string& text) {
    // Copies unit by unit without decoding, so it suits ASCII only; the callers here pass digits,
    // signs and decimal points.
    return std::u16string(text.begin(), text.end());
}

// The ASCII prefix of the text that a number can be made of; other units end it.
std::string Narrow(const std::u16string& text, size_t from) {
    std::string out;
    for (size_t i = from; i < text.size() && text[i] < 0x80; ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Reads one integer at pos (after blanks) and moves pos past it; false when none is there.
bool ReadInt(const std::u16string& text, size_t& pos, int32_t& value) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    size_t start = pos;
    if (start < text.size() && (text[start] == u'+' || text[start] == u'-')) ++start;
    size_t end = start;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    // The value is left untouched and pos stays before a lone sign, so a repeated call fails at
    // the same place.
    if (end == start) return false;
    int64_t magnitude = 0;
    for (size_t i = start; i < end; ++i) {
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > std::numeric_limits<int32_t>::max()) {
            // Capped at 2147483648, one above the largest int32_t, so that a long run of digits
            // cannot overflow the sum and a negative number can still reach -2147483648; a
            // positive one is cut to 2147483647 below.
            magnitude = int64_t{std::numeric_limits<int32_t>::max()} + 1;
            break;
        }
    }
    const bool negative = text[pos] == u'-';
    if (negative) {
        value = static_cast<int32_t>(-magnitude);
    } else {
        value = magnitude > std::numeric_limits<int32_t>::max()
                    ? std::numeric_limits<int32_t>::max()
                    : static_cast<int32_t>(magnitude);
    }
    // Moves past the whole run of digits, even when the sum stopped early, so the leftover digits
    // are not read as the next number.
    pos = end;
    return true;
}

}  // namespace

std::u16string SportFormatReal(double value) {
    // No reader takes "nan" or "inf" for a number: what is not one is stored as 0.
    if (!std::isfinite(value)) value = 0;
    const std::string text = FormatFixedC(value, 6);
    // A value that rounds to nothing is 0, whatever its sign.
    return Widen(text == "-0.000000" ? text.substr(1) : text);
}

std::u16string SportFormatInt(int64_t value) {
    return Widen(std::to_string(value));
}

std::u16string SportFormatDate(const CSportDate& date) {
    return SportFormatInt(date.year) + u" " + SportFormatInt(date.month) + u" " +
           SportFormatInt(date.day);
}

std::u16string SportFormatPair(int32_t first, int32_t second) {
    return SportFormatInt(first) + u" " + SportFormatInt(second);
}

// Each half is written as a signed number: a low half of 0xFFFFFFFF becomes "-1".
std::u16string SportFormatFileTime(uint64_t fileTime) {
    return SportFormatPair(static_cast<int32_t>(static_cast<uint32_t>(fileTime >> 32)),
                           static_cast<int32_t>(static_cast<uint32_t>(fileTime)));
}

double SportParseReal(const std::u16string& text) {
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::string number = Narrow(text, pos);
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    // Only a plain decimal number counts: no "inf", "nan" or hexadecimal forms.
    if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number[0])) ||
                            number[0] == '.' || number[0] == '-'))
        return 0;
    double value = 0;
    // Reads with a point whatever the locale and stops at the first character that does not fit,
    // so "72.5 kg" gives 72.5. It accepts no leading plus, which is why that was removed above.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed | std::chars_format::scientific);
    // "-inf" passes the first-character test by its minus sign and is turned away here; a number
    // out of double's range gives 0 too.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

int32_t SportParseInt(const std::u16string& text) {
    size_t pos = 0;
    int32_t value = 0;
    return ReadInt(text, pos, value) ? value : 0;
}

int SportParseInts(const std::u16string& text, int32_t* out, int count) {
    size_t pos = 0;
    int read = 0;
    // Values the text does not supply stay 0: "2024 5" read for three gives 2024, 5, 0 and returns
    // 2.
    for (int i = 0; i < count; ++i) out[i] = 0;
    while (read < count && ReadInt(text, pos, out[read])) ++read;
    return read;
}

// The parts are not checked against the calendar; empty text gives 0, 0, 0.
CSportDate SportParseDate(const std::u16string& text) {
    int32_t parts[3];
    SportParseInts(text, parts, 3);
    return {parts[0], parts[1], parts[2]};
}

uint64_t SportParseFileTime(const std::u16string& text) {
    int32_t parts[2];
    if (SportParseInts(text, parts, 2) < 2) return 0;
    // Going through uint32_t keeps a negative low half from extending its sign over the high half:
    // "1 -1" gives 0x1FFFFFFFF.
    return (uint64_t{static_cast<uint32_t>(parts[0])} << 32) | static_cast<uint32_t>(parts[1]);
}
