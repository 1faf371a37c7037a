/*
 * Lists serial ports from sysfs and searches them by text. ListSerialPorts walks the tty class
 * folder, keeps the entries that get a number above 0 and that Describe accepts, and sorts them.
 * Describe follows the entry's device link, climbs from there to the USB device and joins the
 * texts it finds into the description. FindPortsByDeviceName takes a new listing on each call, so
 * it sees the ports attached at that moment, and matches its text against those descriptions.
 */
#include "platform/serial_port_discovery.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/serial_port_paths.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct BridgeName {
    const char* driver;
    const char* name;
};

// The names these bridges' own drivers give their ports elsewhere; the programs look for them.
constexpr BridgeName kBridgeNames[] = {
    {"cp210x", "CP210x USB to UART Bridge"},
    {"pl2303", "Prolific USB-to-Serial"},
};

// First line of a sysfs attribute; empty when it cannot be read.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

// The USB device a port belongs to: the nearest folder above its device that holds idVendor.
fs::path FindUsbDevice(const fs::path& device) {
    std::error_code ec;
    fs::path folder = device;
    // For a bridge at .../1-2/1-2:1.0/ttyUSB0 the steps are the port, the interface 1-2:1.0 and
    // then 1-2, which holds idVendor. At most four folders are tried; an empty path means that the
    // port is not a USB one.
    for (int depth = 0; depth < 4 && folder.has_relative_path(); ++depth) {
        if (fs::exists(folder / "idVendor", ec)) return folder;
        folder = folder.parent_path();
    }
    return {};
}

void AddPart(std::string& text, const std::string& part) {
    // Skipping empty parts keeps double blanks out of the description.
    if (part.empty()) return;
    if (!text.empty()) text += ' ';
    text += part;
}

bool Describe(const fs::path& ttyFolder, SerialPortInfo& info) {
    std::error_code ec;
    // The link is resolved to its real path because FindUsbDevice climbs by parent folders, which
    // have to be those of the device tree and not of the tty class.
    const fs::path device = fs::canonical(ttyFolder / "device", ec);
    if (ec) return false;  // a virtual terminal, not a line
    // The link's target ends in the driver's name, as in .../drivers/cp210x. Without a link the
    // name is empty and adds nothing.
    const std::string driver = fs::read_symlink(device / "driver", ec).filename().string();
    const fs::path usb = FindUsbDevice(device);
    info.usb = !usb.empty();
    // A board's port whose UART type is 0 has no chip behind it.
    if (!info.usb && ReadAttribute(ttyFolder / "type") == "0") return false;
    for (const auto& bridge : kBridgeNames) {
        if (driver == bridge.driver) AddPart(info.description, bridge.name);
    }
    if (info.usb) {
        AddPart(info.description, ReadAttribute(usb / "manufacturer"));
        AddPart(info.description, ReadAttribute(usb / "product"));
    }
    AddPart(info.description, driver);
    if (info.usb) {
        AddPart(info.description,
                "USB " + ReadAttribute(usb / "idVendor") + ":" + ReadAttribute(usb / "idProduct"));
    }
    return true;
}

}  // namespace

std::vector<SerialPortInfo> ListSerialPorts(const std::string& sysfsRoot) {
    std::vector<SerialPortInfo> ports;
    std::error_code ec;
    // The error_code forms end the loop on a missing or unreadable folder instead of throwing, and
    // the ports found so far are returned.
    for (fs::directory_iterator it(fs::path(sysfsRoot) / "class" / "tty", ec), end;
         !ec && it != end; it.increment(ec)) {
        SerialPortInfo info;
        info.number = SerialPortNumberOfTty(it->path().filename().string());
        if (info.number > 0 && Describe(it->path(), info)) ports.push_back(std::move(info));
    }
    // A directory is read in no particular order, so the sort is what gives callers a stable one.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.number < b.number; });
    return ports;
}

}  // namespace platform

int FindPortsByDeviceName(const char* text, std::vector<int>& list, const std::string& sysfsRoot) {
    const std::vector<platform::SerialPortInfo> ports = platform::ListSerialPorts(sysfsRoot);
    int appended = 0;
    // The first pass takes USB ports and the second the others, which is reached when the first
    // appended nothing. Numbers already in the list are not counted, so USB matches the caller
    // holds from before do not stop the second pass.
    for (const bool usb : {true, false}) {
        if (appended > 0) break;
        for (const auto& port : ports) {
            if (appended >= 256) break;
            if (port.usb != usb) continue;
            // A null or empty text skips this test, so every port of the pass matches.
            if (text && *text && port.description.find(text) == std::string::npos) continue;
            if (std::find(list.begin(), list.end(), port.number) != list.end()) continue;
            list.push_back(port.number);
            ++appended;
        }
    }
    return appended;
}
