/*
 * Keeps users and activities in memory and hands them out as the sport log's pointer types,
 * converted by Handle and Record. Activities are keyed by their line, so a line has at most one,
 * and AddActivity is the one place that makes them. Deleting an activity or closing the project
 * moves the record to m_removed instead of freeing it, so an old pointer can still be read. Sport
 * types and calories sit in maps of their own, also keyed by line.
 */
#include "tests/fakes/sport_log_fake.h"

#include "store/objects/line.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"

namespace {

// The fake's records travel as the sport log's opaque pointers and come back the same.
CSportUser* Handle(FakeSportUser* user) {
    // The cast changes only the type, and null stays null. The result must go back through Record
    // before use, since no object of the sport log's own type stands behind it.
    return reinterpret_cast<CSportUser*>(user);
}
FakeSportUser* Record(CSportUser* user) {
    return reinterpret_cast<FakeSportUser*>(user);
}
CSportTrack* Handle(FakeSportActivity* activity) {
    return reinterpret_cast<CSportTrack*>(activity);
}
FakeSportActivity* Record(CSportTrack* activity) {
    return reinterpret_cast<FakeSportActivity*>(activity);
}

}  // namespace

int32_t SportLogFake::Open(const std::u16string&, const std::u16string& workspace,
                           const std::u16string&) {
    m_workspace = workspace;
    return 0;
}

CSportUser* SportLogFake::GetActiveUser() {
    return Handle(m_active);
}

std::vector<CSportUser*> SportLogFake::FindUsers() {
    std::vector<CSportUser*> users;
    for (const auto& user : m_users) users.push_back(Handle(user.get()));
    return users;
}

void SportLogFake::SetActiveUser(CSportUser* user) {
    m_active = Record(user);
}

CSportUser* SportLogFake::CreateUser(const std::u16string& name, bool makeActive) {
    // Each user is allocated on its own, so pointers handed out earlier stay valid when the vector
    // grows.
    m_users.push_back(std::make_unique<FakeSportUser>(name));
    if (makeActive) m_active = m_users.back().get();
    return Handle(m_users.back().get());
}

void SportLogFake::SetUserProfile(CSportUser* user, const SportUserProfile_S& profile) {
    if (user) Record(user)->SetProfile(profile);
}

const SportUserProfile_S& SportLogFake::Profile(CSportUser* user) {
    // The user must be one this fake handed out and not null; the reference follows later changes
    // of the profile.
    return Record(user)->GetProfile();
}

const std::u16string& SportLogFake::UserName(CSportUser* user) {
    return Record(user)->GetName();
}

void SportLogFake::SetSportTimeZone(const platform::TimeZoneInfo& zone, bool daylightSaving,
                                    const std::u16string& zoneName) {
    m_timeZone = {zone, daylightSaving, zoneName};
}

CSportTrack* SportLogFake::GetSportTrackOfLine(const wivLine_C* line) {
    // An activity already held is returned before the line itself is looked at, so the deleted
    // mark matters only for making a new one.
    const auto found = m_activities.find(line);
    if (found != m_activities.end()) return Handle(found->second.get());
    // A deleted line is no track.
    return m_everyTrack && line && !line->m_deleted ? AddActivity(const_cast<wivLine_C*>(line))
                                                    : nullptr;
}

wivLine_C* SportLogFake::GetLine(CSportTrack* activity) {
    return activity ? Record(activity)->GetLine() : nullptr;
}

void SportLogFake::ComputeStatistics(CSportTrack* activity) {
    if (activity) Record(activity)->ComputeStatistics();
}

int SportLogFake::StatisticsRuns(CSportTrack* activity) {
    return Record(activity)->StatisticsRuns();
}

int SportLogFake::CollectLinkedObjects(CSportTrack* activity, wivObjList& list) {
    wivLine_C* line = GetLine(activity);
    if (!line) return 0;
    wivObjList points;
    wivLine_ListVPs(line, points);
    int count = 0;
    // GetNext moves node on, so the loop has no step of its own. It stops at kMaxLinkedObjects
    // entries; view points without a POI do not count towards that limit, and a POI that several
    // view points give is added for each of them.
    for (auto* node = points.GetHeadPosition(); node && count < kMaxLinkedObjects;) {
        const auto* point = static_cast<const wivViewPoint_C*>(points.GetNext(node));
        if (wivPOI_C* poi = wivVP_GetPOI(point)) {
            list.AddTail(poi);
            ++count;
        }
    }
    return count;
}

bool SportLogFake::Save() {
    // A save that is told to fail is counted too.
    ++saves;
    return !failSaves;
}

std::vector<SportActivityRecord_S> SportLogFake::ListBoundActivities() {
    std::vector<SportActivityRecord_S> bound;
    // The map's key is a pointer to const, so the line is taken from the activity, which holds it
    // as changeable.
    for (const auto& [line, activity] : m_activities) bound.push_back({0, activity->GetLine()});
    return bound;
}

// Adds to what is held and clears nothing: a line that still has its activity keeps it, with its
// count of statistics runs.
void SportLogFake::ReloadActivities(const std::vector<SportActivityRecord_S>& activities) {
    for (const SportActivityRecord_S& a : activities)
        if (a.line) AddActivity(a.line);
}

CSportTrack* SportLogFake::AddActivity(wivLine_C* line) {
    // The lookup makes an empty slot for a new line, which the next line fills; a known line gets
    // its existing activity back.
    std::unique_ptr<FakeSportActivity>& activity = m_activities[line];
    if (!activity) activity = std::make_unique<FakeSportActivity>(line);
    return Handle(activity.get());
}

void SportLogFake::AddActivitiesFromTracks(const std::vector<wivLine_C*>& lines,
                                           const std::map<const wivLine_C*, int32_t>& sportTypes,
                                           const std::map<const wivLine_C*, double>& calories) {
    for (wivLine_C* line : lines) {
        AddActivity(line);
        // A line missing from the map keeps the type it was given earlier, and the calories below
        // work the same way.
        if (const auto type = sportTypes.find(line); type != sportTypes.end())
            m_sportTypes[line] = type->second;
        if (const auto kcal = calories.find(line); kcal != calories.end())
            m_calories[line] = kcal->second;
    }
}

int32_t SportLogFake::GetSportType(CSportTrack* activity) {
    const auto found = activity ? m_sportTypes.find(GetLine(activity)) : m_sportTypes.end();
    return found == m_sportTypes.end() ? 7 : found->second;
}

double SportLogFake::GetCalories(const wivLine_C* line) const {
    const auto found = m_calories.find(line);
    return found == m_calories.end() ? 0 : found->second;
}

std::u16string SportLogFake::GetName(CSportTrack* activity) {
    const char16_t* name = activity ? wivLine_GetName(GetLine(activity)) : nullptr;
    return name ? name : u"";
}

void SportLogFake::SetName(CSportTrack* activity, const std::u16string& name) {
    wivLine_C* line = activity ? GetLine(activity) : nullptr;
    if (line) wivLine_SetName(line, name.c_str());
}

void SportLogFake::OnProjectClose(const EvtProjectClose&) {
    // The records move out before the map is cleared, since clearing it would free them.
    for (auto& [line, activity] : m_activities) m_removed.push_back(std::move(activity));
    m_activities.clear();
}

void SportLogFake::DeleteActivity(CSportTrack* activity) {
    const auto found = activity ? m_activities.find(GetLine(activity)) : m_activities.end();
    // The pointer is compared as well as the line. If an activity was removed and its line has
    // since got a new one, the old pointer finds the new entry here and must not delete it.
    if (found == m_activities.end() || Handle(found->second.get()) != activity) return;
    m_removed.push_back(std::move(found->second));
    m_activities.erase(found);
}

CSportTrack* SportLogFake::SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) {
    wivLine_C* added = nullptr;
    // The waypoint has to lie on this activity's own line; otherwise nothing is cut.
    if (!activity || GetLine(activity) != wivWayPoint_GetLine(wp)) return nullptr;
    if (!wivLine_SplitAt(wp, &added)) return nullptr;
    // Both halves are computed anew, so a split adds one run to the first activity and leaves the
    // second at one.
    ComputeStatistics(activity);
    CSportTrack* second = AddActivity(added);
    ComputeStatistics(second);
    return second;
}

CSportTrack* SportLogFake::MergeActivities(const std::vector<CSportTrack*>& activities,
                                           const std::u16string& name, ProgressFn progress,
                                           void* user) {
    // A progress function that returns false at 0 cancels the merge before anything has changed;
    // its answer at 100 is ignored.
    if (activities.empty() || (progress && !progress(0, user))) return nullptr;
    wivObjList lines;
    for (CSportTrack* activity : activities) lines.AddTail(GetLine(activity));
    wivLine_C* merged = wivLine_Merge(lines);
    if (!merged) return nullptr;
    // The activities go only once the merge has succeeded, so a failed one leaves them all in
    // place. It also comes before AddActivity, so that the merged line gets a fresh activity even
    // if it is one of the lines given.
    for (CSportTrack* activity : activities) DeleteActivity(activity);
    if (!name.empty()) wivLine_SetName(merged, name.c_str());
    CSportTrack* result = AddActivity(merged);
    ComputeStatistics(result);
    if (progress) progress(100, user);
    return result;
}
