#include "app/sport_log_stand_in.h"

#include "store/objects/line.h"
#include "store/objects/view_point.h"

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

CSportTrack* SportLogStandIn::GetSportTrackOfLine(const wivLine_C* line) {
    const auto found = m_activities.find(line);
    return found == m_activities.end() ? nullptr : found->second.get();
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
    std::unique_ptr<CSportTrack>& activity = m_activities[line];
    if (!activity) activity = std::make_unique<CSportTrack>(line);
    return activity.get();
}
