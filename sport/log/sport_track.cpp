/*
 * Keeps one activity of the sport log: the fields of its record, its user and equipment, and the
 * figures counted from its track line while one is bound. ComputeStatistics is the main path: it
 * lists the line's points, builds their profile and timer, counts statistics and effort from them
 * and writes both into the fields. Without a line the getters live on those fields, and zones or
 * samples come out empty. Samples, effort and time zone are cached in members; the samples point
 * into the line, so SetLine and Detach drop them. Detach has to run before the record or the line
 * is deleted, as Delete does.
 */
#include "sport/log/sport_track.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <system_error>
#include <utility>

#include "sport/figures/activity_statistics.h"
#include "sport/figures/athlete_thresholds.h"
#include "sport/log/activity_effort_fields.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_equipment.h"
#include "sport/log/sport_user.h"
#include "sport/log/sport_values.h"
#include "sport/log/training_summary.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/device_thresholds.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/track_figures.h"

namespace {

// The zones count only steps shorter than this.
constexpr int64_t kZoneGapLimit = 90 * kTicksPerSecond;
// In percent of the maximum heart rate, as PercentDivisor gives it. The bounds must rise, since
// ZoneOf stops at the first one above the value.
constexpr double kZoneBounds[kSportZoneCount - 1] = {50, 60, 70, 80, 90};
constexpr double kCadenceBounds[kSportZoneCount - 1] = {60, 70, 80, 90, 100};

// The high half is widened before the shift, because shifting a 32-bit value by 32 bits is
// undefined.
uint64_t FileTimeOf(uint32_t high, uint32_t low) {
    return (uint64_t{high} << 32) | low;
}

// The time of the step of dt into the point that counts in a zone: a step shorter than the gap
// limit counts what of it the timer ran.
int64_t ZoneStep(const TrackProfilePoint& point, int64_t dt) {
    // Seen as unsigned, a negative step becomes a huge number, so the one comparison refuses steps
    // back in time as well as long gaps. A step of 89 s counts, one of 90 s does not.
    if (!(static_cast<uint64_t>(dt) < static_cast<uint64_t>(kZoneGapLimit)) || !point.waypoint)
        return 0;
    return dt - TrackPausedIn(point, dt);
}

// The steps of the points' profile as the zones count them, each time once: where the device's
// clock was set back and a stretch was recorded again, only what of a step lies beyond the latest
// time reached before it counts.
class ZoneSteps {
  public:
    // The time of the step into the point k (from 1) that counts in a zone.
    int64_t Into(const TrackProfilePoint* p, int32_t k) {
        // Must be called for each k in rising order, also for points that end up not counted,
        // because the call moves the latest time reached. With elapsed times of 0, 10, 20, 12, 22
        // and 30 s the steps give 10, 10, 0, 2 and 8 s, which adds up to the 30 s that passed,
        // pauses aside.
        const int64_t dt = p[k].elapsed - p[k - 1].elapsed;
        const int64_t reached = std::max(m_reach, p[k - 1].elapsed);
        m_reach = std::max(reached, p[k].elapsed);
        const int64_t fresh = p[k].elapsed - reached;
        if (fresh <= 0) return 0;
        return fresh < dt ? ZoneStep(p[k], fresh) : ZoneStep(p[k], dt);
    }

  private:
    // The latest elapsed time seen so far, in ticks; it never goes back, so each walk over a
    // profile needs a fresh object.
    int64_t m_reach = 0;
};

// The work on a thread of its own, or where none can be started, when its result is asked for.
template <class Work>
std::future<decltype(std::declval<Work>()())> Apart(Work work) {
    // The work is copied into the future, but what it captures by reference must outlive that
    // future. In the deferred case it runs on the thread that calls get().
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, work);
    }
}

int ZoneOf(double value, const double (&bounds)[kSportZoneCount - 1]) {
    // Counts the bounds at or below the value, so a value on a bound belongs to the zone above it:
    // with the heart-rate bounds, 60 passes 50 and 60 and lands in zone 2, counted from 0.
    int zone = 0;
    while (zone < kSportZoneCount - 1 && !(value < bounds[zone])) ++zone;
    return zone;
}

}  // namespace

bool SportLineTimes(const wivLine_C* line, uint64_t& start, uint64_t& end) {
    // Both times are cleared first, so a caller that ignores a false result reads 0 and not
    // leftovers.
    start = 0;
    end = 0;
    if (!line) return false;
    uint32_t high = 0;
    uint32_t low = 0;
    bool timed = wivLine_GetStartTime(line, &high, &low);
    // A line without a start time of its own takes that of its first point, if the point has one
    // logged.
    if (!timed) {
        const wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
        timed = first && wivWayPoint_GetLogData(first, &high, &low, nullptr);
    }
    if (!timed) return false;
    start = FileTimeOf(high, low);
    // Without a last logged time the end equals the start, which makes the span zero rather than
    // negative.
    end = wivLine_GetLastLogData(line, &high, &low) ? FileTimeOf(high, low) : start;
    return true;
}

CSportTrack::CSportTrack(CSportDB* db, wivLine_C* record, CSportUser* user)
    : m_db(db), m_record(record), m_fields(db, kSportActivityKind, record), m_user(user) {
    if (m_record) {
        const char16_t* name = wivLine_GetName(m_record);
        // The activity passes itself along with the name, and the record is rewritten only if the
        // unique name differs from the stored one or there was none.
        const std::u16string unique = m_db->MakeUniqueSportTrackName(name ? name : u"", this);
        if (!name || unique != name) wivLine_SetName(m_record, unique.c_str());
    }
    m_userId = user ? user->GetObjectId() : 0;
    if (m_db->RecordType(kSportActivityKind)) {
        // A user id stored in the record takes precedence over the id of the user passed in, which
        // stands in where the field is absent.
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
    // An unchanged name ends here, so the project is not marked as changed for nothing.
    if (!m_record || name == GetName()) return;
    const std::u16string unique = m_db->MakeUniqueSportTrackName(name, this);
    wivLine_SetName(m_record, unique.c_str());
    m_db->MarkChanged();
    if (m_line) {
        SetTrackName(unique);
        wivLine_SetName(m_line, name.c_str());
    }
}

uint32_t CSportTrack::GetTrackLineId() const {
    // Zero and negative ids mean that no track line is linked.
    const int32_t id = m_fields.GetInt(u"FieldTrackLineID");
    return id > 0 ? static_cast<uint32_t>(id) : 0;
}

wivLine_C* CSportTrack::GetLine() {
    if (!m_line) return nullptr;
    // This getter does more than read: it hands the record's current name to SetTrackName on each
    // call. Code that only needs the pointer uses m_line.
    SetTrackName(GetName());
    return m_line;
}

void CSportTrack::SetUserID(int32_t id) {
    if (!m_user) return;
    // The field takes the id before the user is looked up; the users' lists, m_user and m_userId
    // change only when a user with that id exists.
    m_fields.SetInt(u"FieldUserID", id);
    CSportUser* found = m_db->FindUserById(id);
    if (!found) return;
    if (found != m_user) {
        // The old user gives the activity up before the new one takes it, and m_user is switched
        // last because it is still needed for the removal.
        m_user->RemoveActivity(this);
        found->AppendActivity(this);
    }
    m_user = found;
    m_userId = id;
}

void CSportTrack::SetSportType(int32_t type) {
    m_sportType = IsSportType(type) ? type : CSportObj::Others;
    m_fields.SetText(u"SportType", SportTypeName(type));
}

void CSportTrack::SetLine(wivLine_C* line) {
    // Setting the same line again keeps the samples, which still point into it.
    if (line == m_line) return;
    m_line = line;
    // The samples point into the line they were built from.
    m_samples.reset();
    m_sampleCount = 0;
}

// Signed durations come through the unsigned parameter and are cast back, so a negative one keeps
// its sign. Fractions are dropped: 15,000,000 ticks are stored as 1 s.
void CSportTrack::SetDuration(const char16_t* key, uint64_t ticks) {
    // Stored as a 32-bit count of seconds: a longer span is held at the largest there is.
    const int64_t seconds = static_cast<int64_t>(ticks) / kTicksPerSecond;
    const int64_t most = std::numeric_limits<int32_t>::max();
    const int64_t least = std::numeric_limits<int32_t>::min();
    m_fields.SetInt(key, seconds > most ? most : seconds < least ? least : seconds);
}

void CSportTrack::SetFileTime(const char16_t* key, uint64_t fileTime) {
    m_fields.SetText(key, SportFormatFileTime(fileTime));
}

int64_t CSportTrack::GetDuration(const char16_t* key) const {
    // Widened before the multiplication: 300 s already make 3,000,000,000 ticks, more than 32 bits
    // hold.
    return int64_t{m_fields.GetInt(key)} * kTicksPerSecond;
}

int64_t CSportTrack::GetTotalTimerTime() const {
    // A record without a timer time of its own is taken to have been timed throughout.
    return m_fields.Has(u"TotalTimerTime") ? GetDuration(u"TotalTimerTime") : GetTotalTime();
}

int64_t CSportTrack::PaceOfSpeed(double kmh) {
    // Written as a negation so that NaN is caught along with zero and negative speeds. At 12 km/h
    // the pace is 3600 / 12 = 300 s per kilometre; at 13 km/h 276.9 s is cut to 276 s.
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
    // The cache is filled together with the fields, so the next GetTimeZone reads neither the old
    // values nor the record.
    m_zoneCached = true;
}

void CSportTrack::GetTimeZone(int32_t& bias, bool& daylight, std::u16string& text) {
    if (!m_zoneCached) {
        const std::u16string stored = m_fields.GetText(u"FieldTimeZone");
        // With no zone stored the three outputs are left untouched, so callers must set them
        // beforehand, as GetStartEndTime does. Nothing is cached either, and the field is looked
        // at again next time.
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
    // The bias is the minutes to take off UTC to get local time, and daylight time adds an hour: a
    // bias of -60 with daylight time gives +120, so 10:00 UTC becomes 12:00.
    const int64_t minutes = daylight ? 60 - int64_t{bias} : -int64_t{bias};
    start = static_cast<uint64_t>(static_cast<int64_t>(start) + minutes * kTicksPerMinute);
    end = static_cast<uint64_t>(static_cast<int64_t>(end) + minutes * kTicksPerMinute);
}

// The local day can differ from the UTC one: a start at 23:30 UTC with a shift of 120 minutes
// falls on the next day. The thresholds are looked up by this date.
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
    // Splits the comma-separated ids. For "12,7" the pieces start at 0 and 3; then start is 5,
    // past the size of 4, and the loop ends.
    while (start <= list.size() && !list.empty()) {
        size_t comma = list.find(u',', start);
        if (comma == std::u16string::npos) comma = list.size();
        const int32_t id = SportParseInt(list.substr(start, comma - start));
        const auto found = m_user->Equipment().find(id);
        // Ids that the user has no equipment for are passed over without an error.
        if (found != m_user->Equipment().end() && found->second) {
            CSportEquipment* equipment = found->second;
            m_equipment.push_back(equipment);
            equipment->linked = true;
            // The link is kept on both sides: the equipment holds a pointer to this activity,
            // which Detach has to take out again.
            equipment->activities.push_back(this);
        }
        start = comma + 1;
    }
}

// Adds to the end of the list without clearing it and returns how many objects it added, not the
// length of the list. Points without a linked object do not count towards the limit.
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

// --- Samples ---------------------------------------------------------------------------------

void CSportTrack::BuildSamples() {
    size_t count = 0;
    m_samples = BuildTrackProfile(m_line, &count);
    // A failed build leaves the count at 0, so the count and the array agree.
    m_sampleCount = m_samples ? static_cast<int32_t>(count) : 0;
}

int32_t CSportTrack::GetSampleCount() {
    // A count of 0 also stands for not built yet, so a line without points is tried again on each
    // call.
    if (m_sampleCount > 0) return m_sampleCount;
    if (!m_line) return 0;
    BuildSamples();
    return m_sampleCount;
}

void CSportTrack::GetSample(CSportSample& sample, int32_t index) {
    // A null point tells the caller there is no sample; the other members then keep whatever they
    // held.
    sample.point = nullptr;
    // The index is checked against the count before anything is built, so after SetLine each index
    // is refused until GetSampleCount or GetProfile has filled the samples.
    if (index < 0 || index > m_sampleCount - 1) return;
    if (!m_samples) BuildSamples();
    if (!m_samples || index >= m_sampleCount) return;
    const TrackProfilePoint& element = m_samples[index];
    wivWayPoint_C* point = element.waypoint;
    sample.point = point;
    sample.endsPause = element.endsPause != 0;
    if (!point) return;
    const wivGeoPos pos = wivWayPoint_GetGeoPos(point);
    sample.longitude = pos.lon;
    sample.latitude = pos.lat;
    sample.altitude = pos.alt;
    sample.baroAltitude = wivWayPoint_GetSensor(point, kSensorMBarAlti);
    sample.distance = element.distance;
    uint32_t high = 0;
    uint32_t low = 0;
    double speed = 0;
    if (wivWayPoint_GetLogData(point, &high, &low, &speed)) {
        sample.speed = SportFinite(speed);
        sample.time = FileTimeOf(high, low);
        // The constant is 3600 s in ticks of 100 ns, so 12 km/h gives 3,000,000,000 ticks, or 300
        // s per kilometre. Unlike PaceOfSpeed this keeps fractions of a second.
        const double pace = sample.speed > 0 ? 36000000000.0 / sample.speed : 0.0;
        // The limit lies below the 64-bit maximum, so the cast stays defined even for a speed
        // close to zero.
        sample.pace = pace < 9.0e18 ? static_cast<int64_t>(pace) : 0;
        uint32_t firstHigh = 0;
        uint32_t firstLow = 0;
        const wivWayPoint_C* first = m_samples[0].waypoint;
        const uint64_t firstTime =
            first && wivWayPoint_GetLogData(first, &firstHigh, &firstLow, nullptr)
                ? FileTimeOf(firstHigh, firstLow)
                : 0;
        // Subtracted as unsigned and read as signed, so a point logged before the first one gets a
        // negative elapsed time.
        sample.elapsed = static_cast<int64_t>(sample.time - firstTime);
    } else {
        sample.speed = 0;
        sample.pace = 0;
        sample.time = 0;
        sample.elapsed = 0;
    }
}

// The array stays the property of the activity, and the pointer is good until the samples are
// replaced or dropped, by ComputeStatistics, SetLine or Detach. The count is 0 whenever null is
// returned for want of a line.
const TrackProfilePoint* CSportTrack::GetProfile(int32_t& count) {
    count = 0;
    if (!m_line) return nullptr;
    if (!m_samples) BuildSamples();
    count = m_sampleCount;
    return m_samples.get();
}

// --- Statistics ------------------------------------------------------------------------------

void CSportTrack::ComputeStatistics() {
    wivLine_C* line = GetLine();
    // Without a line, or below without points, nothing is written and the record keeps the figures
    // it had.
    if (!line) return;
    // One walk over the points gives both the statistics and the samples.
    std::vector<TrackSample> points = ListTrackSamples(line);
    const size_t n = points.size();
    if (n == 0) return;
    // Without heights of its own the activity climbs by the terrain under it.
    TerrainForTrackWithoutHeights(points);
    // Replaces any samples held before, so a pointer from an earlier GetProfile is no longer valid
    // from here on.
    m_samples = BuildTrackProfile(points.data(), n);
    m_sampleCount = static_cast<int32_t>(n);
    uint64_t start = 0;
    uint64_t end = 0;
    SportLineTimes(line, start, end);
    // The times have to be in place before GetThresholdsOfDay, which picks the thresholds by the
    // start date, and before WriteStatistics, which stores them.
    m_start = start;
    m_end = end;
    // The distance the device measured where its points have it, else along the positions.
    const bool measured = std::any_of(points.begin(), points.end(),
                                      [](const TrackSample& p) { return p.deviceDistance >= 0; });
    // The profile's distance runs up along the track, so the last point holds the whole; n is at
    // least 1 here.
    const double length =
        SportFinite(measured ? m_samples[n - 1].distance : wivLine_GetLength(line, true));
    // One timer for every figure: the device's, as the track's stretches keep it.
    const TrackTimer timer = TrackTimerOf(line, points);
    // The effort, the power curve above all, needs the samples alone: it is counted on a thread
    // of its own while the statistics are counted here, over the store's points.
    const std::vector<EffortSample> samples = EffortSamplesOf(points, m_samples.get(), &timer);
    const EffortHeights heights = EffortHeightsOf(points);
    // The thresholds are fetched on this thread and moved into the work, so the thread does not
    // touch the activity. Samples and heights are captured by reference and must stay declared
    // before the future: it is destroyed first, and its destructor waits for the thread.
    std::future<ActivityEffort> effort =
        Apart([&samples, &heights, thresholds = GetThresholdsOfDay()] {
            return ComputeActivityEffort(samples.data(), samples.size(), thresholds, heights);
        });
    const std::vector<wivLapValues> stretches = GetLaps();
    const SportAverageRules rules = SportAverageRulesOf(points, stretches);
    WriteStatistics(ComputeActivityStatistics(points, m_samples.get(), length, timer, rules));
    // Waits for the thread and passes on an exception thrown there. Fields are written only on the
    // calling thread, after the statistics.
    WriteEffort(effort.get());
    // The laps and session totals stay with the activity when its project is closed: the
    // spreadsheet and the report show them without it.
    if (m_record && wivLine_SetLaps(m_record, stretches)) m_db->MarkChanged();
}

void CSportTrack::WriteEffort(const ActivityEffort& effort) {
    WriteActivityEffort(m_fields, effort);
    // The cache is replaced together with the fields, so GetEffort agrees with the record. A
    // reference got from GetEffort earlier dangles after this.
    m_effort = std::make_unique<ActivityEffort>(effort);
}

const ActivityEffort& CSportTrack::GetEffort() const {
    // Read from the fields on first use and kept until Detach or the next WriteEffort. The cache
    // is filled in a const method without a lock, so calls for one activity belong on one thread.
    if (!m_effort) m_effort = std::make_unique<ActivityEffort>(ReadActivityEffort(m_fields));
    return *m_effort;
}

std::vector<double> CSportTrack::GetWPrimeBalanceOfPoints() {
    const ActivityEffort& effort = GetEffort();
    // An effort without a balance gives an empty list; otherwise the result has one entry per
    // point of the line, in the points' order.
    if (!m_line || !effort.hasBalance) return {};
    const std::vector<TrackSample> points = ListTrackSamples(m_line);
    const std::unique_ptr<TrackProfilePoint[]> profile =
        BuildTrackProfile(points.data(), points.size());
    const TrackTimer timer = TrackTimerOf(m_line, points);
    const std::vector<EffortSample> samples = EffortSamplesOf(points, profile.get(), &timer);
    const std::vector<double> balance =
        WPrimeBalanceAtSamples(samples.data(), samples.size(), effort.zoneThresholds.criticalPower,
                               effort.zoneThresholds.wPrime);
    // The samples are the points with a logged time in the order of their times, with the
    // timer's start and end where no point lies there: each point takes its time's.
    std::vector<double> atPoints(points.size(), std::nan(""));
    for (size_t i = 0; i < points.size(); ++i) {
        // Points without a logged time keep NaN, which tells them apart from a balance of 0.
        if (!points[i].hasLog) continue;
        const auto at =
            std::lower_bound(samples.begin(), samples.end(), points[i].time,
                             [](const EffortSample& s, int64_t time) { return s.time < time; });
        // The search gives the first sample not earlier than the point, so the times must be
        // compared for equality; a point without a sample of its own keeps NaN rather than taking
        // a neighbour's value.
        if (at != samples.end() && at->time == points[i].time)
            atPoints[i] = balance[static_cast<size_t>(at - samples.begin())];
    }
    return atPoints;
}

EffortThresholds CSportTrack::GetThresholdsOfDay() {
    // Without a user there are no thresholds, and default ones are returned.
    if (!m_user) return {};
    const int32_t sport = GetSportType();
    return EffortThresholdsOf(UserThresholdsOn(m_user, GetStartDate(true)),
                              m_user->GetGender() == 1, sport == CSportObj::Running,
                              sport == CSportObj::Swimming);
}

bool CSportTrack::UpdateEffortThresholds() {
    const EffortThresholds thresholds = GetThresholdsOfDay();
    const ActivityEffort& kept = GetEffort();
    if (m_line) {
        // With a track at hand both sets must match: after a rescale without the track, the
        // general thresholds are current while those of the zones still lag behind.
        if (kept.thresholds == thresholds && kept.zoneThresholds == thresholds) return false;
        std::vector<TrackSample> points = ListTrackSamples(m_line);
        // The climbs as the statistics count them.
        TerrainForTrackWithoutHeights(points);
        const std::unique_ptr<TrackProfilePoint[]> profile =
            BuildTrackProfile(points.data(), points.size());
        // The timer the statistics counted by: other thresholds move no interval on it.
        const TrackTimer timer = TrackTimerOf(m_line, points);
        const std::vector<EffortSample> samples = EffortSamplesOf(points, profile.get(), &timer);
        WriteEffort(ComputeActivityEffort(samples.data(), samples.size(), thresholds,
                                          EffortHeightsOf(points)));
        return true;
    }
    // The zones and the heart-rate load keep the thresholds they were counted against until the
    // track comes (ZonesWaitForTrack).
    if (kept.thresholds == thresholds) return false;
    // A copy is needed, since WriteEffort replaces the object that kept refers to.
    ActivityEffort effort = kept;
    RescaleActivityEffort(effort, thresholds);
    WriteEffort(effort);
    return true;
}

bool CSportTrack::OfferDeviceThresholds() {
    if (!m_line || !m_user) return false;
    const wivDeviceThresholds given = wivLine_GetDeviceThresholds(m_line);
    uint64_t start = 0;
    uint64_t end = 0;
    // All checks come before the members are changed, so a refusal here leaves the activity's
    // times as they were.
    if (!given.Any() || !SportLineTimes(m_line, start, end)) return false;
    // The day is that of the track's start, as its statistics will have it.
    m_start = start;
    m_end = end;
    return m_user->OfferDeviceThresholds(GetStartDate(true), given);
}

bool CSportTrack::ZonesWaitForTrack() {
    // This becomes true when thresholds change while no track is bound, and ends once a track is
    // bound, when UpdateEffortThresholds can count the zones anew.
    return !m_line && GetEffort().zoneThresholds != GetThresholdsOfDay();
}

std::vector<EffortSample> CSportTrack::GetEffortSamples() {
    if (!m_line) return {};
    const std::vector<TrackSample> points = ListTrackSamples(m_line);
    const std::unique_ptr<TrackProfilePoint[]> profile =
        BuildTrackProfile(points.data(), points.size());
    const TrackTimer timer = TrackTimerOf(m_line, points);
    return EffortSamplesOf(points, profile.get(), &timer);
}

std::vector<wivLapValues> CSportTrack::GetLaps(uint8_t type) const {
    // A bound track's laps come first; otherwise those that ComputeStatistics copied to the record
    // are used.
    return wivLine_GetLaps(m_line ? m_line : m_record, type);
}

uint64_t CSportTrack::GetFileStart() const {
    // The first session with a start of its file decides; 0 means that none has one.
    for (const wivLapValues& session : GetLaps(kLapSession)) {
        if (session.fileStart != 0) return session.fileStart;
    }
    return 0;
}

std::vector<SportLapFigures> CSportTrack::ComputeLapFigures(uint8_t type) {
    std::vector<SportLapFigures> figures;
    // Without a track the list is empty, even if the record holds laps, because the figures need
    // the points.
    if (!m_line) return figures;
    const std::vector<TrackSample> points = ListTrackSamples(m_line);
    const std::unique_ptr<TrackProfilePoint[]> profile =
        BuildTrackProfile(points.data(), points.size());
    const SportAverageRules rules = SportAverageRulesOf(points, GetLaps());
    const TrackTimer timer = TrackTimerOf(m_line, points);
    const SportPoolLengths pool = SportPoolLengthsOf(GetLaps());
    // Laps come in time order: each is looked for from where the one before it began.
    size_t from = 0;
    uint64_t lastStart = 0;
    for (const wivLapValues& lap : GetLaps(type)) {
        // A lap that starts before its predecessor breaks the order, so its search begins at the
        // first point again: with starts at 100, 200 and 150 the third lap is looked for from 0.
        if (lap.start < lastStart) from = 0;
        lastStart = lap.start;
        from = SportSampleAt(points, lap.start, from);
        // The leading colons pick the free function; without them the name would mean this method.
        // One entry is added per lap, so the figures line up with GetLaps(type).
        figures.push_back(::ComputeLapFigures(points, profile.get(), lap.start, lap.end, rules,
                                              from, &timer, &pool));
    }
    return figures;
}

void CSportTrack::WriteStatistics(const SportActivityStatistics& st) {
    // The keys are the names of stored fields, spelling included; under a changed key the values
    // stored before would no longer be found.
    SetDouble(u"FieldAverageHeartrRate", st.averageHeartRate);
    SetDouble(u"FieldHighHeartRate", st.highHeartRate);
    SetDouble(u"FieldAverageCadence", st.averageCadence);
    SetDouble(u"FieldMaxCadence", st.maxCadence);
    // Only an activity with power has its fields (and one that had them gets them cleared), so
    // the records of the others stay as they were.
    if (st.maxPower > 0 || m_fields.Has(u"FieldMaxPower")) {
        SetDouble(u"FieldAveragePower", st.averagePower);
        SetDouble(u"FieldMaxPower", st.maxPower);
    }
    SetDouble(u"FieldTotalDistance", st.totalDistance);
    // The times come from the members, not from the statistics, so the caller must have set them
    // first.
    SetFileTime(u"FieldStartTime", m_start);
    SetFileTime(u"FieldEndTime", m_end);
    SetDuration(u"FieldTotalTime", static_cast<uint64_t>(st.totalTime));
    SetDuration(u"TotalTimerTime", static_cast<uint64_t>(st.timerTime));
    SetDouble(u"FieldAverageSpeed", st.averageSpeed);
    SetDouble(u"FieldAverageMovingSpeed", st.averageMovingSpeed);
    SetDouble(u"FieldMaxSpeed", st.maxSpeed);
    SetDouble(u"TotalAscent", st.totalAscent);
    SetDouble(u"TotalDescent", st.totalDescent);
    SetDuration(u"TotalMovingTime", static_cast<uint64_t>(st.movingTime));
    SetDuration(u"TotalStoppedTime", static_cast<uint64_t>(st.stoppedTime));
    SetDouble(u"AscentDist", st.ascentDist);
    SetDouble(u"DescentDist", st.descentDist);
    SetDouble(u"FlatDist", st.flatDist);
    SetDuration(u"AscentTime", static_cast<uint64_t>(st.ascentTime));
    SetDuration(u"DescentTime", static_cast<uint64_t>(st.descentTime));
    SetDuration(u"FlatTime", static_cast<uint64_t>(st.flatTime));
    SetDouble(u"AscentSpeed", st.ascentSpeed);
    SetDouble(u"DescentSpeed", st.descentSpeed);
    SetDouble(u"FlatSpeed", st.flatSpeed);
    SetDouble(u"AverageAscentVerticalSpeed", st.averageAscentVerticalSpeed);
    SetDouble(u"AverageDescentVerticalSpeed", st.averageDescentVerticalSpeed);
    SetDouble(u"MaxAscentVerticalSpeed", st.maxAscentVerticalSpeed);
    SetDouble(u"MaxDescentVerticalSpeed", st.maxDescentVerticalSpeed);
    SetDouble(u"OverallGrade", st.overallGrade);
    SetDouble(u"AverageAscentGrade", st.averageAscentGrade);
    SetDouble(u"AverageDescentGrade", st.averageDescentGrade);
    SetDouble(u"StartElevation", st.startElevation);
    SetDouble(u"EndElevation", st.endElevation);
    SetDouble(u"MaxElevation", st.maxElevation);
    SetDouble(u"MinElevation", st.minElevation);
    SetDouble(u"MaxAscentGrade", st.maxAscentGrade);
    SetDouble(u"MaxDescentGrade", st.maxDescentGrade);
    // The version and the two climb settings record what the figures were counted with. They are
    // written along with them because IsStatisticsOutdated compares them with the current ones.
    SetDouble(u"DBVersion", kSportStatisticsVersion);
    const ClimbHysteresis climb = GetClimbHysteresis();
    SetDouble(u"ClimbHysteresisGps", climb.gps);
    SetDouble(u"ClimbHysteresisBaro", climb.barometric);
}

bool CSportTrack::IsStatisticsOutdated() const {
    const ClimbHysteresis climb = GetClimbHysteresis();
    // The version calls for a new count only when it is lower than the current one, the climb
    // settings when they differ in either direction.
    return GetDBVersion() < kSportStatisticsVersion ||
           GetDouble(u"ClimbHysteresisGps") != climb.gps ||
           GetDouble(u"ClimbHysteresisBaro") != climb.barometric;
}

double CSportTrack::GetMaxHeartRate() const {
    if (!m_user) return 220;
    CSportDate today;
    const uint64_t now = m_db->Now();
    FileTimeToSportDate(today, static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32));
    // Without a usable birth date the user is reckoned as born in 1980: in 2024 that is an age of
    // 44 and a maximum of 176.
    int64_t age = int64_t{today.year} - 1980;
    const CSportDate birth = m_user->GetBirth();
    if (birth.year > 1900) {
        // Whole days from the birth day's start to now, over 365: a birth still to come is
        // no age at all, and the default stands.
        const int64_t days = int64_t{SportDayIndex(today)} - SportDayIndex(birth);
        // Years of 365 days run slightly ahead of the calendar: 40 is reached after 14600 days,
        // about ten days before the birthday. The age is today's, not that of the outing, so
        // percentages and zones of an old activity shift as the user grows older.
        if (days >= 0) age = days / 365;
    }
    // An age of 220 or more would leave no positive rate, so the plain 220 takes over.
    const int64_t rate = 220 - age;
    return rate > 0 ? static_cast<double>(rate) : 220;
}

double CSportTrack::GetCalories() const {
    const double given = GetGivenCalories();
    // Calories given in the record win over the estimate. A share is taken as it is even when it
    // is 0, and a negative one counts as 0.
    return given > 0 || IsCaloriesShare() ? std::max(given, 0.0) : GetCalorieEstimate().kcal;
}

SportCalorieEstimate CSportTrack::GetCalorieEstimate() const {
    // Returns an empty estimate under the same condition by which GetCalories uses the given
    // value, so the two do not contradict each other.
    if (GetGivenCalories() > 0 || IsCaloriesShare()) return {};
    SportCalorieFigures figures;
    figures.averagePower = GetAveragePower();
    figures.averageHeartRate = GetAverageHeartRate();
    // A track that tells no movement (a ride on a trainer, without speed or distance) was under
    // way as long as its timer ran.
    figures.movingTime = GetTotalMovingTime();
    if (figures.movingTime <= 0) figures.movingTime = GetTotalTimerTime();
    if (m_user) {
        figures.weightKg = m_user->GetWeight();
        figures.female = m_user->GetGender() == 1;
        // The age on the day of the outing; without a birth date, the age the maximum heart
        // rate takes.
        CSportDate day;
        FileTimeToSportDate(day, static_cast<uint32_t>(m_start),
                            static_cast<uint32_t>(m_start >> 32));
        const int32_t age = AgeOn(m_user->GetBirth(), day);
        figures.ageYears = age >= 0 ? age : day.year - 1980;
    }
    return EstimateSportCalories(figures);
}

int32_t CSportTrack::PercentDivisor() const {
    const double rate = GetMaxHeartRate();
    // The range is checked before the cast, which is undefined outside 32 bits. The result is at
    // least 1, so callers can divide by it.
    const int32_t whole = rate > 0 && rate < 2147483647.0 ? static_cast<int32_t>(rate) : 0;
    return whole > 0 ? whole : 220;
}

double CSportTrack::GetAverageHeartRatePercent() const {
    // An average of 150 against a maximum of 176 gives about 85.2; the heart rate is a double, so
    // the fraction is kept.
    return GetAverageHeartRate() * 100 / PercentDivisor();
}

double CSportTrack::GetMaxHeartRatePercent() const {
    return GetHighHeartRate() * 100 / PercentDivisor();
}

void CSportTrack::GetHeartRateZones(int64_t (&times)[kSportZoneCount],
                                    double (&distances)[kSportZoneCount]) {
    // Cleared before anything can return, so an activity without a track yields zeros and not the
    // caller's old values.
    for (int zone = 0; zone < kSportZoneCount; ++zone) {
        times[zone] = 0;
        distances[zone] = 0;
    }
    int32_t count = 0;
    const TrackProfilePoint* p = GetProfile(count);
    if (!p) return;
    const int32_t divisor = PercentDivisor();
    ZoneSteps steps;
    for (int32_t k = 1; k < count; ++k) {
        // Runs before any point is skipped, since it has to see each step. A positive result also
        // means that the point has a waypoint, so the reading below is asked of a real one.
        const int64_t dt = steps.Into(p, k);
        double heart = 0;
        // A heart rate of 0 is none, as in the average.
        if (dt <= 0 || !wivWayPoint_GetReading(p[k].waypoint, kSensorBPM, &heart) || !(heart > 0))
            continue;
        // A rate of 132 against a maximum of 176 is 75 percent and falls in zone 3, from 70 to
        // below 80.
        const int zone = ZoneOf(heart * 100 / divisor, kZoneBounds);
        times[zone] += dt;
        distances[zone] += p[k].distance - p[k - 1].distance;
    }
}

void CSportTrack::GetCadenceRanges(int64_t (&times)[kSportZoneCount]) {
    for (int64_t& time : times) time = 0;
    int32_t count = 0;
    const TrackProfilePoint* p = GetProfile(count);
    if (!p) return;
    ZoneSteps steps;
    for (int32_t k = 1; k < count; ++k) {
        // Called for each point, with or without a cadence reading, so that a stretch recorded
        // twice is still recognised.
        const int64_t dt = steps.Into(p, k);
        double cadence = 0;
        // Coasting (a cadence of 0 read) is time below the lowest bound.
        if (dt > 0 && wivWayPoint_GetReading(p[k].waypoint, kSensorRPM, &cadence))
            times[ZoneOf(cadence, kCadenceBounds)] += dt;
    }
}

void CSportTrack::Delete(bool deleteTrackLine) {
    // Both pointers are saved first, because Detach sets the members to null.
    wivLine_C* record = m_record;
    wivLine_C* line = m_line;
    // Everything that refers to this activity or its line is untied before the objects go, so no
    // list or sample is left pointing at deleted ones.
    Detach();
    if (record) {
        wivLine_Delete(record, true);
        m_db->MarkChanged();
    }
    // Unless asked for, the track line outlives the activity; only its tie to it is gone.
    if (line && deleteTrackLine) wivLine_Delete(line, true);
}

void CSportTrack::Detach() {
    m_db->ReleaseSportTrackNames(this);
    for (CSportEquipment* equipment : m_equipment) {
        auto& users = equipment->activities;
        for (auto it = users.begin(); it != users.end(); ++it) {
            if (*it == this) {
                // Erasing invalidates the iterator, so the loop must end here; at most one entry
                // is removed per equipment held.
                users.erase(it);
                break;
            }
        }
    }
    m_equipment.clear();
    // Has to come before m_line is set to null, as the database is told which line to let go.
    if (m_line) m_db->UnbindLine(m_line, this);
    m_record = nullptr;
    m_line = nullptr;
    m_samples.reset();
    m_sampleCount = 0;
    m_effort.reset();
    m_fields.SetObject(nullptr);
    // The user's list is left before the pointer is cleared. From here on the activity has neither
    // record, line nor user, and GetName returns an empty text.
    if (m_user) m_user->RemoveActivity(this);
    m_user = nullptr;
}
