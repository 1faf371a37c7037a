// The UTF-8 bytes that go over the wire to the web services, and back to the program's text.
#pragma once

#include <string>
#include <string_view>

// The text as UTF-8; a null text counts as empty. Unpaired surrogates become U+FFFD.
std::string WideToUtf8(const char16_t* text);
std::string WideToUtf8(std::u16string_view text);

// The bytes as text up to the first zero byte; each broken sequence becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view bytes);

// The UTF-8 form of the text with every byte but the unreserved characters (letters, digits,
// "-", ".", "_", "~") percent-encoded, so that a value put into an address can add no path
// segment, parameter or fragment of its own.
std::string PercentEncode(std::string_view bytes);
std::u16string PercentEncode(std::u16string_view text);
