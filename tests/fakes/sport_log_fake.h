// A sport log kept in memory for the time of one test: users, and activities that stand for
// tracks, so that tests of the shell, the logger commands and the map pages see what they hand
// to the sport log without a sport database. Splitting cuts the line and merging joins the lines
// in the object store; an activity is named as its line. Its users and activities are its own
// records, handed out as the sport log's user and activity pointers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/sport_log_link.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"

class FakeSportUser {
  public:
    explicit FakeSportUser(std::u16string name) : m_name(std::move(name)) {}
    const std::u16string& GetName() const { return m_name; }
    const SportUserProfile_S& GetProfile() const { return m_profile; }
    void SetProfile(const SportUserProfile_S& profile) { m_profile = profile; }

  private:
    std::u16string m_name;
    SportUserProfile_S m_profile;
};

// The time zone last handed to the sport log.
struct SportTimeZone_S {
    platform::TimeZoneInfo zone;
    bool daylightSaving = false;
    std::u16string name;
};

class FakeSportActivity {
  public:
    explicit FakeSportActivity(wivLine_C* line) : m_line(line) {}
    wivLine_C* GetLine() const { return m_line; }
    // How often its statistics were computed.
    int StatisticsRuns() const { return m_statisticsRuns; }
    void ComputeStatistics() { ++m_statisticsRuns; }

  private:
    wivLine_C* m_line;
    int m_statisticsRuns = 0;
};

class SportLogFake : public SportLogLink_A {
  public:
    // With everyTrack each line is an activity the first time it is asked for; otherwise only
    // the lines given to AddActivity and those that splits and merges make.
    explicit SportLogFake(bool everyTrack = false) : m_everyTrack(everyTrack) {}

    int32_t Open(const std::u16string& programFolder, const std::u16string& workspace,
                 const std::u16string& caption) override;
    CSportUser* GetActiveUser() override;
    std::vector<CSportUser*> FindUsers() override;
    void SetActiveUser(CSportUser* user) override;
    CSportUser* CreateUser(const std::u16string& name, bool makeActive) override;
    void SetUserProfile(CSportUser* user, const SportUserProfile_S& profile) override;
    void SetSportTimeZone(const platform::TimeZoneInfo& zone, bool daylightSaving,
                          const std::u16string& zoneName) override;
    CSportTrack* GetSportTrackOfLine(const wivLine_C* line) override;
    wivLine_C* GetLine(CSportTrack* activity) override;
    void ComputeStatistics(CSportTrack* activity) override;
    // An activity of every line, whatever it is; the sport types and calories are kept.
    void AddActivitiesFromTracks(const std::vector<wivLine_C*>& lines,
                                 const std::map<const wivLine_C*, int32_t>& sportTypes,
                                 const std::map<const wivLine_C*, double>& calories) override;
    std::u16string GetName(CSportTrack* activity) override;
    // Renames the line: the activity is named as its line.
    void SetName(CSportTrack* activity, const std::u16string& name) override;
    void DeleteActivity(CSportTrack* activity) override;
    CSportTrack* SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) override;
    CSportTrack* MergeActivities(const std::vector<CSportTrack*>& activities,
                                 const std::u16string& name, ProgressFn progress,
                                 void* user) override;
    // The sport type handed with the activity's line, else the other kind (7).
    int32_t GetSportType(CSportTrack* activity) override;
    int CollectLinkedObjects(CSportTrack* activity, wivObjList& list) override;
    // Counts the saves; true unless told to fail.
    bool Save() override;
    // Every activity with its line; the fake keeps no records (id 0).
    std::vector<SportActivityRecord_S> ListBoundActivities() override;
    // The fake keeps no records: each line given is an activity again.
    void ReloadActivities(const std::vector<SportActivityRecord_S>& activities) override;

    // Makes an activity of the line, or returns the one it has.
    CSportTrack* AddActivity(wivLine_C* line);
    // The calories handed with the line; 0 when none were.
    double GetCalories(const wivLine_C* line) const;
    // The arguments of the last Open; empty before.
    const std::u16string& OpenedWorkspace() const { return m_workspace; }
    // Empty name before a zone was set.
    const SportTimeZone_S& TimeZone() const { return m_timeZone; }
    // What was set for the user, and its name.
    static const SportUserProfile_S& Profile(CSportUser* user);
    static const std::u16string& UserName(CSportUser* user);
    // How often the activity's statistics were computed.
    static int StatisticsRuns(CSportTrack* activity);
    int saves = 0;
    bool failSaves = false;
    // What ListActivityStarts answers: the starts of activities the fake does not hold.
    std::vector<int64_t> activityStarts;
    std::vector<int64_t> ListActivityStarts() override { return activityStarts; }

  private:
    // The lines of a project that closed are gone: their activities stand for nothing more, as
    // the sport log lets go of them.
    void OnProjectClose(const EvtProjectClose&);

    bool m_everyTrack;
    std::vector<std::unique_ptr<FakeSportUser>> m_users;
    FakeSportUser* m_active = nullptr;
    std::map<const wivLine_C*, std::unique_ptr<FakeSportActivity>> m_activities;
    // Removed activities stay until the end, so that their pointers never lead to freed memory.
    std::vector<std::unique_ptr<FakeSportActivity>> m_removed;
    std::u16string m_workspace;
    SportTimeZone_S m_timeZone;
    std::map<const wivLine_C*, int32_t> m_sportTypes;
    std::map<const wivLine_C*, double> m_calories;
    CEventListener<&SportLogFake::OnProjectClose> m_events{this};
};

// A sport log whose database folder the test chooses.
class FolderSportLog : public SportLogFake {
  public:
    std::u16string folder;
    std::u16string GetDBFolder() override { return folder; }
};
