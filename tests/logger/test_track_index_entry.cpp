// The names the read-log dialogs show for the tracks of a sport logger's index: the device's
// own name (bytes it cannot show as blanks), or one made from the start time and the user name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "logger/link/track_index_entry.h"
#include "tests/logger/session_test_util.h"

namespace {

using sessiontest::IndexRecord;

using TrackIndexEntryTest = sessiontest::UtcTest;

// Checks how a raw index record turns into a TrackIndexEntry: bytes are built with IndexRecord,
// handed to Set, and read back through displayName and the accessors. One test varies the name,
// start time and user name, the other the numeric fields.
std::string DisplayName(const std::string& record, const char* userName) {
    TrackIndexEntry entry;
    // The 0x55 fill makes a field that Set leaves untouched show up as garbage, so the zero in
    // selected must come from Set.
    std::memset(&entry, 0x55, sizeof entry);
    entry.Set(reinterpret_cast<const uint8_t*>(record.data()), userName);
    EXPECT_EQ(entry.selected, 0);
    return entry.displayName;
}

TEST_F(TrackIndexEntryTest, DisplayNames) {
    // 2011-11-01 14:05:09 UTC.
    const uint32_t start = 373471509;
    const std::string longUser(70, 'u');
    // Bytes above 127 turn into blanks inside a name, but one in first place makes the track count
    // as unnamed. The 70-character user name fills all 63 characters, leaving no room for the
    // date.
    const struct {
        const char* what;
        std::string nameBytes;
        uint32_t start;
        const char* userName;
        std::string expected;
    } cases[] = {
        {"named", "Morning Run", start, "Ann", "Morning Run"},
        {"short name", "Hill", start, "Ann", "Hill"},
        {"bytes it cannot show", "A\xff\x80z", start, "", "A  z"},
        {"unnamed, user name", "", start, "Ann", "Ann-20111101-14:05"},
        {"unnamed, no user name", "", start, "", "track-20111101-14:05"},
        {"unnamed, null user name", "", 0, nullptr, "track-20000101-00:00"},
        {"first byte above 127", "\xc3\xa9t\xc3\xa9", start, "", "track-20111101-14:05"},
        {"long user name", "", start, longUser.c_str(), std::string(63, 'u')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IndexRecord record;
        record.name = c.nameBytes;
        record.start = c.start;
        EXPECT_EQ(DisplayName(record.Bytes(), c.userName), c.expected);
    }
}

TEST_F(TrackIndexEntryTest, FieldsOfTheIndexRecord) {
    IndexRecord record;
    record.sport = 3;
    // Seconds count from 2000-01-01, so 86400 is one day later, hence 20000102 in the name below.
    record.start = 86400;
    // This and the record count exceed 65535, so reading only 16 bits would fail.
    record.firstRecord = 70000;
    record.records = 123456;
    record.calories = 812;
    std::string bytes = record.Bytes();
    // Low byte first: 0x10 + 0x27 * 256 = 10000.
    bytes[24] = 0x10;  // 0x2710 metres
    bytes[25] = 0x27;
    TrackIndexEntry entry;
    entry.Set(reinterpret_cast<const uint8_t*>(bytes.data()), "");
    EXPECT_EQ(entry.SportValue(), 3);
    EXPECT_EQ(entry.StartTime(), 86400u);
    EXPECT_EQ(entry.LengthMetres(), 10000u);
    EXPECT_EQ(entry.FirstRecord(), 70000u);
    EXPECT_EQ(entry.RecordCount(), 123456u);
    EXPECT_EQ(entry.Calories(), 812);
    EXPECT_STREQ(entry.displayName, "track-20000102-00:00");
}

}  // namespace
