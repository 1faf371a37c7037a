/*
 * Turns the laps of an activity into rows of display text, with the device's figures and our own
 * side by side. SportLapRowsOf fetches the laps, the computed figures and the time zone once, then
 * fills a row for each lap. Every figure goes through a Figures object, which writes straight into
 * one side of the row and leaves the text empty for a value below 0. The captions are looked up by
 * the same figure numbers that index those texts.
 */
#include "sport/activity_lap_rows.h"

#include <cmath>
#include <cstdio>

#include "app/resource_ids.h"
#include "sport/sport_calendar.h"
#include "sport/sport_track.h"
#include "sport/training_texts.h"
#include "store/objects/lap_values.h"
#include "store/values/unit_formatter.h"

namespace {

using training_texts::Clock;
using training_texts::Label;
using training_texts::Printed;

// Indexed by SportLapFigure, so the order must be that of the enum. A figure added there without a
// caption here still compiles and gets the id 0.
constexpr uint32_t kCaptions[kLapFigureCount] = {
    kStrLapElapsedTime,       kStrTimerTimeRow,       kStrDistance,
    kStrStatAverageSpeed,     kStrStatMaxSpeed,       kStrStatAverageHeartRate,
    kStrStatMaximumHeartRate, kStrStatAverageCadence, kStrLapRowMaxCadence,
    kStrAveragePower,         kStrStatMaximumPower,   kStrTotalAscent,
    kStrStatCalories,         kStrLapRowLengths,
};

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

// The figures of one side: each text of a value given (none: below 0), in its form.
class Figures {
  public:
    explicit Figures(std::u16string (&texts)[kLapFigureCount]) : m_texts(texts) {}
    // A value of 0 is a figure and is written; one below 0, or NaN, fails the test and leaves the
    // text empty. The type of the third argument picks the overload: a function that makes the
    // text, or a printf format.
    void Set(int32_t figure, double value, std::u16string (*form)(double)) {
        if (value >= 0) m_texts[figure] = form(value);
    }
    // The value arrives as a double whatever the type of the lap's field, so the format must take
    // a double, as "%.0f" does.
    void Set(int32_t figure, double value, const char* format) {
        if (value >= 0) m_texts[figure] = Printed(format, value);
    }

  private:
    std::u16string (&m_texts)[kLapFigureCount];
};

}  // namespace

std::u16string SportLapFigureCaption(int32_t figure) {
    return figure >= 0 && figure < kLapFigureCount ? Label(kCaptions[figure]) : u"";
}

// A figure out of range has an empty caption, which is still put into the device text.
std::u16string SportLapDeviceCaption(int32_t figure) {
    return training_texts::Formatted(kStrDeviceColumn, SportLapFigureCaption(figure));
}

std::vector<SportLapRow> SportLapRowsOf(CSportTrack& activity) {
    std::vector<SportLapRow> rows;
    const std::vector<wivLapValues> laps = activity.GetLaps(kLapLap);
    if (laps.empty()) return rows;
    // Ours only while the track is open: one for each lap, in the same order.
    const std::vector<SportLapFigures> ours = activity.ComputeLapFigures(kLapLap);
    int32_t bias = 0;
    bool daylight = false;
    std::u16string zone;
    activity.GetTimeZone(bias, daylight, zone);
    rows.reserve(laps.size());
    for (size_t i = 0; i < laps.size(); ++i) {
        const wivLapValues& lap = laps[i];
        SportLapRow row;
        row.number = static_cast<int32_t>(i + 1);
        // A lap without a start time keeps an empty start text instead of showing the time of day
        // of file time 0.
        if (lap.start != 0) {
            int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
            FileTimeToDateTimeParts(lap.start, year, month, day, hour, minute, second, bias,
                                    daylight);
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
            // Two digits each and two colons make exactly 8 characters, as in "09:05:07"; the copy
            // widens them one by one, which is enough for plain digits.
            row.start = std::u16string(text, text + 8);
        }
        Figures device(row.device);
        device.Set(kLapFigureElapsed, lap.elapsed, Clock);
        device.Set(kLapFigureTimer, lap.timer, Clock);
        // The lap holds metres and Distance takes km, so 1500 becomes 1.5. A distance below 0 is
        // passed on as -1 and so leaves the text empty.
        device.Set(kLapFigureDistance, lap.distance < 0 ? -1 : lap.distance / 1000, Distance);
        device.Set(kLapFigureAvgSpeed, lap.avgSpeed, Speed);
        device.Set(kLapFigureMaxSpeed, lap.maxSpeed, Speed);
        device.Set(kLapFigureAvgHeartRate, lap.avgHeartRate, "%.0f bpm");
        device.Set(kLapFigureMaxHeartRate, lap.maxHeartRate, "%.0f bpm");
        device.Set(kLapFigureAvgCadence, lap.avgCadence, "%.0f rpm");
        device.Set(kLapFigureMaxCadence, lap.maxCadence, "%.0f rpm");
        device.Set(kLapFigureAvgPower, lap.avgPower, "%.0f W");
        device.Set(kLapFigureMaxPower, lap.maxPower, "%.0f W");
        device.Set(kLapFigureAscent, lap.ascent, Altitude);
        device.Set(kLapFigureCalories, lap.calories, "%.0f kcal");
        device.Set(kLapFigureLengths, lap.lengths, "%.0f");
        // With the track closed there are no figures of ours, and a lap that holds no points has
        // none worth showing; either way our side of the row stays empty.
        if (i < ours.size() && ours[i].points > 0) {
            const SportLapFigures& f = ours[i];
            Figures mine(row.ours);
            // Cast before the division, so that the fraction of a second reaches Clock.
            mine.Set(kLapFigureElapsed, static_cast<double>(f.elapsed) / kTicksPerSecond, Clock);
            mine.Set(kLapFigureTimer, static_cast<double>(f.timer) / kTicksPerSecond, Clock);
            mine.Set(kLapFigureDistance, f.distance, Distance);
            mine.Set(kLapFigureAvgSpeed, f.averageSpeed, Speed);
            mine.Set(kLapFigureMaxSpeed, f.maxSpeed, Speed);
            mine.Set(kLapFigureAscent, f.ascent, Altitude);
            // A sensor that read nothing over the lap has no figure.
            const SportSensorFigures& s = f.sensors;
            // The highest reading decides for the average too. Without this test both would be
            // written as "0 bpm", since Set takes 0 for a figure.
            if (s.highHeartRate > 0) {
                mine.Set(kLapFigureAvgHeartRate, s.averageHeartRate, "%.0f bpm");
                mine.Set(kLapFigureMaxHeartRate, s.highHeartRate, "%.0f bpm");
            }
            if (s.maxCadence > 0) {
                mine.Set(kLapFigureAvgCadence, s.averageCadence, "%.0f rpm");
                mine.Set(kLapFigureMaxCadence, s.maxCadence, "%.0f rpm");
            }
            if (s.maxPower > 0) {
                mine.Set(kLapFigureAvgPower, s.averagePower, "%.0f W");
                mine.Set(kLapFigureMaxPower, s.maxPower, "%.0f W");
            }
        }
        // Moved only once both sides are written, because the Figures objects refer to the texts
        // inside this row.
        rows.push_back(std::move(row));
    }
    return rows;
}
