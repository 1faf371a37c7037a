#include "sportviews/activity_days.h"

#include <algorithm>

#include "sport/sport_track.h"
#include "sport/sport_user.h"

std::vector<ActivityDay_S> CollectActivityDays(CSportUser& user) {
    std::vector<CSportTrack*> activities;
    // In start order, with a track line only.
    user.QueryActivities(CSportFilter(), activities, true, true);
    std::vector<ActivityDay_S> days;
    days.reserve(activities.size());
    for (CSportTrack* activity : activities)
        days.push_back({activity->GetStartDate(true), activity->GetSportType(), activity});
    // A zone may move a later start onto an earlier local day; the start order stays within one.
    std::stable_sort(days.begin(), days.end(), [](const ActivityDay_S& a, const ActivityDay_S& b) {
        return a.date < b.date;
    });
    return days;
}
