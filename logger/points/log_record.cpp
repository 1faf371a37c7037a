/*
 * Collects the fixes of a memory dump in one contiguous block, turning away impossible ones and
 * immediate repeats. Add checks the record, compares it with the last one stored, grows the block
 * when it is full, and then sets the marks on the stored copy. The growth rule and the window
 * start are free functions, which the point buffer uses as well.
 */
#include "logger/points/log_record.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <type_traits>

// Records move between blocks as bytes.
static_assert(std::is_trivially_copyable<LogRecord_S>::value, "LogRecord_S is copied as bytes");
// FreeBlock releases the memory without running destructors.
static_assert(std::is_trivially_destructible<LogRecord_S>::value, "LogRecord_S owns nothing");

// Sensor values and marks are left out, so a fix that differs only in heart rate still counts as a
// repeat.
bool LogRecord_S::Equals(const LogRecord_S& other) const {
    return time == other.time && lat == other.lat && lon == other.lon && height == other.height &&
           speed == other.speed && button == other.button;
}

bool LogRecord_S::IsAcceptable(int64_t start, int64_t end) const {
    return valid == 1 && start < time && time < end && time != LogRecordBuf_C::kErasedTime &&
           lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

// From 0 the steps are 1024, 8192, 16384 and so on; a capacity in between, such as 3000, goes to
// 8192. INT32_MAX gives itself, which callers take as no room.
int32_t LogBuffer_NextCapacity(int32_t capacity) {
    if (capacity < LogRecordBuf_C::kFirstBlock) return LogRecordBuf_C::kFirstBlock;
    if (capacity < LogRecordBuf_C::kGrowStep) return LogRecordBuf_C::kGrowStep;
    return capacity <= INT32_MAX / 2 ? capacity * 2 : INT32_MAX;
}

int64_t LogWindowStartLocal() {
    std::tm t{};
    // tm_year counts from 1900, so 100 is 2000.
    t.tm_year = 100;
    t.tm_mon = 0;
    t.tm_mday = 1;
    // Leaves it to mktime to find out whether daylight saving time applied.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

LogRecordBuf_C::LogRecordBuf_C() : m_windowStart(LogWindowStartLocal()) {
    m_windowEnd = std::max<int64_t>(std::time(nullptr), m_windowStart) + kWindowSpan;
}

void LogRecordBuf_C::FreeBlock::operator()(LogRecord_S* block) const {
    std::free(block);
}

bool LogRecordBuf_C::Grow() {
    const int32_t capacity = LogBuffer_NextCapacity(m_capacity);
    if (capacity <= m_capacity) return false;
    // Records are plain bytes, so the block can grow in place; slots past the count are never
    // read (GetAt gives record 0 for them), so they need no filling.
    void* block = std::realloc(m_records.get(), size_t(capacity) * sizeof(LogRecord_S));
    // A failed realloc leaves the old block valid, and m_records still owns it.
    if (!block) return false;
    // realloc has already disposed of the old block, so the pointer must be let go; reset alone
    // would free it a second time.
    m_records.release();
    m_records.reset(static_cast<LogRecord_S*>(block));
    m_capacity = capacity;
    return true;
}

bool LogRecordBuf_C::Add(const LogRecord_S& record, bool wayFlag, bool logFlag) {
    if (!record.IsAcceptable(m_windowStart, m_windowEnd)) return false;
    if (m_count > 0 && record.Equals(m_records.get()[m_count - 1])) return false;
    if (m_count == m_capacity && !Grow()) return false;
    LogRecord_S& slot = m_records.get()[m_count];
    slot = record;
    // The flags only set marks; one already in the record stays.
    if (wayFlag) slot.wayMark = 1;
    if (logFlag) slot.logMark = 1;
    ++m_count;
    return true;
}

const LogRecord_S& LogRecordBuf_C::GetAt(int32_t index) const {
    // A block is made only by an Add that then stores into it, so record 0 exists whenever there
    // is a block.
    if (!m_records) return m_none;
    return m_records.get()[index >= 0 && index < m_count ? index : 0];
}

LogRecord_S& LogRecordBuf_C::GetAt(int32_t index) {
    if (!m_records) return m_none;
    return m_records.get()[index >= 0 && index < m_count ? index : 0];
}
