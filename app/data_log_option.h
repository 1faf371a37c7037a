// One logging profile of the logger: which criteria start a new log record and their values.
// The options keep four of them (General, Car, Cycling, Hiking); the settings dialog and the
// configure command carry them to the device.
#pragma once

#include <cstdint>
#include <vector>

struct DataLogOption_S {
    uint8_t logAuto = 0;  // automatic logging, offered by the 720 group only
    uint8_t periodChecked = 0;
    uint8_t distanceChecked = 0;
    uint8_t speedChecked = 0;
    int32_t reserved1 = 0;
    int32_t period = 0;  // seconds
    int32_t reserved2 = 0;
    int32_t distance = 0;  // metres; tenths of a metre for the 720 group
    int32_t reserved3 = 0;
    int32_t speed = 0;
};

static_assert(sizeof(DataLogOption_S) == 28, "profiles are copied as 28-byte records");

// The four profiles, indexed by log mode.
using DataLogOptionArray = std::vector<DataLogOption_S>;
