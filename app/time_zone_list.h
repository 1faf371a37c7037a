// The time zones the system knows, found by their standard name. The start-up, the options,
// the main window's time-zone box and the log import turn the time-zone options into offsets
// through it.
#pragma once

#include <string>
#include <vector>

#include "platform/time_zones.h"

struct TimeZoneRecord {
    std::u16string displayName;   // "(UTC+01:00) Europe/Berlin"
    std::u16string keyName;       // the zone id
    std::u16string standardName;  // the zone id, what the options store
    platform::TimeZoneInfo tzi;   // this year's rule
};

// The zone's offset from UTC in minutes, as the time options use it: with the daylight bias
// when the user says the zone keeps daylight saving time.
inline int32_t ZoneOffsetMinutes(const platform::TimeZoneInfo& zone, bool daylightSaving) {
    return zone.bias + (daylightSaving ? zone.daylightBias : 0);
}

class CTimeZoneList {
  public:
    // Empties the list and fills it with the zones of the installed source, in its order; a
    // zone the source cannot read is left out. False when there is no source.
    bool Load();
    // The rule of the first zone whose standard name is exactly the name (letter case
    // counts); null when none is.
    const platform::TimeZoneInfo* Find(const std::u16string& standardName) const;

    const std::vector<TimeZoneRecord>& Records() const { return m_records; }

  private:
    std::vector<TimeZoneRecord> m_records;
};
