/*
 * Fills, empties and copies two capped lists and a flag. A full list refuses the addition and
 * stays unchanged, so callers must look at the result.
 */
#include "logger/link/logger_option_lists.h"

void LoggerOptionLists::Clear() {
    m_flag = 0;
    m_ranges.clear();
    m_entries.clear();
}

void LoggerOptionLists::CopyFrom(const LoggerOptionLists& other) {
    // Without this, Clear would empty the source before it is copied.
    if (&other == this) return;
    Clear();
    m_flag = other.m_flag;
    m_ranges = other.m_ranges;
    m_entries = other.m_entries;
}

bool LoggerOptionLists::AddRange(int32_t value, uint32_t first, uint32_t second) {
    if (GetRangeCount() >= kMaxRanges) return false;
    m_ranges.push_back({value, first, second});
    return true;
}

bool LoggerOptionLists::AddEntry(const uint8_t bytes[3], int32_t value) {
    if (GetEntryCount() >= kMaxEntries) return false;
    Entry e;
    for (int i = 0; i < 3; ++i) e.bytes[i] = bytes[i];
    e.value = value;
    m_entries.push_back(e);
    return true;
}
