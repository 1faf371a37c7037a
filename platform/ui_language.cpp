/*
 * Derives a 16-bit language id from the environment. UserDefaultUILanguage takes the first
 * variable that has a value and passes its first entry to LanguageIdOfLocale, which drops the
 * codeset and modifier and looks the rest up in a fixed table. A name that finds no match ends as
 * English.
 */
#include "platform/ui_language.h"

#include <cstdlib>

namespace platform {
namespace {

struct LocaleId {
    const char* name;  // language, or language_TERRITORY
    uint16_t id;
};

// Territories first where they choose another id than the language alone.
constexpr LocaleId kLocales[] = {
    {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en", 0x0409},    {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04}, {"zh_MO", 0x1404}, {"zh_SG", 0x1004}, {"zh", 0x0804},    {"cs", 0x0405},
    {"da", 0x0406},    {"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"de", 0x0407},    {"el", 0x0408},
    {"es_MX", 0x080A}, {"es", 0x0C0A},    {"fi", 0x040B},    {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C},
    {"fr_CH", 0x100C}, {"fr", 0x040C},    {"hu", 0x040E},    {"it_CH", 0x0810}, {"it", 0x0410},
    {"ja", 0x0411},    {"ko", 0x0412},    {"nl_BE", 0x0813}, {"nl", 0x0413},    {"nb", 0x0414},
    {"no", 0x0414},    {"pl", 0x0415},    {"pt_PT", 0x0816}, {"pt", 0x0416},    {"ru", 0x0419},
    {"sk", 0x041B},    {"sv", 0x041D},    {"th", 0x041E},    {"tr", 0x041F},    {"uk", 0x0422},
};

constexpr uint16_t kEnglish = 0x0409;

}  // namespace

uint16_t LanguageIdOfLocale(std::string_view locale) {
    // "ll_TT.codeset@modifier": only language and territory count.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = name.substr(0, name.find('_'));
    // The full name is tried first, so that "de_AT.UTF-8" gets 0x0C07 and not the 0x0407 of plain
    // "de".
    for (const LocaleId& l : kLocales) {
        if (name == l.name) return l.id;
    }
    // A territory without its own entry falls back to its language: "pt_BR" finds "pt", 0x0416.
    for (const LocaleId& l : kLocales) {
        if (language == l.name) return l.id;
    }
    return kEnglish;
}

uint16_t UserDefaultUILanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (!value || !*value) continue;
        // LANGUAGE lists languages by preference, separated by colons.
        const std::string_view list(value);
        // Without a colon find gives npos, and substr keeps the whole value.
        return LanguageIdOfLocale(list.substr(0, list.find(':')));
    }
    return kEnglish;
}

}  // namespace platform
