#include "app/sport_log_stand_in.h"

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

CSportTrack* SportLogStandIn::AddActivity(wivLine_C* line) {
    std::unique_ptr<CSportTrack>& activity = m_activities[line];
    if (!activity) activity = std::make_unique<CSportTrack>(line);
    return activity.get();
}
