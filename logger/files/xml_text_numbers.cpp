#include "logger/files/xml_text_numbers.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "base/c_string.h"
#include "base/utf_convert.h"

namespace xmltext {

namespace {

// "[white space][sign]digits[.digits]" up to the end or a character that cannot continue a
// number, read with from_chars (which rounds as strtod does); false for any other text. Every
// writer of coordinates writes such numbers, and a million points have several each. The text
// as expat gives it (UTF-8) or as UTF-16.
template <class Char>
bool ReadPlainDecimal(const Char* text, double* value) {
    const Char* p = text;
    while (IsXmlSpace(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    char digits[64];
    size_t n = 0;
    for (bool dot = false; (*p >= '0' && *p <= '9') || (*p == '.' && !dot); ++p) {
        if (n == sizeof digits) return false;
        dot = dot || *p == '.';
        digits[n++] = static_cast<char>(*p);
    }
    // A letter may go on with the number (an exponent, a hexadecimal one, an accented letter
    // that the base library folds to one): those take the long way.
    const auto next = static_cast<std::make_unsigned_t<Char>>(*p);
    if (next >= 0x80 || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) return false;
    const auto read = std::from_chars(digits, digits + n, *value, std::chars_format::fixed);
    if (n == 0 || read.ec != std::errc() || read.ptr != digits + n) return false;
    if (negative) *value = -*value;
    return true;
}

// A latitude or longitude (ReadCoordinate) in either form of text.
template <class Char>
double ReadCoordinateOf(std::basic_string_view<Char> number) {
    while (!number.empty() && IsXmlSpace(number.front())) number.remove_prefix(1);
    while (!number.empty() && IsXmlSpace(number.back())) number.remove_suffix(1);
    if (number.size() > 1 && number[0] == u'+' && number[1] != u'-') number.remove_prefix(1);
    // Nearly every coordinate fits the buffer on the stack; a longer one (digits past any
    // precision) takes one on the heap.
    char shortText[64];
    std::string longText;
    char* ascii = shortText;
    if (number.size() > sizeof shortText) {
        longText.resize(number.size());
        ascii = longText.data();
    }
    for (size_t i = 0; i < number.size(); ++i) {
        if (static_cast<std::make_unsigned_t<Char>>(number[i]) >= 0x80) return kMissingCoordinate;
        ascii[i] = static_cast<char>(number[i]);
    }
    double value = 0;
    const auto [rest, error] = std::from_chars(ascii, ascii + number.size(), value);
    if (error != std::errc() || rest != ascii + number.size() || !std::isfinite(value))
        return kMissingCoordinate;
    return value;
}

}  // namespace

double ReadNumber(const char16_t* text, bool infinite) {
    double v = 0;
    if (!ReadPlainDecimal(text, &v)) v = quvoWtof(text);
    return infinite || std::isfinite(v) ? v : 0.0;
}

double ReadNumber(const std::string& text, bool infinite) {
    double v = 0;
    if (ReadPlainDecimal(text.c_str(), &v)) return infinite || std::isfinite(v) ? v : 0.0;
    return ReadNumber(quvoUtf8ToUtf16String(text.data(), text.size()).c_str(), infinite);
}

double ReadCoordinate(const char16_t* text) {
    return text ? ReadCoordinateOf(std::u16string_view(text)) : kMissingCoordinate;
}

double ReadCoordinate(std::string_view text) {
    return ReadCoordinateOf(text);
}

}  // namespace xmltext
