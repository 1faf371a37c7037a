// Helpers for the logger session's tests: a record of the progress reports, port numbers pointed
// at devices for a scan, index and track records a sport fake holds, and a fake of any family
// with a session on its port.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "logger/session/logger_session.h"
#include "tests/logger/logger_test_util.h"
#include "tests/support/test_files.h"

namespace sessiontest {

struct Report {
    int position;
    int code;
    int64_t value;
    bool operator==(const Report& o) const {
        return position == o.position && code == o.code && value == o.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Report& r) {
    return out << "(" << r.position << ", " << r.code << ", " << r.value << ")";
}

// Every report the session made; it answers false to the report number cancelAt (from 0).
struct ProgressLog {
    std::vector<Report> reports;
    size_t cancelAt = SIZE_MAX;

    static bool Callback(int position, void* self, int code, int64_t value1, int64_t) {
        auto* me = static_cast<ProgressLog*>(self);
        me->reports.push_back({position, code, value1});
        return me->reports.size() - 1 != me->cancelAt;
    }
    // The reports of the code, in order.
    std::vector<Report> Of(int code) const {
        std::vector<Report> out;
        for (const Report& r : reports) {
            if (r.code == code) out.push_back(r);
        }
        return out;
    }
};

// Points a port number at a device path (through GTS_COM<n>) while it lives.
class PortMapping {
  public:
    PortMapping(int port, const std::string& path) : m_name("GTS_COM" + std::to_string(port)) {
        setenv(m_name.c_str(), path.c_str(), 1);
    }
    ~PortMapping() { unsetenv(m_name.c_str()); }
    PortMapping(const PortMapping&) = delete;
    PortMapping& operator=(const PortMapping&) = delete;

  private:
    std::string m_name;
};

// Names made from local times are checked with the computer's clock set to UTC.
class UtcTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = getenv("TZ")) m_oldTz = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override {
        if (m_oldTz.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_oldTz.c_str(), 1);
        tzset();
    }

  private:
    std::string m_oldTz;
};

// A 64-byte track index record.
struct IndexRecord {
    int sport = 0;
    std::string name;  // up to 11 bytes; empty: no name
    uint32_t start = 0;
    uint32_t firstRecord = 0;
    uint32_t records = 0;
    uint16_t calories = 0;

    std::string Bytes() const {
        std::string bytes(64, '\0');
        auto* b = reinterpret_cast<uint8_t*>(bytes.data());
        b[2] = static_cast<uint8_t>(sport);
        std::memcpy(b + 4, name.data(), std::min<size_t>(name.size(), 11));
        quvoPutU32(b + 16, start);
        quvoPutU32(b + 28, firstRecord);
        quvoPutU32(b + 32, records);
        quvoPutU16(b + 40, calories);
        return bytes;
    }
};

// A 32-byte track record.
inline std::string TrackRecord(uint32_t time, float lat, float lon, int16_t elevation,
                               uint16_t speedTenths) {
    std::string bytes(32, '\0');
    auto* b = reinterpret_cast<uint8_t*>(bytes.data());
    quvoPutU32(b, time);
    quvoPutF32(b + 4, lat);
    quvoPutF32(b + 8, lon);
    quvoPutU16(b + 12, static_cast<uint16_t>(elevation));
    quvoPutU16(b + 14, speedTenths);
    return bytes;
}

// A fake logger on port kFakePort with a session that reaches it by the fixed port, with short
// spans, on the given clock or on a clock of its own (ScaledClock(clockFactor, holdTime));
// what the fake receives in uploads lands in Uploaded().
struct SessionFake {
    explicit SessionFake(const std::vector<std::string>& options,
                         LoggerClock* sessionClock = nullptr, int clockFactor = 5,
                         bool holdTime = false)
        : clock(clockFactor, holdTime),
          fake(loggertest::Concat(options, {"--upload-file", folder.File("uploaded")})),
          session(sessionClock ? *sessionClock : clock) {
        fake.MapToPort(loggertest::kFakePort);
        session.Init(0, loggertest::kFakePort, &ProgressLog::Callback, &progress);
    }
    // How many sentences the fake has received so far.
    size_t Mark() const { return fake.Received().size(); }
    // The bodies the fake received after the mark.
    std::vector<std::string> ReceivedSince(size_t mark) const {
        const auto received = fake.Received();
        return std::vector<std::string>(received.begin() + static_cast<long>(mark), received.end());
    }
    // What the fake kept of its uploads, once it logged whole uploads of these lengths (the
    // link does not wait for the device to file the last block).
    std::string Uploaded(const std::vector<int>& lengths = {}) const {
        std::map<int, int> times;
        for (int length : lengths) ++times[length];
        for (const auto& [length, n] : times) {
            EXPECT_TRUE(fake.WaitForLine("upload " + std::to_string(length) + " ok",
                                         loggertest::kWaitMs, n))
                << "no upload of " << length << " bytes";
        }
        return testsupport::ReadBytes(folder.File("uploaded"));
    }

    loggertest::ShortSpans spans;
    testsupport::TempFolder folder;
    loggertest::ScaledClock clock;
    FakeLoggerProcess fake;
    ProgressLog progress;
    LoggerSession session;  // closed before the fake ends and the spans lengthen
};

// A file laid out field by field.
class Layout {
  public:
    Layout& U8(uint8_t v) {
        m_bytes += static_cast<char>(v);
        return *this;
    }
    Layout& U16(uint16_t v) { return Put(2, v); }
    Layout& U32(uint32_t v) { return Put(4, v); }
    Layout& F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    Layout& Text(const std::string& text, size_t width) {
        std::string field = text.substr(0, width);
        field.resize(width, '\0');
        m_bytes += field;
        return *this;
    }
    Layout& Units(const std::u16string& units, size_t width) {
        for (size_t i = 0; i < width / 2; ++i) U16(i < units.size() ? units[i] : 0);
        return *this;
    }
    Layout& Raw(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

  private:
    Layout& Put(int n, uint32_t v) {
        for (int i = 0; i < n; ++i) m_bytes += static_cast<char>(v >> (8 * i));
        return *this;
    }
    std::string m_bytes;
};

// Glyph cells that tell which unit and which cell drew them.
inline void StubGlyphs(const char16_t* text, int n, unsigned char* out) {
    for (int cell = 0; cell < n; ++cell) {
        for (int k = 0; k < 32; ++k)
            out[cell * 32 + k] = static_cast<unsigned char>(text[cell] + k);
    }
}

inline std::string StubGlyphBytes(const std::u16string& units) {
    std::string bytes;
    for (char16_t u : units) {
        for (int k = 0; k < 32; ++k) bytes += static_cast<char>(u + k);
    }
    return bytes;
}

// Writes the bytes as a file of the folder; its path.
inline std::string WriteFile(const testsupport::TempFolder& folder, const std::string& name,
                             const std::string& bytes) {
    testsupport::WriteBytes(folder.File(name), bytes);
    return folder.File(name);
}

}  // namespace sessiontest
