// The sport log as the application shell and the web map use it: the sport database with its
// users and the activities made from tracks, reached through this interface so that neither
// depends on the sport log. The program installs its sport log at start-up. The sport log's own
// bus and its events are in app/sport_events.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/time_zones.h"
#include "store/records/store_db.h"

class CSportTrack;
class CSportUser;
class wivStore;
struct wivLine_C;
struct wivWayPoint_C;

// An activity's record in the sport log's store (its id there, 0 for none) and its line.
struct SportActivityRecord_S {
    uint32_t recordId = 0;
    wivLine_C* line = nullptr;
};

// A name an activity holds (its own, or one it had before), by the activity's record.
struct SportHeldName_S {
    std::u16string name;
    uint32_t recordId = 0;
};

// What a user tells of themselves: the birth date, the weight in kg and the height in m.
struct SportUserProfile_S {
    int32_t birthYear = 0;
    int32_t birthMonth = 0;
    int32_t birthDay = 0;
    double weightKg = 0;
    double height = 0;
};

class SportLogLink_A {
  public:
    // The percent done; false stops the work.
    using ProgressFn = bool (*)(int32_t percent, void* user);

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
    virtual void SetUserProfile(CSportUser* user, const SportUserProfile_S& profile) = 0;
    // The zone the sport log shows its times in: its rule, whether daylight time is applied,
    // and its name.
    virtual void SetSportTimeZone(const platform::TimeZoneInfo& zone, bool daylightSaving,
                                  const std::u16string& zoneName) = 0;
    // The activity made from the line; null when none was.
    virtual CSportTrack* GetSportTrackOfLine(const wivLine_C* line) = 0;
    // The activity's track; null when it has none.
    virtual wivLine_C* GetLine(CSportTrack* activity) = 0;
    // The lower bounds of the activity's power zones (watts) or heart-rate zones (bpm), lowest
    // first, by the athlete's thresholds of its day; empty where the threshold is not known.
    virtual std::vector<double> GetZoneBounds(CSportTrack* activity, bool power) {
        (void)activity;
        (void)power;
        return {};
    }
    virtual void ComputeStatistics(CSportTrack* activity) = 0;
    // Makes an activity of the active user from every line that is a track of more than two
    // points, with its statistics; a line found in the maps gets that sport type (0 cycling,
    // 1 running, 2 hiking, 7 others) and those calories (kcal).
    virtual void AddActivitiesFromTracks(const std::vector<wivLine_C*>& lines,
                                         const std::map<const wivLine_C*, int32_t>& sportTypes,
                                         const std::map<const wivLine_C*, double>& calories) = 0;
    // The project of the lines just opened (or saved or exported under another name): each
    // track finds the activity that stands for it (by the link the activity keeps, else, for one
    // made before activities kept links, by its times) and is bound to it; a track that has none
    // gets one, as AddActivitiesFromTracks makes them. Nothing of the project is written.
    virtual void BindActivitiesToTracks(const std::vector<wivLine_C*>& lines) {
        AddActivitiesFromTracks(lines, {}, {});
    }
    virtual std::u16string GetName(CSportTrack* activity) = 0;
    // Renames the activity and its track.
    virtual void SetName(CSportTrack* activity, const std::u16string& name) = 0;
    // Removes the activity from its user and from the sport log; its line stays. The pointer
    // then only names the activity that was, for the listeners of the sport bus.
    virtual void DeleteActivity(CSportTrack* activity) = 0;
    // Cuts the activity's line after the waypoint: the part after it becomes a new line with a
    // new activity, and the statistics of both are computed again. The new activity; null when
    // the line cannot be cut there.
    virtual CSportTrack* SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) = 0;
    // The active user merges the activities into one of that name over one line: the merged
    // activity, the activities merged gone (their lines other than the merged one are the
    // caller's to delete). Null when nothing was merged.
    virtual CSportTrack* MergeActivities(const std::vector<CSportTrack*>& activities,
                                         const std::u16string& name, ProgressFn progress,
                                         void* user) = 0;
    // 0 cycling, 1 running, 2 hiking, 3 motorcycling, 4 rowing, 5 skiing, 6 multi-sport,
    // 7 any other.
    virtual int32_t GetSportType(CSportTrack* activity) = 0;
    // Appends the placemarks of the view points of the activity's track, in their order, at
    // most kMaxLinkedObjects; returns how many it appended (0 without a track).
    virtual int CollectLinkedObjects(CSportTrack* activity, wivObjList& list) = 0;
    // The store the sport log keeps its records in, so that an edit of them can be taken back
    // (store_journal.h); null when it keeps none.
    virtual wivStore* GetStore() const { return nullptr; }
    // The id of the activity's record in that store; 0 without one.
    virtual uint32_t GetActivityRecordId(CSportTrack* activity) {
        (void)activity;
        return 0;
    }
    // Every activity that stands for a line of the open project now: its record and its line.
    virtual std::vector<SportActivityRecord_S> ListBoundActivities() { return {}; }
    // When each activity of the sport log starts (seconds since 1970 UTC), whatever its user
    // and wherever its track is: a device's file of one of them was read before.
    virtual std::vector<int64_t> ListActivityStarts() { return {}; }
    // The records of these ids are about to be put back as they were before an edit: the
    // activities that stand for them now let go of them, their lines and their users, leaving
    // the store as it is.
    virtual void LetGoActivities(const std::vector<uint32_t>& recordIds) { (void)recordIds; }
    // The records were put back: each live one is an activity again, of its user and linked to
    // its line, and the sport bus hears of them.
    virtual void ReloadActivities(const std::vector<SportActivityRecord_S>& activities) {
        (void)activities;
    }
    // The names the activities hold, which keep others from taking them; an undo makes them
    // what they were before the edit, so that its redo names what the edit named.
    virtual std::vector<SportHeldName_S> ListHeldNames() { return {}; }
    virtual void HoldNames(const std::vector<SportHeldName_S>& names) { (void)names; }
    // Shows the report of a track line of the project, with or without an activity, modally;
    // nothing while HasTrackReport is false.
    virtual void OpenLineReport(wivLine_C* line) { (void)line; }
    // The folder of the sport database, ending in '/', where pages made for the moment (the
    // object info pages) are written; empty when there is none.
    virtual std::u16string GetDBFolder() { return {}; }
    // Whether OpenTrackReport shows anything: false while the sport log has no report.
    virtual bool HasTrackReport() { return false; }
    // Shows the report of the activity's track, modally.
    virtual void OpenTrackReport(CSportTrack* activity) { (void)activity; }
    // Whether OpenRouteReport shows anything: false while the sport log has no route report.
    virtual bool HasRouteReport() { return false; }
    // Shows the report of a route (a line of the route lists), modally.
    virtual void OpenRouteReport(wivLine_C* route) { (void)route; }
    // Makes the sport log's changes durable; false when that failed (the changes are kept, and
    // the next save tries again).
    virtual bool Save() = 0;
    // Saves when anything changed since the last save; true when nothing had to be.
    virtual bool SaveIfChanged() { return Save(); }
    // Why the last save failed; empty when it did not.
    virtual std::u16string GetSaveError() { return {}; }
    // The run is over: the sport log lets go of its database; the next Open starts afresh.
    virtual void Close() {}

    // A map page never carries more placemarks of one activity.
    static constexpr int kMaxLinkedObjects = 256;
};

// The sport log in use; null until the program installs one (the caller keeps it alive).
void SetSportLogLink(SportLogLink_A* sportLog);
SportLogLink_A* GetSportLogLink();

// Makes sure the sport log has an active user and tells the sport bus which: the active one,
// else the first user made active, else a new user "FyndelDaze".
void EnsureCurrentUser(SportLogLink_A& sportLog);
