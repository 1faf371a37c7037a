// Serial port numbers, as the programs and their settings count ports, and the devices they stand
// for.
//
// The rule: port 1 to 100 is /dev/ttyUSB0 to /dev/ttyUSB99 (USB-to-serial bridges), port 101 to
// 200 is /dev/ttyACM0 to /dev/ttyACM99 (USB modem-class devices), port 201 to 255 is /dev/ttyS0
// to /dev/ttyS54 (serial ports on the board). Other numbers name no device.
//
// A port number can be pointed at any device instead, for an adapter whose device the rule does
// not reach (or a test's pseudo-terminal): the environment variable GTS_COM<n> (GTS_COM3=/dev/
// rfcomm0), else the text value "COM<n>" of the settings key kSerialPortsKey. The environment
// wins over the setting.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr int kMaxSerialPort = 255;
constexpr char16_t kSerialPortsKey[] =
    u"Software\\Vantoro-Ruve Applications\\gpsSorvel\\SerialPorts";

// The device the port number stands for; empty when none.
std::string SerialPortDevicePath(int port);

// The port number the rule gives a tty device name ("ttyUSB0" gives 1); 0 when the rule gives
// none.
int SerialPortNumberOfTty(std::string_view name);

}  // namespace platform
