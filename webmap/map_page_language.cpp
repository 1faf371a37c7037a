#include "webmap/map_page_language.h"

#include "app/options_store.h"
#include "platform/ui_language.h"

namespace {

struct LanguageTable {
    uint16_t localeId;
    const char16_t* script;
};

// Index 1 to 11 in order; the map pane's page has no Korean table.
constexpr LanguageTable kTables[] = {
    {2052, u"SimplifiedChinese.js"},
    {1028, u"TraditionalChinese.js"},
    {1043, u"Dutch.js"},
    {1036, u"French.js"},
    {1031, u"German.js"},
    {1040, u"Italian.js"},
    {1041, u"Japanese.js"},
    {1046, u"Portuguese.js"},
    {1049, u"Russian.js"},
    {3082, u"Spanish.js"},
    {1042, u"Korean.js"},
};
constexpr int kTableCount = sizeof kTables / sizeof kTables[0];
constexpr int kMapPaneTableCount = 10;

// The id that a user's primary language stands for when no language was chosen.
uint16_t LocaleOfPrimaryLanguage(uint16_t language) {
    switch (language & 0x3FF) {
        case 0x04:
            return 1028;  // Chinese
        case 0x05:
            return 1029;  // Czech
        case 0x07:
            return 1031;  // German
        case 0x0A:
            return 3082;  // Spanish
        case 0x0C:
            return 1036;  // French
        case 0x10:
            return 1040;  // Italian
        case 0x11:
            return 1041;  // Japanese
        case 0x12:
            return 1042;  // Korean
        case 0x13:
            return 1043;  // Dutch
        case 0x15:
            return 1045;  // Polish
        case 0x19:
            return 1049;  // Russian
        case 0x1B:
            return 1051;  // Slovak
        case 0x1E:
            return 1054;  // Thai
        default:
            return 1033;
    }
}

// The index among the first tableCount tables of the chosen language, or of the user's.
int IndexIn(int tableCount, uint16_t displayLanguage, uint16_t userLanguage) {
    const uint16_t locale =
        displayLanguage != 0 ? displayLanguage : LocaleOfPrimaryLanguage(userLanguage);
    for (int i = 0; i < tableCount; ++i) {
        if (kTables[i].localeId == locale) return i + 1;
    }
    return 0;
}

const char16_t* ScriptIn(int tableCount, int index) {
    return index >= 1 && index <= tableCount ? kTables[index - 1].script : u"EN.js";
}

}  // namespace

int MapLanguageIndex(uint16_t displayLanguage, uint16_t userLanguage) {
    return IndexIn(kMapPaneTableCount, displayLanguage, userLanguage);
}

int GetMapLanguageId2() {
    return MapLanguageIndex(Opt_GetDisplayLanguage(), platform::UserDefaultUILanguage());
}

const char16_t* GetMapLanguageScriptName(int index) {
    return ScriptIn(kMapPaneTableCount, index);
}

int MapLanguageId(uint16_t displayLanguage, uint16_t userLanguage) {
    return IndexIn(kTableCount, displayLanguage, userLanguage);
}

int GetMapLanguageId() {
    return MapLanguageId(Opt_GetDisplayLanguage(), platform::UserDefaultUILanguage());
}

const char16_t* MapLanguageScriptName(int id) {
    return ScriptIn(kTableCount, id);
}

std::u16string GetMapLanguageScript(int id) {
    return std::u16string(u"web/js/gmap/stbl/") + MapLanguageScriptName(id);
}
