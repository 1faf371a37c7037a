// A sport log kept in memory for the time of one run: users, and activities that stand for
// tracks. The program runs with it until it has a sport database of its own; tests use it to
// see what the shell hands to the sport log.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/sport_log_link.h"

class CSportUser {
  public:
    explicit CSportUser(std::u16string name) : m_name(std::move(name)) {}
    const std::u16string& GetName() const { return m_name; }

  private:
    std::u16string m_name;
};

class CSportTrack {
  public:
    explicit CSportTrack(wivLine_C* line) : m_line(line) {}
    wivLine_C* GetLine() const { return m_line; }
    // How often its statistics were computed.
    int StatisticsRuns() const { return m_statisticsRuns; }
    void ComputeStatistics() { ++m_statisticsRuns; }

  private:
    wivLine_C* m_line;
    int m_statisticsRuns = 0;
};

class SportLogStandIn : public SportLogLink_A {
  public:
    int32_t Open(const std::u16string& programFolder, const std::u16string& workspace,
                 const std::u16string& caption) override;
    CSportUser* GetActiveUser() override { return m_active; }
    std::vector<CSportUser*> FindUsers() override;
    void SetActiveUser(CSportUser* user) override { m_active = user; }
    CSportUser* CreateUser(const std::u16string& name, bool makeActive) override;
    CSportTrack* GetSportTrackOfLine(const wivLine_C* line) override;
    wivLine_C* GetLine(CSportTrack* activity) override;
    void ComputeStatistics(CSportTrack* activity) override;

    // Makes an activity of the line, or returns the one it has.
    CSportTrack* AddActivity(wivLine_C* line);
    // The arguments of the last Open; empty before.
    const std::u16string& OpenedWorkspace() const { return m_workspace; }

  private:
    std::vector<std::unique_ptr<CSportUser>> m_users;
    CSportUser* m_active = nullptr;
    std::map<const wivLine_C*, std::unique_ptr<CSportTrack>> m_activities;
    std::u16string m_workspace;
};
