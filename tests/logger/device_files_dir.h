// Where the tests of the sport devices' readers find the real files of devices: the folder the
// variable DEVICE_FILES_DIR names, else ../shared/devices beside the project's sources.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace devicefiles {

inline std::string DeviceFilesDir() {
    if (const char* dir = std::getenv("DEVICE_FILES_DIR")) return dir;
    const char* source = std::getenv("GTS_SOURCE_DIR");
    return std::string(source ? source : ".") + "/../shared/devices";
}

// The folder of the sport files with laps and sessions: SPORT_FILES_DIR, else the sessions folder
// of the device files.
inline std::string SportFilesDir() {
    if (const char* dir = std::getenv("SPORT_FILES_DIR")) return dir;
    return DeviceFilesDir() + "/sessions";
}

// The FIT and TCX files of the device files' folder and of the sport files' folder, in the order
// of their paths; none of a folder that is missing (a test asks for the folders first).
inline std::vector<std::filesystem::path> AllDeviceFiles() {
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : {DeviceFilesDir(), SportFilesDir()}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".fit" || ext == ".tcx") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace devicefiles
