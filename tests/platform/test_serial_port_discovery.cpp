// Finding the loggers' ports in a made-up device tree laid out as the kernel lays out sysfs.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/serial_port_discovery.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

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
        fs::create_directories(m_root.path() + "/devices/virtual/tty/" + tty);
        Link("class/tty/" + tty, "../../devices/virtual/tty/" + tty);
    }
    const std::string& Root() const { return m_root.path(); }

  private:
    void AddTty(const std::string& tty, const std::string& device, const std::string& driver) {
        fs::create_directories(m_root.path() + "/" + device);
        fs::create_directories(m_root.path() + "/bus/usb-serial/drivers/" + driver);
        Link(device + "/driver", Up(device) + "bus/usb-serial/drivers/" + driver);
        const std::string ttyFolder = device + "/tty/" + tty;
        fs::create_directories(m_root.path() + "/" + ttyFolder);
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
        fs::create_directories(fs::path(m_root.path() + "/" + file).parent_path());
        testsupport::WriteBytes(m_root.path() + "/" + file, text);
    }
    void Link(const std::string& link, const std::string& target) {
        fs::create_directories(fs::path(m_root.path() + "/" + link).parent_path());
        fs::create_directory_symlink(target, m_root.path() + "/" + link);
    }

    testsupport::TempFolder m_root;
    int m_usb = 0;
    int m_board = 0;
};

std::vector<int> Find(const FakeSysfs& sysfs, const char* text, std::vector<int> list = {}) {
    FindPortsByDeviceName(text, list, sysfs.Root());
    return list;
}

TEST(SerialPortDiscovery, DescriptionJoinsBridgeNameUsbTextsDriverAndIds) {
    FakeSysfs sysfs;
    sysfs.AddUsbPort("ttyUSB0", "cp210x", "Acme", "GPS Receiver");
    sysfs.AddUsbPort("ttyUSB3", "pl2303", "", "");
    sysfs.AddUsbPort("ttyACM0", "cdc_acm", "QUABNIX Technology", "GPS", true);
    sysfs.AddBoardPort("ttyS0", 4);
    sysfs.AddVirtual("tty1");
    const auto ports = platform::ListSerialPorts(sysfs.Root());
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].number, 1);
    EXPECT_EQ(ports[0].description,
              "CP210x USB to UART Bridge Acme GPS Receiver cp210x USB 10c4:ea60");
    EXPECT_EQ(ports[1].number, 4);
    EXPECT_EQ(ports[1].description, "Prolific USB-to-Serial pl2303 USB 10c4:ea60");
    EXPECT_EQ(ports[2].number, 101);
    EXPECT_EQ(ports[2].description, "QUABNIX Technology GPS cdc_acm USB 10c4:ea60");
    EXPECT_TRUE(ports[2].usb);
    EXPECT_EQ(ports[3].number, 201);
    EXPECT_EQ(ports[3].description, "serial");
    EXPECT_FALSE(ports[3].usb);
}

TEST(SerialPortDiscovery, BridgeNamesFindTheirPortsCaseSensitively) {
    FakeSysfs sysfs;
    sysfs.AddUsbPort("ttyUSB10", "cp210x", "", "");
    sysfs.AddUsbPort("ttyUSB2", "cp210x", "", "");
    sysfs.AddUsbPort("ttyUSB4", "ftdi_sio", "", "cp210x clone");
    sysfs.AddUsbPort("ttyACM1", "cdc_acm", "QUABNIX Technology", "");
    sysfs.AddUsbPort("ttyUSBx", "cp210x", "", "");
    // Ordered by number.
    EXPECT_EQ(Find(sysfs, "CP210x USB to UART Bridge"), (std::vector<int>{3, 11}));
    EXPECT_EQ(Find(sysfs, "CP210x"), (std::vector<int>{3, 11}));
    EXPECT_EQ(Find(sysfs, "QUABNIX Technology"), (std::vector<int>{102}));
    EXPECT_EQ(Find(sysfs, "Prolific USB-to-Serial"), (std::vector<int>{}));
    // Numbers the list holds are not appended again, nor counted.
    std::vector<int> list = {11};
    EXPECT_EQ(FindPortsByDeviceName("CP210x", list, sysfs.Root()), 1);
    EXPECT_EQ(list, (std::vector<int>{11, 3}));
    EXPECT_EQ(Find(sysfs, ""), (std::vector<int>{3, 5, 11, 102}));
    EXPECT_EQ(Find(sysfs, nullptr), (std::vector<int>{3, 5, 11, 102}));
}

TEST(SerialPortDiscovery, BoardPortsCountOnlyWhenNoUsbPortWasFound) {
    FakeSysfs sysfs;
    sysfs.AddBoardPort("ttyS0", 4);
    sysfs.AddBoardPort("ttyS1", 0);
    sysfs.AddBoardPort("ttyS2", 4);
    EXPECT_EQ(Find(sysfs, ""), (std::vector<int>{201, 203}));
    sysfs.AddUsbPort("ttyUSB0", "pl2303", "", "");
    EXPECT_EQ(Find(sysfs, ""), (std::vector<int>{1}));
    EXPECT_EQ(Find(sysfs, "serial"), (std::vector<int>{201, 203}));
}

TEST(SerialPortDiscovery, MissingTreeFindsNothing) {
    std::vector<int> list;
    EXPECT_EQ(FindPortsByDeviceName("", list, "/nonexistent/sys"), 0);
    EXPECT_TRUE(list.empty());
}

}  // namespace
