// The language table a map page loads: a language index 0 to 10 and its script file.
#pragma once

#include <cstdint>

// The index of the option DisplayLanguage, or, when that is 0, of the user's UI language.
int GetMapLanguageId2();
// The index of a language id (displayLanguage; when 0, the primary language of userLanguage
// stands for a fixed id: Chinese 1028, German 1031, Japanese 1041 and so on, any other 1033).
int MapLanguageIndex(uint16_t displayLanguage, uint16_t userLanguage);
// "EN.js" for 0 and any index outside 1 to 10.
const char16_t* GetMapLanguageScriptName(int index);
