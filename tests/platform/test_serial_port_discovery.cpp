// Finding the loggers' ports in a made-up device tree laid out as the kernel lays out sysfs.
#include <string>

#include <gtest/gtest.h>

#include "platform/serial_port_discovery.h"
#include "tests/support/fake_sysfs.h"

namespace {

using testsupport::FakeSysfs;

// Takes the list by value, so a test can pass numbers already found and get back the extended
// copy. Passing the fake root keeps the search off the machine's own devices.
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
    // Five devices were added but four are listed: the virtual tty1 is left out. The rest come in
    // order of port number, so ttyUSB3 is 4, ttyACM0 is 101 and ttyS0 is 201.
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].number, 1);
    EXPECT_EQ(ports[0].description,
              "CP210x USB to UART Bridge Acme GPS Receiver cp210x USB 10c4:ea60");
    EXPECT_EQ(ports[1].number, 4);
    // Empty USB texts are skipped without leaving double spaces.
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
    // Added out of order on purpose: 11 comes before 3 here, and "ttyUSB10" also sorts before
    // "ttyUSB2" as text, so only ordering by number gives 3, 11.
    sysfs.AddUsbPort("ttyUSB10", "cp210x", "", "");
    sysfs.AddUsbPort("ttyUSB2", "cp210x", "", "");
    // The product text holds "cp210x" in lower case. A search that ignored case would wrongly add
    // port 5 to the results for "CP210x".
    sysfs.AddUsbPort("ttyUSB4", "ftdi_sio", "", "cp210x clone");
    sysfs.AddUsbPort("ttyACM1", "cdc_acm", "QUABNIX Technology", "");
    // This name has no number after its prefix, so no search returns it.
    sysfs.AddUsbPort("ttyUSBx", "cp210x", "", "");
    // Ordered by number.
    EXPECT_EQ(Find(sysfs, "CP210x USB to UART Bridge"), (std::vector<int>{3, 11}));
    EXPECT_EQ(Find(sysfs, "CP210x"), (std::vector<int>{3, 11}));
    EXPECT_EQ(Find(sysfs, "QUABNIX Technology"), (std::vector<int>{102}));
    EXPECT_EQ(Find(sysfs, "Prolific USB-to-Serial"), (std::vector<int>{}));
    // Numbers the list holds are not appended again, nor counted.
    std::vector<int> list = {11};
    // Ports 3 and 11 both match, but 11 is already in the list, so one is counted and 3 goes after
    // it.
    EXPECT_EQ(FindPortsByDeviceName("CP210x", list, sysfs.Root()), 1);
    EXPECT_EQ(list, (std::vector<int>{11, 3}));
    // An empty or null text matches every port that has a number.
    EXPECT_EQ(Find(sysfs, ""), (std::vector<int>{3, 5, 11, 102}));
    EXPECT_EQ(Find(sysfs, nullptr), (std::vector<int>{3, 5, 11, 102}));
}

TEST(SerialPortDiscovery, BoardPortsCountOnlyWhenNoUsbPortWasFound) {
    FakeSysfs sysfs;
    sysfs.AddBoardPort("ttyS0", 4);
    sysfs.AddBoardPort("ttyS1", 0);
    sysfs.AddBoardPort("ttyS2", 4);
    // ttyS1 was added with 0 as its second argument and is not found, so 202 is missing.
    EXPECT_EQ(Find(sysfs, ""), (std::vector<int>{201, 203}));
    sysfs.AddUsbPort("ttyUSB0", "pl2303", "", "");
    EXPECT_EQ(Find(sysfs, ""), (std::vector<int>{1}));
    // The search is for "serial", while the USB port's description has "Serial" with a capital. No
    // USB port matches, so the board ports count again.
    EXPECT_EQ(Find(sysfs, "serial"), (std::vector<int>{201, 203}));
}

TEST(SerialPortDiscovery, MissingTreeFindsNothing) {
    std::vector<int> list;
    EXPECT_EQ(FindPortsByDeviceName("", list, "/nonexistent/sys"), 0);
    EXPECT_TRUE(list.empty());
}

}  // namespace
