/*
 * Fills a new workspace with a user and, one day after another, a track line with the sport
 * activity over it. Make opens the store and the project that holds the lines first, since the
 * loop draws on both. The first failed step ends it, and no step takes back the days made before.
 */
#include "bench/daily_activities.h"

#include <filesystem>

#include "bench/long_track_project.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"

namespace dailyactivities {

bool DailyActivities::Make(const std::string& folder, int days,
                           const std::function<bool(int, CSportTrack*, uint64_t)>& eachDay) {
    if (store.OpenWorkspace(longtrack::U16(folder + "/ws")) != kSportOpenOk) return false;
    user = store.CreateUser(u"Ann", true);
    std::filesystem::create_directories(folder + "/tracks");
    wivProjectDB* db = tracks.Create(longtrack::U16(folder + "/tracks/").c_str(), 0);
    if (!user || !db) return false;
    wivType_C* type =
        wivStore_CreateType(db->GetStore(), u"Track", u"Track", nullptr, nullptr, 11, true);
    uint64_t day = 0;
    SportDateToFileTime({2010, 1, 1}, day);
    for (int i = 0; i < days; ++i) {
        const std::u16string name = u"Day " + longtrack::U16(std::to_string(i));
        wivLine_C* line = wivLine_Create(db, name.c_str(), type, nullptr, nullptr);
        // Day 31 starts 31 days of ticks after 1 January 2010, on 1 February; the line takes the
        // 64-bit count as two 32-bit halves.
        const uint64_t start = day + static_cast<uint64_t>(i) * kTicksPerDay;
        if (!line || !wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                                           static_cast<uint32_t>(start)))
            return false;
        CSportTrack* activity = user->AddActivity(line, u"Trips", i % 3, false);
        if (!activity) return false;
        activity->ComputeStatistics();
        // Called after ComputeStatistics, so the callback gets an activity whose statistics have
        // been worked out.
        if (eachDay && !eachDay(i, activity, start)) return false;
    }
    return true;
}

}  // namespace dailyactivities
