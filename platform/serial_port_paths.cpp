/*
 * Resolves a port number to a device path, and a tty name back to its port number. The path comes
 * from the first source with a non-empty answer: the environment, the user's settings, then the
 * range table. The way back reads the table alone, so an override does not change the number a tty
 * name gets.
 */
#include "platform/serial_port_paths.h"

#include <cstdlib>
#include <vector>

#include "platform/settings_key.h"
#include "platform/text_case.h"
#include "platform/utf16.h"

namespace platform {
namespace {

struct TtyRange {
    const char* prefix;
    int firstPort;
    int count;
};

// The ranges must stay apart, and no prefix may begin another, because both lookups settle on the
// first match. The last count follows kMaxSerialPort: 255 - 200 = 55, so port 255 is ttyS54.
constexpr TtyRange kRanges[] = {
    {"ttyUSB", 1, 100},
    {"ttyACM", 101, 100},
    {"ttyS", 201, kMaxSerialPort - 200},
};

std::string SettingPath(int port) {
    // Opened for query only and without create, so looking up a port never adds the key.
    auto key = SettingsKey::Open(SettingsRoot::User, kSerialPortsKey, kKeyQueryValue, false);
    std::vector<SettingsValue> values;
    if (!key || !key->ReadValues(values)) return {};
    const std::u16string name = FromUtf8("COM" + std::to_string(port));
    for (const auto& value : values) {
        if (value.type == kSettingsText && EqualNoCase(value.name, name)) {
            std::u16string text = DataUnits(value.data);
            // The stored text ends with its terminator.
            if (const size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
            return ToUtf8(text);
        }
    }
    return {};
}

}  // namespace

std::string SerialPortDevicePath(int port) {
    if (port < 1 || port > kMaxSerialPort) return {};
    const std::string variable = "GTS_COM" + std::to_string(port);
    // A variable that is set but empty counts as unset, and the setting is tried next.
    if (const char* path = std::getenv(variable.c_str()); path && *path) return path;
    if (std::string path = SettingPath(port); !path.empty()) return path;
    for (const auto& range : kRanges) {
        if (port >= range.firstPort && port < range.firstPort + range.count)
            return std::string("/dev/") + range.prefix + std::to_string(port - range.firstPort);
    }
    return {};
}

int SerialPortNumberOfTty(std::string_view name) {
    for (const auto& range : kRanges) {
        const std::string_view prefix = range.prefix;
        if (name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view digits = name.substr(prefix.size());
        // One number, written without leading zeros, so each port has one name.
        if (digits.empty() || digits.size() > 3 || (digits[0] == '0' && digits.size() > 1))
            return 0;
        // At most three digits get here, so index cannot pass 999 or overflow.
        int index = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return 0;
            index = index * 10 + (c - '0');
        }
        // ttyUSB99 gives 1 + 99 = 100; ttyUSB100 gives 0 instead of spilling into 101, which
        // belongs to ttyACM0.
        return index < range.count ? range.firstPort + index : 0;
    }
    return 0;
}

}  // namespace platform
