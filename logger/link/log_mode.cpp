/*
 * One table serves both directions, indexed by profile and searched by byte, so they cannot drift
 * apart.
 */
#include "logger/link/log_mode.h"

namespace {

// The device's mode byte of each profile.
constexpr int32_t kDeviceModes[4] = {1, 3, 0, 2};

}  // namespace

int32_t LogModeToDeviceMode(int32_t profile) {
    return profile >= 0 && profile < 4 ? kDeviceModes[profile] : 0;
}

// Byte 3 is found at index 1.
int32_t DeviceModeToLogMode(int32_t deviceMode) {
    for (int32_t profile = 0; profile < 4; ++profile) {
        if (kDeviceModes[profile] == deviceMode) return profile;
    }
    return 0;
}
