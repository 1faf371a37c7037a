/*
 * Keeps an activity as two lines in the store: m_record, whose fields hold its data, and m_line,
 * the track with its points, which may be missing. The setters here write to the record at once,
 * and start, end, sport type and time zone are also held in members that must change together with
 * it. Times are kept as they come from the line and shifted by the time zone on request. Names go
 * through the database's unique-name check and are copied to the track line. Delete ends the
 * activity's ties to database, user and equipment.
 */
#include "sport/sport_track.h"

#include <ctime>

#include "sport/sport_db.h"
#include "sport/sport_equipment.h"
#include "sport/sport_user.h"
#include "sport/sport_values.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/records/object_records.h"

CSportTrack::CSportTrack(CSportDB* db, wivLine_C* record, CSportUser* user)
    : m_db(db), m_record(record), m_fields(db, kSportActivityKind, record), m_user(user) {
    if (m_record) {
        const char16_t* name = wivLine_GetName(m_record);
        const std::u16string unique = m_db->MakeUniqueSportTrackName(name ? name : u"", this);
        // Written back only when the check changed it, so an activity whose name is already unique
        // is loaded without renaming its record.
        if (!name || unique != name) wivLine_SetName(m_record, unique.c_str());
    }
    m_userId = user ? user->GetObjectId() : 0;
    if (m_db->RecordType(kSportActivityKind)) {
        if (m_fields.Has(u"FieldUserID")) m_userId = m_fields.GetInt(u"FieldUserID");
        m_start = SportParseFileTime(m_fields.GetText(u"FieldStartTime"));
        m_end = SportParseFileTime(m_fields.GetText(u"FieldEndTime"));
        if (m_record && !wivLine_GetVStyle(m_record))
            wivObj_EnsureOwnVStyle(m_db->GetStore(), m_record);
    }
    m_sportType = SportTypeFromName(m_fields.GetText(u"SportType"));
}

std::u16string CSportTrack::GetName() const {
    const char16_t* name = m_record ? wivLine_GetName(m_record) : nullptr;
    return name ? name : u"";
}

void CSportTrack::SetName(const std::u16string& name) {
    if (!m_record || name == GetName()) return;
    const std::u16string unique = m_db->MakeUniqueSportTrackName(name, this);
    wivLine_SetName(m_record, unique.c_str());
    m_db->MarkChanged();
    // The track line carries the activity's name, so renaming one renames the other.
    if (m_line) {
        SetTrackName(unique);
        wivLine_SetName(m_line, unique.c_str());
    }
}

wivLine_C* CSportTrack::GetLine() {
    if (!m_line) return nullptr;
    SetTrackName(GetName());
    return m_line;
}

void CSportTrack::SetUserID(int32_t id) {
    if (!m_user) return;
    m_fields.SetInt(u"FieldUserID", id);
    CSportUser* found = m_db->FindUserById(id);
    if (!found) return;
    // For the present user's own id the lists stay untouched. AddActivity counts on it: it sets
    // the id first and appends the activity itself afterwards.
    if (found != m_user) {
        m_user->RemoveActivity(this);
        found->AppendActivity(this);
    }
    m_user = found;
    m_userId = id;
}

void CSportTrack::SetSportType(int32_t type) {
    m_sportType = type >= 0 && type < CSportObj::Others ? type : CSportObj::Others;
    m_fields.SetText(u"SportType", SportTypeName(type));
}

void CSportTrack::SetDuration(const char16_t* key, uint64_t ticks) {
    // Whole seconds are stored, so a fraction is dropped: 90.7 seconds come back from GetDuration
    // as 90.
    m_fields.SetInt(key, static_cast<int64_t>(ticks / kTicksPerSecond));
}

void CSportTrack::SetFileTime(const char16_t* key, uint64_t fileTime) {
    m_fields.SetText(key, SportFormatFileTime(fileTime));
}

int64_t CSportTrack::GetDuration(const char16_t* key) const {
    return int64_t{m_fields.GetInt(key)} * kTicksPerSecond;
}

int64_t CSportTrack::PaceOfSpeed(double kmh) {
    // Written as a negation so that NaN, too, gives 0. At 12 km/h the result is 3600 / 12 = 300
    // seconds a kilometre, in ticks.
    if (!(kmh > 0)) return 0;
    const double seconds = 3600.0 / kmh;
    // A crawl slower than the 32-bit seconds reach has no pace worth showing.
    if (seconds >= 2147483647.0) return 0;
    return static_cast<int64_t>(seconds) * kTicksPerSecond;
}

void CSportTrack::SetTimeZone(int32_t bias, bool daylight, const std::u16string& text) {
    m_fields.SetInt(u"FieldTimeZone", bias);
    m_fields.SetText(u"FieldDST", daylight ? u"1" : u"0");
    m_fields.SetText(u"FieldTimeZoneString", text);
    m_bias = bias;
    m_daylight = daylight;
    m_zoneText = text;
    m_zoneCached = true;
}

void CSportTrack::GetTimeZone(int32_t& bias, bool& daylight, std::u16string& text) {
    if (!m_zoneCached) {
        const std::u16string stored = m_fields.GetText(u"FieldTimeZone");
        // Without a stored zone the caller's values stay as they were, so they must be set
        // beforehand; nothing is cached and the next call looks again.
        if (stored.empty()) return;
        m_bias = SportParseInt(stored);
        m_daylight = m_fields.GetInt(u"FieldDST") == 1;
        m_zoneText = m_fields.GetText(u"FieldTimeZoneString");
        m_zoneCached = true;
    }
    bias = m_bias;
    daylight = m_daylight;
    text = m_zoneText;
}

void CSportTrack::GetStartEndTime(bool local, uint64_t& start, uint64_t& end) {
    start = m_start;
    end = m_end;
    if (!local) return;
    int32_t bias = 0;
    bool daylight = false;
    std::u16string text;
    GetTimeZone(bias, daylight, text);
    // The bias is what is added to local time to get UTC, in minutes, hence the sign: a bias of
    // -60 moves the time forward 60 minutes, and 120 with daylight saving. The sum below is signed
    // because the shift may be negative.
    const int64_t minutes = daylight ? 60 - int64_t{bias} : -int64_t{bias};
    start = static_cast<uint64_t>(static_cast<int64_t>(start) + minutes * kTicksPerMinute);
    end = static_cast<uint64_t>(static_cast<int64_t>(end) + minutes * kTicksPerMinute);
}

double CSportTrack::GetMaxHeartRate() const {
    if (!m_user) return 220;
    // FILETIME of now: 100-ns ticks since 1601.
    const int64_t now = (int64_t{std::time(nullptr)} + 11644473600LL) * kTicksPerSecond;
    CSportDate today;
    FileTimeToSportDate(today, static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32));
    // The age assumed without a birth year after 1900 is that of someone born in 1980.
    int64_t age = today.year - 1980;
    const CSportDate birth = m_user->GetBirth();
    if (birth.year > 1900) {
        uint64_t noon = 0;
        SportDateToFileTime(birth, noon);
        // Half a day is taken off to count from the start of the birth day. Years are a flat 365
        // days, so leap days bring a birthday forward by some days. An age of 40 gives a maximum
        // of 180.
        const int64_t midnight = static_cast<int64_t>(noon) - kTicksPerDay / 2;
        age = (now - midnight) / kTicksPerDay / 365;
    }
    return 220 - age > 0 ? static_cast<double>(220 - age) : 220.0;
}

double CSportTrack::HeartRatePercent(double rate, double maximum) {
    // The bounds keep the cast within range and turn NaN into 0, which falls back to 220. The
    // fraction is cut: 150 of 180.9 is taken as 150 * 100 / 180 = 83.3.
    const int64_t whole = maximum > 0 && maximum < 1e9 ? static_cast<int64_t>(maximum) : 0;
    return rate * 100 / static_cast<double>(whole > 0 ? whole : 220);
}

double CSportTrack::GetAverageHeartRatePercent() const {
    return HeartRatePercent(GetAverageHeartRate(), GetMaxHeartRate());
}

double CSportTrack::GetMaxHeartRatePercent() const {
    return HeartRatePercent(GetHighHeartRate(), GetMaxHeartRate());
}

CSportDate CSportTrack::GetStartDate(bool local) {
    uint64_t start = 0;
    uint64_t end = 0;
    GetStartEndTime(local, start, end);
    CSportDate date;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    FileTimeToDateTimeParts(start, date.year, date.month, date.day, hour, minute, second, 0, false);
    return date;
}

void CSportTrack::SetEquipmentList() {
    m_equipment.clear();
    if (!m_user) return;
    const std::u16string list = m_fields.GetText(u"FieldTrackEquipmentList");
    size_t start = 0;
    // Takes the numbers between commas: for "3,7" start goes 0, 2, 4 and the loop ends past the
    // size of 3. Ids the user has no equipment for are passed over.
    while (start <= list.size() && !list.empty()) {
        size_t comma = list.find(u',', start);
        if (comma == std::u16string::npos) comma = list.size();
        const int32_t id = SportParseInt(list.substr(start, comma - start));
        const auto found = m_user->Equipment().find(id);
        if (found != m_user->Equipment().end() && found->second) {
            CSportEquipment* equipment = found->second;
            m_equipment.push_back(equipment);
            equipment->linked = true;
            equipment->activities.push_back(this);
        }
        start = comma + 1;
    }
}

int CSportTrack::CollectLinkedObjects(wivObjList& list) {
    if (!m_line) return 0;
    wivObjList points;
    wivLine_ListVPs(m_line, points);
    int count = 0;
    for (auto* node = points.GetHeadPosition();
         node && count < SportLogLink_A::kMaxLinkedObjects;) {
        const auto* point = static_cast<const wivViewPoint_C*>(points.GetNext(node));
        if (wivPOI_C* poi = wivVP_GetPOI(point)) {
            list.AddTail(poi);
            ++count;
        }
    }
    return count;
}

void CSportTrack::ComputeStatistics() {
    if (!m_line) return;
    uint32_t high = 0;
    uint32_t low = 0;
    if (wivLine_GetStartTime(m_line, &high, &low)) {
        m_start = (uint64_t{high} << 32) | low;
        SetFileTime(u"FieldStartTime", m_start);
    }
    if (wivLine_GetLastLogData(m_line, &high, &low)) {
        m_end = (uint64_t{high} << 32) | low;
        SetFileTime(u"FieldEndTime", m_end);
    }
}

void CSportTrack::Delete(bool deleteTrackLine) {
    // The name has to be released first, while m_record can still give it.
    m_db->ReleaseSportTrackName(GetName(), this);
    for (CSportEquipment* equipment : m_equipment) {
        auto& users = equipment->activities;
        for (auto it = users.begin(); it != users.end(); ++it) {
            if (*it == this) {
                users.erase(it);
                break;
            }
        }
    }
    m_equipment.clear();
    if (m_record) {
        wivLine_Delete(m_record, true);
        m_db->MarkChanged();
    }
    if (m_line) {
        m_db->UnbindLine(m_line);
        // With deleteTrackLine false the line outlives the activity, as replacing and merging
        // activities need.
        if (deleteTrackLine) wivLine_Delete(m_line, true);
    }
    m_record = nullptr;
    m_line = nullptr;
    // The object itself is not freed here, so it must no longer point at the deleted record.
    m_fields.SetObject(nullptr);
    if (m_user) m_user->RemoveActivity(this);
    m_user = nullptr;
}
