/*
 * Drives a serial line through a non-blocking descriptor and keeps the time-outs itself with poll.
 * Open turns a port number into a path, and OpenPath claims the line and sets it to raw mode. Read
 * and Write each hand a small step function to Transfer, which tries the call first and goes to
 * WaitReady when no byte moved. They share m_fd, where -1 means closed: transfers, BytesWaiting
 * and SetBaudRate then throw EBADF. A failure during opening leaves the port closed instead of
 * throwing.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/serial_port_paths.h"

namespace {

struct BaudEntry {
    int rate;
    speed_t speed;
};

constexpr BaudEntry kBauds[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// termios takes the B constants, not the plain number. For a rate outside the table speed stays
// unset, so callers must test the result before using it.
bool SpeedOf(int rate, speed_t& speed) {
    for (const auto& entry : kBauds) {
        if (entry.rate == rate) {
            speed = entry.speed;
            return true;
        }
    }
    return false;
}

// The steady clock keeps a change of the system time from stretching or cutting a time-out.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits until the line is ready for events or the deadline passed; throws for a line that
// hung up or failed. False when the time ran out.
bool WaitReady(int fd, short events, int64_t deadline) {
    for (;;) {
        // Worked out anew in each round, so a signal that interrupts poll does not extend the
        // wait. Once the deadline has passed, poll still looks once without waiting and can report
        // a ready line.
        const int64_t left = deadline - NowMs();
        pollfd pfd{fd, events, 0};
        const int n = poll(&pfd, 1, left > 0 ? static_cast<int>(left) : 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowSerialException();
        }
        if (n == 0) return false;
        // Tested before the failure flags: a line that hung up with bytes still unread reports
        // both, and those bytes are to be read first.
        if (pfd.revents & events) return true;
        // Hung up or failed with nothing to read: the device is gone.
        ThrowSerialException(pfd.revents & POLLNVAL ? EBADF : EIO);
    }
}

}  // namespace

bool CSerialException::GetErrorMessage(char16_t* buffer, int length) const {
    if (!buffer || length <= 0) return false;
    buffer[0] = 0;
    const char* text = strerrordesc_np(m_error);
    if (!text) return false;
    // Stopping at length - 1 leaves room for the terminator: a length of 4 takes at most 3
    // characters. The cast to unsigned char keeps bytes above 127 from being sign-extended.
    int i = 0;
    for (; text[i] && i < length - 1; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
    buffer[i] = 0;
    return true;
}

void ThrowSerialException(int code) {
    // errno is read here, so a caller without a code must come straight from the failing call,
    // before another call can change it.
    throw CSerialException(code != 0 ? code : errno);
}

CSerialPort::~CSerialPort() {
    Close();
}

void CSerialPort::Open(int port, int baudRate) {
    Close();
    const std::string path = platform::SerialPortDevicePath(port);
    if (!path.empty()) OpenPath(path.c_str(), baudRate);
}

void CSerialPort::OpenPath(const char* path, int baudRate) {
    Close();
    // O_NOCTTY keeps the line from becoming the program's controlling terminal. O_NONBLOCK keeps
    // open from waiting for a carrier, and lets later reads and writes come back with EAGAIN,
    // which Transfer relies on.
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    // Set before the checks below, so that Close can undo a half-finished open.
    m_fd = fd;
    // A second program on the line would take the device's answers: keep the line to us.
    termios tio{};
    speed_t speed;
    // tcgetattr fails for anything that is not a terminal line, and SpeedOf for a rate outside the
    // table.
    if (ioctl(fd, TIOCEXCL) != 0 || tcgetattr(fd, &tio) != 0 || !SpeedOf(baudRate, speed)) {
        Close();
        return;
    }
    cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines, so a device that raises no carrier still works;
    // CREAD turns the receiver on.
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Reads never block in the driver: the time-outs are ours.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0 ||
        tcsetattr(fd, TCSANOW, &tio) != 0) {
        Close();
        return;
    }
    // Drops bytes that came in before the new settings applied, so they do not turn up in the
    // first Read.
    tcflush(fd, TCIOFLUSH);
}

void CSerialPort::Close() {
    if (m_fd < 0) return;
    // Exclusive use belongs to the line and not to this descriptor, so it is given back while the
    // descriptor is still open.
    ioctl(m_fd, TIOCNXCL);
    close(m_fd);
    m_fd = -1;
}

int CSerialPort::Read(void* buffer, int count) {
    return Transfer(count, POLLIN, m_timeouts.readTotalMultiplier, m_timeouts.readTotalConstant,
                    [&](int done) {
                        return read(m_fd, static_cast<uint8_t*>(buffer) + done,
                                    static_cast<size_t>(count - done));
                    });
}

int CSerialPort::Write(const void* buffer, int count) {
    return Transfer(count, POLLOUT, m_timeouts.writeTotalMultiplier, m_timeouts.writeTotalConstant,
                    [&](int done) {
                        return write(m_fd, static_cast<const uint8_t*>(buffer) + done,
                                     static_cast<size_t>(count - done));
                    });
}

template <class Step>
int CSerialPort::Transfer(int count, short events, int multiplier, int constant, Step step) {
    if (m_fd < 0) ThrowSerialException(EBADF);
    if (count <= 0) return 0;
    // One deadline covers the whole transfer: 100 bytes with multiplier 2 and constant 50 get 2 x
    // 100 + 50 = 250 ms. The product is made in 64 bits so that it cannot overflow an int. With
    // both at 0, the transfer takes what can move at once.
    const int64_t deadline = NowMs() + int64_t(multiplier) * count + constant;
    int done = 0;
    while (done < count) {
        const ssize_t n = step(done);
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN and a result of 0 go on to the wait below; when that runs out of time, the count
        // moved so far is returned.
        if (n < 0 && errno != EAGAIN) ThrowSerialException();
        // A read gives 0 on a line that hung up as well as on an empty one: poll tells them
        // apart.
        if (!WaitReady(m_fd, events, deadline)) break;
    }
    return done;
}

int CSerialPort::BytesWaiting() {
    if (m_fd < 0) ThrowSerialException(EBADF);
    int n = 0;
    if (ioctl(m_fd, FIONREAD, &n) != 0) ThrowSerialException();
    if (n > 0) return n;
    // FIONREAD gives 0 for a quiet line and can do so for one that hung up, so a poll without
    // waiting looks for the hang-up. Bytes still unread were reported above, before this check.
    pollfd pfd{m_fd, POLLIN, 0};
    if (poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))
        ThrowSerialException(EIO);
    return 0;
}

void CSerialPort::SetBaudRate(int baudRate) {
    if (m_fd < 0) ThrowSerialException(EBADF);
    speed_t speed;
    if (!SpeedOf(baudRate, speed)) ThrowSerialException(EINVAL);
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0) ThrowSerialException();
    // TCSADRAIN lets output already queued leave at the old rate before the new one applies.
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0 ||
        tcsetattr(m_fd, TCSADRAIN, &tio) != 0)
        ThrowSerialException();
}
