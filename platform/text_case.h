// Case mapping of UTF-16 text that does not depend on the user's locale, for names that the
// programs compare without case (settings names, file masks, command-line switches).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Simple one-to-one mappings of the Unicode tables; surrogates map to themselves.
char16_t UpperUnit(char16_t c);
char16_t LowerUnit(char16_t c);

std::u16string UpperCased(std::u16string_view text);
std::u16string LowerCased(std::u16string_view text);

bool EqualNoCase(std::u16string_view a, std::u16string_view b);

// The bytes with the ASCII letters A to Z lowered, as names of file formats and protocols are
// compared (HTTP header fields, file extensions); other bytes stay as they are.
std::string AsciiLowerCased(std::string_view text);

}  // namespace platform
