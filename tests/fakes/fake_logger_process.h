// A running fake logger for a test: starts the fake_logger program with the given options
// (fake_logger_config.h), points a serial port number at its pseudo-terminal for the program
// under test, and reads back the fake's log of what it received and sent.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class FakeLoggerProcess {
  public:
    // Starts the fake; Started() says whether it came up.
    explicit FakeLoggerProcess(const std::vector<std::string>& options);
    // Ends the fake (closing its standard input) and the port mapping.
    ~FakeLoggerProcess();
    FakeLoggerProcess(const FakeLoggerProcess&) = delete;
    FakeLoggerProcess& operator=(const FakeLoggerProcess&) = delete;

    bool Started() const { return !m_devicePath.empty(); }
    const std::string& DevicePath() const { return m_devicePath; }
    // Points the serial port number at the fake's device (through the GTS_COM<n> variable) for
    // the rest of the fake's life.
    void MapToPort(int port);

    // Every line the fake logged so far.
    std::vector<std::string> Log() const;
    // The bodies of the sentences the fake received (the "in" lines without their baud rate).
    std::vector<std::string> Received() const;
    // Waits until the log holds a line equal to line (`times` of them); false after timeoutMs
    // of real time.
    bool WaitForLine(const std::string& line, int timeoutMs, int times = 1) const;
    // Waits until the fake process ended by itself (a hangup fault); false after timeoutMs.
    bool WaitForExit(int timeoutMs);

  private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::string m_logFile;
    std::string m_devicePath;
    int m_mappedPort = 0;
};
