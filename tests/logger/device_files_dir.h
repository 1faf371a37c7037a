// Where the tests of the sport devices' readers find the real files of devices: the folder the
// variable DEVICE_FILES_DIR names, else ../shared/devices beside the project's sources.
#pragma once

#include <cstdlib>
#include <string>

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

}  // namespace devicefiles
