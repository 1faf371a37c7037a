/*
 * Keeps log records in a growable block and filters them as they arrive. Add checks each record
 * against the time window set up in the constructor and against the record stored last, then grows
 * the block if it is full and copies the record in. LogWindowStartLocal gives the start of that
 * window and of the one LogPointBuf_C uses.
 */
#include "logger/log_record.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <type_traits>

// Records move between blocks as bytes.
static_assert(std::is_trivially_copyable<LogRecord_S>::value, "LogRecord_S is copied as bytes");

// Leaves out valid, wayMark and logMark, so records that differ only there count as equal.
bool LogRecord_S::Equals(const LogRecord_S& other) const {
    return time == other.time && lat == other.lat && lon == other.lon && height == other.height &&
           speed == other.speed && button == other.button;
}

bool LogRecord_S::IsAcceptable(int64_t start, int64_t end) const {
    return valid == 1 && start < time && time < end && time != LogRecordBuf_C::kErasedTime &&
           lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

int64_t LogWindowStartLocal() {
    std::tm t{};
    // tm_year counts from 1900, so this is local midnight on 1 January 2000.
    t.tm_year = 100;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

LogRecordBuf_C::LogRecordBuf_C() : m_windowStart(LogWindowStartLocal()) {
    // With a system clock set before 2000 the end could fall before the start; taking the later of
    // the two keeps the window open.
    m_windowEnd = std::max<int64_t>(std::time(nullptr), m_windowStart) + kWindowSpan;
    m_records.reset(new (std::nothrow) LogRecord_S[kGrowStep]);
    if (m_records) m_capacity = kGrowStep;
}

bool LogRecordBuf_C::Grow() {
    // Whole logs hold hundreds of thousands of fixes: growing geometrically keeps the copying
    // linear in the size of the log.
    const int64_t wanted =
        std::max<int64_t>(int64_t(m_capacity) + kGrowStep, int64_t(m_capacity) * 2);
    // Once the capacity is INT32_MAX it can rise no further, and the next line gives up.
    const int32_t capacity = static_cast<int32_t>(std::min<int64_t>(wanted, INT32_MAX));
    if (capacity <= m_capacity) return false;
    std::unique_ptr<LogRecord_S[]> block(new (std::nothrow) LogRecord_S[capacity]);
    if (!block) return false;
    if (m_count > 0) std::memcpy(block.get(), m_records.get(), sizeof(LogRecord_S) * m_count);
    m_records = std::move(block);
    m_capacity = capacity;
    return true;
}

bool LogRecordBuf_C::Add(const LogRecord_S& record, bool wayFlag, bool logFlag) {
    if (!record.IsAcceptable(m_windowStart, m_windowEnd)) return false;
    // Only the previous record is compared; a repeat returns false like a refused record, and its
    // flags are dropped with it.
    if (m_count > 0 && record.Equals(m_records[m_count - 1])) return false;
    if (m_count == m_capacity && !Grow()) return false;
    LogRecord_S& slot = m_records[m_count];
    slot = record;
    if (wayFlag) slot.wayMark = 1;
    if (logFlag) slot.logMark = 1;
    ++m_count;
    return true;
}

const LogRecord_S& LogRecordBuf_C::GetAt(int32_t index) const {
    if (!m_records) return m_none;
    return m_records[index >= 0 && index < m_count ? index : 0];
}

LogRecord_S& LogRecordBuf_C::GetAt(int32_t index) {
    if (!m_records) return m_none;
    return m_records[index >= 0 && index < m_count ? index : 0];
}
