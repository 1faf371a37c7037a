// Finding the serial ports of attached devices in the kernel's device tree (sysfs), each with a
// description made to be searched for the name of its USB-to-serial bridge.
//
// The description of a port joins, with single blanks and leaving out what the device does not
// report: the bridge name of its kernel driver where the driver has one (cp210x: "CP210x USB to
// UART Bridge", pl2303: "Prolific USB-to-Serial"), the USB manufacturer text, the USB product
// text, the driver's name, and "USB vvvv:pppp" with the USB vendor and product ids. So a bridge
// is found by its driver's bridge name or by any text its USB strings hold.
#pragma once

#include <string>
#include <vector>

namespace platform {

constexpr char kSysfsRoot[] = "/sys";

struct SerialPortInfo {
    int number = 0;  // by the rule of serial_port_paths.h
    std::string description;
    bool usb = false;  // the port belongs to a USB device
};

// The ports of <sysfsRoot>/class/tty that the port rule numbers and that have a device behind
// them (a board's serial port counts only when a UART answered at boot), ordered by number.
std::vector<SerialPortInfo> ListSerialPorts(const std::string& sysfsRoot);

}  // namespace platform

// Appends to list the numbers of the ports whose description holds text (case-sensitive; a
// null or empty text takes every port), never a number the list already holds, at most 256 in
// one call. USB ports are looked at first; the board's ports only when no USB port was
// appended. Returns how many numbers were appended. Never throws.
int FindPortsByDeviceName(const char* text, std::vector<int>& list,
                          const std::string& sysfsRoot = platform::kSysfsRoot);
