// The tracker's window profile in the settings store: what its windows keep about themselves
// (the bars' layout and the main window's placement). The start-up deletes the whole profile
// at every start, so a layout lasts for one run only.
#pragma once

#include <string>

// "Software\Vantoro Ruve - gpsSorvelApp: 3.3", of the user's settings.
extern const char16_t* const kAppProfileKey;

// Deletes the profile with everything under it; nothing when there is none.
void DeleteAppProfile();

// A value of bytes under a section (a sub-key) of the profile; a failed write is dropped.
void WriteAppProfileBytes(const std::u16string& section, const char16_t* name,
                          const std::string& bytes);
// Empty when the value is missing or holds no bytes.
std::string ReadAppProfileBytes(const std::u16string& section, const char16_t* name);
