// One person of the sport log: a profile, a fitness goal, daily body records, equipment and
// activities, over a "TypeUser" point of the sport project. Also the query point of the period
// views: activities by day, date range and sport type, and the dates and sport types that hold
// activities.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sport/calendar/sport_calendar.h"
#include "sport/figures/athlete_thresholds.h"
#include "sport/log/sport_daily_record.h"
#include "sport/log/sport_fields.h"
#include "sport/log/sport_goal.h"
#include "store/objects/device_thresholds.h"

class CSportEquipment;
class CSportTrack;
class CSportUser;
struct wivLine_C;
struct wivWayPoint_C;

// The steps of a long piece of work in percent; false asks it to stop.
using SportProgressFn = bool (*)(int32_t percent, void* data);

// "Track_%d_%d" of the instant (a file time), its high and low halves as signed numbers: the
// name a line made by a merge or a split has until its activity names it.
std::u16string NewTrackLineName(uint64_t fileTime);

class CSportUser : public CSportObj {
  public:
    // From the user's store object.
    CSportUser(CSportDB* db, wivObject_C* object);
    ~CSportUser() override;
    int32_t GetObjType() const override { return 7; }

    const std::u16string& GetName() const { return m_name; }
    int32_t GetObjectId() const { return m_fields.GetObjectId(); }
    wivObject_C* GetObject() const { return m_fields.GetObject(); }
    SportFields& Fields() { return m_fields; }

    int32_t GetGender() const { return m_gender; }
    double GetWeight() const { return m_weight; }
    double GetHeight() const { return m_height; }
    CSportDate GetBirth() const { return m_birth; }
    bool IsActive() const { return m_active; }
    CSportGoal& Goal() { return m_goal; }
    const CAthleteThresholds& GetThresholds() const { return m_thresholds; }

    // Each updates the member and writes its key at once.
    void SetWeight(double kg);
    void SetHeight(double height);
    void SetBirth(const CSportDate& birth);
    void SetActive(bool active);
    void SetThresholds(const CAthleteThresholds& thresholds);
    // Takes the thresholds a device gave with an activity of the day among the devices' values
    // (CAthleteThresholds::SetDevice) and writes them; the activities are left to the caller.
    // Whether they changed.
    bool OfferDeviceThresholds(const CSportDate& day, const wivDeviceThresholds& given);

    // Writes what changed since the last save: the goal when it did, the daily records put
    // since, and the equipment. They count as written once the store's save succeeded
    // (NoteSaved); until then each save writes them again.
    void Save();
    void NoteSaved();

    // --- Activities
    const std::vector<CSportTrack*>& GetActivities() const { return m_activities; }
    // A new activity of the track line of the project; with replace, the activities with the
    // line's exact times go and their entered values pass to the new one.
    CSportTrack* AddActivity(wivLine_C* line, const std::u16string& projectName, int32_t sportType,
                             bool replace);
    void AppendActivity(CSportTrack* activity);
    void RemoveActivity(CSportTrack* activity);
    // The first activity of exactly those times; with unbound, of those bound to no track.
    CSportTrack* FindActivityByTimes(uint64_t start, uint64_t end, bool unbound = false);
    // The activity that keeps a link to the line of the project and whose times meet the line's
    // (a project deleted and made again under its name has other lines of those ids); activities
    // bound to a track already are passed over. Null for none.
    CSportTrack* FindLinkedActivity(const std::u16string& projectName, uint32_t lineId,
                                    uint64_t start, uint64_t end);
    void SortActivities();
    // Appends the activities the filter keeps in start order; the list's count.
    int QueryActivities(const CSportFilter& filter, std::vector<CSportTrack*>& out, bool local,
                        bool lineOnly);
    int CollectSportTypes(std::vector<int32_t>& out);
    // Adds the distinct start dates of the activities from..to (both included) of the sport
    // type (AllTypes for all) to out, which stays ascending; the count of out.
    int CollectActivityDates(const CSportDate& from, const CSportDate& to, bool lineOnly,
                             std::vector<CSportDate>& out, int32_t sportType, bool local) const;
    // Cuts the activity's track after the point: the rest becomes a new activity named
    // "<name>_split", and both get their statistics again. Null when the track cannot be cut
    // there.
    CSportTrack* SplitActivity(CSportTrack* activity, wivWayPoint_C* wp);
    // One new track of the points of all the activities' tracks in time order, with an activity
    // of the first activity's kind that sums their calories and joins their notes, named name
    // (the first activity's name when empty); the activities merged are deleted, their tracks
    // stay. Null, with nothing changed, when an activity has no track, there are no points,
    // the new track cannot be made, or the progress asks to stop.
    CSportTrack* MergeActivities(const std::vector<CSportTrack*>& activities,
                                 const std::u16string& name, SportProgressFn progress, void* data);

    // --- Daily records and equipment
    // Builds a daily record from its store object and files it under its user (any user of the
    // store); null when the record's user is gone.
    static CDateRecord* LoadDailyRecord(CSportDB* db, wivObject_C* object);
    // Files a record under its day, to be written by the next save; it replaces one of the same
    // day. A record changes only so: the ones found are for reading.
    CDateRecord* PutDailyRecord(std::unique_ptr<CDateRecord> record);
    const CDateRecord* FindDailyRecord(const CSportDate& date) const;
    std::map<int32_t, CSportEquipment*>& Equipment() { return m_equipment; }

  private:
    void SaveDailyRecord(CDateRecord& record);
    CDateRecord* FileDailyRecord(std::unique_ptr<CDateRecord> record, bool unsaved);

    SportFields m_fields;
    std::u16string m_name;
    int32_t m_gender = 0;
    double m_weight = 0;
    double m_height = 0;
    CSportDate m_birth;
    std::vector<CSportTrack*> m_activities;
    bool m_sorted = false;
    bool m_active = false;
    CSportGoal m_goal;
    CAthleteThresholds m_thresholds;
    // The goal as the last successful save wrote it, if one did.
    CSportGoal m_savedGoal;
    bool m_goalSaved = false;
    std::map<int32_t, std::unique_ptr<CDateRecord>> m_dailyRecords;
    // The days of the daily records put since the last successful save.
    std::set<int32_t> m_unsavedDays;
    std::map<int32_t, CSportEquipment*> m_equipment;
};
