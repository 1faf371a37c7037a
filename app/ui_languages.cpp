/*
 * Holds the table of selectable UI languages and works out which one applies at start-up and which
 * the options propose.
 */
#include "app/ui_languages.h"

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "platform/ui_language.h"

const UILanguage g_UILanguages[kUILanguageCount] = {
    {0x0409, u"English"},
    {0x0804, u"简体中文 / Simplified Chinese (P.R.C.)"},
    {0x0404, u"正體中文 / Traditional Chinese"},
    {0x041E, u"ภาษาไทย / Thailand"},
    {0x0405, u"Česky / Czech"},
    {0x0413, u"Nederlands / Dutch (Netherlands)"},
    {0x040C, u"Français / French (France)"},
    {0x0407, u"Deutsch / German (Germany)"},
    {0x0410, u"Italiano / Italian (Italy)"},
    {0x0411, u"日本語 / Japanese"},
    {0x0415, u"Polski / Polish"},
    {0x0416, u"Português / Portuguese"},
    {0x0419, u"Русский язык / Russian"},
    {0x041B, u"slovenčina / Slovak"},
    {0x0C0A, u"español / Spanish"},
};

uint16_t InitUILanguage() {
    uint16_t language = Opt_GetDisplayLanguage();
    // 0 stands for no choice yet. The system's language is stored as it is, even when
    // g_UILanguages has no row for it.
    if (language == 0) {
        language = platform::UserDefaultUILanguage();
        Opt_SetDisplayLanguage(language);
    }
    SetDesiredUILanguage(language);
    return language;
}

uint16_t DefaultOptionsLanguage(uint16_t userLanguage) {
    // Primary language -> the language offered; Portuguese has no row and gets English.
    static constexpr uint16_t kByPrimary[][2] = {
        {4, 1028},  {5, 1029},  {7, 1031},  {9, 1033},  {10, 3082}, {12, 1036}, {16, 1040},
        {17, 1041}, {19, 1043}, {21, 1045}, {25, 1049}, {27, 1051}, {30, 1054},
    };
    // Only the primary language counts: 0x0807 has the low bits 7 and gives 1031 (0x0407), while
    // 0x0416 gives 22, which has no row, so 1033.
    return LanguageOfPrimary(userLanguage, kByPrimary);
}
