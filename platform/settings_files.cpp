/*
 * Picks the path of each settings file: the override from UseSettingsFiles if it is not empty,
 * else a default worked out on each call. One mutex guards both overrides.
 */
#include "platform/settings_files.h"

#include <mutex>

#include "platform/folders.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_user;
std::string g_installation;

std::string ProgramName() {
    std::string exe = ExecutablePath();
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is kept.
    return exe.substr(exe.rfind('/') + 1);
}

}  // namespace

std::string UserSettingsFile() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_user.empty()) return g_user;
    }
    return ConfigFolder() + "gps-trip-suite/settings.db";
}

std::string InstallationSettingsFile() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_installation.empty()) return g_installation;
    }
    std::string folder = ProgramDataFolder(ProgramName());
    return folder.empty() ? std::string() : folder + "installation.ini";
}

void UseSettingsFiles(const std::string& user, const std::string& installation) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_user = user;
    g_installation = installation;
}

}  // namespace platform
