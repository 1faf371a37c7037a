// The language table a map page loads: a language index and its script file. The map pane's
// page knows the indexes 0 to 10, the sport map's page 0 to 11 (Korean).
#pragma once

#include <cstdint>
#include <string>

// The index of the option DisplayLanguage, or, when that is 0, of the user's UI language.
int GetMapLanguageId2();
// The index of a language id (displayLanguage; when 0, the primary language of userLanguage
// stands for a fixed id: Chinese 1028, German 1031, Japanese 1041 and so on, any other 1033).
int MapLanguageIndex(uint16_t displayLanguage, uint16_t userLanguage);
// "EN.js" for 0 and any index outside 1 to 10.
const char16_t* GetMapLanguageScriptName(int index);

// The sport map page's index 0 to 11 of the option DisplayLanguage, or, when that is 0, of the
// user's UI language.
int GetMapLanguageId();
// The same for the given languages: the map pane's index, and 11 for Korean (1042).
int MapLanguageId(uint16_t displayLanguage, uint16_t userLanguage);
// The script file of that index ("EN.js" outside 1 to 11), as the string tables of the planner's
// pages are named.
const char16_t* MapLanguageScriptName(int id);
// "web/js/gmap/stbl/" followed by the script of that index.
std::u16string GetMapLanguageScript(int id);
