/*
 * Lists the user's activities that have a track line by local day and derives the types and names
 * to show for them. CollectActivityDays goes through each activity's sessions once, keeps the
 * first sport and file start it finds, and numbers the groups before it sorts by date. The other
 * functions only read the finished entries; they use the activity pointers in them, so the
 * activities must outlive the list.
 */
#include "sportviews/activity_days.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>
#include <utility>

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "platform/utf16.h"
#include "sport/calendar/sport_obj.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "store/objects/lap_values.h"

namespace {

// The FIT protocol's sports that have a name of the sport log's.
struct SessionSport {
    int32_t sport;
    uint32_t name;
};
constexpr SessionSport kSessionSports[] = {
    {1, kStrSportRunning},  {2, kStrSportBiking},        {3, kStrSportTransition},
    {5, kStrSportSwimming}, {11, kStrSportWalking},      {12, kStrSportSkiing},
    {13, kStrSportSkiing},  {15, kStrSportRowing},       {17, kStrSportWalking},
    {21, kStrSportBiking},  {22, kStrSportMotorCycling},
};

}  // namespace

std::vector<ActivityDay_S> CollectActivityDays(CSportUser& user) {
    std::vector<CSportTrack*> activities;
    // In start order, with a track line only.
    user.QueryActivities(CSportFilter(), activities, true, true);
    std::vector<ActivityDay_S> days;
    days.reserve(activities.size());
    // The activities of each file (the start of its first session) and day.
    std::map<std::pair<uint64_t, CSportDate>, std::vector<size_t>> files;
    for (CSportTrack* activity : activities) {
        ActivityDay_S day{activity->GetStartDate(true), activity->GetSportType(), activity};
        uint64_t fileStart = 0;
        // The sport and the file start may come from different sessions: each is kept from the
        // first session that has it. An activity without a file start joins no group.
        for (const wivLapValues& session : activity->GetLaps(kLapSession)) {
            if (day.sessionSport < 0) day.sessionSport = session.sport;
            if (fileStart == 0) fileStart = session.fileStart;
        }
        // The current size is the index this activity gets from the push_back below, so the two
        // lines must keep this order.
        if (fileStart != 0) files[{fileStart, day.date}].push_back(days.size());
        days.push_back(day);
    }
    // The members are indices into days as collected, so groups must be numbered before the sort
    // moves the entries. With three sessions of a file on one day and a fourth after midnight, the
    // three share a number and the fourth keeps 0.
    int32_t group = 0;
    for (const auto& [file, members] : files) {
        if (members.size() < 2) continue;
        ++group;
        for (size_t at : members) days[at].group = group;
    }
    // A zone may move a later start onto an earlier local day; the start order stays within one.
    std::stable_sort(days.begin(), days.end(), [](const ActivityDay_S& a, const ActivityDay_S& b) {
        return a.date < b.date;
    });
    return days;
}

int32_t ActivityTreeType(const ActivityDay_S& day) {
    return day.group != 0 ? CSportObj::MultiSport : day.sportType;
}

std::vector<int32_t> ActivityTreeTypes(const CSportUser& user,
                                       const std::vector<ActivityDay_S>& days) {
    std::unordered_set<const CSportTrack*> grouped;
    for (const ActivityDay_S& day : days) {
        if (day.group != 0) grouped.insert(day.activity);
    }
    std::vector<int32_t> types;
    // An activity that is not in days still counts here, under its own type. The set matches by
    // pointer, so days must come from this same user.
    for (const CSportTrack* activity : user.GetActivities()) {
        const int32_t type =
            grouped.count(activity) ? CSportObj::MultiSport : activity->GetSportType();
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    return types;
}

std::u16string ActivitySessionHeading(const ActivityDay_S& day) {
    uint64_t start = 0;
    uint64_t end = 0;
    day.activity->GetStartEndTime(true, start, end);
    CSportDate date;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    FileTimeToDateTimeParts(start, date.year, date.month, date.day, hour, minute, second, 0, false);
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", hour, minute);
    return ActivitySessionSportName(day) + u' ' + platform::FromUtf8(clock);
}

std::u16string ActivitySessionSportName(const ActivityDay_S& day) {
    // A session sport of -1, or one the table lacks, matches no row and falls back to the
    // activity's sport type.
    for (const SessionSport& sport : kSessionSports) {
        if (sport.sport != day.sessionSport) continue;
        std::u16string text;
        LoadLocalizedString(sport.name, text);
        return text;
    }
    return SportTypeDisplayName(day.sportType);
}
