// Where the programs find their own files and keep the user's.
#pragma once

#include <string>

namespace platform {

// Full path of the running program, empty when it cannot be read.
std::string ExecutablePath();

// Read-only data of the program (strings, page assets, templates), ending in '/': the
// "resources" folder beside the executable or one level above it in a build tree, else
// "<prefix>/share/<program>" of an installed program. Empty when none exists.
std::string ProgramDataFolder(const std::string& program);

// Writable per-user state (trace log, run marker): $XDG_STATE_HOME/<program>/, by default
// ~/.local/state/<program>/. Created when missing; ends in '/'.
std::string StateFolder(const std::string& program);

// Per-user data that the user adds for the program: $XDG_DATA_HOME/<program>/, by default
// ~/.local/share/<program>/. Not created; ends in '/'.
std::string DataFolder(const std::string& program);

// Per-user configuration: $XDG_CONFIG_HOME, by default ~/.config; ends in '/'.
std::string ConfigFolder();

// Per-user files the programs may lose without harm (what they fetched and keep to fetch it no
// more): $XDG_CACHE_HOME, by default ~/.cache; ends in '/'. Not created.
std::string CacheFolder();

// The user's documents folder, as `xdg-user-dir DOCUMENTS` names it, else ~/Documents;
// ends in '/'.
std::string DocumentsFolder();

// The user's home folder ($HOME, else the password database), without a trailing '/'.
std::string HomeFolder();

// Creates a folder and its missing parents (mode 0700 for new ones); true when it exists after.
bool MakeFolders(const std::string& path);

}  // namespace platform
