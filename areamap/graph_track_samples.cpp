/*
 * Turns the points of a track, or the elements of an activity's profile, into chart samples, then
 * sets the photos' marks and common axis ranges on the model. The places map ties the steps
 * together: GraphPhotoPlaces fills it with waypoints, a walk over the points or the profile
 * records the distance and sample index of those it meets, and AddGraphPhotoMarks reads them back.
 * Marks take their values from the model by sample index, so its samples must be in place before
 * marks are added.
 */
#include "areamap/graph_track_samples.h"

#include <algorithm>

#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "areamap/graph_series_value.h"
#include "photo/photo.h"
#include "store/objects/line.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/unit_formatter.h"

namespace {

// The high half is widened before the shift, since shifting a 32-bit value by 32 bits is
// undefined.
int64_t FileTime(uint32_t high, uint32_t low) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// Works on a copy, so the chart's own distance unit does not change the formatter the rest of the
// program uses.
CUnitFormatter DistanceUnits(const GraphSampleRules& rules) {
    CUnitFormatter units = GetUnitFormatter();
    units.m_nDistanceUnit = rules.distanceUnit;
    return units;
}

double GroundUnder(const wivGeoPos& pos) {
    return TerrainHeightAt(pos.lat, pos.lon);
}

// The place of the waypoint when the walk looks for it, else null.
GraphMarkPlace* PlaceOf(GraphTrackWalk* walk, const wivWayPoint_C* waypoint) {
    if (!walk || walk->places.empty()) return nullptr;
    const auto found = walk->places.find(waypoint);
    return found != walk->places.end() ? &found->second : nullptr;
}

// Notes the walk's meeting with the place's waypoint at the distance, and its first sample.
void Meet(GraphMarkPlace* place, int64_t distance, int sampleIndex) {
    // The distance of the first meeting holds only until a meeting brings a sample, which then
    // fixes both fields. A waypoint met at 1200 without a sample and again at 3400 as sample 7
    // ends at 3400 with index 7; later meetings change nothing.
    if (!place) return;
    if (!place->walked) {
        place->walked = true;
        place->distance = distance;
    }
    if (sampleIndex >= 0 && place->sampleIndex < 0) {
        place->sampleIndex = sampleIndex;
        place->distance = distance;
    }
}

// Any kind other than kSpeed is treated as heights, so a new kind needs its own branch here.
bool IsKind(int series, GraphAxisKind kind) {
    if (kind == GraphAxisKind::kSpeed)
        return series == kSeriesSpeed || series == kSeriesSensorSpeed;
    return series == kSeriesAltitude || series == kSeriesGroundElevation ||
           series == kSeriesBaroAltitude;
}

}  // namespace

// Must name the same series that the axis loop of GraphSamplesOf fills in; a series listed here
// alone would keep its default values.
bool GraphWalkGives(int series) {
    return series == kSeriesSpeed || series == kSeriesAltitude;
}

void GraphSamplesOf(const std::vector<TrackSample>& points, const GraphSampleRules& rules,
                    std::vector<GraphSample_S>& samples, GraphTrackWalk* walk) {
    samples.clear();
    samples.reserve(points.size());
    const CUnitFormatter units = DistanceUnits(rules);
    double km = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const TrackSample& point = points[i];
        // Added before the loggedOnly test, so the figures also cover points that get no sample.
        if (walk) walk->figures.Add(point);
        // The leg runs from the previous point even if that one was skipped, so a detour through
        // points without a record keeps its full length.
        if (i > 0) km += wivGeoPos_DistanceKm(points[i - 1].pos, point.pos);
        // The running total is converted, not each leg, so the truncation does not add up along
        // the track.
        const int64_t distance = GraphTrunc(units.ConvertDistance(km * 1000));
        GraphMarkPlace* place = PlaceOf(walk, point.waypoint);
        if (rules.loggedOnly && !point.hasLog) {
            // The point gets no sample, but a photo taken there can still be placed by its
            // distance.
            Meet(place, distance, -1);
            continue;
        }
        GraphSample_S sample;
        // The division truncates toward zero: a point half a second before the start is at 0, one
        // 1.5 seconds before it at -1.
        if (rules.loggedOnly) sample.time = (point.time - rules.startTime) / kTicksPerSecond;
        sample.distance = distance;
        sample.waypoint = point.waypoint;
        sample.endsPause = point.endsPause ? 1 : 0;
        if (rules.ground) sample.groundElevation = GroundUnder(point.pos);
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (rules.series[axis] == kSeriesSpeed) {
                sample.value[axis] = point.hasLog ? GraphSpeedValue(point.speed) : 0;
                // The flag tells a gap from a logged speed of 0, as both store the value 0.
                sample.missing[axis] = point.hasLog ? 0 : 1;
            }
            if (rules.series[axis] == kSeriesAltitude) {
                const bool has = GraphHasAltitude(point.pos.alt, false);
                sample.value[axis] = has ? GraphAltitudeValue(point.pos.alt) : 0;
                sample.missing[axis] = has ? 0 : 1;
            }
        }
        // Has to come before push_back, while the size is still the index this sample will get.
        Meet(place, distance, static_cast<int>(samples.size()));
        samples.push_back(sample);
    }
    if (walk) walk->lengthKm = km;
}

void GraphSamplesOfProfile(GraphModel& model, std::vector<GraphSample_S>& samples,
                           const TrackProfilePoint* profile, size_t count,
                           const GraphSampleRules& rules, GraphTrackWalk* walk) {
    samples.clear();
    if (!profile) return;
    samples.reserve(count);
    const CUnitFormatter units = DistanceUnits(rules);
    for (size_t i = 0; i < count; ++i) {
        const TrackProfilePoint& element = profile[i];
        // From here on sample indexes can lag behind profile indexes; the second loop makes up for
        // it.
        if (!element.waypoint) continue;
        GraphSample_S sample;
        sample.time = element.elapsed / kTicksPerSecond;
        sample.distance = GraphTrunc(units.ConvertDistance(element.distance * 1000));
        sample.label = element.key;
        sample.endsPause = element.endsPause;
        sample.waypoint = element.waypoint;
        if (rules.ground)
            sample.groundElevation = GroundUnder(wivWayPoint_GetGeoPos(element.waypoint));
        if (walk && IsTrackBaroHeight(wivWayPoint_GetSensor(element.waypoint, kSensorMBarAlti)))
            walk->figures.barometric = true;
        Meet(PlaceOf(walk, element.waypoint), sample.distance, static_cast<int>(samples.size()));
        samples.push_back(sample);
    }
    // The values once every sample is there: an acceleration reads the samples around its own.
    size_t e = 0;
    // i counts samples and e profile elements. With a waypoint in elements 0 and 2 but not in 1,
    // sample 1 takes its ascent and grade from element 2. The inner skip needs no bound, because
    // each sample came from an element with a waypoint.
    for (size_t i = 0; i < samples.size(); ++i, ++e) {
        while (!profile[e].waypoint) ++e;
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            bool missing = false;
            samples[i].value[axis] =
                model.GetSeriesValue(model.AxisSeries(axis), static_cast<int>(i), profile[e].ascent,
                                     profile[e].grade, missing);
            samples[i].missing[axis] = missing ? 1 : 0;
        }
    }
}

GraphMarkPlaces GraphPhotoPlaces(const wivObjList& vps) {
    GraphMarkPlaces places;
    for (auto* pos = vps.GetHeadPosition(); pos;) {
        auto* vp = static_cast<wivViewPoint_C*>(vps.GetNext(pos));
        // Photos at the same waypoint share one place, as emplace leaves an existing entry alone.
        if (wivWayPoint_C* wp = wivVP_GetWayPoint(vp)) places.emplace(wp, GraphMarkPlace());
    }
    return places;
}

void AddGraphPhotoMarks(GraphModel& model, const wivObjList& vps, int64_t startTime,
                        const GraphMarkPlaces& places, wivLine_C* offSamples) {
    for (auto* pos = vps.GetHeadPosition(); pos;) {
        auto* vp = static_cast<wivViewPoint_C*>(vps.GetNext(pos));
        wivPOI_C* poi = wivVP_GetPOI(vp);
        wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
        uint32_t high = 0, low = 0;
        double speed = 0;
        if (!poi || !wp || !wivWayPoint_GetLogData(wp, &high, &low, &speed)) continue;
        const auto found = places.find(wp);
        const bool walked = found != places.end() && found->second.walked;
        // Without a line to fall back on, only waypoints that became samples are marked.
        if (!offSamples && !(walked && found->second.sampleIndex >= 0)) continue;
        GraphPhotoMark_S mark;
        mark.poi = poi;
        mark.waypoint = wp;
        mark.photo = FindPhotoOfObject(poi);
        mark.time = (FileTime(high, low) - startTime) / kTicksPerSecond;
        // A waypoint met without a sample takes this branch too, with its distance along the walk
        // and index -1.
        if (walked) {
            mark.distance = found->second.distance;
            mark.sampleIndex = found->second.sampleIndex;
        } else {
            mark.distance = GraphTrunc(
                GetUnitFormatter().ConvertDistance(wivLine_GetDistanceTo(offSamples, wp) * 1000));
        }
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            bool missing = false;
            mark.value[axis] =
                model.GetSeriesValue(model.AxisSeries(axis), mark.sampleIndex, 0, 0, missing);
        }
        model.PhotoMarks().push_back(mark);
    }
}

void ShareGraphAxisRange(GraphModel& model, GraphAxisKind kind) {
    const bool heights = kind == GraphAxisKind::kHeight;
    // The seeds also bound the result: a lone speed axis of 800 to 4200 becomes 100 to 4200, while
    // heights of 120 to 480 and 90 to 510 both become 90 to 510.
    int64_t lo = heights ? 30000 : 100, hi = heights ? -30000 : -100;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (!IsKind(model.AxisSeries(axis), kind)) continue;
        lo = std::min(lo, model.AxisMinimum(axis));
        hi = std::max(hi, model.AxisMaximum(axis));
    }
    // A second pass, since the range is complete only after every axis has been read.
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (IsKind(model.AxisSeries(axis), kind)) model.SetAxisRange(axis, lo, hi);
    }
}
