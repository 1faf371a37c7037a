/*
 * Keeps users and activities in memory, each activity owned by a map under its line's pointer, so
 * a line has at most one at a time. Sport types and calories lie in maps of their own under the
 * same key, while names are read from and written to the line. New activities come from
 * AddActivity alone; splitting and merging let the object store change the lines first and then
 * bring the activities into step.
 */
#include "app/sport_log_stand_in.h"

#include "store/objects/line.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"

int32_t SportLogStandIn::Open(const std::u16string&, const std::u16string& workspace,
                              const std::u16string&) {
    m_workspace = workspace;
    return 0;
}

std::vector<CSportUser*> SportLogStandIn::FindUsers() {
    std::vector<CSportUser*> users;
    for (const auto& user : m_users) users.push_back(user.get());
    return users;
}

CSportUser* SportLogStandIn::CreateUser(const std::u16string& name, bool makeActive) {
    m_users.push_back(std::make_unique<CSportUser>(name));
    if (makeActive) m_active = m_users.back().get();
    return m_users.back().get();
}

void SportLogStandIn::SetUserProfile(CSportUser* user, const SportUserProfile_S& profile) {
    if (user) user->SetProfile(profile);
}

void SportLogStandIn::SetSportTimeZone(const platform::TimeZoneInfo& zone, bool daylightSaving,
                                       const std::u16string& zoneName) {
    m_timeZone = {zone, daylightSaving, zoneName};
}

CSportTrack* SportLogStandIn::GetSportTrackOfLine(const wivLine_C* line) {
    const auto found = m_activities.find(line);
    if (found != m_activities.end()) return found->second.get();
    // With m_everyTrack set, looking up an unknown line also creates its activity; otherwise the
    // lookup leaves the map as it was.
    return m_everyTrack && line ? AddActivity(const_cast<wivLine_C*>(line)) : nullptr;
}

wivLine_C* SportLogStandIn::GetLine(CSportTrack* activity) {
    return activity ? activity->GetLine() : nullptr;
}

void SportLogStandIn::ComputeStatistics(CSportTrack* activity) {
    if (activity) activity->ComputeStatistics();
}

int SportLogStandIn::CollectLinkedObjects(CSportTrack* activity, wivObjList& list) {
    wivLine_C* line = GetLine(activity);
    if (!line) return 0;
    wivObjList points;
    wivLine_ListVPs(line, points);
    int count = 0;
    // GetNext moves node on, so the loop header has no step. The limit counts placemarks appended,
    // not view points visited: 300 view points, 100 of them without a placemark, still give 200.
    for (auto* node = points.GetHeadPosition(); node && count < kMaxLinkedObjects;) {
        const auto* point = static_cast<const wivViewPoint_C*>(points.GetNext(node));
        if (wivPOI_C* poi = wivVP_GetPOI(point)) {
            list.AddTail(poi);
            ++count;
        }
    }
    return count;
}

CSportTrack* SportLogStandIn::AddActivity(wivLine_C* line) {
    // For a new line, operator[] inserts an empty slot that is filled through the reference; a
    // known line keeps its activity along with its statistics count.
    std::unique_ptr<CSportTrack>& activity = m_activities[line];
    if (!activity) activity = std::make_unique<CSportTrack>(line);
    return activity.get();
}

void SportLogStandIn::AddActivitiesFromTracks(const std::vector<wivLine_C*>& lines,
                                              const std::map<const wivLine_C*, int32_t>& sportTypes,
                                              const std::map<const wivLine_C*, double>& calories) {
    for (wivLine_C* line : lines) {
        AddActivity(line);
        if (const auto type = sportTypes.find(line); type != sportTypes.end())
            m_sportTypes[line] = type->second;
        if (const auto kcal = calories.find(line); kcal != calories.end())
            m_calories[line] = kcal->second;
    }
}

int32_t SportLogStandIn::GetSportType(CSportTrack* activity) {
    // A null activity and a line without an entry both end up at end(), which is answered with 7.
    const auto found = activity ? m_sportTypes.find(activity->GetLine()) : m_sportTypes.end();
    return found == m_sportTypes.end() ? 7 : found->second;
}

double SportLogStandIn::GetCalories(const wivLine_C* line) const {
    const auto found = m_calories.find(line);
    return found == m_calories.end() ? 0 : found->second;
}

std::u16string SportLogStandIn::GetName(CSportTrack* activity) {
    const char16_t* name = activity ? wivLine_GetName(activity->GetLine()) : nullptr;
    return name ? name : u"";
}

void SportLogStandIn::SetName(CSportTrack* activity, const std::u16string& name) {
    if (activity && activity->GetLine()) wivLine_SetName(activity->GetLine(), name.c_str());
}

void SportLogStandIn::DeleteActivity(CSportTrack* activity) {
    const auto found = activity ? m_activities.find(activity->GetLine()) : m_activities.end();
    // Comparing the pointers protects a successor: once a line's activity was deleted and another
    // made, the old pointer still finds the key but must not erase the new object.
    if (found == m_activities.end() || found->second.get() != activity) return;
    // The object is moved aside, not destroyed, because listeners may still hold its pointer. The
    // line's sport type and calories stay in their maps and would apply to its next activity.
    m_removed.push_back(std::move(found->second));
    m_activities.erase(found);
}

CSportTrack* SportLogStandIn::SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) {
    wivLine_C* added = nullptr;
    // Checked before the cut, so that a waypoint of some other line leaves both lines whole.
    if (!activity || activity->GetLine() != wivWayPoint_GetLine(wp)) return nullptr;
    if (!wivLine_SplitAt(wp, &added)) return nullptr;
    activity->ComputeStatistics();
    CSportTrack* second = AddActivity(added);
    second->ComputeStatistics();
    return second;
}

CSportTrack* SportLogStandIn::MergeActivities(const std::vector<CSportTrack*>& activities,
                                              const std::u16string& name, ProgressFn progress,
                                              void* user) {
    if (activities.empty() || (progress && !progress(0, user))) return nullptr;
    wivObjList lines;
    for (CSportTrack* activity : activities) lines.AddTail(activity->GetLine());
    wivLine_C* merged = wivLine_Merge(lines);
    if (!merged) return nullptr;
    // The old activities must go before AddActivity runs: the merged line can be one of the
    // inputs, and AddActivity would then return its old activity instead of making a new one.
    for (CSportTrack* activity : activities) DeleteActivity(activity);
    if (!name.empty()) wivLine_SetName(merged, name.c_str());
    CSportTrack* result = AddActivity(merged);
    result->ComputeStatistics();
    if (progress) progress(100, user);
    return result;
}
