// The script entries of the logger settings commands (gpsConfigGPS, gpsReconnect,
// gpsResetDevice), for the logger commands' table.
#pragma once

#include "app/cmd_result.h"

// Reads both the forms a script writes (numbers) and the forms the record writes (decimal
// texts, profile and memory-full names). A member present in neither form, a profile other than
// 0..3, a fixed port outside 1..255 or a name the device cannot take stops the command before
// anything is recorded, stored or sent: status 2 with a message.
cmdResult_S* ConfigGpsEntry(const quvoJsonValue_C& args);
cmdResult_S* ReconnectEntry(const quvoJsonValue_C& args);
// Reads "autoScan" and "comPort" as gpsConfigGPS does.
cmdResult_S* ResetDeviceEntry(const quvoJsonValue_C& args);
