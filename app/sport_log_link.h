// The sport log as the application shell uses it: the sport database with its users and the
// activities made from tracks, reached through this interface so that the shell does not
// depend on the sport log. The program installs its sport log at start-up. The sport log's own
// bus is GetSportEventTrigger (store/projects/event_trigger.h); its codes and payloads are here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSportTrack;
class CSportUser;
struct wivLine_C;

// Event codes of the sport bus.
enum SportEventCode : int32_t {
    kSportEvtUsersReloaded = 1000,   // SportUserEvent_S
    kSportEvtActivityChange = 1002,  // SportChangeEvent_S
    kSportEvtSelectActivity = 1006,  // CSportTrack*
    kSportEvtLanguageChange = 1007,  // null
    kSportEvtUnitChange = 1008,      // int32_t* distance unit
};

// What happened to the user of kSportEvtUsersReloaded.
enum SportUserEventKind : int32_t {
    kSportUserCreated = 0,
    kSportUserMadeActive = 3,
};

struct SportUserEvent_S {
    int32_t kind;  // SportUserEventKind
    CSportUser* user;
};

// An activity change: the program bus's DBModified operation with its object (a store object,
// or the activity itself when it was removed).
struct SportChangeEvent_S {
    int32_t operation;
    void* object;
};

class SportLogLink_A {
  public:
    virtual ~SportLogLink_A();

    // Opens the sport database of the workspace; caption is the text its progress shows.
    // 0 when it is open.
    virtual int32_t Open(const std::u16string& programFolder, const std::u16string& workspace,
                         const std::u16string& caption) = 0;
    // Null when no user is active.
    virtual CSportUser* GetActiveUser() = 0;
    virtual std::vector<CSportUser*> FindUsers() = 0;
    virtual void SetActiveUser(CSportUser* user) = 0;
    virtual CSportUser* CreateUser(const std::u16string& name, bool makeActive) = 0;
    // The activity made from the line; null when none was.
    virtual CSportTrack* GetSportTrackOfLine(const wivLine_C* line) = 0;
    // The activity's track; null when it has none.
    virtual wivLine_C* GetLine(CSportTrack* activity) = 0;
    virtual void ComputeStatistics(CSportTrack* activity) = 0;
};

// The sport log in use; null until the program installs one (the caller keeps it alive).
void SetSportLogLink(SportLogLink_A* sportLog);
SportLogLink_A* GetSportLogLink();

// Makes sure the sport log has an active user and tells the sport bus which: the active one,
// else the first user made active, else a new user "FyndelDaze".
void EnsureCurrentUser(SportLogLink_A& sportLog);
