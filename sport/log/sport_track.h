// One activity of the sport log: the in-memory face of a "TypeTrack" line of the sport project,
// whose name is the activity's name and whose fields hold its user, times, sport type, totals,
// time zone, notes and equipment. While the project that holds its GPS track is open it is also
// linked to that track line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sport/figures/activity_effort.h"
#include "sport/figures/activity_laps.h"
#include "sport/log/sport_calories.h"
#include "sport/log/sport_fields.h"
#include "store/records/store_db.h"
#include "store/values/track_profile.h"

class CSportEquipment;
class CSportUser;
struct SportActivityStatistics;
struct wivLine_C;
struct wivWayPoint_C;

// The version of the statistics an activity's fields were computed with.
constexpr double kSportStatisticsVersion = 0.115;
// Heart-rate zones and cadence ranges.
constexpr int kSportZoneCount = 6;

// One point of an activity's track as the charts and the playback read it. Heart rate and
// cadence are read from the point itself.
struct CSportSample {
    wivWayPoint_C* point = nullptr;  // null for an index out of range
    double longitude = 0;
    double latitude = 0;
    double speed = 0;  // km/h, logged
    int64_t pace = 0;  // ticks per km; 0 when not moving
    double altitude = 0;
    double baroAltitude = 0;
    double distance = 0;  // km from the first point
    uint64_t time = 0;    // logged, UTC
    int64_t elapsed = 0;  // since the first sample
    // The point ends a pause of the device's timer: the step to it was no time under way.
    bool endsPause = false;
};

// When the line starts: its start-time properties, else its first point's logged time; and
// when it ends: its last point's logged time, else its start. False when it has no time at all.
bool SportLineTimes(const wivLine_C* line, uint64_t& start, uint64_t& end);

class CSportTrack : public CSportObj {
  public:
    // From its record; the store's loader passes no user, a user's new activity its user. The
    // record's name is made unique among the activities' names.
    CSportTrack(CSportDB* db, wivLine_C* record, CSportUser* user);
    int32_t GetObjType() const override { return 6; }

    // Empty without a record.
    std::u16string GetName() const;
    // Renames the activity to a unique form of the name among the activities; its track line
    // takes the name as given: the sport log's names are its own, the project's the user's.
    void SetName(const std::u16string& name);
    // The linked track line, null when not linked; stores the activity's name as its track's.
    wivLine_C* GetLine();
    // The linked track line without writing anything.
    wivLine_C* GetLineQuietly() const { return m_line; }
    wivLine_C* GetRecord() const { return m_record; }
    // Links the activity to a track line of the open project (null unlinks).
    void SetLine(wivLine_C* line);
    bool IsLinked() const { return m_line != nullptr; }

    CSportUser* GetUser() const { return m_user; }
    void SetUser(CSportUser* user) { m_user = user; }
    int32_t GetUserID() const { return m_userId; }
    // Moves the activity to the user whose record has the id.
    void SetUserID(int32_t id);

    int32_t GetSportType() const { return m_sportType; }
    void SetSportType(int32_t type);

    std::u16string GetField(const char16_t* key) const { return m_fields.GetText(key); }
    void SetField(const char16_t* key, const std::u16string& text) { m_fields.SetText(key, text); }
    void SetDouble(const char16_t* key, double value) { m_fields.SetReal(key, value); }
    void SetDuration(const char16_t* key, uint64_t ticks);
    void SetFileTime(const char16_t* key, uint64_t fileTime);
    double GetDouble(const char16_t* key) const { return m_fields.GetReal(key); }
    // Whole seconds stored, in 100-ns ticks.
    int64_t GetDuration(const char16_t* key) const;
    // 3600 / the speed in whole seconds, in ticks; 0 when the speed is not above 0.
    static int64_t PaceOfSpeed(double kmh);

    std::u16string GetTrackFile() const { return GetField(u"FieldTrackFile"); }
    void SetTrackFile(const std::u16string& text) { SetField(u"FieldTrackFile", text); }
    // The link to the track the activity stands for: the id of its line in the project named
    // by the track file, which stays the line's through every edit; 0 for none (an activity
    // made before activities kept it).
    uint32_t GetTrackLineId() const;
    void SetTrackLineId(uint32_t id) { m_fields.SetInt(u"FieldTrackLineID", id); }
    std::u16string GetTrackName() const { return GetField(u"FieldTrackName"); }
    void SetTrackName(const std::u16string& text) { SetField(u"FieldTrackName", text); }
    std::u16string GetNote() const { return GetField(u"FieldNote"); }
    void SetNote(const std::u16string& text) { SetField(u"FieldNote", text); }
    std::u16string GetStartPlace() const { return GetField(u"FieldStartPlace"); }
    void SetStartPlace(const std::u16string& text) { SetField(u"FieldStartPlace", text); }
    std::u16string GetEndPlace() const { return GetField(u"FieldEndPlace"); }
    void SetEndPlace(const std::u16string& text) { SetField(u"FieldEndPlace", text); }
    std::u16string GetAttendee() const { return GetField(u"FieldAttendee"); }
    void SetAttendee(const std::u16string& text) { SetField(u"FieldAttendee", text); }
    std::u16string GetWeather() const { return GetField(u"FieldWeather"); }
    void SetWeather(const std::u16string& text) { SetField(u"FieldWeather", text); }
    // The calories the activity was given (by its device, from the calories cache, as the sum
    // of the activities merged into it, or as its share of those of the activity it was split
    // from), else its estimate (GetCalorieEstimate).
    double GetCalories() const;
    // The estimate of the calories from the activity's figures and its user's weight, age and
    // gender (EstimateSportCalories); none where the activity was given calories.
    SportCalorieEstimate GetCalorieEstimate() const;
    // 0 or less when the activity was given none.
    double GetGivenCalories() const { return GetDouble(u"FieldCaloriesValue"); }
    void SetCalories(double kcal) { SetDouble(u"FieldCaloriesValue", kcal); }
    // Whether the calories given are ours, not its device's: a part of an activity split in two
    // holds its share of the whole's (by the time its timer ran), which may be none.
    bool IsCaloriesShare() const { return GetDouble(u"FieldCaloriesShare") > 0; }
    void SetCaloriesShare(double kcal) {
        SetCalories(kcal);
        SetDouble(u"FieldCaloriesShare", 1);
    }
    double GetTotalDistance() const { return GetDouble(u"FieldTotalDistance"); }
    // The elapsed time, from the start to the end.
    int64_t GetTotalTime() const { return GetDuration(u"FieldTotalTime"); }
    // The time the device's timer ran: the total time less the pauses. An activity whose
    // statistics were computed before the pauses were kept has the total time.
    int64_t GetTotalTimerTime() const;
    double GetAverageSpeed() const { return GetDouble(u"FieldAverageSpeed"); }
    int64_t GetAveragePace() const { return PaceOfSpeed(GetAverageSpeed()); }
    double GetAverageMovingSpeed() const { return GetDouble(u"FieldAverageMovingSpeed"); }
    int64_t GetAverageMovingPace() const { return PaceOfSpeed(GetAverageMovingSpeed()); }
    double GetMaxSpeed() const { return GetDouble(u"FieldMaxSpeed"); }
    double GetAscentSpeed() const { return GetDouble(u"AscentSpeed"); }
    double GetDescentSpeed() const { return GetDouble(u"DescentSpeed"); }
    double GetFlatSpeed() const { return GetDouble(u"FlatSpeed"); }
    int64_t GetAscentPace() const { return PaceOfSpeed(GetAscentSpeed()); }
    int64_t GetDescentPace() const { return PaceOfSpeed(GetDescentSpeed()); }
    int64_t GetFlatPace() const { return PaceOfSpeed(GetFlatSpeed()); }
    double GetAverageHeartRate() const { return GetDouble(u"FieldAverageHeartrRate"); }
    double GetHighHeartRate() const { return GetDouble(u"FieldHighHeartRate"); }
    double GetAverageCadence() const { return GetDouble(u"FieldAverageCadence"); }
    double GetMaxCadence() const { return GetDouble(u"FieldMaxCadence"); }
    // Watts over the points that have power; 0 for an activity without.
    double GetAveragePower() const { return GetDouble(u"FieldAveragePower"); }
    double GetMaxPower() const { return GetDouble(u"FieldMaxPower"); }
    bool HasPower() const { return GetMaxPower() > 0; }
    double GetTotalAscent() const { return GetDouble(u"TotalAscent"); }
    double GetTotalDescent() const { return GetDouble(u"TotalDescent"); }
    int64_t GetTotalMovingTime() const { return GetDuration(u"TotalMovingTime"); }
    int64_t GetTotalStoppedTime() const { return GetDuration(u"TotalStoppedTime"); }
    double GetAscentDist() const { return GetDouble(u"AscentDist"); }
    double GetDescentDist() const { return GetDouble(u"DescentDist"); }
    double GetFlatDist() const { return GetDouble(u"FlatDist"); }
    int64_t GetAscentTime() const { return GetDuration(u"AscentTime"); }
    int64_t GetDescentTime() const { return GetDuration(u"DescentTime"); }
    int64_t GetFlatTime() const { return GetDuration(u"FlatTime"); }
    double GetAverageAscentVerticalSpeed() const {
        return GetDouble(u"AverageAscentVerticalSpeed");
    }
    double GetAverageDescentVerticalSpeed() const {
        return GetDouble(u"AverageDescentVerticalSpeed");
    }
    double GetMaxAscentVerticalSpeed() const { return GetDouble(u"MaxAscentVerticalSpeed"); }
    double GetMaxDescentVerticalSpeed() const { return GetDouble(u"MaxDescentVerticalSpeed"); }
    double GetOverallGrade() const { return GetDouble(u"OverallGrade"); }
    double GetAverageAscentGrade() const { return GetDouble(u"AverageAscentGrade"); }
    double GetAverageDescentGrade() const { return GetDouble(u"AverageDescentGrade"); }
    double GetMaxAscentGrade() const { return GetDouble(u"MaxAscentGrade"); }
    double GetMaxDescentGrade() const { return GetDouble(u"MaxDescentGrade"); }
    double GetStartElevation() const { return GetDouble(u"StartElevation"); }
    double GetEndElevation() const { return GetDouble(u"EndElevation"); }
    double GetMaxElevation() const { return GetDouble(u"MaxElevation"); }
    double GetMinElevation() const { return GetDouble(u"MinElevation"); }
    // 0 when missing.
    double GetDBVersion() const { return GetDouble(u"DBVersion"); }
    // Whether the statistics were computed by an older version, or the climb by another
    // hysteresis than the setting's.
    bool IsStatisticsOutdated() const;

    // The start and end, UTC or in the activity's own zone.
    void GetStartEndTime(bool local, uint64_t& start, uint64_t& end);
    CSportDate GetStartDate(bool local);
    void SetTimeZone(int32_t bias, bool daylight, const std::u16string& text);
    // Leaves the outputs as they are when the activity has no zone stored (UTC).
    void GetTimeZone(int32_t& bias, bool& daylight, std::u16string& text);

    // Rebuilds the equipment links from "FieldTrackEquipmentList", both ways.
    void SetEquipmentList();
    const std::vector<CSportEquipment*>& GetEquipment() const { return m_equipment; }
    // The placemarks of the track's view points, at most 256; how many were appended.
    int CollectLinkedObjects(wivObjList& list);
    // Computes the totals, averages, maxima, grade classes and elevations of the linked track
    // (activity_statistics.h) and its effort (activity_effort.h) and stores them; nothing
    // without a track or without points.
    void ComputeStatistics();
    // The effort kept in the fields, read once and kept until it is written again.
    const ActivityEffort& GetEffort() const;
    // The W' balance (J) at each point of the track (ListTrackSamples), against the CP and W'
    // its figures were counted with; NaN at a point without a logged time; empty without a
    // track or without a balance.
    std::vector<double> GetWPrimeBalanceOfPoints();
    // The thresholds that hold on the activity's local start day for its user.
    EffortThresholds GetThresholdsOfDay();
    // Counts the figures that take a threshold again when the thresholds of its day are other
    // than those they were counted against: all of them from the track when linked, else those
    // the weighted power gives. Whether anything changed.
    bool UpdateEffortThresholds();
    // Offers its user the thresholds the device counted its zones against, as its track keeps
    // them (CSportUser::OfferDeviceThresholds, dated by its day); whether they changed.
    bool OfferDeviceThresholds();
    // Whether the zones and the heart-rate load count against other thresholds than those of
    // its day, as they wait for the activity's track to be counted again.
    bool ZonesWaitForTrack();
    // The samples of the linked track (EffortSamplesOf); empty when not linked.
    std::vector<EffortSample> GetEffortSamples();
    // 220 less the user's age in years (the age from the user's birth date, else from 1980);
    // 220 without a user.
    double GetMaxHeartRate() const;
    // The stored average and highest heart rate in percent of the maximum heart rate.
    double GetAverageHeartRatePercent() const;
    double GetMaxHeartRatePercent() const;
    // Time and distance (km) in each heart-rate zone (below 50, 60, 70, 80, 90 % of the maximum
    // and above), over the steps between samples less than 90 s apart, each by the heart rate
    // of the later one (a sample without one, or across a pause, counts nowhere).
    void GetHeartRateZones(int64_t (&times)[kSportZoneCount], double (&distances)[kSportZoneCount]);
    // Time in each cadence range (below 60, 70, 80, 90, 100 rpm and above), alike; a cadence
    // of 0 read counts below 60.
    void GetCadenceRanges(int64_t (&times)[kSportZoneCount]);

    // --- What the device gave of the activity beyond its points (line_laps.h)
    // Its sessions, laps and pool lengths of the type (0: of every type), by their start: its
    // track's while linked, else those its record keeps (copied when the activity was made).
    std::vector<wivLapValues> GetLaps(uint8_t type = 0) const;
    // The start of the first session of the file the activity came from, which the activities
    // of one file (the sports of a multisport file) share; 0 for none.
    uint64_t GetFileStart() const;
    // Our own figures of each of its stretches of the type (GetLaps) over the track's points,
    // the averages counted as its device counts them; empty when not linked.
    std::vector<SportLapFigures> ComputeLapFigures(uint8_t type = kLapLap);

    // --- Samples: one per point of the linked track, built on first use and kept until the
    // statistics are computed again.
    // Builds the samples when there are none; 0 when not linked.
    int32_t GetSampleCount();
    // Only the point (null) for an index outside the samples counted so far.
    void GetSample(CSportSample& sample, int32_t index);
    // The samples and their count, built when missing; null when not linked.
    const TrackProfilePoint* GetProfile(int32_t& count);
    // Removes the record (and the track line when asked) and leaves the user's list; the object
    // stays, detached, for those that still hold it.
    void Delete(bool deleteTrackLine);
    // Leaves the user's list, its line, its equipment and its name as Delete does, but leaves
    // the record in the store.
    void Detach();

  private:
    void BuildSamples();
    // Into the activity's fields, with the start and end it holds.
    void WriteStatistics(const SportActivityStatistics& st);
    void WriteEffort(const ActivityEffort& effort);
    int32_t PercentDivisor() const;

    CSportDB* m_db;
    wivLine_C* m_record;
    SportFields m_fields;
    wivLine_C* m_line = nullptr;
    int32_t m_userId = 0;
    uint64_t m_start = 0;
    uint64_t m_end = 0;
    CSportUser* m_user;
    int32_t m_sportType = CSportObj::Others;
    bool m_zoneCached = false;
    int32_t m_bias = 0;
    bool m_daylight = false;
    std::u16string m_zoneText;
    std::vector<CSportEquipment*> m_equipment;
    std::unique_ptr<TrackProfilePoint[]> m_samples;
    int32_t m_sampleCount = 0;
    mutable std::unique_ptr<ActivityEffort> m_effort;
};
