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

}  // namespace devicefiles
