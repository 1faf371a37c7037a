// LogRecord_S: one fix decoded from a logger memory dump, and LogRecordBuf_C: the fixes of one
// dump in logging order, taking only those that can be real fixes.
#pragma once

#include <cstdint>
#include <memory>

struct LogRecord_S {
    int64_t time = 0;  // seconds since 1970 UTC
    int32_t valid = 0;
    double lat = 0;
    double lon = 0;
    float height = 0;  // metres
    float speed = 0;   // km/h; -1 drops the fix from the conversion
    float temperature = 0;
    float heartRate = 0;
    float cadence = 0;
    float airPressure = 0;
    int32_t pdop = 0;
    int32_t hdop = 0;
    int32_t vdop = 0;
    int32_t button = 0;   // logged because the user pressed the logger's button
    uint8_t wayMark = 0;  // a waypoint marker preceded the fix
    uint8_t logMark = 0;  // a new-log marker preceded the fix

    void Zero() { *this = LogRecord_S(); }
    // Time, position, height, speed and button, floating values compared exactly.
    bool Equals(const LogRecord_S& other) const;
    bool Differs(const LogRecord_S& other) const { return !Equals(other); }
    // Valid, strictly inside the window (start, end), not erased flash (0xFFFFFFFF), and a
    // position on the globe (bounds included).
    bool IsAcceptable(int64_t start, int64_t end) const;
};

class LogRecordBuf_C {
  public:
    // The first block is small (most buffers hold one short log); it then grows to 8192
    // entries and doubles from there, so that filling it with a whole log copies each entry
    // only a few times.
    static constexpr int32_t kFirstBlock = 1024;
    static constexpr int32_t kGrowStep = 8192;
    static constexpr int64_t kErasedTime = 0xFFFFFFFFLL;
    // How far past now (or past the window start, when the clock is behind it) a fix may lie.
    static constexpr int64_t kWindowSpan = 157680000;  // 5 x 365 days

    // The window runs from 2000-01-01 00:00:00 local time to kWindowSpan past now.
    LogRecordBuf_C();
    LogRecordBuf_C(const LogRecordBuf_C&) = delete;
    LogRecordBuf_C& operator=(const LogRecordBuf_C&) = delete;

    // Appends a copy with the marks set by the flags. Refused (false, marks lost) when the
    // record is not acceptable, when it equals the last stored record, or when the buffer
    // cannot grow (it then stays as it was).
    bool Add(const LogRecord_S& record, bool wayFlag, bool logFlag);
    // An index outside [0, count) gives record 0.
    const LogRecord_S& GetAt(int32_t index) const;
    LogRecord_S& GetAt(int32_t index);
    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    int64_t GetWindowStart() const { return m_windowStart; }
    int64_t GetWindowEnd() const { return m_windowEnd; }

  private:
    struct FreeBlock {
        void operator()(LogRecord_S* block) const;
    };
    bool Grow();

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    int64_t m_windowStart = 0;
    int64_t m_windowEnd = 0;
    std::unique_ptr<LogRecord_S, FreeBlock> m_records;
    // What GetAt gives while there is no block.
    LogRecord_S m_none;
};

// The capacity a log buffer of this capacity grows to: the first block, then kGrowStep
// entries, then twice as many each time; the same when it cannot grow.
int32_t LogBuffer_NextCapacity(int32_t capacity);

// Seconds since 1970 of 2000-01-01 00:00:00 in the local time zone: the earliest time a
// logger can have logged.
int64_t LogWindowStartLocal();
