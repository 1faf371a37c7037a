// Conversions between the UTF-16 text the programs hold and the UTF-8 the system speaks.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

// Each byte of a malformed sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

}  // namespace platform
