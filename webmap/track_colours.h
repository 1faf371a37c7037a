// Tracks drawn in the colours of what was measured along them, on the maps and in the profile
// chart alike: one scale for both. A measure of the zones (heart-rate or power zones) takes the
// zones' own colours; any other measure a continuous scale between the track's 2nd and 98th
// percentiles, cut into steps so that a long track draws as a few runs of one colour each.
// Pauses and points without the value are grey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct wivLine_C;
struct wivWayPoint_C;

enum class TrackColouring : uint8_t {
    kNone,
    kSpeed,
    kHeight,
    kSlope,
    kHeartRate,
    kHeartRateZone,
    kPower,
    kPowerZone,
    kCadence,
};
constexpr int kTrackColouringCount = 9;

// "none", "speed", "height", "slope", "heartRate", "heartRateZone", "power", "powerZone",
// "cadence": the words the pages and the settings use.
const char* TrackColouring_Word(TrackColouring colouring);
// kNone for a word of none of them.
TrackColouring TrackColouring_Read(const std::string& word);
bool TrackColouring_IsZones(TrackColouring colouring);
// The unit of the values the scale's legend shows ("km/h", "m", "%", "bpm", "W", "rpm"); empty
// for zones and for none.
const char* TrackColouring_Unit(TrackColouring colouring);

constexpr uint32_t kTrackColourGrey = 0x9e9e9e;
// The steps of the continuous scale, from the low end to the high one.
constexpr int kTrackColourSteps = 16;
// The zones' colours from the lowest zone up; a scheme of fewer zones takes the first ones.
constexpr int kTrackZoneColours = 7;
extern const uint32_t kTrackZoneColour[kTrackZoneColours];

// The p-th percentile (0..100) of the values by nearest rank, the NaNs left out; NaN when none
// is a number.
double TrackColour_Percentile(std::vector<double> values, double p);

class TrackColourScale {
  public:
    // The continuous scale of the values (NaN: none), from their 2nd to their 98th percentile.
    static TrackColourScale Continuous(const std::vector<double>& values);
    // The colours of zones 0..count-1 (a value is the number of its zone).
    static TrackColourScale Zones(int count);

    // The value's place in Palette(): 0 (grey) for NaN, else its step or its zone.
    int IndexOf(double value) const;
    uint32_t ColourOf(double value) const { return m_palette[static_cast<size_t>(IndexOf(value))]; }
    // Grey first, then the steps or the zones: 0xRRGGBB.
    const std::vector<uint32_t>& Palette() const { return m_palette; }
    bool IsZones() const { return m_zones; }
    // The ends of the continuous scale (NaN where no value was a number).
    double Low() const { return m_low; }
    double High() const { return m_high; }

  private:
    bool m_zones = false;
    double m_low = 0;
    double m_high = 0;
    std::vector<uint32_t> m_palette;
};

// The lower bounds of the zones in the value's own unit (heart rate or power), lowest first;
// empty where the athlete's threshold is not known, which leaves every point without a zone.
using TrackZoneBounds = std::vector<double>;

// Each positioned point of the line (in chain order, as the maps draw them) with its value of
// the measure: NaN where the point has none or ends a pause of the device's timer. A zone
// measure gives the zone's number. The slope is in percent over the last 25 m or more.
struct TrackColourValues {
    std::vector<const wivWayPoint_C*> points;
    std::vector<double> values;
};
TrackColourValues TrackColour_LineValues(const wivLine_C* line, TrackColouring colouring,
                                         const TrackZoneBounds& zones = {});
// The scale of the values of a measure.
TrackColourScale TrackColour_ScaleOf(TrackColouring colouring, const std::vector<double>& values,
                                     const TrackZoneBounds& zones = {});

// The page's record of a line drawn in the colours of the measure: {"id", "colouring" (its
// word), "zones", "low", "high", "unit", "palette": ["#rrggbb"...], "runs": [start, colour,
// ...]}. The runs count the points the map draws of the line (those of its path array): run k
// goes from its start point to the next run's start (the last one to the line's end) in
// palette[colour]; the step into a point takes that point's colour.
std::string TrackColour_PageRecord(uint32_t id, const wivLine_C* line, TrackColouring colouring,
                                   const TrackZoneBounds& zones = {});
