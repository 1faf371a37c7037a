#include "sportviews/activity_lap_table.h"

#include <cmath>
#include <iterator>

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "sport/activity_laps.h"
#include "sport/activity_stretches.h"
#include "sport/sport_calendar.h"
#include "sport/sport_track.h"
#include "sport/training_texts.h"
#include "store/objects/lap_values.h"
#include "store/projects/track_line.h"
#include "store/values/c_locale_number.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr const char16_t* kNone = u"--";

std::u16string Label(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

std::u16string WithArgument(uint32_t id, const std::u16string& argument) {
    std::u16string text = Label(id);
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, argument);
    return text;
}

std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// A figure as shown, and its value in the units shown (seconds for the times).
struct Figure {
    std::u16string text;  // empty for none
    double value = 0;
};

// The figures: ours and the device's take one form, so that they compare as shown.
class Figures {
  public:
    explicit Figures(const CUnitFormatter& units) : m_units(units) {}

    Figure Distance(double km) const { return Fixed(m_units.ConvertDistance(km), 2); }
    Figure Speed(double kmh) const { return Fixed(m_units.ConvertSpeed(kmh), 1); }
    Figure Height(double metres) const { return Fixed(m_units.ConvertAltitude(metres), 0); }
    static Figure Whole(double value) { return Fixed(value, 0); }
    static Figure Duration(double seconds) { return {training_texts::Clock(seconds), seconds}; }
    static Figure Ticks(int64_t ticks) {
        return Duration(static_cast<double>(ticks) / kTicksPerSecond);
    }

  private:
    static Figure Fixed(double value, int decimals) {
        return {Wide(FormatFixedC(value, decimals)), value};
    }

    const CUnitFormatter& m_units;
};

// The step of a column's last digit: two values less than a step apart may read apart by their
// rounding alone, so their difference is none to show. Our elapsed and timer time of a lap are
// taken between the times its file gives, in whole seconds where the device's own are finer:
// a second more of rounding.
double Step(int column) {
    switch (column) {
        case kLapColElapsed:
        case kLapColTimer:
            return 2;
        case kLapColDistance:
            return 0.01;
        case kLapColAvgSpeed:
        case kLapColMaxSpeed:
            return 0.1;
        default:
            return 1;
    }
}

// The device's figures of a lap in the store's units: below 0 none.
bool Given(double value) {
    return value >= 0 && std::isfinite(value);
}
// A reading whose 0 is none: no heart beats 0 times a minute, and a speed, cadence or power of
// 0 over a whole lap is a device that had no sensor.
bool GivenReading(double value) {
    return value > 0 && std::isfinite(value);
}

// The time of day of a file time in the activity's zone.
class ClockOfDay {
  public:
    explicit ClockOfDay(CSportTrack& activity) {
        std::u16string text;
        activity.GetTimeZone(m_bias, m_daylight, text);
    }
    std::u16string operator()(uint64_t fileTime) const {
        if (fileTime == 0) return {};
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        FileTimeToDateTimeParts(fileTime, year, month, day, hour, minute, second, m_bias,
                                m_daylight);
        return Wide(FormatIntC(hour, 2) + ':' + FormatIntC(minute, 2) + ':' +
                    FormatIntC(second, 2));
    }

  private:
    int32_t m_bias = 0;
    bool m_daylight = false;
};

// Ours, and the device's beside it where it reads otherwise by a step or more (or ours is none).
void Put(LapCell& cell, const Figure& ours, const Figure& device, double step) {
    cell.value = ours.text;
    if (device.text.empty() || device.text == ours.text) return;
    if (ours.text.empty() || std::fabs(ours.value - device.value) >= step * (1 - 1e-9))
        cell.device = device.text;
}

// A figure for each column of a row.
struct ColumnFigures {
    Figure cells[kLapColumnCount];
};

ColumnFigures DeviceFiguresOf(const wivLapValues& lap, const Figures& figures) {
    ColumnFigures d;
    Figure* c = d.cells;
    if (Given(lap.elapsed)) c[kLapColElapsed] = Figures::Duration(lap.elapsed);
    // Some computers write a timer time of 0 for every lap, however long: that is no count.
    if (Given(lap.timer) && (lap.timer > 0 || lap.end <= lap.start))
        c[kLapColTimer] = Figures::Duration(lap.timer);
    if (Given(lap.distance)) c[kLapColDistance] = figures.Distance(lap.distance / 1000);
    if (GivenReading(lap.avgSpeed)) c[kLapColAvgSpeed] = figures.Speed(lap.avgSpeed);
    if (GivenReading(lap.maxSpeed)) c[kLapColMaxSpeed] = figures.Speed(lap.maxSpeed);
    if (GivenReading(lap.avgHeartRate)) c[kLapColAvgHeartRate] = Figures::Whole(lap.avgHeartRate);
    if (GivenReading(lap.maxHeartRate)) c[kLapColMaxHeartRate] = Figures::Whole(lap.maxHeartRate);
    if (GivenReading(lap.avgCadence)) c[kLapColAvgCadence] = Figures::Whole(lap.avgCadence);
    if (GivenReading(lap.maxCadence)) c[kLapColMaxCadence] = Figures::Whole(lap.maxCadence);
    if (GivenReading(lap.avgPower)) c[kLapColAvgPower] = Figures::Whole(lap.avgPower);
    if (GivenReading(lap.maxPower)) c[kLapColMaxPower] = Figures::Whole(lap.maxPower);
    if (Given(lap.ascent)) c[kLapColAscent] = figures.Height(lap.ascent);
    if (Given(lap.calories)) c[kLapColCalories] = Figures::Whole(lap.calories);
    if (lap.lengths >= 0) c[kLapColLengths].text = Wide(FormatIntC(lap.lengths, 1));
    c[kLapColStroke].text = SwimStrokeName(lap.stroke);
    return d;
}

// Our figures of a stretch; none but its times where no point lies in it.
ColumnFigures OurFigures(const SportLapFigures& f, const Figures& figures) {
    ColumnFigures o;
    Figure* c = o.cells;
    // A stretch that ends before it begins has no figures of ours at all.
    if (f.elapsed <= 0 && f.points == 0) return o;
    c[kLapColElapsed] = Figures::Ticks(f.elapsed);
    c[kLapColTimer] = Figures::Ticks(f.timer);
    if (f.points == 0) return o;
    c[kLapColMoving] = Figures::Ticks(f.moving);
    c[kLapColDistance] = figures.Distance(f.distance);
    if (f.timer > 0) c[kLapColAvgSpeed] = figures.Speed(f.averageSpeed);
    if (f.maxSpeed > 0) c[kLapColMaxSpeed] = figures.Speed(f.maxSpeed);
    const SportSensorFigures& s = f.sensors;
    if (s.highHeartRate > 0) {
        c[kLapColAvgHeartRate] = Figures::Whole(s.averageHeartRate);
        c[kLapColMaxHeartRate] = Figures::Whole(s.highHeartRate);
    }
    if (s.maxCadence > 0) {
        c[kLapColAvgCadence] = Figures::Whole(s.averageCadence);
        c[kLapColMaxCadence] = Figures::Whole(s.maxCadence);
    }
    if (s.maxPower > 0) {
        c[kLapColAvgPower] = Figures::Whole(s.averagePower);
        c[kLapColMaxPower] = Figures::Whole(s.maxPower);
    }
    c[kLapColAscent] = figures.Height(f.ascent);
    return o;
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

// The figures only the device gives, shown as they are.
bool DeviceOnly(int column) {
    return column == kLapColCalories || column == kLapColLengths || column == kLapColStroke;
}

// The lengths of the pool that start from the lap's start until the next lap's (next): a row
// each, numbered among those swum. A length belongs to one lap, however its device's whole
// seconds make the laps overlap.
std::vector<LapRow> LengthRows(const wivLapValues& lap, uint64_t next,
                               const std::vector<wivLapValues>& lengths, const Figures& figures,
                               const ClockOfDay& clock) {
    std::vector<LapRow> rows;
    int swum = 0;
    for (const wivLapValues& length : lengths) {
        if (length.start < lap.start || length.start >= next) continue;
        LapRow row;
        row.start = length.start;
        row.end = length.end;
        const ColumnFigures d = DeviceFiguresOf(length, figures);
        for (int c = kLapColElapsed; c < kLapColumnCount; ++c) row.cells[c].value = d.cells[c].text;
        row.cells[kLapColLengths].value.clear();
        row.cells[kLapColNumber].value =
            length.type == kLapRest ? Label(kStrLapRest) : Wide(FormatIntC(++swum, 1));
        row.cells[kLapColStart].value = clock(length.start);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::u16string LapCell::Text() const {
    if (device.empty()) return value;
    return (value.empty() ? std::u16string(kNone) : value) + u" (" + device + u")";
}

LapTable BuildLapTable(CSportTrack& activity) {
    LapTable table;
    const CUnitFormatter& units = GetUnitFormatter();
    const Figures figures(units);
    const ClockOfDay clock(activity);
    const std::vector<wivLapValues> all = activity.GetLaps();
    std::vector<wivLapValues> laps, lengths;
    for (const wivLapValues& v : all) {
        if (v.type == kLapLap) laps.push_back(v);
        if (v.type == kLapLength || v.type == kLapRest) lengths.push_back(v);
    }
    // Ours over the track's points where it is open.
    const wivLine_C* line = activity.GetLineQuietly();
    const std::vector<TrackSample> points =
        line ? ListTrackSamples(line) : std::vector<TrackSample>();
    // The profile the activity keeps where it is that of these points (as it is unless the
    // track changed since), else one made of them: a long track's takes long to make.
    int32_t kept = 0;
    const TrackProfilePoint* profile = line ? activity.GetProfile(kept) : nullptr;
    std::unique_ptr<TrackProfilePoint[]> made;
    if (!ProfileOf(profile, kept, points)) {
        made = BuildTrackProfile(points.data(), points.size());
        profile = made.get();
    }
    table.linked = !points.empty();
    const SportAverageRules rules = SportAverageRulesOf(points, all);
    const std::vector<SportStretch> stretches =
        SportStretchesOf(laps, profile, points.size(), units.DistanceToKm(1));
    table.splits = laps.empty();
    // Where the search for a stretch's points begins: the first point of the one before, while
    // the stretches follow each other over points whose times rise.
    const bool rising = LoggedTimesRise(points);
    size_t from = 0;
    uint64_t lastStart = 0;
    int number = 0;
    for (const SportStretch& stretch : stretches) {
        LapRow row;
        row.start = stretch.start;
        row.end = stretch.end;
        row.cells[kLapColNumber].value = Wide(FormatIntC(++number, 1));
        row.cells[kLapColStart].value = clock(stretch.start);
        ColumnFigures device;
        if (stretch.lap >= 0) {
            const size_t k = static_cast<size_t>(stretch.lap);
            device = DeviceFiguresOf(laps[k], figures);
            const uint64_t next = k + 1 < laps.size() ? laps[k + 1].start : UINT64_MAX;
            row.lengths = LengthRows(laps[k], next, lengths, figures, clock);
        }
        if (table.linked && stretch.start != 0) {
            if (!rising || stretch.start < lastStart) from = 0;
            const ColumnFigures ours = OurFigures(
                ComputeLapFigures(points, profile, stretch.start, stretch.end, rules, from),
                figures);
            if (rising) from = SportSampleAt(points, stretch.start, from);
            lastStart = stretch.start;
            for (int c = kLapColElapsed; c < kLapColumnCount; ++c) {
                if (DeviceOnly(c))
                    row.cells[c].value = device.cells[c].text;
                else
                    Put(row.cells[c], ours.cells[c], device.cells[c], Step(c));
            }
        } else {
            for (int c = kLapColElapsed; c < kLapColumnCount; ++c)
                row.cells[c].value = device.cells[c].text;
        }
        table.rows.push_back(std::move(row));
    }
    table.shown[kLapColNumber] = table.shown[kLapColStart] = true;
    for (const LapRow& row : table.rows) {
        for (int c = 0; c < kLapColumnCount; ++c) {
            if (!row.cells[c].value.empty() || !row.cells[c].device.empty()) table.shown[c] = true;
        }
        for (const LapRow& length : row.lengths) {
            for (int c = 0; c < kLapColumnCount; ++c)
                table.shown[c] = table.shown[c] || !length.cells[c].value.empty();
        }
    }
    return table;
}

std::u16string LapColumnTitle(int column, bool splits) {
    const CUnitFormatter& units = GetUnitFormatter();
    std::u16string value, speedUnit, heightUnit;
    units.FormatSpeed(0, value, speedUnit, 0);
    units.FormatAltitude(0, value, heightUnit);
    switch (column) {
        case kLapColNumber:
            return Label(splits ? kStrSplitColumn : kStrLapColumn);
        case kLapColStart:
            return Label(kStrLapStart);
        case kLapColElapsed:
            return Label(kStrLapElapsed);
        case kLapColTimer:
            return Label(kStrLapTimer);
        case kLapColMoving:
            return Label(kStrLapMoving);
        case kLapColDistance:
            return WithArgument(kStrLapDistance, units.GetDistanceUnitName());
        case kLapColAvgSpeed:
            return WithArgument(kStrLapAvgSpeed, speedUnit);
        case kLapColMaxSpeed:
            return WithArgument(kStrLapMaxSpeed, speedUnit);
        case kLapColAvgHeartRate:
            return Label(kStrLapAvgHeartRate);
        case kLapColMaxHeartRate:
            return Label(kStrLapMaxHeartRate);
        case kLapColAvgCadence:
            return Label(kStrLapAvgCadence);
        case kLapColMaxCadence:
            return Label(kStrLapMaxCadence);
        case kLapColAvgPower:
            return Label(kStrLapAvgPower);
        case kLapColMaxPower:
            return Label(kStrLapMaxPower);
        case kLapColAscent:
            return WithArgument(kStrLapAscent, heightUnit);
        case kLapColCalories:
            return Label(kStrLapCalories);
        case kLapColLengths:
            return Label(kStrLapLengths);
        case kLapColStroke:
            return Label(kStrLapStroke);
        default:
            return {};
    }
}

std::u16string SwimStrokeName(int32_t stroke) {
    static const uint32_t kNames[] = {
        kStrStrokeFreestyle, kStrStrokeBackstroke, kStrStrokeBreaststroke, kStrStrokeButterfly,
        kStrStrokeDrill,     kStrStrokeMixed,      kStrStrokeMedley};
    return stroke >= 0 && stroke < static_cast<int32_t>(std::size(kNames)) ? Label(kNames[stroke])
                                                                           : std::u16string();
}

std::u16string LapEndTitle(bool split, const std::u16string& number) {
    return WithArgument(split ? kStrSplitEndTitle : kStrLapEndTitle, number);
}

std::u16string LapTableNote(const LapTable& table) {
    std::u16string note;
    const auto add = [&note](const std::u16string& line) {
        if (!note.empty()) note += u'\n';
        note += line;
    };
    if (table.rows.empty()) {
        add(Label(kStrLapNone));
        return note;
    }
    if (table.splits)
        add(WithArgument(kStrLapSplitsNote, GetUnitFormatter().GetDistanceUnitName()));
    if (!table.linked) {
        add(Label(kStrLapUnlinkedNote));
        return note;
    }
    for (const LapRow& row : table.rows) {
        for (const LapCell& cell : row.cells) {
            if (!cell.device.empty()) {
                add(Label(kStrLapDeviceNote));
                return note;
            }
        }
    }
    return note;
}
