/*
 * Holds a user's activities, goal, equipment and daily records, and writes them to the project's
 * record fields. Personal data goes to its field as soon as it is set; the goal and the changed
 * daily records wait for Save, and NoteSaved then marks them as written. The activity list is put
 * in start order when a query asks for it. AddActivity is the common way in for new, split and
 * merged activities: it creates the record, ties it to the track line and appends the activity.
 */
#include "sport/sport_user.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "sport/sport_db.h"
#include "sport/sport_equipment.h"
#include "sport/sport_track.h"
#include "sport/sport_values.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

namespace {

// Goals for the three slots where the store holds none; LoadGoal picks by slot, so the order must
// fit the numbered field names.
constexpr int32_t kGoalTotalTime[3] = {280, 20, 5};
constexpr double kGoalDistance[3] = {3000, 300, 60};
constexpr int32_t kGoalCalories[3] = {120000, 10000, 2800};
constexpr double kGoalAscent[3] = {0, 0, 0};
constexpr int32_t kGoalTimes[3] = {0, 0, 3};
// Bounds the counting loops of ResolveSchedule for a tiny weekly loss or a far date. They test
// before adding, so they end at 1001 weeks at the latest.
constexpr int kMaxScheduleWeeks = 1000;

std::u16string SlotKey(const char16_t* base, int slot) {
    // The slot is appended as it is, from 0: FieldGoalTotalTime0 to FieldGoalTotalTime2. Foods are
    // numbered from 1 instead.
    return std::u16string(base) + SportFormatInt(slot);
}

std::u16string FoodKey(int index) {
    return u"RecordFieldIntakeFoods_" + SportFormatInt(index);
}

int64_t DayOf(const CSportDate& date) {
    uint64_t fileTime = 0;
    SportDateToFileTime(date, fileTime);
    return static_cast<int64_t>(fileTime / kTicksPerDay);
}

// The logged time of a point; 0 without a log.
uint64_t LoggedTime(const wivWayPoint_C* point) {
    uint32_t high = 0;
    uint32_t low = 0;
    if (!wivWayPoint_GetLogData(point, &high, &low, nullptr)) return 0;
    return (uint64_t{high} << 32) | low;
}

CSportDate AddDays(const CSportDate& date, int64_t days) {
    uint64_t fileTime = 0;
    SportDateToFileTime(date, fileTime);
    CSportDate out;
    const uint64_t moved = fileTime + static_cast<uint64_t>(days * kTicksPerDay);
    FileTimeToSportDate(out, static_cast<uint32_t>(moved), static_cast<uint32_t>(moved >> 32));
    return out;
}

}  // namespace

// --- Goal ------------------------------------------------------------------------------------

bool CSportGoal::operator==(const CSportGoal& o) const {
    // Save compares the goal with the last saved one through this, so a field left out here could
    // change without being written.
    return hasFitnessGoal == o.hasFitnessGoal && scheduleType == o.scheduleType &&
           startDate == o.startDate && startWeight == o.startWeight && startFat == o.startFat &&
           weightGoal == o.weightGoal && lossPerWeek == o.lossPerWeek &&
           numOfWeeks == o.numOfWeeks && goalDate == o.goalDate &&
           std::equal(std::begin(totalTime), std::end(totalTime), std::begin(o.totalTime)) &&
           std::equal(std::begin(distance), std::end(distance), std::begin(o.distance)) &&
           std::equal(std::begin(calories), std::end(calories), std::begin(o.calories)) &&
           std::equal(std::begin(ascent), std::end(ascent), std::begin(o.ascent)) &&
           std::equal(std::begin(times), std::end(times), std::begin(o.times)) &&
           std::equal(std::begin(sportTypes), std::end(sportTypes), std::begin(o.sportTypes));
}

// The schedule type names the value that is given, and the other two follow from it: 0 the loss
// per week, 1 the number of weeks, 2 the goal date. Where there is nothing to lose or the given
// value is unusable, the derived values are set to zero or to the start date.
void CSportGoal::ResolveSchedule() {
    const double difference = startWeight - weightGoal;
    switch (scheduleType) {
        case 0:
            if (difference <= 0 || lossPerWeek <= 0) {
                numOfWeeks = 0;
                goalDate = startDate;
                return;
            }
            // Counts up to the first week that reaches the goal: losing 5 at 0.7 a week, seven
            // weeks give 4.9 and eight give 5.6, so 8 weeks and a goal date 56 days on.
            numOfWeeks = 1;
            while (numOfWeeks * lossPerWeek < difference && numOfWeeks <= kMaxScheduleWeeks)
                ++numOfWeeks;
            goalDate = AddDays(startDate, int64_t{7} * numOfWeeks);
            return;
        case 1:
            if (difference <= 0 || numOfWeeks <= 0) {
                lossPerWeek = 0;
                goalDate = startDate;
                return;
            }
            lossPerWeek = difference / numOfWeeks;
            goalDate = AddDays(startDate, int64_t{7} * numOfWeeks);
            return;
        case 2: {
            if (difference <= 0 || !(startDate < goalDate)) {
                lossPerWeek = 0;
                numOfWeeks = 0;
                return;
            }
            const int64_t days = DayOf(goalDate) - DayOf(startDate);
            // A started week counts whole: 30 days make 5 weeks, so a difference of 5 is 1 a week.
            numOfWeeks = 1;
            while (int64_t{numOfWeeks} * 7 < days && numOfWeeks <= kMaxScheduleWeeks) ++numOfWeeks;
            lossPerWeek = difference / numOfWeeks;
            return;
        }
        default:
            return;
    }
}

// --- Foods -----------------------------------------------------------------------------------

std::u16string FormatFoodRecord(const CFoodRecord& food) {
    // food.first comes last because it may hold commas; a comma in food.second would shift the
    // text when it is read back.
    return SportFormatInt(food.number) + u"," + SportFormatReal(food.value) + u"," + food.second +
           u"," + food.first;
}

// Splits at the first three commas and leaves the rest whole: "2,150,cup,rice, cooked" gives
// number 2, value 150, second "cup" and first "rice, cooked". Missing texts stay empty.
CFoodRecord ParseFoodRecord(const std::u16string& text) {
    std::u16string parts[4];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(u',', start);
        if (comma == std::u16string::npos) {
            parts[i] = text.substr(start);
            // Past the end, so that the test below takes no fourth part; a text ending in its
            // third comma has start equal to the size and gives an empty one.
            start = text.size() + 1;
            break;
        }
        parts[i] = text.substr(start, comma - start);
        start = comma + 1;
    }
    if (start <= text.size()) parts[3] = text.substr(start);
    CFoodRecord food;
    food.number = SportParseInt(parts[0]);
    food.value = SportParseReal(parts[1]);
    food.second = parts[2];
    food.first = parts[3];
    return food;
}

// --- User ------------------------------------------------------------------------------------

CSportUser::CSportUser(CSportDB* db, wivObject_C* object) : m_fields(db, kSportUserKind, object) {
    const char16_t* name = object ? wivObj_GetName(object) : nullptr;
    m_name = name ? name : u"";
    // Without the database or the record type there are no fields to read, and loading ends with
    // the name alone.
    if (!db || !db->RecordType(kSportUserKind)) return;
    const std::u16string gender = m_fields.GetText(u"FieldGender");
    m_gender = gender.empty() || gender == u"ValueMale" ? 0 : 1;
    // Written with decimals, so read with them.
    m_weight = m_fields.GetReal(u"FieldWeight");
    m_height = m_fields.GetReal(u"FieldHeight");
    m_birth = SportParseDate(m_fields.GetText(u"FieldBirth"));
    m_active = m_fields.GetText(u"ActiveUser") == u"1";
    LoadGoal();
}

CSportUser::~CSportUser() = default;

void CSportUser::LoadGoal() {
    CSportGoal& g = m_goal;
    g.startDate = SportParseDate(m_fields.GetText(u"FieldGoalStartDate"));
    g.startWeight = m_fields.GetReal(u"FieldGoalStartWeight");
    g.startFat = m_fields.GetReal(u"FieldGoalStartFat");
    g.weightGoal = m_fields.GetReal(u"FieldGoalWeightGoal");
    // Only the value that goes with the schedule type is read; ResolveSchedule works out the
    // others when the goal is saved. A type outside 0 to 2 leaves the user without a fitness goal.
    if (m_fields.GetInt(u"FieldGoalHasFitnessGoal") != 0) {
        const int32_t type = m_fields.GetInt(u"FieldGoalSetScheduleType");
        g.scheduleType = type;
        if (type == 0) g.lossPerWeek = m_fields.GetReal(u"FieldGoalLossEveryWeek");
        if (type == 1) g.numOfWeeks = m_fields.GetInt(u"FieldGoalNumOfWeeks");
        if (type == 2) g.goalDate = SportParseDate(m_fields.GetText(u"FieldGoalGoalDate"));
        g.hasFitnessGoal = type >= 0 && type <= 2;
    }
    for (int slot = 0; slot < 3; ++slot) {
        const auto slotText = [&](const char16_t* base) {
            return m_fields.GetText(SlotKey(base, slot).c_str());
        };
        std::u16string text = slotText(u"FieldGoalTotalTime");
        // An empty text means nothing is stored and takes the default, while a stored 0 is kept as
        // a goal of 0.
        g.totalTime[slot] = text.empty() ? kGoalTotalTime[slot] : SportParseInt(text);
        text = slotText(u"FieldGoalYearDistance");
        g.distance[slot] = text.empty() ? kGoalDistance[slot] : SportParseReal(text);
        text = slotText(u"FieldGoalYearCalories");
        g.calories[slot] = text.empty() ? kGoalCalories[slot] : SportParseInt(text);
        text = slotText(u"FieldGoalYearAscent");
        g.ascent[slot] = text.empty() ? kGoalAscent[slot] : SportParseReal(text);
        text = slotText(u"FieldGoalYearTimes");
        g.times[slot] = text.empty() ? kGoalTimes[slot] : SportParseInt(text);
    }
    for (int type = 0; type < 8; ++type) {
        // The eight types are 0 to 7, without AllTypes. One without a stored flag is switched on,
        // except MotorCycling.
        const std::u16string text = m_fields.GetText(SlotKey(u"FieldGoalSportType", type).c_str());
        g.sportTypes[type] =
            text.empty() ? type != CSportObj::MotorCycling : SportParseInt(text) != 0;
    }
}

void CSportUser::SaveGoal() {
    CSportGoal& g = m_goal;
    // A weight goal of 0 leaves the start values and the goal in the store as they are.
    if (g.weightGoal != 0) {
        m_fields.SetDate(u"FieldGoalStartDate", g.startDate);
        m_fields.SetReal(u"FieldGoalStartFat", g.startFat);
        m_fields.SetReal(u"FieldGoalStartWeight", g.startWeight);
        m_fields.SetReal(u"FieldGoalWeightGoal", g.weightGoal);
    }
    // Comes before the fields are written, so that the three schedule values stored below agree.
    if (g.hasFitnessGoal) g.ResolveSchedule();
    m_fields.SetFlag(u"FieldGoalHasFitnessGoal", g.hasFitnessGoal);
    if (g.hasFitnessGoal) {
        m_fields.SetInt(u"FieldGoalSetScheduleType", g.scheduleType);
        m_fields.SetReal(u"FieldGoalLossEveryWeek", g.lossPerWeek);
        m_fields.SetInt(u"FieldGoalNumOfWeeks", g.numOfWeeks);
        m_fields.SetDate(u"FieldGoalGoalDate", g.goalDate);
    }
    for (int slot = 0; slot < 3; ++slot) {
        const auto key = [&](const char16_t* base) { return SlotKey(base, slot); };
        // Negative whole-number goals are stored as 0; m_goal itself keeps them.
        m_fields.SetInt(key(u"FieldGoalTotalTime").c_str(), std::max(g.totalTime[slot], 0));
        m_fields.SetReal(key(u"FieldGoalYearDistance").c_str(), g.distance[slot]);
        m_fields.SetInt(key(u"FieldGoalYearCalories").c_str(), std::max(g.calories[slot], 0));
        m_fields.SetReal(key(u"FieldGoalYearAscent").c_str(), g.ascent[slot]);
        m_fields.SetInt(key(u"FieldGoalYearTimes").c_str(), std::max(g.times[slot], 0));
    }
    for (int type = 0; type < 8; ++type)
        m_fields.SetFlag(SlotKey(u"FieldGoalSportType", type).c_str(), g.sportTypes[type]);
}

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

void CSportUser::Save() {
    // Ten years of daily records are not written again for one changed note.
    if (!m_goalSaved || m_goal != m_savedGoal) SaveGoal();
    // The days stay marked here. NoteSaved clears the marks, so until it is called a further Save
    // writes the same days again.
    for (int32_t day : m_unsavedDays) {
        const auto found = m_dailyRecords.find(day);
        if (found != m_dailyRecords.end()) SaveDailyRecord(*found->second);
    }
    for (auto& [id, equipment] : m_equipment) equipment->Save();
}

// To be called once the saved data is known to be written; until then Save treats the marked days,
// and a goal that differs from the saved one, as unsaved.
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
    // The line and the record type are checked before an old activity is deleted, so this way out
    // changes nothing.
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
        // Goes round until no activity has these times, which ends because Delete takes the
        // activity out of the list. With several matches the values of the last one found are
        // kept.
        while (CSportTrack* old = FindActivityByTimes(start, end)) {
            kept.note = old->GetNote();
            kept.startPlace = old->GetStartPlace();
            kept.endPlace = old->GetEndPlace();
            kept.attendee = old->GetAttendee();
            kept.weather = old->GetWeather();
            kept.sportType = old->GetSportType();
            kept.calories = old->GetCalories();
            kept.equipment = old->GetField(u"FieldTrackEquipmentList");
            old->GetTimeZone(kept.bias, kept.daylight, kept.zoneText);
            // Comes after the reads above, because it lets go of the record the values come from.
            // The false keeps the track line in the store.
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
    // Comes before AppendActivity: the activity was made for this user, so SetUserID has no list
    // to move it between and it is listed once.
    activity->SetUserID(GetObjectId());
    // The activity's name may have been changed to make it unique, so the line takes it over from
    // there.
    wivLine_SetName(line, activity->GetName().c_str());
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
    // Sorting waits for the next query, so adding many activities in a row costs a single sort.
    m_sorted = false;
}

void CSportUser::RemoveActivity(CSportTrack* activity) {
    const auto found = std::find(m_activities.begin(), m_activities.end(), activity);
    if (found != m_activities.end()) m_activities.erase(found);
    m_sorted = false;
}

CSportTrack* CSportUser::FindActivityByTimes(uint64_t start, uint64_t end) {
    for (CSportTrack* activity : m_activities) {
        uint64_t s = 0;
        uint64_t e = 0;
        // Compared as stored, to the tick and without the time zone, so a changed zone does not
        // hide a match.
        activity->GetStartEndTime(false, s, e);
        if (s == start && e == end) return activity;
    }
    return nullptr;
}

void CSportUser::SortActivities() {
    if (m_sorted) return;
    m_sorted = true;
    // Orders by the stored start, not the local one; activities with the same start keep the order
    // they had.
    std::stable_sort(m_activities.begin(), m_activities.end(), [](CSportTrack* a, CSportTrack* b) {
        uint64_t as = 0, ae = 0, bs = 0, be = 0;
        a->GetStartEndTime(false, as, ae);
        b->GetStartEndTime(false, bs, be);
        return as < bs;
    });
}

int CSportUser::QueryActivities(const CSportFilter& filter, std::vector<CSportTrack*>& out,
                                bool local, bool lineOnly) {
    // Sorts first, so the matches come out in start order. They are added behind what out already
    // holds, and the result counts that too.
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
            // With a type test on, a type outside the eight slots is left out, which also keeps
            // the index in range.
            if (type < 0 || type > 7 || !filter.sportTypes[type]) continue;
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
                                     std::vector<CSportDate>& out, int32_t sportType, bool local) {
    for (CSportTrack* activity : m_activities) {
        if (lineOnly && !activity->IsLinked()) continue;
        if (sportType != CSportObj::AllTypes && sportType != activity->GetSportType()) continue;
        const CSportDate date = activity->GetStartDate(local);
        if (date < from || to < date) continue;
        // Keeps out sorted and free of repeats, whatever the order of the activities; what the
        // caller passes in must be sorted already for the search to work.
        const auto at = std::lower_bound(out.begin(), out.end(), date);
        if (at != out.end() && *at == date) continue;
        out.insert(at, date);
    }
    return static_cast<int>(out.size());
}

namespace {

template <class SpanOf>
int CollectSpans(CSportUser& user, std::vector<CSportDateSpan>& out, bool lineOnly,
                 int32_t sportType, bool local, SpanOf spanOf) {
    std::vector<CSportDate> dates;
    // The range stands for no limit. The dates come back in ascending order, so days of the same
    // span lie side by side.
    user.CollectActivityDates({0, 1, 1}, {3000, 1, 1}, lineOnly, dates, sportType, local);
    bool any = false;
    CSportDateSpan last;
    for (const CSportDate& date : dates) {
        CSportDateSpan span;
        spanOf(date, span);
        // Comparing with the span before is therefore enough: 2012/3/5, 2012/3/8 and 2012/3/12
        // give the weeks from 2012/3/4 and from 2012/3/11.
        if (any && span == last) continue;
        out.push_back(span);
        last = span;
        any = true;
    }
    return static_cast<int>(out.size());
}

}  // namespace

int CSportUser::CollectActivityMonths(std::vector<CSportDateSpan>& out, bool lineOnly,
                                      int32_t sportType, bool local) {
    return CollectSpans(
        *this, out, lineOnly, sportType, local,
        [](const CSportDate& date, CSportDateSpan& span) { SportMonthSpan(date, span); });
}

int CSportUser::CollectActivityWeeks(std::vector<CSportDateSpan>& out, bool lineOnly,
                                     int32_t sportType, bool local) {
    return CollectSpans(*this, out, lineOnly, sportType, local,
                        [](const CSportDate& date, CSportDateSpan& span) {
                            SportWeekSpan(span, date.year, date.month, date.day);
                        });
}

std::u16string NewTrackLineName(uint64_t fileTime) {
    // Both halves are printed as signed 32-bit numbers, so the lower one may be negative: a low
    // half of 0xFFFFFFFF after a high half of 1 gives Track_1_-1.
    return u"Track_" + SportFormatInt(static_cast<int32_t>(static_cast<uint32_t>(fileTime >> 32))) +
           u"_" + SportFormatInt(static_cast<int32_t>(static_cast<uint32_t>(fileTime)));
}

int CompareWayPointTimes(const wivWayPoint_C* a, const wivWayPoint_C* b) {
    // Points without a log count as time 0 and so come before the logged ones.
    const uint64_t ta = LoggedTime(a);
    const uint64_t tb = LoggedTime(b);
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

CSportTrack* CSportUser::SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) {
    CSportDB* db = m_fields.GetDB();
    wivLine_C* line = activity ? activity->GetLine() : nullptr;
    wivLine_C* added = nullptr;
    // SplitAt changes the line, so it comes after the checks that the point is there and lies on
    // this activity's line. It hands back the part cut off in added.
    if (!db || !line || !wp || line != wivWayPoint_GetLine(wp) || !wivLine_SplitAt(wp, &added) ||
        !added)
        return nullptr;
    wivLine_SetName(added, NewTrackLineName(db->Now()).c_str());
    // Without replace, since the new part must not push out another activity that has the same
    // times.
    CSportTrack* second =
        AddActivity(added, activity->GetTrackFile(), activity->GetSportType(), false);
    if (!second) return nullptr;
    second->SetName(activity->GetName() + u"_split");
    // Both parts have a new start or end, so both read their times from their lines again.
    second->ComputeStatistics();
    activity->ComputeStatistics();
    return second;
}

CSportTrack* CSportUser::MergeActivities(const std::vector<CSportTrack*>& activities,
                                         const std::u16string& name, SportProgressFn progress,
                                         void* data) {
    CSportDB* db = m_fields.GetDB();
    // The list passed in must not be the user's own activity list, because AddActivity and Delete
    // change that one while this method still walks through activities.
    if (!db || activities.empty()) return nullptr;
    // All is checked before the project changes, so that a merge that cannot be done leaves it
    // as it was.
    std::vector<wivLine_C*> lines;
    bool anyPoint = false;
    for (CSportTrack* activity : activities) {
        wivLine_C* line = activity ? activity->GetLine() : nullptr;
        // Each activity needs a line of its own; the same line twice would be merged with itself.
        if (!line || std::find(lines.begin(), lines.end(), line) != lines.end()) return nullptr;
        lines.push_back(line);
        anyPoint = anyPoint || wivLine_GetFirstWayPoint(line);
    }
    CSportTrack* first = activities.front();
    auto report = [progress, data](int32_t percent) {
        // No progress function means go on, and false from it stops the merge.
        return !progress || progress(percent, data);
    };
    if (!report(1)) return nullptr;
    std::u16string note;
    double calories = 0;
    for (CSportTrack* activity : activities) {
        note += activity->GetNote();
        const double kcal = activity->GetCalories();
        // One NaN or infinite value would spoil the whole sum, so it counts as nothing.
        if (std::isfinite(kcal)) calories += kcal;
    }
    // The lines are joined after this, so it is the last point at which the progress function can
    // stop the merge.
    if (!anyPoint || !report(5)) return nullptr;
    // The look of the first line in the list is copied out before the merge, so that it does not
    // depend on what becomes of that line; without a style it is green and 5 wide.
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
    result->SetCalories(calories);
    result->SetName(name.empty() ? first->GetName() : name);
    result->ComputeStatistics();
    if (!note.empty()) result->SetNote(note);
    // The old activities go last, when the new one stands, so an earlier failure does not cost
    // their records. Their lines have already gone into the merge and are left alone.
    for (CSportTrack* activity : activities) activity->Delete(false);
    report(100);
    return result;
}

// --- Daily records ---------------------------------------------------------------------------

CDateRecord* CSportUser::LoadDailyRecord(CSportDB* db, wivObject_C* object) {
    SportFields fields(db, kSportDateRecordKind, object);
    auto record = std::make_unique<CDateRecord>();
    const char16_t* name = wivObj_GetName(object);
    // The object's name is the date: SaveDailyRecord creates it under SportFormatDate and this
    // reads it back.
    record->date = SportParseDate(name ? name : u"");
    record->object = object;
    record->weight = fields.GetReal(u"RecordFieldWeight");
    record->bodyFat = fields.GetReal(u"RecordFieldBodyFat");
    record->waist = fields.GetReal(u"RecordFieldWaist");
    record->heartRate = fields.GetInt(u"RecordFieldHeartRate");
    record->highBloodPressure = fields.GetInt(u"RecordFieldHighBloodPressure");
    record->lowBloodPressure = fields.GetInt(u"RecordFieldLowBloodPressure");
    record->enoughWater = fields.GetInt(u"RecordFieldEnoughWater");
    record->diary = fields.GetText(u"RecordFieldDiary");
    record->intakeCalories = fields.GetReal(u"RecordFieldIntakeCalories");
    const int32_t foods = fields.GetInt(u"RecordFieldIntakeFoodNum");
    for (int32_t i = 1; i <= foods; ++i) {
        const std::u16string text = fields.GetText(FoodKey(i).c_str());
        // A count beyond the foods stored is not believed.
        if (text.empty()) break;
        record->foods.push_back(ParseFoodRecord(text));
    }
    CSportUser* user = db->FindUserById(fields.GetInt(u"RecordFieldUserID"));
    // A record whose user id is unknown is dropped from memory here, but its object stays in the
    // store.
    if (!user) return nullptr;
    record->user = user;
    return user->FileDailyRecord(std::move(record), false);
}

// The returned pointer belongs to the user and holds until another record for the same day is put
// in.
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
    // Records read from the store are not marked, so Save passes over them until they are put in
    // again.
    if (unsaved) m_unsavedDays.insert(day);
    return slot.get();
}

const CDateRecord* CSportUser::FindDailyRecord(const CSportDate& date) const {
    const auto found = m_dailyRecords.find(SportDayIndex(date));
    return found == m_dailyRecords.end() ? nullptr : found->second.get();
}

void CSportUser::SaveDailyRecord(CDateRecord& r) {
    const bool empty = r.weight <= 0 && r.bodyFat <= 0 && r.waist <= 0 && r.intakeCalories <= 0 &&
                       r.heartRate <= 0 && r.highBloodPressure <= 0 && r.lowBloodPressure <= 0 &&
                       r.diary.empty() && r.foods.empty();
    // An empty record is not given an object; one that has an object is still written, so that
    // values cleared since are cleared in the store.
    if (empty && !r.object) return;
    CSportDB* db = m_fields.GetDB();
    if (!r.object) {
        wivType_C* type = db ? db->RecordType(kSportDateRecordKind) : nullptr;
        wivPOI_C* poi = type ? wivPOI_Create(db->GetDatabase(), SportFormatDate(r.date).c_str(),
                                             type, wivPoint(), wivGeoPos(), nullptr, 0)
                             : nullptr;
        if (!poi) {
            // The day keeps its mark in m_unsavedDays, so a later Save tries again unless
            // NoteSaved has cleared it.
            if (db) db->NoteWriteFailed();
            return;
        }
        r.object = poi;
        db->MarkChanged();
    }
    SportFields fields(db, kSportDateRecordKind, r.object);
    fields.SetInt(u"RecordFieldUserID", GetObjectId());
    fields.SetReal(u"RecordFieldWeight", r.weight);
    fields.SetReal(u"RecordFieldBodyFat", r.bodyFat);
    fields.SetReal(u"RecordFieldWaist", r.waist);
    fields.SetInt(u"RecordFieldHeartRate", r.heartRate);
    fields.SetInt(u"RecordFieldHighBloodPressure", r.highBloodPressure);
    fields.SetInt(u"RecordFieldLowBloodPressure", r.lowBloodPressure);
    fields.SetInt(u"RecordFieldEnoughWater", r.enoughWater);
    fields.SetText(u"RecordFieldDiary", r.diary);
    fields.SetReal(u"RecordFieldIntakeCalories", r.intakeCalories);
    // The count bounds what LoadDailyRecord reads, so texts left over from a longer list are not
    // read back.
    fields.SetInt(u"RecordFieldIntakeFoodNum", static_cast<int64_t>(r.foods.size()));
    for (size_t i = 0; i < r.foods.size(); ++i)
        fields.SetText(FoodKey(static_cast<int>(i) + 1).c_str(), FormatFoodRecord(r.foods[i]));
}
