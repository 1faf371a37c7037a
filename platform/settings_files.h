// Where the settings store keeps its two roots.
#pragma once

#include <string>

namespace platform {

// The per-user database: $XDG_CONFIG_HOME/gps-trip-suite/settings.db (by default under
// ~/.config), one file that both programs share.
std::string UserSettingsFile();

// The read-only installation values: "installation.ini" in the running program's data folder;
// empty when the program has no data folder.
std::string InstallationSettingsFile();

// Points the store at other files, as tests do; an empty path goes back to the default.
void UseSettingsFiles(const std::string& user, const std::string& installation);

}  // namespace platform
