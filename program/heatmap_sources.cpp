/*
 * Registers a callback that refills the heat library each time it runs. The callback hands over
 * the workspace, the active project's name and its working file, then gathers the sport facts and
 * the sport list anew from the whole sport log and moves them into the library.
 */
#include "program/heatmap_sources.h"

#include <cstdio>

#include "platform/utf16.h"
#include "sport/calendar/sport_obj.h"
#include "sport/log/sport_db.h"
#include "store/projects/project_manager.h"
#include "webmap/heat_library.h"
#include "webmap/ui/heat_refresh.h"

namespace {

// The activities' sports and days by their project and line, and the sports to choose from.
void TellActivities() {
    HeatLibrary::ActivityFacts facts;
    for (CSportUser* user : CSportDB::Instance().FindUsers()) {
        if (!user) continue;
        for (CSportTrack* activity : user->GetActivities()) {
            const uint32_t line = activity ? activity->GetTrackLineId() : 0;
            if (line == 0) continue;
            const CSportDate start = activity->GetStartDate(true);
            // Stays empty when the start has no positive year; otherwise year 2009, month 3, day 7
            // gives "2009-03-07".
            char day[16] = "";
            if (start.year > 0)
                std::snprintf(day, sizeof day, "%04d-%02d-%02d", start.year, start.month,
                              start.day);
            facts[{activity->GetTrackFile(), line}] = {activity->GetSportType(), day};
        }
    }
    std::vector<std::pair<int, std::u16string>> sports;
    for (int32_t type : SportTypesInListOrder())
        sports.emplace_back(type, SportTypeDisplayName(type));
    HeatLibrary::Instance().SetActivities(std::move(facts), std::move(sports));
}

}  // namespace

void InstallTrackerHeatmap() {
    HeatRefresh::Install([] {
        CProjectMgr& projects = CProjectMgr::g_PrjMgr();
        const std::u16string working = projects.GetActiveProjectPath();
        // An empty working path is passed on as empty, since the bare file name would otherwise
        // point into the current directory.
        HeatLibrary::Instance().SetProjects(
            platform::ToUtf8(projects.GetWorkspacePath()), projects.GetActiveProjectName(),
            working.empty() ? std::string() : platform::ToUtf8(working) + "ulvouser.poi");
        TellActivities();
    });
}
