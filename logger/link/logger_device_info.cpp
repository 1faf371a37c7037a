#include "logger/link/logger_device_info.h"

void LoggerDeviceInfo::Reset() {
    *this = LoggerDeviceInfo();
}

void LoggerDeviceInfo::CopyFrom(const LoggerDeviceInfo& other) {
    // Every member is a value (the texts and lists own their storage), so the assignment is
    // already deep.
    *this = other;
}
