// The sport log of the sport map tests: the fake's activities with the sport types the test
// gives them.
#pragma once

#include <cstdint>
#include <map>

#include "tests/fakes/sport_log_fake.h"

namespace mappagetest {

class SportLog : public SportLogFake {
  public:
    int32_t GetSportType(CSportTrack* activity) override {
        const auto found = types.find(activity);
        return found == types.end() ? 7 : found->second;
    }
    std::map<CSportTrack*, int32_t> types;
};

}  // namespace mappagetest
