// The name parts of a photo's or media file's path ('/' separated).
#pragma once

#include <string>
#include <string_view>

// Where the extension of the path's file name starts (its last dot); npos when it has none.
template <class Char>
size_t ExtensionDot(std::basic_string_view<Char> path) {
    const size_t slash = path.rfind(Char('/'));
    const size_t dot = path.rfind(Char('.'));
    if (dot == std::basic_string_view<Char>::npos) return dot;
    return slash != std::basic_string_view<Char>::npos && dot < slash
               ? std::basic_string_view<Char>::npos
               : dot;
}

// The file name with its extension.
std::u16string PathFileName(std::u16string_view path);
// The extension without its dot; empty when there is none.
std::u16string PathExtension(std::u16string_view path);
