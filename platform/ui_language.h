// The user's interface language as the programs number languages: 16-bit language ids whose
// low 10 bits are the primary language and the bits above the sub-language (0x0409 English
// (United States), 0x0804 Chinese (Simplified), 0x0411 Japanese).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The language id of a locale name such as "ja_JP.UTF-8" or "pt_BR"; 0x0409 for "C", "POSIX",
// an empty name and languages without an id.
uint16_t LanguageIdOfLocale(std::string_view locale);

// The language of the user's messages: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// that is set.
uint16_t UserDefaultUILanguage();

}  // namespace platform
