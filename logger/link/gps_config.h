// GPSConfig_S: what the configure command is asked to do: how to reach the logger, which
// logging profile to use and whether to write it into the device.
#pragma once

#include "app/data_log_option.h"
#include "base/wide_string.h"

struct GPSConfig_S {
    bool autoScan = true;  // find the logger by scanning the ports
    int comPort = 0;       // 1..255, used when autoScan is false
    int logMode = 0;       // profile index 0..3 (General, Car, Cycling, Hiking)
    int logFullMode = 0;   // 0 overwrite when the memory is full, 1 stop logging
    // The four profiles; the options store's own array, not owned here.
    DataLogOptionArray* options = nullptr;
    bool writeToDevice = false;
    bool autoHotStart = false;  // recorded with the command only
    // The device stores a user name: deviceName is sent.
    bool supportDeviceName = false;
    quvoWStr_C deviceName;
};
