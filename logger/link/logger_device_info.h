// LoggerDeviceInfo: a logger's identity, memory use and logging settings, as a model family's
// reader fills it from the device and its writer sends it back. A member the device did not
// report keeps its unset value (-1 for numbers, empty for texts).
#pragma once

#include <cstdint>

#include "base/narrow_string.h"
#include "base/wide_string.h"
#include "logger/link/logger_option_lists.h"

struct LoggerDeviceInfo {
    quvoAStr_C firmware;
    // The model's display name, chosen by the model family.
    quvoWStr_C modelName;
    // The owner's name stored in the device; a stored "0" reads as empty.
    quvoAStr_C userName;
    int32_t memoryUsedPercent = -1;
    int32_t memoryUsedBytes = -1;
    // Seconds between records of the time criterion.
    int32_t logInterval = -1;
    // Distance criterion: metres; tenths of a metre on the sport models of the 720 group.
    int32_t logDistance = -1;
    // 1 overwrite the oldest data when the memory is full, 0 stop logging.
    int8_t overwrite = -1;
    // 1 when the device stores a user name. Set in a record to be written, it also says that
    // its userName is meant for the device.
    int8_t userNameSupported = -1;
    // 0 by time, 1 by distance, 2 both (automatic).
    int8_t logMethod = -1;
    // 1 when the device counts distances in feet.
    uint8_t distanceInFeet = 0;
    // The device's mode byte 0..3 (LogModeToDeviceMode).
    int8_t sportMode = -1;
    LoggerOptionLists optionLists;
    int32_t recordCount = -1;

    // Every member to its unset value.
    void Reset();
    // A deep copy: texts and option lists are the copy's own.
    void CopyFrom(const LoggerDeviceInfo& other);
};
