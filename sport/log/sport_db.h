// The sport store: the hidden sport project "_SportProjIndex_" in the workspace's "db.v2"
// folder, opened once at start-up beside the user's projects and kept open until exit. It loads
// every user with their activities, daily records and equipment, keeps one user active, and
// saves on request and at exit. It is the program's sport log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/sport_log_link.h"
#include "platform/folder_lock.h"
#include "sport/log/sport_activity_index.h"
#include "sport/log/sport_fields.h"
#include "sport/log/sport_totals.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"

class CSportEquipment;
class CSportMaintainRecord;
class wivProjectDB;
class wivProjectDoc_C;
class wivStore;
struct wivFieldDef_C;
struct wivType_C;

// Results of Open beyond the project manager's codes (which come back one higher).
enum SportOpenResult : int32_t {
    kSportOpenOk = 0,
    kSportOpenNotAFolder = 3,   // the database folder cannot be made or is no folder
    kSportOpenNoFolder = 12,    // no workspace, or it or its "db.v2" names a file
    kSportOpenNoDatabase = 16,  // the sport project's database cannot be opened or is in use
    kSportOpenCopyFailed = 26,  // the workspace could not be moved into "db.v2"
};

// Shows the statistics update of the load: made by the program (a progress window), absent in
// the core's tests.
class SportProgress_A {
  public:
    virtual ~SportProgress_A() = default;
    virtual void Show() = 0;
    virtual void SetTitle(const std::u16string& text) = 0;
    virtual void SetText(int line, const std::u16string& text) = 0;
    virtual void SetPos(int pos, int range) = 0;
    virtual void Close() = 0;
};

// Runs the report dialogs of tracks and routes: made by the program, absent in the core's tests.
class SportReports_A {
  public:
    virtual ~SportReports_A() = default;
    // The report of a track line of the active project, run modally.
    virtual void OpenTrackReport(wivLine_C* line) = 0;
    // The report of a route line, run modally.
    virtual void OpenRouteReport(wivLine_C* route) = 0;
};

class CSportDB : public SportLogLink_A {
  public:
    CSportDB();
    ~CSportDB() override;
    CSportDB(const CSportDB&) = delete;
    CSportDB& operator=(const CSportDB&) = delete;

    // The program's sport store.
    static CSportDB& Instance();

    // --- The sport log as the shell uses it
    int32_t Open(const std::u16string& programFolder, const std::u16string& workspace,
                 const std::u16string& caption) override;
    CSportUser* GetActiveUser() override { return m_activeUser; }
    std::vector<CSportUser*> FindUsers() override;
    void SetActiveUser(CSportUser* user) override;
    CSportUser* CreateUser(const std::u16string& name, bool makeActive) override;
    void SetUserProfile(CSportUser* user, const SportUserProfile_S& profile) override;
    void SetSportTimeZone(const platform::TimeZoneInfo& zone, bool daylightSaving,
                          const std::u16string& zoneName) override;
    CSportTrack* GetSportTrackOfLine(const wivLine_C* line) override;
    wivLine_C* GetLine(CSportTrack* activity) override;
    std::vector<double> GetZoneBounds(CSportTrack* activity, bool power) override;
    void ComputeStatistics(CSportTrack* activity) override;
    void AddActivitiesFromTracks(const std::vector<wivLine_C*>& lines,
                                 const std::map<const wivLine_C*, int32_t>& sportTypes,
                                 const std::map<const wivLine_C*, double>& calories) override;
    void BindActivitiesToTracks(const std::vector<wivLine_C*>& lines) override;
    std::u16string GetName(CSportTrack* activity) override;
    void SetName(CSportTrack* activity, const std::u16string& name) override;
    void DeleteActivity(CSportTrack* activity) override;
    CSportTrack* SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) override;
    CSportTrack* MergeActivities(const std::vector<CSportTrack*>& activities,
                                 const std::u16string& name, ProgressFn progress,
                                 void* user) override;
    int32_t GetSportType(CSportTrack* activity) override;
    int CollectLinkedObjects(CSportTrack* activity, wivObjList& list) override;
    wivStore* GetStore() const override;
    uint32_t GetActivityRecordId(CSportTrack* activity) override;
    std::vector<SportActivityRecord_S> ListBoundActivities() override;
    std::vector<int64_t> ListActivityStarts() override;
    void LetGoActivities(const std::vector<uint32_t>& recordIds) override;
    std::vector<SportHeldName_S> ListHeldNames() override;
    void HoldNames(const std::vector<SportHeldName_S>& names) override;
    void ReloadActivities(const std::vector<SportActivityRecord_S>& activities) override;
    std::u16string GetDBFolder() override { return m_dbFolder; }
    // Writes every user's records and commits the sport database; false (nothing lost: the
    // changes stay and the next save tries again) when the database is not open or the commit
    // failed.
    bool Save() override;
    // Saves when anything changed since the last save.
    bool SaveIfChanged() override;
    std::u16string GetSaveError() override { return m_message; }
    void Close() override;
    // The reports run through the installed dialogs; without them there is none.
    bool HasTrackReport() override { return m_reports != nullptr; }
    void OpenTrackReport(CSportTrack* activity) override;
    void OpenLineReport(wivLine_C* line) override;
    bool HasRouteReport() override { return m_reports != nullptr; }
    void OpenRouteReport(wivLine_C* route) override;

    // --- The store
    // Opens the store of the workspace folder (the steps of Open).
    int32_t OpenWorkspace(const std::u16string& workspace);
    bool IsOpen() const { return m_db != nullptr; }
    wivProjectDB* GetDatabase() const { return m_db; }
    // The message of the last failed open or save; empty otherwise.
    const std::u16string& GetLastMessage() const { return m_message; }
    void SetProgress(SportProgress_A* progress) { m_progress = progress; }
    void SetReports(SportReports_A* reports) { m_reports = reports; }

    // The type of the kind and name, made when missing; null when not open.
    wivType_C* FindType(uint8_t objKind, const char16_t* name);
    // The field definition of the key directly under the type, made when missing (with make).
    wivFieldDef_C* FindFieldType(wivType_C* type, const char16_t* key, bool make = true);
    // Cached forms of both for a record kind.
    wivType_C* RecordType(const SportRecordKind& kind);
    // With make false a missing definition is not made (null): a read of a value writes nothing.
    wivFieldDef_C* RecordFieldDef(const SportRecordKind& kind, const char16_t* key,
                                  bool make = true);
    void MarkChanged() { m_changed = true; }
    bool IsChanged() const { return m_changed; }
    void NoteWriteFailed() { m_writeFailed = true; }

    CSportUser* FindUserById(int32_t id);
    // The clock that ages are taken at: UTC now as a file time.
    using Clock = uint64_t (*)();
    void SetClock(Clock clock) { m_clock = clock; }
    uint64_t Now() const;
    // The time zone new activities get.
    void SetNewActivityTimeZone(int32_t bias, bool daylight, const std::u16string& text);
    void GetNewActivityTimeZone(int32_t& bias, bool& daylight, std::u16string& text) const;

    // --- Activities (for CSportUser and CSportTrack)
    CSportTrack* NewActivity(wivLine_C* record, CSportUser* user);
    // The name, or the name with "(n)" when an activity had it; the result is taken.
    std::u16string MakeUniqueSportTrackName(const std::u16string& name, CSportTrack* activity);
    // Every name the activity holds, its earlier ones too.
    void ReleaseSportTrackNames(const CSportTrack* activity) { m_index.ReleaseNamesOf(activity); }
    void BindLine(wivLine_C* line, CSportTrack* activity);
    // The line no longer stands for the activity; a line that stands for another stays bound.
    void UnbindLine(const wivLine_C* line, const CSportTrack* activity);
    // An activity of the record as it is stored, in its user's list (the one its record names).
    CSportTrack* AdoptActivity(wivLine_C* record);

    // --- Labels of the activity totals, which the statistics views set in the user's language
    std::u16string GetTotalLabel(int32_t code) const { return m_totalsLabels.GetTotalLabel(code); }
    void SetTotalsLabels(const std::vector<std::u16string>& labels) {
        m_totalsLabels.SetTotalsLabels(labels);
    }
    void SetLabelText(const std::u16string& text) { m_totalsLabels.SetLabelText(text); }
    const std::u16string& GetLabelText() const { return m_totalsLabels.GetLabelText(); }

  private:
    // AddActivitiesFromTracks, or with bind BindActivitiesToTracks.
    void MakeActivities(const std::vector<wivLine_C*>& lines,
                        const std::map<const wivLine_C*, int32_t>& sportTypes,
                        const std::map<const wivLine_C*, double>& calories, bool bind);
    // Binds the line to the activity that stands for it, when there is one.
    CSportTrack* BindFound(CSportUser& user, wivLine_C* line, const std::u16string& projectName,
                           uint64_t start, uint64_t end);
    void Load();
    void LoadEquipment();
    void LoadMaintainRecords();
    // Computes again, under the "Updating DB" progress, the figures of those of the activities
    // that have their track and were computed by an older version of the statistics.
    void UpdateStatistics(const std::vector<CSportTrack*>& activities);
    void OnProjectClose(const EvtProjectClose&);
    int32_t Fail(int32_t code, const std::u16string& message);

    struct RecordTypeCache {
        wivType_C* type = nullptr;
        // Null for a key looked for and not found, until a write makes its definition.
        std::map<std::u16string, wivFieldDef_C*> defs;
    };

    std::unique_ptr<wivProjectDoc_C> m_doc;
    wivProjectDB* m_db = nullptr;
    platform::FolderLock m_lock;
    std::u16string m_dbFolder;
    std::u16string m_message;
    bool m_changed = false;
    bool m_writeFailed = false;
    SportProgress_A* m_progress = nullptr;
    SportReports_A* m_reports = nullptr;

    std::vector<std::unique_ptr<CSportUser>> m_users;
    CSportUser* m_activeUser = nullptr;
    // Activities are never freed before the store goes: views and events may still name one
    // that was deleted.
    std::vector<std::unique_ptr<CSportTrack>> m_activities;
    std::vector<std::unique_ptr<CSportEquipment>> m_equipment;
    std::vector<std::unique_ptr<CSportMaintainRecord>> m_maintainRecords;
    std::map<std::u16string, RecordTypeCache> m_types;
    SportActivityIndex m_index;
    int32_t m_newBias = 0;
    bool m_newDaylight = false;
    std::u16string m_newZoneText;
    Clock m_clock = nullptr;
    CEventListener<&CSportDB::OnProjectClose> m_events{this};
    CSportTotalsLabels m_totalsLabels;
};
