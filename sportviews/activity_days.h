// The active user's activities that have a track line, each with its local start date, collected
// in one pass over the user's activities. The activity tree groups these by sport type, month and
// day instead of walking every activity for each month and each day.
#pragma once

#include <cstdint>
#include <vector>

#include "sport/sport_calendar.h"

class CSportTrack;
class CSportUser;

struct ActivityDay_S {
    CSportDate date;  // the local start date
    int32_t sportType = 0;
    CSportTrack* activity = nullptr;
};

// The user's activities with a track line, by local start date and, within a day, in start order.
std::vector<ActivityDay_S> CollectActivityDays(CSportUser& user);
