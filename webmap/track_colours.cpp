/*
 * Turns what was measured along a track into colours and writes them as a JSON record for the map
 * page. TrackColour_PageRecord leads: TrackColour_LineValues walks the line and gives each point a
 * value, TrackColour_ScaleOf makes the palette for those values, and IndexOf finds each drawn
 * point's place in it. Neighbouring points of the same place are joined into one run. NaN stands
 * for a missing value all the way through and ends up as place 0, grey.
 */
#include "webmap/track_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "store/exchange/track_point.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/values/geo_pos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// This table and the units below are indexed by the enum's number, so their order must follow
// TrackColouring. A word that is changed here is no longer recognised where it was saved, and
// reads as kNone.
const char* const kWords[kTrackColouringCount] = {
    "none",          "speed", "height",    "slope",   "heartRate",
    "heartRateZone", "power", "powerZone", "cadence",
};
const char* const kUnits[kTrackColouringCount] = {"", "km/h", "m", "%", "bpm", "", "W", "", "rpm"};

// The continuous scale's colours, spread evenly from its low end to its high one: cold to hot,
// each dark enough to stand out on a light map.
constexpr uint32_t kRamp[] = {0x3050c8, 0x1f9fb4, 0x3fae48, 0xd8c21a, 0xf07a1e, 0xc81e1e};
constexpr int kRampStops = sizeof kRamp / sizeof kRamp[0];

uint32_t RampColour(double t) {
    const double at = std::clamp(t, 0.0, 1.0) * (kRampStops - 1);
    // t = 1 gives at = 5. Holding from at 4 keeps from + 1 inside the table, and f = 1 then yields
    // the last colour itself.
    const int from = std::min(static_cast<int>(at), kRampStops - 2);
    const double f = at - from;
    uint32_t rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double a = (kRamp[from] >> shift) & 0xff;
        const double b = (kRamp[from + 1] >> shift) & 0xff;
        rgb |= static_cast<uint32_t>(std::lround(a + (b - a) * f)) << shift;
    }
    return rgb;
}

// The slope is measured back over at least this many metres: GPS heights from one point to the
// next jump by metres, which over a few metres of way would read as cliffs.
constexpr double kSlopeBaseMetres = 25;

}  // namespace

const uint32_t kTrackZoneColour[kTrackZoneColours] = {0x8fa3bf, 0x3b7dd8, 0x2e9e44, 0xe3b505,
                                                      0xef6c1a, 0xd32f2f, 0x7b1fa2};

const char* TrackColouring_Word(TrackColouring colouring) {
    const int i = static_cast<int>(colouring);
    return i >= 0 && i < kTrackColouringCount ? kWords[i] : kWords[0];
}

TrackColouring TrackColouring_Read(const std::string& word) {
    for (int i = 0; i < kTrackColouringCount; ++i) {
        if (word == kWords[i]) return static_cast<TrackColouring>(i);
    }
    return TrackColouring::kNone;
}

bool TrackColouring_IsZones(TrackColouring colouring) {
    return colouring == TrackColouring::kHeartRateZone || colouring == TrackColouring::kPowerZone;
}

const char* TrackColouring_Unit(TrackColouring colouring) {
    const int i = static_cast<int>(colouring);
    return i >= 0 && i < kTrackColouringCount ? kUnits[i] : "";
}

double TrackColour_Percentile(std::vector<double> values, double p) {
    // The NaNs must go before nth_element, whose ordering they would break. The vector is the
    // function's own copy, so the caller's values keep their order.
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
        values.end());
    if (values.empty()) return kNaN;
    // Nearest rank: the smallest value with at least p % of the values at or below it.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * values.size());
    // Of 10 values the 2nd percentile has rank ceil(0.2) = 1, the smallest, and the 98th has rank
    // ceil(9.8) = 10, the largest. p = 0 gives rank 0, which is taken as the first value.
    const size_t k = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

TrackColourScale TrackColourScale::Continuous(const std::vector<double>& values) {
    TrackColourScale scale;
    // A few wild readings so do not stretch the scale: of 100 values the ends are the 2nd and the
    // 98th in size, and IndexOf gives what lies beyond them the end colours.
    scale.m_low = TrackColour_Percentile(values, 2);
    scale.m_high = TrackColour_Percentile(values, 98);
    scale.m_palette.push_back(kTrackColourGrey);
    // Divided by one less than the steps, so that the first step gets the ramp's first colour and
    // the sixteenth its last.
    for (int step = 0; step < kTrackColourSteps; ++step)
        scale.m_palette.push_back(RampColour(static_cast<double>(step) / (kTrackColourSteps - 1)));
    return scale;
}

TrackColourScale TrackColourScale::Zones(int count) {
    TrackColourScale scale;
    scale.m_zones = true;
    scale.m_low = scale.m_high = kNaN;
    scale.m_palette.push_back(kTrackColourGrey);
    // A count of 0 still gets one colour, which keeps the range of the clamp in IndexOf valid.
    // With more than seven zones the upper ones share the last colour.
    for (int zone = 0; zone < std::clamp(count, 1, kTrackZoneColours); ++zone)
        scale.m_palette.push_back(kTrackZoneColour[zone]);
    return scale;
}

int TrackColourScale::IndexOf(double value) const {
    if (std::isnan(value)) return 0;
    const int last = static_cast<int>(m_palette.size()) - 1;
    if (m_zones) return std::clamp(static_cast<int>(value), 0, last - 1) + 1;
    if (std::isnan(m_low)) return 0;
    // A track of one value shows it in the middle of the scale, not as its low end.
    if (!(m_high > m_low)) return kTrackColourSteps / 2 + 1;
    // With low 10 and high 26 the value 15 gives t = 0.3125, step 5 and so place 6, as grey holds
    // place 0. The high end itself would give step 16 and is held at 15, place 16.
    const double t = (value - m_low) / (m_high - m_low);
    return std::clamp(static_cast<int>(std::floor(t * kTrackColourSteps)), 0, last - 1) + 1;
}

TrackColourValues TrackColour_LineValues(const wivLine_C* line, TrackColouring colouring,
                                         const TrackZoneBounds& zones) {
    TrackColourValues out;
    if (!line || colouring == TrackColouring::kNone) return out;
    // The heights and distances back to where the slope is measured from.
    std::vector<double> heights, along;
    double walked = 0;
    size_t base = 0;
    wivExport_WalkTrackPoints(line, false, [&](const wivTrackPoint& p) {
        // A point without a previous one adds no distance, so the way before it is not counted.
        if (p.hasPrevious) {
            walked +=
                GeoDistanceKm(p.previousLongitude, p.previousLatitude, p.longitude, p.latitude) *
                1000;
        }
        const bool height = p.altitude > kGeoMissingAltitude;
        double value = kNaN;
        switch (colouring) {
            case TrackColouring::kSpeed:
                if (p.logged) value = p.speed;
                break;
            case TrackColouring::kHeight:
                if (height) value = p.altitude;
                break;
            case TrackColouring::kSlope: {
                // A point without a height is entered as NaN, to keep heights and along in step
                // with each other.
                heights.push_back(height ? p.altitude : kNaN);
                along.push_back(walked);
                // base only moves forward, to the nearest point that is still 25 m back. With
                // points at 0, 10, 20, 30 and 40 m it stays at 0 for the one at 30 m and moves to
                // 10 m for the one at 40 m. A rise of 3 m over those 30 m is a slope of 10 %.
                const size_t here = heights.size() - 1;
                while (base + 1 < here && walked - along[base + 1] >= kSlopeBaseMetres) ++base;
                // There is no slope on the first 25 m, nor where the base point has no height: no
                // other base is looked for.
                if (height && here > 0 && walked - along[base] >= kSlopeBaseMetres &&
                    !std::isnan(heights[base]))
                    value = (p.altitude - heights[base]) / (walked - along[base]) * 100;
                break;
            }
            case TrackColouring::kHeartRate:
            case TrackColouring::kHeartRateZone:
                if (p.hasHeartRate) value = p.heartRate;
                break;
            case TrackColouring::kPower:
            case TrackColouring::kPowerZone:
                if (p.hasPower) value = p.power;
                break;
            case TrackColouring::kCadence:
                if (p.hasCadence) value = p.cadence;
                break;
            case TrackColouring::kNone:
                break;
        }
        if (TrackColouring_IsZones(colouring) && !std::isnan(value)) {
            // The zone whose lower bound is the highest at or below the value.
            const auto above = std::upper_bound(zones.begin(), zones.end(), value);
            // With bounds 100, 120 and 140 the value 120 finds 140 as the first one above, at
            // index 2, and so is in zone 1. A value of 95 lies below the first bound and gets no
            // zone; neither does any value when the bounds are empty.
            value = above == zones.begin() ? kNaN : static_cast<double>(above - zones.begin() - 1);
        }
        // Comes after the switch so that it holds for every measure. For the slope the point is
        // already in heights and along, and later points may still be measured from it.
        if (p.endsPause) value = kNaN;
        out.points.push_back(p.wayPoint);
        out.values.push_back(value);
    });
    return out;
}

TrackColourScale TrackColour_ScaleOf(TrackColouring colouring, const std::vector<double>& values,
                                     const TrackZoneBounds& zones) {
    if (TrackColouring_IsZones(colouring))
        return TrackColourScale::Zones(static_cast<int>(zones.size()));
    return TrackColourScale::Continuous(values);
}

namespace {

void AppendNumber(std::string& out, double value) {
    // JSON has no way to write NaN or infinity; the ends of a zone scale arrive here as NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    out += text;
}

}  // namespace

std::string TrackColour_PageRecord(uint32_t id, const wivLine_C* line, TrackColouring colouring,
                                   const TrackZoneBounds& zones) {
    const TrackColourValues walk = TrackColour_LineValues(line, colouring, zones);
    const TrackColourScale scale = TrackColour_ScaleOf(colouring, walk.values, zones);
    std::string out = "{\"id\":" + std::to_string(id) + ",\"colouring\":\"" +
                      TrackColouring_Word(colouring) +
                      "\",\"zones\":" + (scale.IsZones() ? "true" : "false") + ",\"low\":";
    AppendNumber(out, scale.Low());
    out += ",\"high\":";
    AppendNumber(out, scale.High());
    out += ",\"unit\":\"";
    out += TrackColouring_Unit(colouring);
    out += "\",\"palette\":[";
    for (size_t i = 0; i < scale.Palette().size(); ++i) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%s\"#%06x\"", i ? "," : "",
                      static_cast<unsigned>(scale.Palette()[i]));
        out += colour;
    }
    out += "],\"runs\":[";
    // Only the points the map draws: the line's ends and those of a zoom level.
    const uint32_t first = line ? line->f1stWPID : 0;
    const uint32_t last = line ? line->fLstWPID : 0;
    // shown counts the drawn points, not the walked ones, because the page counts in its own path
    // array. A colour of -1 means that no run has begun.
    int shown = 0, colour = -1;
    for (size_t i = 0; i < walk.points.size(); ++i) {
        const wivWayPoint_C* wp = walk.points[i];
        if (wp->m_id != first && wp->m_id != last && wivWayPoint_GetLevel(wp) < 0) continue;
        // The first drawn point has no step into it, so its value is not used. A run starts at the
        // point before the one that changes the colour: drawn points at places 2, 4, 4, 7 give the
        // runs 0,4,2,7. With fewer than two drawn points the list stays empty.
        if (shown > 0) {
            const int here = scale.IndexOf(walk.values[i]);
            if (here != colour) {
                if (colour >= 0) out += ',';
                out += std::to_string(shown - 1) + ',' + std::to_string(here);
                colour = here;
            }
        }
        ++shown;
    }
    out += "]}";
    return out;
}
