// The sport log of the sport map tests: the stand-in's activities with the sport types the test
// gives them.
#pragma once

#include <cstdint>
#include <map>

#include "app/sport_log_stand_in.h"

namespace mappagetest {

class SportLog : public SportLogStandIn {
  public:
    int32_t GetSportType(CSportTrack* activity) override {
        const auto found = types.find(activity);
        return found == types.end() ? 7 : found->second;
    }
    std::map<CSportTrack*, int32_t> types;
};

}  // namespace mappagetest
