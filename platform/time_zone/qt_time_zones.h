// The system's time zones (tzdata) through QTimeZone.
#pragma once

#include "platform/time_zones.h"

namespace platform {

class QtTimeZones : public TimeZoneSource {
  public:
    std::vector<std::u16string> ZoneIds() override;
    // The rule is read from the zone's changes in that year: a zone that keeps daylight time
    // gets the recurring form of both changes, any other zone its standard bias alone.
    bool Describe(const std::u16string& id, int year, TimeZoneInfo* info) override;
    std::u16string SystemZoneId() override;
};

}  // namespace platform
