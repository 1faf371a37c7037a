// One serial line to a device behind a USB-to-serial bridge, opened raw with 8 data bits, no
// parity, one stop bit and no flow control. Every failure after the open is thrown as a
// CSerialException that carries the errno of the failing call.
#pragma once

#include <cstdint>
#include <exception>

class CSerialException : public std::exception {
  public:
    explicit CSerialException(int error) : m_error(error) {}

    // The errno of the call that failed.
    int GetError() const { return m_error; }
    // The system's text for the code, cut to fit buffer (length units, terminator included).
    // False, with an empty text where there is room for one, when there is no buffer, the
    // length is not above 0, or the system has no text for the code.
    bool GetErrorMessage(char16_t* buffer, int length) const;
    const char* what() const noexcept override { return "serial port error"; }

  private:
    int m_error;
};

// Throws a CSerialException with code, or with the current errno when code is 0.
[[noreturn]] void ThrowSerialException(int code = 0);

// How long a read or a write may take in all: multiplier x bytes asked + constant, in
// milliseconds. A read returns what arrived within that time (possibly nothing); a write
// returns what could be handed to the driver within it.
struct SerialTimeouts {
    int readTotalMultiplier = 0;
    int readTotalConstant = 0;
    int writeTotalMultiplier = 0;
    int writeTotalConstant = 0;
};

class CSerialPort {
  public:
    CSerialPort() = default;
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Closes any open line first, then opens the device of the port number (see
    // platform::SerialPortDevicePath) for this process alone and applies the line settings at
    // the baud rate. Throws nothing: when the device is missing, busy, no serial line or
    // refuses the settings, the port stays closed (test IsOpen).
    void Open(int port, int baudRate);
    // The same for a device path.
    void OpenPath(const char* path, int baudRate);
    virtual bool IsOpen() const { return m_fd >= 0; }
    // Never throws.
    void Close();

    // Waits within the read time-outs for up to count bytes; returns how many came (0 when the
    // time ran out first).
    virtual int Read(void* buffer, int count);
    // Returns how many bytes the driver took within the write time-outs.
    virtual int Write(const void* buffer, int count);
    // Bytes received and not yet read. A line that has hung up (device unplugged, far end
    // closed) throws.
    virtual int BytesWaiting();
    // Throws for a rate the line cannot run at.
    virtual void SetBaudRate(int baudRate);
    void SetTimeouts(const SerialTimeouts& timeouts) { m_timeouts = timeouts; }

  private:
    // Moves count bytes, step(bytes done so far) at a time, within multiplier x count +
    // constant milliseconds.
    template <class Step>
    int Transfer(int count, short events, int multiplier, int constant, Step step);

    int m_fd = -1;
    SerialTimeouts m_timeouts;
};
