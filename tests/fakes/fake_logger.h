// The fake logger's line: a pseudo-terminal whose other end the program under test opens as
// its serial port. It frames the device's replies, checks the frames it receives, spoils replies
// as its faults say, keeps late replies back, and logs what happened (fake_logger_config.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/fakes/fake_device.h"
#include "tests/fakes/fake_logger_config.h"

class FakeLogger {
  public:
    explicit FakeLogger(const FakeLoggerConfig& config);
    ~FakeLogger();
    FakeLogger(const FakeLogger&) = delete;
    FakeLogger& operator=(const FakeLogger&) = delete;

    // Makes the pseudo-terminal (raw, so nothing is echoed before the program opens it);
    // false when the system has none to give.
    bool OpenLine();
    // The device path the program under test opens.
    std::string DevicePath() const;
    // Serves until standard input closes or a hangup fault ends the line; the exit status.
    int Run();

  private:
    struct Fault {
        FakeFault rule;
        int used = 0;
    };

    void OnBytes(const char* data, size_t count);
    void OnFrame(const std::string& text);
    void Answer(const std::string& body);
    // Takes one byte of an upload block's data; true when the device waited for it.
    bool TakeRawByte(char c);
    // Spoils the replies as the mode says and queues what goes out instead.
    void Spoil(const std::string& mode, const std::vector<std::string>& replies);
    // The fault that applies to a command, counting its use; null when none.
    const FakeFault* TakeFault(const std::string& body);
    void Queue(std::string bytes, int delayMs, const std::string& logText);
    // Writes what is due; the milliseconds until the next chunk is due (-1: nothing waits).
    int Flush();
    int LineBaud() const;
    void Log(const std::string& line);

    FakeLoggerConfig m_config;
    FakeDevice m_device;
    std::vector<Fault> m_faults;
    int m_master = -1;
    // Held open so the line keeps its settings and never hangs up between the program's opens.
    int m_slave = -1;
    FILE* m_log = nullptr;
    bool m_inFrame = false;
    std::string m_frame;
    int m_frameBaud = 0;
    // The data of an upload block being received, and whether the LF of the CR that ended
    // its header is still to come.
    std::string m_raw;
    bool m_skipLineFeed = false;
    bool m_hungUp = false;
    struct Chunk {
        std::string bytes;
        std::string logText;
    };
    // By due time; chunks due together keep their order.
    std::multimap<int64_t, Chunk> m_output;
};
