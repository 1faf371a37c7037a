// Numbers in the texts of XML log files (GPX, TCX): element texts and attribute values as
// devices and programs write them, read fast for the plain decimals nearly all of them are, and
// coordinates read strictly, so that a text that is no number never becomes a place.
#pragma once

#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>

namespace xmltext {

// What ReadCoordinate gives for a text that is no coordinate: a value off the globe.
constexpr double kMissingCoordinate = -5000.0;
constexpr double kMetresPerSecondToKmh = 3600.0 / 1000.0;

template <class Char>
bool IsXmlSpace(Char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A number of an element's text or an attribute value: leading white space skipped, the
// longest decimal prefix taken; no number reads as 0, and so does one no double holds unless
// infinite asks for it as it is (an infinity, or NaN).
double ReadNumber(const char16_t* text, bool infinite = false);
// The same of a text in UTF-8: most are plain decimals, read as they are.
double ReadNumber(const std::string& text, bool infinite = false);

// A latitude or longitude: a decimal number (an exponent allowed) with nothing but white space
// around it, of any length (XML pads attribute values as it likes). Any other text (empty,
// "nan", "inf", "0x10", a number with more after it), a null text or a number no double holds
// is no coordinate: kMissingCoordinate, which puts the point off the globe, so that it is
// skipped rather than placed where the text never said.
double ReadCoordinate(const char16_t* text);
// The same of a text in UTF-8, as expat gives it.
double ReadCoordinate(std::string_view text);

// ReadNumber as a float; 0 for a number no float holds.
template <class Text>
float ReadFloat(const Text& text) {
    const double v = ReadNumber(text);
    return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;
}

}  // namespace xmltext
