#include "upload/utf8_conversion.h"

#include "platform/utf16.h"

std::string WideToUtf8(const char16_t* text) {
    return text ? platform::ToUtf8(text) : std::string();
}

std::string WideToUtf8(std::u16string_view text) {
    return platform::ToUtf8(text);
}

std::u16string Utf8ToWide(std::string_view bytes) {
    return platform::FromUtf8(bytes.substr(0, bytes.find('\0')));
}
