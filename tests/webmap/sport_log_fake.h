// The sport log of the sport map tests: the fake's activities with the sport types and the
// zones the test gives them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "tests/fakes/sport_log_fake.h"

namespace mappagetest {

class SportLog : public SportLogFake {
  public:
    int32_t GetSportType(CSportTrack* activity) override {
        const auto found = types.find(activity);
        return found == types.end() ? 7 : found->second;
    }
    std::vector<double> GetZoneBounds(CSportTrack* activity, bool power) override {
        const auto found = (power ? powerZones : heartRateZones).find(activity);
        return found == (power ? powerZones : heartRateZones).end() ? std::vector<double>()
                                                                    : found->second;
    }
    std::map<CSportTrack*, int32_t> types;
    std::map<CSportTrack*, std::vector<double>> powerZones, heartRateZones;
};

}  // namespace mappagetest
