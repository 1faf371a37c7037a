// LoggerOptionLists: two small option lists kept inside the device information record: up to
// three range entries and up to 21 byte-triple entries, each list in the order added.
#pragma once

#include <cstdint>
#include <vector>

class LoggerOptionLists {
  public:
    static constexpr int32_t kMaxRanges = 3;
    static constexpr int32_t kMaxEntries = 21;

    struct Range {
        int32_t value = 0;
        uint32_t first = 0;
        uint32_t second = 0;
    };
    struct Entry {
        uint8_t bytes[3] = {0, 0, 0};
        int32_t value = 0;
    };

    // Both lists emptied; flag 0.
    void Clear();
    // Clears, takes the other's flag, then copies of the other's entries in their order.
    void CopyFrom(const LoggerOptionLists& other);
    // Appended at the tail; false when the list is full.
    bool AddRange(int32_t value, uint32_t first, uint32_t second);
    bool AddEntry(const uint8_t bytes[3], int32_t value);

    uint8_t GetFlag() const { return m_flag; }
    void SetFlag(uint8_t flag) { m_flag = flag; }
    int32_t GetRangeCount() const { return static_cast<int32_t>(m_ranges.size()); }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    const std::vector<Range>& GetRanges() const { return m_ranges; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

  private:
    uint8_t m_flag = 0;
    std::vector<Range> m_ranges;
    std::vector<Entry> m_entries;
};
