#include "sport/activity/activity_lap_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/edit_journal.h"
#include "app/edit_undo.h"
#include "app/map_edit_events.h"
#include "app/resource_ids.h"
#include "platform/utf16.h"
#include "sport/activity/activity_stretches.h"
#include "sport/calendar/sport_calendar.h"
#include "sport/figures/activity_effort.h"
#include "sport/figures/activity_laps.h"
#include "sport/figures/power_analysis.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_track.h"
#include "store/objects/line_laps.h"
#include "store/projects/track_line.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/unit_formatter.h"

namespace {

using training_texts::Clock;
using training_texts::Label;
using training_texts::Printed;

// The figures' columns, in the order of SportLapFigure.
constexpr SportLapColumn kColumns[kLapFigureCount] = {
    {kStrLapElapsedTime, kStrLapElapsed, SportLapForm::kClock, ""},
    {kStrTimerTimeRow, kStrLapTimer, SportLapForm::kClock, ""},
    {kStrDistance, kStrLapDistance, SportLapForm::kDistance, ""},
    {kStrStatAverageSpeed, kStrLapAvgSpeed, SportLapForm::kSpeed, ""},
    {kStrStatMaxSpeed, kStrLapMaxSpeed, SportLapForm::kSpeed, ""},
    {kStrStatAverageHeartRate, kStrLapAvgHeartRate, SportLapForm::kCount, "bpm"},
    {kStrStatMaximumHeartRate, kStrLapMaxHeartRate, SportLapForm::kCount, "bpm"},
    {kStrStatAverageCadence, kStrLapAvgCadence, SportLapForm::kCount, "rpm"},
    {kStrLapRowMaxCadence, kStrLapMaxCadence, SportLapForm::kCount, "rpm"},
    {kStrAveragePower, kStrLapAvgPower, SportLapForm::kCount, "W"},
    {kStrStatMaximumPower, kStrLapMaxPower, SportLapForm::kCount, "W"},
    {kStrTotalAscent, kStrLapAscent, SportLapForm::kHeight, ""},
    {kStrStatCalories, kStrLapCalories, SportLapForm::kCount, "kcal"},
    {kStrLapRowLengths, kStrLapLengths, SportLapForm::kCount, ""},
};

// A figure a device gave: below 0 (or not a number) none.
double Given(double value) {
    return value >= 0 && std::isfinite(value) ? value : -1;
}
// A reading over a whole lap, whose 0 is none: no heart beats 0 times a minute, and a speed,
// cadence or power of 0 over a whole lap is a device that had no sensor.
double GivenReading(double value) {
    return value > 0 && std::isfinite(value) ? value : -1;
}

double Seconds(int64_t ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

// Whether the profile is one of the points, element by element.
bool ProfileOf(const TrackProfilePoint* profile, int32_t count,
               const std::vector<TrackSample>& points) {
    if (!profile || count < 0 || static_cast<size_t>(count) != points.size()) return false;
    for (size_t i = 0; i < points.size(); ++i) {
        if (profile[i].waypoint != points[i].waypoint) return false;
    }
    return true;
}

// Whether the logged times never fall: the stretches' points are then found in one walk.
bool LoggedTimesRise(const std::vector<TrackSample>& points) {
    int64_t last = 0;
    bool any = false;
    for (const TrackSample& p : points) {
        if (!p.hasLog) continue;
        if (any && p.time < last) return false;
        last = p.time;
        any = true;
    }
    return true;
}

std::u16string Joined(const std::u16string& value, const std::u16string& unit) {
    return unit.empty() ? value : value + u' ' + unit;
}

std::u16string Distance(double km) {
    std::u16string value, unit;
    // To the millimetre first: the formatter cuts, and 150 m summed of steps is 149.99999 m.
    GetUnitFormatter().FormatDistance(std::round(km * 1e6) / 1e6, value, unit, true);
    return Joined(value, unit);
}

std::u16string Speed(double kmh) {
    std::u16string value, unit;
    GetUnitFormatter().FormatSpeed(kmh, value, unit, 2);
    return Joined(value, unit);
}

std::u16string Altitude(double metres) {
    std::u16string value, unit;
    GetUnitFormatter().FormatAltitude(metres, value, unit);
    return Joined(value, unit);
}

// A figure's text in its column's form, with its unit.
std::u16string Text(const SportLapColumn& column, double value) {
    switch (column.form) {
        case SportLapForm::kClock:
            return Clock(value);
        case SportLapForm::kDistance:
            return Distance(value);
        case SportLapForm::kSpeed:
            return Speed(value);
        case SportLapForm::kHeight:
            return Altitude(value);
        case SportLapForm::kCount:
            break;
    }
    return Joined(Printed("%.0f", value), platform::FromUtf8(column.unit));
}

// The texts of the figures: each of a value that is one.
void Texts(const SportLapValues& values, std::u16string (&texts)[kLapFigureCount]) {
    for (int32_t figure = 0; figure < kLapFigureCount; ++figure) {
        if (values.figure[figure] >= 0)
            texts[figure] = Text(kColumns[figure], values.figure[figure]);
    }
}

}  // namespace

SportLapValues::SportLapValues() {
    for (double& value : figure) value = -1;
}

const SportLapColumn& SportLapColumnOf(int32_t figure) {
    return kColumns[figure];
}

std::u16string SportLapFigureCaption(int32_t figure) {
    return figure >= 0 && figure < kLapFigureCount ? Label(kColumns[figure].caption) : u"";
}

std::u16string SportLapDeviceCaption(int32_t figure) {
    return training_texts::Formatted(kStrDeviceColumn, SportLapFigureCaption(figure));
}

SportLapValues SportLapDeviceValues(const wivLapValues& lap) {
    SportLapValues v;
    double* f = v.figure;
    f[kLapFigureElapsed] = Given(lap.elapsed);
    // Some computers write a timer time of 0 for every lap, however long: that is no count.
    f[kLapFigureTimer] = lap.timer > 0 || lap.end <= lap.start ? Given(lap.timer) : -1;
    f[kLapFigureDistance] = lap.distance >= 0 ? Given(lap.distance / 1000) : -1;
    f[kLapFigureAvgSpeed] = GivenReading(lap.avgSpeed);
    f[kLapFigureMaxSpeed] = GivenReading(lap.maxSpeed);
    f[kLapFigureAvgHeartRate] = GivenReading(lap.avgHeartRate);
    f[kLapFigureMaxHeartRate] = GivenReading(lap.maxHeartRate);
    f[kLapFigureAvgCadence] = GivenReading(lap.avgCadence);
    f[kLapFigureMaxCadence] = GivenReading(lap.maxCadence);
    f[kLapFigureAvgPower] = GivenReading(lap.avgPower);
    f[kLapFigureMaxPower] = GivenReading(lap.maxPower);
    f[kLapFigureAscent] = Given(lap.ascent);
    f[kLapFigureCalories] = Given(lap.calories);
    f[kLapFigureLengths] = lap.lengths >= 0 ? lap.lengths : -1;
    v.stroke = lap.stroke;
    return v;
}

SportLapValues SportLapOurValues(const SportLapFigures& ours) {
    SportLapValues v;
    double* f = v.figure;
    // A stretch that ends before it begins has no figures of ours at all.
    if (ours.elapsed <= 0 && ours.points == 0) return v;
    f[kLapFigureElapsed] = Seconds(ours.elapsed);
    f[kLapFigureTimer] = Seconds(ours.timer);
    if (ours.points == 0) return v;
    v.moving = Seconds(ours.moving);
    f[kLapFigureDistance] = ours.distance;
    if (ours.timer > 0) f[kLapFigureAvgSpeed] = ours.averageSpeed;
    if (ours.maxSpeed > 0) f[kLapFigureMaxSpeed] = ours.maxSpeed;
    // A sensor that read nothing over the lap has no figure.
    const SportSensorFigures& s = ours.sensors;
    if (s.highHeartRate > 0) {
        f[kLapFigureAvgHeartRate] = s.averageHeartRate;
        f[kLapFigureMaxHeartRate] = s.highHeartRate;
    }
    if (s.maxCadence > 0) {
        f[kLapFigureAvgCadence] = s.averageCadence;
        f[kLapFigureMaxCadence] = s.maxCadence;
    }
    if (s.maxPower > 0) {
        f[kLapFigureAvgPower] = s.averagePower;
        f[kLapFigureMaxPower] = s.maxPower;
    }
    f[kLapFigureAscent] = ours.ascent;
    return v;
}

namespace {

// The open track's points and its profile: the profile the activity keeps where it is that of
// these points (as it is unless the track changed since), else one made of them: a long track's
// takes long to make.
struct LapTrack {
    const wivLine_C* line = nullptr;
    std::vector<TrackSample> points;
    const TrackProfilePoint* profile = nullptr;
    std::unique_ptr<TrackProfilePoint[]> made;

    explicit LapTrack(CSportTrack& activity) : line(activity.GetLineQuietly()) {
        if (!line) return;
        points = ListTrackSamples(line);
        int32_t kept = 0;
        profile = activity.GetProfile(kept);
        if (!ProfileOf(profile, kept, points)) {
            made = BuildTrackProfile(points.data(), points.size());
            profile = made.get();
        }
    }
};

}  // namespace

SportLapList SportLapListOf(CSportTrack& activity, double splitKm) {
    SportLapList list;
    const std::vector<wivLapValues> all = activity.GetLaps();
    std::vector<wivLapValues> laps;
    for (const wivLapValues& v : all) {
        if (v.type == kLapLap) laps.push_back(v);
    }
    // Ours over the track's points where it is open.
    const LapTrack track(activity);
    const std::vector<TrackSample>& points = track.points;
    const TrackProfilePoint* profile = track.profile;
    list.linked = !points.empty();
    list.splits = laps.empty();
    const SportAverageRules rules = SportAverageRulesOf(points, all);
    const TrackTimer timer = track.line ? TrackTimerOf(track.line, points) : TrackTimer();
    const SportPoolLengths pool = SportPoolLengthsOf(all);
    // Where the search for a stretch's points begins: the first point of the one before, while
    // the stretches follow each other over points whose times rise.
    const bool rising = LoggedTimesRise(points);
    size_t from = 0;
    uint64_t lastStart = 0;
    for (const SportStretch& stretch : SportStretchesOf(laps, profile, points.size(), splitKm)) {
        SportLapEntry entry;
        entry.start = stretch.start;
        entry.end = stretch.end;
        entry.lap = stretch.lap;
        if (stretch.lap >= 0) entry.device = SportLapDeviceValues(laps[size_t(stretch.lap)]);
        if (list.linked && stretch.start != 0) {
            if (!rising || stretch.start < lastStart) from = 0;
            entry.ours = SportLapOurValues(ComputeLapFigures(
                points, profile, stretch.start, stretch.end, rules, from, &timer, &pool));
            if (rising) from = SportSampleAt(points, stretch.start, from);
            lastStart = stretch.start;
        }
        list.entries.push_back(entry);
    }
    return list;
}

std::vector<SportFoundEntry> SportFoundEntriesOf(CSportTrack& activity) {
    std::vector<SportFoundEntry> entries;
    const LapTrack track(activity);
    if (track.points.empty()) return entries;
    const SportAverageRules rules = SportAverageRulesOf(track.points, activity.GetLaps());
    const TrackTimer timer = track.line ? TrackTimerOf(track.line, track.points) : TrackTimer();
    const std::vector<EffortSample> samples =
        EffortSamplesOf(track.points, track.profile, track.line ? &timer : nullptr);
    for (const FoundInterval& interval : activity.GetEffort().found) {
        SportFoundEntry entry;
        entry.interval = interval;
        const uint64_t start = static_cast<uint64_t>(interval.start);
        const uint64_t end = static_cast<uint64_t>(interval.end);
        entry.ours =
            SportLapOurValues(ComputeLapFigures(track.points, track.profile, start, end, rules, 0));
        // The weighted power of the interval's own samples: those from its start to its end.
        const auto first =
            std::lower_bound(samples.begin(), samples.end(), interval.start,
                             [](const EffortSample& s, int64_t time) { return s.time < time; });
        const auto last =
            std::upper_bound(first, samples.end(), interval.end,
                             [](int64_t time, const EffortSample& s) { return time < s.time; });
        if (last - first >= 2) {
            const ActivityGrid grid = BuildActivityGrid(&*first, static_cast<size_t>(last - first));
            const double weighted = WeightedPower(grid);
            if (weighted > 0) entry.weightedPower = weighted;
        }
        entries.push_back(entry);
    }
    return entries;
}

bool KeepFoundAsLap(CSportTrack& activity, const FoundInterval& interval, int32_t sender) {
    wivLine_C* line = activity.GetLineQuietly();
    if (!line || interval.end <= interval.start) return false;
    wivLapValues lap;
    lap.type = kLapLap;
    lap.start = static_cast<uint64_t>(interval.start);
    lap.end = static_cast<uint64_t>(interval.end);
    lap.elapsed = static_cast<double>(interval.end - interval.start) / kTicksPerSecond;
    lap.timer = interval.timerEnd - interval.timerStart;
    const uint32_t id = wivObj_GetId(line);
    // Redo runs it again on the rows as undo left them, so it finds the line by its id then.
    return RunUndoableEdit(
        [id, lap](EditJournal_C& journal, int32_t from) {
            auto* line = journal.Find<wivLine_C>(kKindLine, id);
            if (!line || line->m_deleted) return;
            wivLapValues kept = lap;
            for (const wivLapValues& other : wivLine_GetLaps(line, kLapLap)) {
                if (other.start == kept.start && other.end == kept.end) return;
                kept.order = std::max(kept.order, other.order + 1);
            }
            if (!wivLine_AddLap(line, kept)) return;
            journal.RefigureActivityOf(line);
            FireDBModified(from, kDBModEdited, line);
        },
        sender);
}

SportClockOfDay::SportClockOfDay(CSportTrack& activity) {
    std::u16string zone;
    activity.GetTimeZone(m_bias, m_daylight, zone);
}

std::u16string SportClockOfDay::operator()(uint64_t fileTime) const {
    if (fileTime == 0) return {};
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    FileTimeToDateTimeParts(fileTime, year, month, day, hour, minute, second, m_bias, m_daylight);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return std::u16string(text, text + std::strlen(text));
}

std::vector<SportLapRow> SportLapRowsOf(CSportTrack& activity) {
    std::vector<SportLapRow> rows;
    const SportLapList list = SportLapListOf(activity);
    const SportClockOfDay clock(activity);
    rows.reserve(list.entries.size());
    for (const SportLapEntry& entry : list.entries) {
        SportLapRow row;
        row.number = static_cast<int32_t>(rows.size() + 1);
        row.start = clock(entry.start);
        Texts(entry.device, row.device);
        Texts(entry.ours, row.ours);
        rows.push_back(std::move(row));
    }
    return rows;
}
