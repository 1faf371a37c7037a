/*
 * Turns the zone ids of the installed source into records with a readable name and a rule for the
 * current UTC year, filled by Load and searched by Find, whose pointers hold only until the next
 * Load or the list's end.
 */
#include "app/time_zone_list.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/utf16.h"

namespace {

int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc.tm_year + 1900;
}

// "(UTC+05:30) Asia/Kolkata"; the offset is the standard one, local time minus UTC.
std::u16string DisplayName(const std::u16string& id, int32_t bias) {
    if (bias == 0) return u"(UTC) " + id;
    // The bias is UTC minus local time, so the sign is turned for display and the magnitude split:
    // -330 gives 330, then 5 and 30, shown as +05:30.
    const int32_t offset = bias < 0 ? -bias : bias;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", bias < 0 ? '+' : '-', offset / 60, offset % 60);
    return u"(UTC" + platform::FromUtf8(text) + u") " + id;
}

}  // namespace

bool CTimeZoneList::Load() {
    m_records.clear();
    platform::TimeZoneSource* source = platform::GetTimeZoneSource();
    if (!source) return false;
    const int year = CurrentYear();
    for (const std::u16string& id : source->ZoneIds()) {
        TimeZoneRecord record;
        if (!source->Describe(id, year, &record.tzi)) continue;
        record.displayName = DisplayName(id, record.tzi.bias);
        record.keyName = id;
        record.standardName = id;
        m_records.push_back(std::move(record));
    }
    return true;
}

const platform::TimeZoneInfo* CTimeZoneList::Find(const std::u16string& standardName) const {
    for (const TimeZoneRecord& record : m_records) {
        if (record.standardName == standardName) return &record.tzi;
    }
    return nullptr;
}
