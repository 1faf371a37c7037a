// Every text the tracker shows is a string resource loaded by id in the chosen UI language.
// The tables are files of the program's resources, one a language (strings/<id>.txt); a text
// that is empty or missing in the chosen language comes from the English table.
//
// Table files are UTF-8, one string a line: the id in decimal, a tab, the text with "\n",
// "\t" and "\\" for a line feed, a tab and a backslash. Blank lines and lines starting with '#'
// are skipped.
#pragma once

#include <cstdint>
#include <string>

// English (United States): the language behind every other.
constexpr uint16_t kNeutralUILanguage = 0x0409;

// The language that texts load in from now on; windows made later show it.
void SetDesiredUILanguage(uint16_t language);
uint16_t GetDesiredUILanguage();
// Forgets the tables read so far, so the next load reads the files again.
void ReloadStringTables();

// The text of the id in the desired language, else in English, cut before its first line feed
// (a command's text holds its status text, a line feed and its tool tip). Empty when neither
// language has a text for the id.
void LoadLocalizedString(uint32_t id, std::u16string& text);
// The same, whole: for messages whose line feeds belong to them.
void LoadLocalizedMessage(uint32_t id, std::u16string& text);
