#include "sportviews/activity_lap_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/resource_ids.h"
#include "sport/activity/activity_lap_rows.h"
#include "sport/figures/effort_figures.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_track.h"
#include "store/objects/lap_values.h"
#include "store/values/c_locale_number.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr const char16_t* kNone = u"--";

using training_texts::Formatted;
using training_texts::Label;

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
    static Figure Fixed(double value, int decimals) {
        return {Wide(FormatFixedC(value, decimals)), value};
    }

  private:
    const CUnitFormatter& m_units;
};

// The step of a column's last digit: two values less than a step apart may read apart by their
// rounding alone, so their difference is none to show. Our elapsed and timer time of a lap are
// taken between the times its file gives, in whole seconds where the device's own are finer:
// a second more of rounding.
double Step(int32_t figure) {
    if (figure < 0) return 1;
    switch (SportLapColumnOf(figure).form) {
        case SportLapForm::kClock:
            return 2;
        case SportLapForm::kDistance:
            return 0.01;
        case SportLapForm::kSpeed:
            return 0.1;
        default:
            return 1;
    }
}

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

// The columns that show a figure of both the device and ours, each with its figure. The others
// (the number, the start, the moving time, the pace, the stroke, the weighted power and the VAM)
// are worked out on the page alone.
struct FigureColumn {
    int32_t column;
    SportLapFigure figure;
};
constexpr FigureColumn kFigureColumns[] = {
    {kLapColElapsed, kLapFigureElapsed},           {kLapColTimer, kLapFigureTimer},
    {kLapColDistance, kLapFigureDistance},         {kLapColAvgSpeed, kLapFigureAvgSpeed},
    {kLapColMaxSpeed, kLapFigureMaxSpeed},         {kLapColAvgHeartRate, kLapFigureAvgHeartRate},
    {kLapColMaxHeartRate, kLapFigureMaxHeartRate}, {kLapColAvgCadence, kLapFigureAvgCadence},
    {kLapColMaxCadence, kLapFigureMaxCadence},     {kLapColAvgPower, kLapFigureAvgPower},
    {kLapColMaxPower, kLapFigureMaxPower},         {kLapColAscent, kLapFigureAscent},
    {kLapColCalories, kLapFigureCalories},         {kLapColLengths, kLapFigureLengths},
};

// The figure each column shows, -1 for none.
struct ColumnFigureTable {
    int32_t figure[kLapColumnCount];
    constexpr ColumnFigureTable() : figure() {
        for (int32_t& f : figure) f = -1;
        for (const FigureColumn& c : kFigureColumns) figure[c.column] = c.figure;
    }
    constexpr int32_t operator[](int column) const { return figure[column]; }
};
constexpr ColumnFigureTable kColumnFigure;

// The cells of a stretch's values in the columns' forms.
ColumnFigures ColumnsOf(const SportLapValues& values, const Figures& figures) {
    ColumnFigures c;
    for (int column = kLapColElapsed; column < kLapColumnCount; ++column) {
        const int32_t figure = kColumnFigure[column];
        const double value = figure >= 0               ? values.figure[figure]
                             : column == kLapColMoving ? values.moving
                                                       : -1;
        if (value < 0) continue;
        Figure& cell = c.cells[column];
        // The moving time is the one column of no figure that has a value here.
        switch (figure >= 0 ? SportLapColumnOf(figure).form : SportLapForm::kClock) {
            case SportLapForm::kClock:
                cell = Figures::Duration(value);
                break;
            case SportLapForm::kDistance:
                cell = figures.Distance(value);
                break;
            case SportLapForm::kSpeed:
                cell = figures.Speed(value);
                break;
            case SportLapForm::kHeight:
                cell = figures.Height(value);
                break;
            case SportLapForm::kCount:
                cell = Figures::Whole(value);
                break;
        }
    }
    c.cells[kLapColStroke].text = SwimStrokeName(values.stroke);
    // The time a 100 m of the timer over the distance: a swim's pace.
    const double timer = values.figure[kLapFigureTimer];
    const double km = values.figure[kLapFigureDistance];
    if (timer > 0 && km > 0)
        c.cells[kLapColPace] = Figures::Duration(PaceSecondsOver(PaceFigure::Swim, timer, km));
    return c;
}

// The figures only the device gives, shown as they are.
bool DeviceOnly(int column) {
    return column == kLapColCalories || column == kLapColLengths || column == kLapColStroke;
}

// The rows of the lengths of the pool that start from the lap's start until the next lap's
// (next), numbered among those swum, taken from the lengths by their start from `at` on, which
// moves past them: a length belongs to one lap, however its device's whole seconds make the laps
// overlap, and each is looked at once for all the laps.
// A length's pace counts the pool's length (poolKm, 0 where it is not known).
std::vector<LapRow> LengthRows(uint64_t start, uint64_t next,
                               const std::vector<wivLapValues>& lengths, size_t& at,
                               const Figures& figures, const SportClockOfDay& clock,
                               double poolKm) {
    std::vector<LapRow> rows;
    while (at < lengths.size() && lengths[at].start < start) ++at;
    int swum = 0;
    for (; at < lengths.size() && lengths[at].start < next; ++at) {
        const wivLapValues& length = lengths[at];
        LapRow row;
        row.start = length.start;
        row.end = length.end;
        const ColumnFigures d = ColumnsOf(SportLapDeviceValues(length), figures);
        for (int c = kLapColElapsed; c < kLapColumnCount; ++c) row.cells[c].value = d.cells[c].text;
        row.cells[kLapColLengths].value.clear();
        const double timer = length.timer > 0 ? length.timer : length.elapsed;
        if (length.type == kLapLength && timer > 0 && poolKm > 0)
            row.cells[kLapColPace].value =
                Figures::Duration(PaceSecondsOver(PaceFigure::Swim, timer, poolKm)).text;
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
    const SportClockOfDay clock(activity);
    const SportLapList list = SportLapListOf(activity, units.DistanceToKm(1));
    table.splits = list.splits;
    table.linked = list.linked;
    // The lengths of a pool by their start (the activity's stretches come so).
    std::vector<wivLapValues> lengths = activity.GetLaps();
    lengths.erase(std::remove_if(lengths.begin(), lengths.end(),
                                 [](const wivLapValues& v) {
                                     return v.type != kLapLength && v.type != kLapRest;
                                 }),
                  lengths.end());
    size_t nextLength = 0;
    int number = 0;
    table.rows.reserve(list.entries.size());
    for (size_t i = 0; i < list.entries.size(); ++i) {
        const SportLapEntry& entry = list.entries[i];
        LapRow row;
        row.start = entry.start;
        row.end = entry.end;
        row.cells[kLapColNumber].value = Wide(FormatIntC(++number, 1));
        row.cells[kLapColStart].value = clock(entry.start);
        const ColumnFigures device = ColumnsOf(entry.device, figures);
        if (entry.lap >= 0) {
            const uint64_t next =
                i + 1 < list.entries.size() ? list.entries[i + 1].start : UINT64_MAX;
            // The pool's length: the lap's distance over the lengths it swam.
            const double km = entry.device.figure[kLapFigureDistance];
            const double swum = entry.device.figure[kLapFigureLengths];
            row.lengths = LengthRows(entry.start, next, lengths, nextLength, figures, clock,
                                     km > 0 && swum > 0 ? km / swum : 0);
        }
        if (table.linked && entry.start != 0) {
            const ColumnFigures ours = ColumnsOf(entry.ours, figures);
            for (int c = kLapColElapsed; c < kLapColumnCount; ++c) {
                if (DeviceOnly(c))
                    row.cells[c].value = device.cells[c].text;
                else
                    Put(row.cells[c], ours.cells[c], device.cells[c], Step(kColumnFigure[c]));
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
    // A pace a 100 m is a swimmer's measure.
    table.shown[kLapColPace] =
        table.shown[kLapColPace] && activity.GetSportType() == CSportObj::Swimming;
    return table;
}

LapTable BuildFoundTable(CSportTrack& activity) {
    LapTable table;
    const CUnitFormatter& units = GetUnitFormatter();
    const Figures figures(units);
    const SportClockOfDay clock(activity);
    for (const SportFoundEntry& entry : SportFoundEntriesOf(activity)) {
        table.linked = true;
        LapRow row;
        row.start = static_cast<uint64_t>(entry.interval.start);
        row.end = static_cast<uint64_t>(entry.interval.end);
        row.cells[kLapColNumber].value = training_texts::FoundName(entry.interval);
        row.cells[kLapColStart].value = clock(row.start);
        const ColumnFigures ours = ColumnsOf(entry.ours, figures);
        for (int c = kLapColElapsed; c < kLapColumnCount; ++c) {
            if (!DeviceOnly(c)) row.cells[c].value = ours.cells[c].text;
        }
        if (entry.weightedPower > 0)
            row.cells[kLapColWeightedPower].value = Figures::Whole(entry.weightedPower).text;
        const double timer = entry.ours.figure[kLapFigureTimer];
        const double ascent = entry.ours.figure[kLapFigureAscent];
        if (entry.interval.kind == FoundKind::Climb && timer > 0 && ascent >= 0)
            row.cells[kLapColVam].value =
                Figures::Fixed(kVamDescription.of(ascent, timer), kVamDescription.decimals).text;
        table.rows.push_back(std::move(row));
    }
    table.shown[kLapColNumber] = table.shown[kLapColStart] = true;
    for (const LapRow& row : table.rows)
        for (int c = 0; c < kLapColumnCount; ++c)
            table.shown[c] = table.shown[c] || !row.cells[c].value.empty();
    table.shown[kLapColPace] =
        table.shown[kLapColPace] && activity.GetSportType() == CSportObj::Swimming;
    return table;
}

std::u16string LapColumnTitle(int column, bool splits) {
    if (column >= 0 && column < kLapColumnCount && kColumnFigure[column] >= 0) {
        const SportLapColumn& figure = SportLapColumnOf(kColumnFigure[column]);
        const CUnitFormatter& units = GetUnitFormatter();
        std::u16string value, unit;
        switch (figure.form) {
            case SportLapForm::kDistance:
                unit = units.GetDistanceUnitName();
                break;
            case SportLapForm::kSpeed:
                units.FormatSpeed(0, value, unit, 0);
                break;
            case SportLapForm::kHeight:
                units.FormatAltitude(0, value, unit);
                break;
            default:
                break;
        }
        return Formatted(figure.title, unit);
    }
    switch (column) {
        case kLapColNumber:
            return Label(splits ? kStrSplitColumn : kStrLapColumn);
        case kLapColStart:
            return Label(kStrLapStart);
        case kLapColMoving:
            return Label(kStrLapMoving);
        case kLapColStroke:
            return Label(kStrLapStroke);
        case kLapColPace:
            return PaceColumnTitle(PaceFigure::Swim);
        case kLapColWeightedPower:
            return EffortFigureColumnTitle(EffortFigure::WeightedPower);
        case kLapColVam:
            return VamColumnTitle();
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
    return Formatted(split ? kStrSplitEndTitle : kStrLapEndTitle, number);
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
    if (table.splits) add(Formatted(kStrLapSplitsNote, GetUnitFormatter().GetDistanceUnitName()));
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
