// The UI languages the user can choose, and the choice at start-up.
#pragma once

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
