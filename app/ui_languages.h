// The UI languages the user can choose, and the choice at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

struct UILanguage {
    uint16_t id;
    const char16_t* displayName;
};

// The fifteen selectable languages, in the order the options offer them.
constexpr int kUILanguageCount = 15;
extern const UILanguage g_UILanguages[kUILanguageCount];

// The language of the option DisplayLanguage; when none is chosen, the user's default UI
// language, which is stored as the choice. It becomes the desired language of the strings.
uint16_t InitUILanguage();
// The language the options offer while none is chosen: the one of the table for the primary
// language of the user's language (Chinese as Traditional Chinese), else English.
uint16_t DefaultOptionsLanguage(uint16_t userLanguage);

// The id of the row {primary language, id} for the primary language (the low 10 bits) of the
// user's language; English (1033) when no row has it.
template <size_t N>
uint16_t LanguageOfPrimary(uint16_t userLanguage, const uint16_t (&rows)[N][2]) {
    const uint16_t primary = userLanguage & 0x3FF;
    for (const auto& row : rows) {
        if (row[0] == primary) return row[1];
    }
    return 1033;
}
