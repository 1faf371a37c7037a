// The serial line over a pseudo-terminal: raw 8N1 at every baud rate, reads within their time
// budget, errno in the exception, and the port numbers' devices.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "platform/serial_port.h"
#include "platform/serial_port_paths.h"
#include "platform/settings_key.h"
#include "tests/support/test_files.h"

namespace {

// The far end of a line: what a device would see.
struct PseudoTerminal {
    // The master must be granted and unlocked before the other end can be opened by path. O_NOCTTY
    // keeps the terminal from becoming the test process's controlling terminal, and the path is
    // copied because ptsname returns a buffer that a later call overwrites.
    PseudoTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        grantpt(master);
        unlockpt(master);
        path = ptsname(master);
    }
    ~PseudoTerminal() { Hangup(); }
    // Closing the master is what makes the other end see a lost line. Setting it to -1 lets a test
    // hang up early without the destructor closing the same number again, which might by then
    // belong to another file.
    void Hangup() {
        if (master >= 0) close(master);
        master = -1;
    }
    // On Linux, asking the master gives the settings that the opener of the other end applied, so
    // the tests see the line's real state and not what the port object believes.
    termios Settings() const {
        termios tio{};
        tcgetattr(master, &tio);
        return tio;
    }
    int master;
    std::string path;
};

TEST(SerialPort, OpensRaw8N1AtEveryBaudRateTheLoggersUse) {
    const struct {
        int rate;
        speed_t speed;
    } cases[] = {{38400, B38400},   {57600, B57600},   {115200, B115200},
                 {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // A new pair for each rate, so settings left by the previous case cannot satisfy the
        // checks.
        PseudoTerminal line;
        CSerialPort port;
        port.OpenPath(line.path.c_str(), c.rate);
        ASSERT_TRUE(port.IsOpen());
        const termios tio = line.Settings();
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        // CSIZE is a mask of several bits, so the masked value is compared with CS8 as a whole.
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        // No parity, one stop bit and no hardware flow control.
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        // With these on, the driver would swallow XON and XOFF bytes, turn carriage returns into
        // newlines or strip the eighth bit, and binary data would arrive changed.
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
        // ICANON would hold input back until a line end, ECHO would send it back to the device,
        // and ISIG would turn some control bytes into signals.
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    }
}

TEST(SerialPort, BaudRateChangesOnTheOpenLine) {
    PseudoTerminal line;
    CSerialPort port;
    port.OpenPath(line.path.c_str(), 38400);
    port.SetBaudRate(921600);
    termios tio = line.Settings();
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B921600));
    try {
        // No speed constant exists for 12345, so the call must throw EINVAL. The settings read
        // afterwards must still show 921600: a refused rate leaves the line as it was.
        port.SetBaudRate(12345);
        FAIL() << "no exception";
    } catch (const CSerialException& e) {
        EXPECT_EQ(e.GetError(), EINVAL);
    }
    tio = line.Settings();
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B921600));
}

TEST(SerialPort, ReadsWhatArrivedAndWritesWhole) {
    PseudoTerminal line;
    CSerialPort port;
    port.OpenPath(line.path.c_str(), 38400);
    SerialTimeouts timeouts;
    // A short budget for the read that is expected to run out. It is raised to 5000 below, where
    // the bytes are already sent and a slow machine must not cause a failure.
    timeouts.readTotalConstant = 20;
    timeouts.writeTotalConstant = 50;
    port.SetTimeouts(timeouts);
    char buffer[16] = {};
    // Nothing came: the read ends empty when its time is up.
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    ASSERT_EQ(write(line.master, "$A*41\r\n", 7), 7);
    timeouts.readTotalConstant = 5000;
    port.SetTimeouts(timeouts);
    // Seven bytes were sent. Asking for three returns as soon as three are there and leaves four
    // waiting for the next read.
    EXPECT_EQ(port.Read(buffer, 3), 3);
    EXPECT_EQ(port.BytesWaiting(), 4);
    EXPECT_EQ(port.Read(buffer + 3, 4), 4);
    EXPECT_EQ(std::string(buffer, 7), "$A*41\r\n");
    EXPECT_EQ(port.Write("$B*42\r\n", 7), 7);
    // One byte larger than the message, so an added byte would show: output processing that put a
    // carriage return before the newline would make the count 8.
    char far[8] = {};
    EXPECT_EQ(read(line.master, far, sizeof far), 7);
    EXPECT_EQ(std::string(far, 7), "$B*42\r\n");
}

TEST(SerialPort, LineThatHungUpThrowsItsErrno) {
    PseudoTerminal line;
    CSerialPort port;
    port.OpenPath(line.path.c_str(), 38400);
    // The port stays open while its far end goes away, so the error has to come from the
    // operations themselves.
    line.Hangup();
    // Pass 0 asks for waiting bytes and pass 1 writes. Both must report the lost line as EIO.
    for (int operation = 0; operation < 2; ++operation) {
        try {
            if (operation == 0)
                port.BytesWaiting();
            else
                port.Write("x", 1);
            FAIL() << "no exception for operation " << operation;
        } catch (const CSerialException& e) {
            EXPECT_EQ(e.GetError(), EIO);
            char16_t text[64];
            EXPECT_TRUE(e.GetErrorMessage(text, 64));
            EXPECT_EQ(std::u16string(text), u"Input/output error");
            // The size counts the terminator: 6 leaves room for the five letters of "Input" and
            // the closing zero. A size of 0 has no room even for that zero, so the call returns
            // false.
            EXPECT_TRUE(e.GetErrorMessage(text, 6));
            EXPECT_EQ(std::u16string(text), u"Input");
            EXPECT_FALSE(e.GetErrorMessage(text, 0));
        }
    }
    char16_t text[8];
    EXPECT_FALSE(CSerialException(EIO).GetErrorMessage(nullptr, 8));
    // A code the system has no text for.
    EXPECT_FALSE(CSerialException(99999).GetErrorMessage(text, 8));
    // The buffer was never initialised here, so the zero is expected from the failed call, which
    // leaves an empty text behind.
    EXPECT_EQ(text[0], 0);
}

TEST(SerialPort, DeviceThatCannotBeUsedLeavesThePortClosedWithoutThrowing) {
    testsupport::TempFolder folder;
    testsupport::WriteBytes(folder.File("plain"), "not a line");
    PseudoTerminal line;
    // Paths and rates go in pairs: a device that is missing, a regular file that is no terminal,
    // and a working line asked for an unsupported rate. The last one shows that a failure after
    // the device was found also leaves the port closed.
    const std::string paths[] = {"/nonexistent/ttyUSB0", folder.File("plain"), line.path};
    const int rates[] = {38400, 38400, 12345};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(paths[i]);
        CSerialPort port;
        port.OpenPath(paths[i].c_str(), rates[i]);
        EXPECT_FALSE(port.IsOpen());
        port.Close();
    }
    CSerialPort port;
    // Port number 0 names no device; its path is empty in the table of the next test.
    port.Open(0, 38400);
    EXPECT_FALSE(port.IsOpen());
}

// Numbers 1 to 100 are ttyUSB0 to ttyUSB99, 101 to 200 are ttyACM0 to ttyACM99, and 201 to 255 are
// ttyS0 to ttyS54. Anything outside gives an empty path.
TEST(SerialPortPaths, PortNumbersNameDevicesByOneRule) {
    const struct {
        int port;
        const char* path;
    } devices[] = {{1, "/dev/ttyUSB0"},
                   {2, "/dev/ttyUSB1"},
                   {100, "/dev/ttyUSB99"},
                   {101, "/dev/ttyACM0"},
                   {200, "/dev/ttyACM99"},
                   {201, "/dev/ttyS0"},
                   {255, "/dev/ttyS54"},
                   {0, ""},
                   {256, ""},
                   {-3, ""}};
    for (const auto& d : devices)
        EXPECT_EQ(platform::SerialPortDevicePath(d.port), d.path) << d.port;
    // The reverse direction, where 0 means no port. ttyUSB100 would come out as 101, which belongs
    // to ttyACM0, and ttyS55 as 256, so both are refused. So are a leading zero, missing digits
    // and trailing letters, which keeps one name for each number.
    const struct {
        const char* tty;
        int port;
    } names[] = {{"ttyUSB0", 1},  {"ttyUSB99", 100}, {"ttyUSB100", 0}, {"ttyUSB01", 0},
                 {"ttyUSB", 0},   {"ttyUSBx", 0},    {"ttyACM3", 104}, {"ttyS0", 201},
                 {"ttyS54", 255}, {"ttyS55", 0},     {"tty0", 0},      {"console", 0},
                 {"ttyUSB1a", 0}};
    for (const auto& n : names) EXPECT_EQ(platform::SerialPortNumberOfTty(n.tty), n.port) << n.tty;
}

TEST(SerialPortPaths, SettingOrEnvironmentPointsANumberAnywhere) {
    auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, platform::kSerialPortsKey,
                                           platform::kKeySetValue, true);
    ASSERT_TRUE(key);
    // Value names are compared without case.
    ASSERT_TRUE(
        key->WriteValue({u"com5", platform::kSettingsText, platform::TextData(u"/dev/rfcomm0")}));
    EXPECT_EQ(platform::SerialPortDevicePath(5), "/dev/rfcomm0");
    // Port 6 has no setting of its own and still follows the numbering rule.
    EXPECT_EQ(platform::SerialPortDevicePath(6), "/dev/ttyUSB5");
    setenv("GTS_COM5", "/dev/pts/9", 1);
    // The setting for port 5 is still stored, so this shows the environment variable winning over
    // it.
    EXPECT_EQ(platform::SerialPortDevicePath(5), "/dev/pts/9");
    unsetenv("GTS_COM5");

    // Opening a port number opens the device it is pointed at.
    PseudoTerminal line;
    // By the rule, port 9 would be /dev/ttyUSB8. The variable is removed at the end because it
    // would otherwise last for the whole process and reach later tests.
    setenv("GTS_COM9", line.path.c_str(), 1);
    CSerialPort port;
    port.Open(9, 38400);
    EXPECT_TRUE(port.IsOpen());
    unsetenv("GTS_COM9");
}

}  // namespace
