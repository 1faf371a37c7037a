// The logging profiles of the options (0 General, 1 Car, 2 Cycling, 3 Hiking) and the device's
// mode byte are numbered differently; these translate between them.
#pragma once

#include <cstdint>

// A profile index outside 0..3 gives 0.
int32_t LogModeToDeviceMode(int32_t profile);
// Byte 1 and any byte outside 0..3 give profile 0 (General).
int32_t DeviceModeToLogMode(int32_t deviceMode);
