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
#include "store/projects/track_line.h"
#include "store/records/object_records.h"

CSportTrack::CSportTrack(CSportDB* db, wivLine_C* record, CSportUser* user)
    : m_db(db), m_record(record), m_fields(db, kSportActivityKind, record), m_user(user) {
    if (m_record) {
        const char16_t* name = wivLine_GetName(m_record);
        const std::u16string unique = m_db->MakeUniqueSportTrackName(name ? name : u"", this);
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
    m_fields.SetInt(key, static_cast<int64_t>(ticks / kTicksPerSecond));
}

void CSportTrack::SetFileTime(const char16_t* key, uint64_t fileTime) {
    m_fields.SetText(key, SportFormatFileTime(fileTime));
}

int64_t CSportTrack::GetDuration(const char16_t* key) const {
    return int64_t{m_fields.GetInt(key)} * kTicksPerSecond;
}

int64_t CSportTrack::PaceOfSpeed(double kmh) {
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
    const int64_t minutes = daylight ? 60 - int64_t{bias} : -int64_t{bias};
    start = static_cast<uint64_t>(static_cast<int64_t>(start) + minutes * kTicksPerMinute);
    end = static_cast<uint64_t>(static_cast<int64_t>(end) + minutes * kTicksPerMinute);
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

namespace {

// Pairs of points farther apart than this count in no zone or range.
constexpr uint64_t kZoneGapLimit = 90 * kTicksPerSecond;

// The zone of a value below the first bound 0, ..., from the last bound on 5.
int ZoneOf(double value, const double (&bounds)[5]) {
    int zone = 0;
    while (zone < 5 && !(value < bounds[zone])) ++zone;
    return zone;
}

// Calls add(k, dt) for each point k after the first whose step from the point before is a
// zone pair.
template <class Add>
void ForEachZonePair(wivLine_C* line, Add add) {
    if (!line) return;
    size_t count = 0;
    const std::unique_ptr<TrackProfilePoint[]> profile = BuildTrackProfile(line, &count);
    for (size_t k = 1; k < count; ++k) {
        const int64_t dt = profile[k].elapsed - profile[k - 1].elapsed;
        if (static_cast<uint64_t>(dt) >= kZoneGapLimit || !profile[k].waypoint) continue;
        add(profile[k], profile[k - 1], dt);
    }
}

}  // namespace

double CSportTrack::GetMaxHeartRate() const {
    if (!m_user) return 220;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int64_t age = local.tm_year + 1900 - 1980;
    const CSportDate birth = m_user->GetBirth();
    if (birth.year > 1900) {
        std::tm born{};
        born.tm_year = birth.year - 1900;
        born.tm_mon = birth.month - 1;
        born.tm_mday = birth.day;
        born.tm_isdst = -1;
        const std::time_t bornAt = std::mktime(&born);
        if (bornAt != static_cast<std::time_t>(-1)) age = (now - bornAt) / 86400 / 365;
    }
    const int64_t rate = 220 - age;
    return rate > 0 ? static_cast<double>(rate) : 220;
}

double CSportTrack::GetAverageHeartRatePercent() const {
    const double max = static_cast<int64_t>(GetMaxHeartRate());
    return GetAverageHeartRate() * 100 / (max > 0 ? max : 220);
}

double CSportTrack::GetMaxHeartRatePercent() const {
    const double max = static_cast<int64_t>(GetMaxHeartRate());
    return GetHighHeartRate() * 100 / (max > 0 ? max : 220);
}

void CSportTrack::GetHeartRateZones(int64_t times[6], double distances[6]) {
    for (int zone = 0; zone < 6; ++zone) {
        times[zone] = 0;
        distances[zone] = 0;
    }
    const double max = static_cast<double>(static_cast<int64_t>(GetMaxHeartRate()));
    static const double kBounds[5] = {50, 60, 70, 80, 90};
    ForEachZonePair(
        m_line, [&](const TrackProfilePoint& point, const TrackProfilePoint& before, int64_t dt) {
            const int zone = ZoneOf(point.waypoint->fBPM * 100 / max, kBounds);
            times[zone] += dt;
            distances[zone] += point.distance - before.distance;
        });
}

void CSportTrack::GetCadenceRanges(int64_t& t0, int64_t& t1, int64_t& t2, int64_t& t3, int64_t& t4,
                                   int64_t& t5) {
    int64_t* ranges[6] = {&t0, &t1, &t2, &t3, &t4, &t5};
    for (int64_t* range : ranges) *range = 0;
    static const double kBounds[5] = {60, 70, 80, 90, 100};
    ForEachZonePair(m_line,
                    [&](const TrackProfilePoint& point, const TrackProfilePoint&, int64_t dt) {
                        *ranges[ZoneOf(point.waypoint->fRPM, kBounds)] += dt;
                    });
}

void CSportTrack::Delete(bool deleteTrackLine) {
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
        if (deleteTrackLine) wivLine_Delete(m_line, true);
    }
    m_record = nullptr;
    m_line = nullptr;
    m_fields.SetObject(nullptr);
    if (m_user) m_user->RemoveActivity(this);
    m_user = nullptr;
}
