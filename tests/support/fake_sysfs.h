// A made-up kernel device tree, laid out as the kernel lays out sysfs, for finding serial ports
// without real devices.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/test_files.h"

namespace testsupport {

class FakeSysfs {
  public:
    // A USB serial port: /class/tty/<tty> leads into the port's device below the USB interface
    // below the USB device, whose attributes hold the ids and texts.
    void AddUsbPort(const std::string& tty, const std::string& driver,
                    const std::string& manufacturer, const std::string& product,
                    bool modemClass = false) {
        const std::string usb = "devices/pci0000:00/usb1/1-" + std::to_string(++m_usb);
        Write(usb + "/idVendor", "10c4\n");
        Write(usb + "/idProduct", "ea60\n");
        if (!manufacturer.empty()) Write(usb + "/manufacturer", manufacturer + "\n");
        if (!product.empty()) Write(usb + "/product", product + "\n");
        const std::string interface = usb + "/1-" + std::to_string(m_usb) + ":1.0";
        // A modem-class port is the interface itself; a bridge's port is a device below it.
        const std::string device = modemClass ? interface : interface + "/" + tty;
        AddTty(tty, device, driver);
    }
    // A board's serial port with its UART type (0: no chip).
    void AddBoardPort(const std::string& tty, int type) {
        const std::string device = "devices/pnp0/00:0" + std::to_string(++m_board);
        AddTty(tty, device, "serial");
        Write(device + "/tty/" + tty + "/type", std::to_string(type) + "\n");
    }
    // A terminal without device, like the virtual consoles.
    void AddVirtual(const std::string& tty) {
        std::filesystem::create_directories(m_root.path() + "/devices/virtual/tty/" + tty);
        Link("class/tty/" + tty, "../../devices/virtual/tty/" + tty);
    }
    const std::string& Root() const { return m_root.path(); }

  private:
    void AddTty(const std::string& tty, const std::string& device, const std::string& driver) {
        std::filesystem::create_directories(m_root.path() + "/" + device);
        std::filesystem::create_directories(m_root.path() + "/bus/usb-serial/drivers/" + driver);
        Link(device + "/driver", Up(device) + "bus/usb-serial/drivers/" + driver);
        const std::string ttyFolder = device + "/tty/" + tty;
        std::filesystem::create_directories(m_root.path() + "/" + ttyFolder);
        Link(ttyFolder + "/device", "../..");
        Link("class/tty/" + tty, "../../" + ttyFolder);
    }
    static std::string Up(const std::string& path) {
        std::string up;
        for (char c : path) {
            if (c == '/') up += "../";
        }
        return up + "../";
    }
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(m_root.path() + "/" + file).parent_path());
        testsupport::WriteBytes(m_root.path() + "/" + file, text);
    }
    void Link(const std::string& link, const std::string& target) {
        std::filesystem::create_directories(
            std::filesystem::path(m_root.path() + "/" + link).parent_path());
        std::filesystem::create_directory_symlink(target, m_root.path() + "/" + link);
    }

    testsupport::TempFolder m_root;
    int m_usb = 0;
    int m_board = 0;
};

}  // namespace testsupport
