// A fresh sport store whose user has one activity a day from 1 January 2010, each over a track
// of a project of its own, as ten years of use leave it. The benchmarks of the sport store and of
// the Analysis view share it.
#pragma once

#include <functional>
#include <string>

#include "sport/log/sport_db.h"
#include "store/projects/project_doc.h"

namespace dailyactivities {

struct DailyActivities {
    CSportDB store;
    wivProjectDoc_C tracks;
    CSportUser* user = nullptr;

    // The store of the workspace "ws" in the folder and days activities (sport types 0, 1 and 2
    // in turn), each with its statistics; then eachDay(day index, its activity, its start as a
    // file time), when given, may add what the day has besides. False when any of it failed.
    bool Make(const std::string& folder, int days,
              const std::function<bool(int, CSportTrack*, uint64_t)>& eachDay = nullptr);
};

}  // namespace dailyactivities
