/*
 * Holds the pointer to the installed sport log, which it does not own, and settles who the active
 * user is, with one event on the sport bus per call.
 */
#include "app/sport_log_link.h"

#include "app/sport_events.h"

namespace {

SportLogLink_A* g_sportLog = nullptr;

void FireUser(SportUserEventKind kind, CSportUser* user) {
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtUsersReloaded{kind, user});
}

}  // namespace

SportLogLink_A::~SportLogLink_A() = default;

void SetSportLogLink(SportLogLink_A* sportLog) {
    g_sportLog = sportLog;
}

SportLogLink_A* GetSportLogLink() {
    return g_sportLog;
}

void EnsureCurrentUser(SportLogLink_A& sportLog) {
    if (CSportUser* active = sportLog.GetActiveUser()) {
        FireUser(kSportUserMadeActive, active);
        return;
    }
    const std::vector<CSportUser*> users = sportLog.FindUsers();
    if (users.empty()) {
        // CreateUser is asked to make the user active itself, so no kSportUserMadeActive event
        // follows.
        FireUser(kSportUserCreated, sportLog.CreateUser(u"FyndelDaze", true));
        return;
    }
    sportLog.SetActiveUser(users.front());
    FireUser(kSportUserMadeActive, users.front());
}
