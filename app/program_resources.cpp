/*
 * Builds resource paths from two settings guarded by one mutex: a folder override and a table
 * sub-folder. String tables use the sub-folder, icons and bitmaps ignore it. Without a resource
 * folder the paths come out empty.
 */
#include "app/program_resources.h"

#include <mutex>

#include "platform/folders.h"

namespace {

std::mutex g_mutex;
std::string g_folder;
std::string g_tables;

std::string InFolder(const std::string& relative) {
    const std::string folder = ProgramResourceFolder();
    return folder.empty() ? std::string() : folder + relative;
}

}  // namespace

std::string ProgramResourceFolder() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_folder.empty()) return g_folder;
    }
    return platform::ProgramDataFolder("Dravensor_daze");
}

void SetProgramResourceFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Adding the slash here lets the lookups join by plain appending: "/res" is kept as "/res/".
    g_folder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

void SetProgramTableFolder(const std::string& subFolder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tables = subFolder.empty() || subFolder.back() == '/' ? subFolder : subFolder + "/";
}

std::string ProgramTableFolder() {
    std::string tables;
    {
        // The lock ends before InFolder, which takes the same non-recursive mutex again; holding
        // it would deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        tables = g_tables;
    }
    return InFolder(tables);
}

std::string StringTablePath(uint16_t language) {
    const std::string folder = ProgramTableFolder();
    return folder.empty() ? std::string() : folder + "strings/" + std::to_string(language) + ".txt";
}

std::string IconResourcePath(uint32_t id) {
    return InFolder("icons/" + std::to_string(id) + ".png");
}

std::string BitmapResourcePath(uint32_t id) {
    return InFolder("bitmaps/" + std::to_string(id) + ".png");
}
