// Where the tracker's own resources are: string tables, icons and bitmaps, under the program's
// data folder ("resources" in a build tree, share/<program> when installed).
#pragma once

#include <cstdint>
#include <string>

// The folder, ending in '/'; empty when the program has none.
std::string ProgramResourceFolder();
// Points the lookups at another folder, as tests do; empty goes back to the program's own.
void SetProgramResourceFolder(const std::string& folder);

// The string tables and menus of another program of the suite, kept in a sub-folder of the
// resources ("planner/"), where its ids mean other texts; empty: the tracker's own.
void SetProgramTableFolder(const std::string& subFolder);
// The folder of the string tables and menus in use, ending in '/'; empty without resources.
std::string ProgramTableFolder();

// "strings/<language id in decimal>.txt" of the table folder
std::string StringTablePath(uint16_t language);
// "icons/<resource id>.png"
std::string IconResourcePath(uint32_t id);
// "bitmaps/<resource id>.png"
std::string BitmapResourcePath(uint32_t id);
