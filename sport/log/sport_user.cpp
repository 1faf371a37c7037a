#include "sport/log/sport_user.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "sport/log/athlete_threshold_fields.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_equipment.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_values.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/lap_values.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

// --- User ------------------------------------------------------------------------------------

CSportUser::CSportUser(CSportDB* db, wivObject_C* object) : m_fields(db, kSportUserKind, object) {
    const char16_t* name = object ? wivObj_GetName(object) : nullptr;
    m_name = name ? name : u"";
    if (!db || !db->RecordType(kSportUserKind)) return;
    const std::u16string gender = m_fields.GetText(u"FieldGender");
    m_gender = gender.empty() || gender == u"ValueMale" ? 0 : 1;
    // Written with decimals, so read with them.
    m_weight = m_fields.GetReal(u"FieldWeight");
    m_height = m_fields.GetReal(u"FieldHeight");
    m_birth = SportParseDate(m_fields.GetText(u"FieldBirth"));
    m_active = m_fields.GetText(u"ActiveUser") == u"1";
    LoadSportGoal(m_fields, m_goal);
    m_thresholds = LoadAthleteThresholds(m_fields);
}

CSportUser::~CSportUser() = default;

void CSportUser::SetWeight(double kg) {
    m_weight = kg;
    m_fields.SetReal(u"FieldWeight", kg);
}

void CSportUser::SetHeight(double height) {
    m_height = height;
    m_fields.SetReal(u"FieldHeight", height);
}

void CSportUser::SetBirth(const CSportDate& birth) {
    m_birth = birth;
    m_fields.SetDate(u"FieldBirth", birth);
}

void CSportUser::SetActive(bool active) {
    m_active = active;
    m_fields.SetText(u"ActiveUser", active ? u"1" : u"0");
}

void CSportUser::SetThresholds(const CAthleteThresholds& thresholds) {
    m_thresholds = thresholds;
    SaveAthleteThresholds(m_fields, thresholds);
    for (CSportTrack* activity : m_activities) activity->UpdateEffortThresholds();
}

bool CSportUser::OfferDeviceThresholds(const CSportDate& day, const wivDeviceThresholds& given) {
    const std::pair<ThresholdKind, double> values[] = {
        {ThresholdKind::Power, given.power},
        {ThresholdKind::HeartRate, given.heartRate},
        {ThresholdKind::MaxHeartRate, given.maxHeartRate},
        {ThresholdKind::RestingHeartRate, given.restingHeartRate},
    };
    bool changed = false;
    for (const auto& [kind, value] : values) changed |= m_thresholds.SetDevice(kind, day, value);
    if (changed) SaveAthleteThresholds(m_fields, m_thresholds);
    return changed;
}

void CSportUser::Save() {
    // Ten years of daily records are not written again for one changed note.
    if (!m_goalSaved || m_goal != m_savedGoal) SaveSportGoal(m_fields, m_goal);
    for (int32_t day : m_unsavedDays) {
        const auto found = m_dailyRecords.find(day);
        if (found != m_dailyRecords.end()) SaveDailyRecord(*found->second);
    }
    for (auto& [id, equipment] : m_equipment) equipment->Save();
}

void CSportUser::NoteSaved() {
    m_unsavedDays.clear();
    m_savedGoal = m_goal;
    m_goalSaved = true;
}

// --- Activities ------------------------------------------------------------------------------

CSportTrack* CSportUser::AddActivity(wivLine_C* line, const std::u16string& projectName,
                                     int32_t sportType, bool replace) {
    CSportDB* db = m_fields.GetDB();
    wivType_C* type = db ? db->RecordType(kSportActivityKind) : nullptr;
    if (!line || !type) return nullptr;
    struct Kept {
        std::u16string note, startPlace, endPlace, attendee, weather, zoneText, equipment;
        int32_t sportType = 0;
        double calories = 0;
        int32_t bias = 0;
        bool daylight = false;
    };
    bool replaced = false;
    Kept kept;
    uint64_t start = 0;
    uint64_t end = 0;
    if (replace && SportLineTimes(line, start, end)) {
        while (CSportTrack* old = FindActivityByTimes(start, end)) {
            kept.note = old->GetNote();
            kept.startPlace = old->GetStartPlace();
            kept.endPlace = old->GetEndPlace();
            kept.attendee = old->GetAttendee();
            kept.weather = old->GetWeather();
            kept.sportType = old->GetSportType();
            kept.calories = old->GetGivenCalories();
            kept.equipment = old->GetField(u"FieldTrackEquipmentList");
            old->GetTimeZone(kept.bias, kept.daylight, kept.zoneText);
            old->Delete(false);
            replaced = true;
        }
    }
    const char16_t* lineName = wivLine_GetName(line);
    wivLine_C* record =
        wivLine_Create(db->GetDatabase(), lineName ? lineName : u"", type, nullptr, nullptr);
    if (!record) {
        db->NoteWriteFailed();
        return nullptr;
    }
    db->MarkChanged();
    if (wivVStyle_C* style = wivObj_EnsureOwnVStyle(db->GetStore(), record)) {
        if (const wivVStyle_C* lineStyle = wivLine_GetVStyle(line)) {
            uint8_t r = 0, g = 0, b = 0, a = 0;
            wivVStyle_GetColor(lineStyle, &r, &g, &b, &a);
            wivVStyle_SetColor(style, r, g, b, a);
        }
    }
    CSportTrack* activity = db->NewActivity(record, this);
    activity->SetLine(line);
    db->BindLine(line, activity);
    activity->SetTrackFile(projectName);
    activity->SetUserID(GetObjectId());
    // The track keeps the name the user knows it by; the activity's may carry a "(n)".
    activity->SetTrackLineId(line->m_ownId);
    activity->SetTrackName(activity->GetName());
    AppendActivity(activity);
    int32_t bias = 0;
    bool daylight = false;
    std::u16string zoneText;
    db->GetNewActivityTimeZone(bias, daylight, zoneText);
    activity->SetTimeZone(bias, daylight, zoneText);
    activity->SetSportType(sportType);
    if (replaced) {
        activity->SetNote(kept.note);
        activity->SetStartPlace(kept.startPlace);
        activity->SetEndPlace(kept.endPlace);
        activity->SetSportType(kept.sportType);
        activity->SetAttendee(kept.attendee);
        activity->SetWeather(kept.weather);
        activity->SetCalories(kept.calories);
        activity->SetTimeZone(kept.bias, kept.daylight, kept.zoneText);
        // The equipment used on the outing was used on it still.
        if (!kept.equipment.empty()) {
            activity->SetField(u"FieldTrackEquipmentList", kept.equipment);
            activity->SetEquipmentList();
        }
    }
    return activity;
}

void CSportUser::AppendActivity(CSportTrack* activity) {
    m_activities.push_back(activity);
    m_sorted = false;
}

void CSportUser::RemoveActivity(CSportTrack* activity) {
    const auto found = std::find(m_activities.begin(), m_activities.end(), activity);
    if (found != m_activities.end()) m_activities.erase(found);
    m_sorted = false;
}

CSportTrack* CSportUser::FindActivityByTimes(uint64_t start, uint64_t end, bool unbound) {
    for (CSportTrack* activity : m_activities) {
        if (unbound && activity->IsLinked()) continue;
        uint64_t s = 0;
        uint64_t e = 0;
        activity->GetStartEndTime(false, s, e);
        if (s == start && e == end) return activity;
    }
    return nullptr;
}

CSportTrack* CSportUser::FindLinkedActivity(const std::u16string& projectName, uint32_t lineId,
                                            uint64_t start, uint64_t end) {
    for (CSportTrack* activity : m_activities) {
        if (activity->IsLinked() || activity->GetTrackLineId() != lineId ||
            activity->GetTrackFile() != projectName)
            continue;
        uint64_t s = 0;
        uint64_t e = 0;
        activity->GetStartEndTime(false, s, e);
        if ((s == 0 && e == 0) || (s <= end && start <= e)) return activity;
    }
    return nullptr;
}

void CSportUser::SortActivities() {
    if (m_sorted) return;
    m_sorted = true;
    std::stable_sort(m_activities.begin(), m_activities.end(), [](CSportTrack* a, CSportTrack* b) {
        uint64_t as = 0, ae = 0, bs = 0, be = 0;
        a->GetStartEndTime(false, as, ae);
        b->GetStartEndTime(false, bs, be);
        return as < bs;
    });
}

int CSportUser::QueryActivities(const CSportFilter& filter, std::vector<CSportTrack*>& out,
                                bool local, bool lineOnly) {
    SortActivities();
    for (CSportTrack* activity : m_activities) {
        if (lineOnly && !activity->IsLinked()) continue;
        if (filter.dayTest || filter.rangeTest) {
            const CSportDate date = activity->GetStartDate(local);
            if (filter.dayTest && date != filter.day) continue;
            if (filter.rangeTest && (date < filter.from || filter.to < date)) continue;
        }
        if (filter.sportTypeTest) {
            const int32_t type = activity->GetSportType();
            if (type < 0 || type >= static_cast<int32_t>(std::size(filter.sportTypes)) ||
                !filter.sportTypes[type])
                continue;
        }
        out.push_back(activity);
    }
    return static_cast<int>(out.size());
}

int CSportUser::CollectSportTypes(std::vector<int32_t>& out) {
    for (CSportTrack* activity : m_activities) {
        const int32_t type = activity->GetSportType();
        if (std::find(out.begin(), out.end(), type) == out.end()) out.push_back(type);
    }
    return static_cast<int>(out.size());
}

int CSportUser::CollectActivityDates(const CSportDate& from, const CSportDate& to, bool lineOnly,
                                     std::vector<CSportDate>& out, int32_t sportType,
                                     bool local) const {
    // Sorted once at the end: ten years of daily activities are not inserted one by one.
    std::vector<CSportDate> dates;
    dates.reserve(m_activities.size());
    for (CSportTrack* activity : m_activities) {
        if (lineOnly && !activity->IsLinked()) continue;
        if (sportType != CSportObj::AllTypes && sportType != activity->GetSportType()) continue;
        const CSportDate date = activity->GetStartDate(local);
        if (date < from || to < date) continue;
        dates.push_back(date);
    }
    std::sort(dates.begin(), dates.end());
    std::vector<CSportDate> merged;
    merged.reserve(out.size() + dates.size());
    std::set_union(out.begin(), out.end(), dates.begin(), dates.end(), std::back_inserter(merged));
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    out = std::move(merged);
    return static_cast<int>(out.size());
}

std::u16string NewTrackLineName(uint64_t fileTime) {
    return u"Track_" + SportFormatInt(static_cast<int32_t>(static_cast<uint32_t>(fileTime >> 32))) +
           u"_" + SportFormatInt(static_cast<int32_t>(static_cast<uint32_t>(fileTime)));
}

namespace {

// The time the timer of the activity's track ran, to the tick: the figure it keeps is of whole
// seconds, and a share of the device's totals by those would not add up as the timers do.
int64_t TimerTicksOf(const CSportTrack& activity) {
    const wivLine_C* line = activity.GetLineQuietly();
    const int64_t ticks =
        line ? TrackTimerOf(line, ListTrackSamples(line)).Total() : activity.GetTotalTimerTime();
    return std::max<int64_t>(ticks, 0);
}

// Where the parts of activities split before are whole again (the line holds no piece of a
// session apart) and their shares add up to what the devices gave of its sessions, those
// figures: the calories as the devices counted them, not our sum of shares.
bool DeviceCaloriesBack(const wivLine_C* line, double& calories) {
    if (wivLine_HasLaps(line, static_cast<uint8_t>(kLapSession | kLapCutWhole))) return false;
    const std::vector<wivLapValues> sessions = wivLine_GetLaps(line, kLapSession);
    double device = 0;
    for (const wivLapValues& session : sessions) {
        if (session.calories < 0) return false;
        device += session.calories;
    }
    // The shares were cut from the device's figures and add up to them but for the last bits.
    if (sessions.empty() || !(std::fabs(device - calories) <= 1e-6 * std::max(device, 1.0)))
        return false;
    calories = device;
    return true;
}

}  // namespace

CSportTrack* CSportUser::SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) {
    CSportDB* db = m_fields.GetDB();
    wivLine_C* line = activity ? activity->GetLine() : nullptr;
    wivLine_C* added = nullptr;
    if (!db || !line || !wp || line != wivWayPoint_GetLine(wp) || !wivLine_SplitAt(wp, &added) ||
        !added)
        return nullptr;
    wivLine_SetName(added, NewTrackLineName(db->Now()).c_str());
    CSportTrack* second =
        AddActivity(added, activity->GetTrackFile(), activity->GetSportType(), false);
    if (!second) return nullptr;
    second->SetName(activity->GetName() + u"_split");
    second->ComputeStatistics();
    activity->ComputeStatistics();
    // Calories given to the whole are neither part's: each holds its share, by the time its
    // timer ran, as ours; the two add up to the whole again, so that a merge counts it once.
    const double given = activity->GetCalories();
    if (activity->GetGivenCalories() > 0 || activity->IsCaloriesShare()) {
        const double first = static_cast<double>(TimerTicksOf(*activity));
        const double rest = static_cast<double>(TimerTicksOf(*second));
        const double share = first + rest > 0 ? given * first / (first + rest) : given / 2;
        activity->SetCaloriesShare(share);
        second->SetCaloriesShare(given - share);
    }
    return second;
}

CSportTrack* CSportUser::MergeActivities(const std::vector<CSportTrack*>& activities,
                                         const std::u16string& name, SportProgressFn progress,
                                         void* data) {
    CSportDB* db = m_fields.GetDB();
    if (!db || activities.empty()) return nullptr;
    // All is checked before the project changes, so that a merge that cannot be done leaves it
    // as it was.
    std::vector<wivLine_C*> lines;
    bool anyPoint = false;
    for (CSportTrack* activity : activities) {
        wivLine_C* line = activity ? activity->GetLine() : nullptr;
        if (!line || std::find(lines.begin(), lines.end(), line) != lines.end()) return nullptr;
        lines.push_back(line);
        anyPoint = anyPoint || wivLine_GetFirstWayPoint(line);
    }
    CSportTrack* first = activities.front();
    auto report = [progress, data](int32_t percent) {
        return !progress || progress(percent, data);
    };
    if (!report(1)) return nullptr;
    // The notes are joined a line each.
    std::u16string note;
    // Calories given to any of them make the sum of theirs and the others' estimates given to
    // the whole; where none had any, the whole is estimated from its own figures.
    double calories = 0;
    bool caloriesGiven = false;
    bool shares = false;
    for (CSportTrack* activity : activities) {
        const std::u16string own = activity->GetNote();
        if (!own.empty()) note += (note.empty() ? u"" : u"\n") + own;
        const double kcal = activity->GetCalories();
        if (std::isfinite(kcal)) calories += kcal;
        if (activity->GetGivenCalories() > 0 || activity->IsCaloriesShare()) caloriesGiven = true;
        shares = shares || activity->IsCaloriesShare();
    }
    if (!anyPoint || !report(5)) return nullptr;
    uint8_t red = 0, green = 255, blue = 0, alpha = 0;
    int32_t width = 5;
    if (const wivVStyle_C* style = wivLine_GetVStyle(lines.front())) {
        wivVStyle_GetColor(style, &red, &green, &blue, &alpha);
        width = style->fVSWidth;
    }
    // The points stay the records they are, and so do the placemarks' links to them: the
    // earliest line takes the others' points and view points.
    wivObjList list;
    for (wivLine_C* line : lines) list.AddTail(line);
    wivLine_C* merged = wivLine_Merge(list);
    if (!merged) return nullptr;
    // Named as a new line, so that the merged activity takes its name as a new activity does.
    wivLine_SetName(merged, NewTrackLineName(db->Now()).c_str());
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(wivObj_GetStore(merged), merged);
    if (!style) return nullptr;
    wivVStyle_SetColor(style, red, green, blue, alpha);
    if (style->fVSWidth != width) wivVStyle_SetWidth(style, width, true);
    if (style->fVSPattern != 0) wivObj_SetField(style, &wivVStyle_C::fVSPattern, 0, true);
    CSportTrack* result = AddActivity(merged, first->GetTrackFile(), first->GetSportType(), false);
    if (!result) return nullptr;
    const std::u16string resultName = name.empty() ? first->GetName() : name;
    // The activities merged go before the new one is named: the names they held are free.
    for (CSportTrack* activity : activities) activity->Delete(false);
    if (shares && DeviceCaloriesBack(merged, calories)) {
        result->SetCalories(calories);
    } else if (shares) {
        result->SetCaloriesShare(calories);
    } else if (caloriesGiven) {
        result->SetCalories(calories);
    }
    result->SetName(resultName);
    result->ComputeStatistics();
    if (!note.empty()) result->SetNote(note);
    report(100);
    return result;
}

// --- Daily records ---------------------------------------------------------------------------

CDateRecord* CSportUser::LoadDailyRecord(CSportDB* db, wivObject_C* object) {
    SportFields fields(db, kSportDateRecordKind, object);
    auto record = std::make_unique<CDateRecord>();
    const char16_t* name = wivObj_GetName(object);
    record->date = SportParseDate(name ? name : u"");
    record->object = object;
    CSportUser* user = db->FindUserById(ReadDailyRecord(fields, *record));
    if (!user) return nullptr;
    record->user = user;
    return user->FileDailyRecord(std::move(record), false);
}

CDateRecord* CSportUser::PutDailyRecord(std::unique_ptr<CDateRecord> record) {
    return FileDailyRecord(std::move(record), true);
}

CDateRecord* CSportUser::FileDailyRecord(std::unique_ptr<CDateRecord> record, bool unsaved) {
    const int32_t day = SportDayIndex(record->date);
    auto& slot = m_dailyRecords[day];
    // A new record of a day that has one takes over its stored object: a second object of the
    // same day would stay in the store beside it.
    if (slot && !record->object) record->object = slot->object;
    slot = std::move(record);
    slot->user = this;
    if (unsaved) m_unsavedDays.insert(day);
    return slot.get();
}

const CDateRecord* CSportUser::FindDailyRecord(const CSportDate& date) const {
    const auto found = m_dailyRecords.find(SportDayIndex(date));
    return found == m_dailyRecords.end() ? nullptr : found->second.get();
}

void CSportUser::SaveDailyRecord(CDateRecord& record) {
    if (IsEmptyDailyRecord(record) && !record.object) return;
    CSportDB* db = m_fields.GetDB();
    if (!record.object) {
        wivType_C* type = db ? db->RecordType(kSportDateRecordKind) : nullptr;
        wivPOI_C* poi = type
                            ? wivPOI_Create(db->GetDatabase(), SportFormatDate(record.date).c_str(),
                                            type, wivPoint(), wivGeoPos(), nullptr, 0)
                            : nullptr;
        if (!poi) {
            if (db) db->NoteWriteFailed();
            return;
        }
        record.object = poi;
        db->MarkChanged();
    }
    SportFields fields(db, kSportDateRecordKind, record.object);
    WriteDailyRecord(fields, record, GetObjectId());
}
