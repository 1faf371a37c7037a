#include "areamap/photo_graph_rebuild.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "areamap/graph_model.h"
#include "areamap/graph_series_value.h"
#include "photo/photo.h"
#include "platform/vector_state.h"
#include "store/objects/line.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/track_profile.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr double kMaxPlausibleSpeed = 3000;  // km/h
constexpr double kBaroNoise = 0.1;           // barometric heights within are none
constexpr int64_t kLowestHeight = 30000, kHighestHeight = -30000;

int64_t FileTime(uint32_t high, uint32_t low) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

bool IsHeightSeries(int series) {
    return series == kSeriesAltitude || series == kSeriesGroundElevation ||
           series == kSeriesBaroAltitude;
}

// Where a photo's waypoint lies: its distance along the line and its first sample.
struct MarkPlace {
    int64_t distance = 0;
    int sampleIndex = -1;
    bool walked = false;
};

// The labels of the turns between climbs and descents of more than the threshold, over the
// values of an axis: a turn is measured from the highest (lowest) value of the climb (descent)
// before it, the first direction from the first sample.
void LabelClimbs(std::vector<GraphSample_S>& samples, int axis) {
    enum { kNone, kClimbing, kDescending } direction = kNone;
    size_t last = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const int64_t value = samples[i].value[axis];
        if (direction == kNone) {
            const int64_t d = value - samples[0].value[axis];
            if (std::llabs(d) > kClimbLabelThreshold) {
                direction = d > 0 ? kClimbing : kDescending;
                last = i;
            }
            continue;
        }
        const int64_t d = value - samples[last].value[axis];
        if (direction == kClimbing ? d > 0 : d < 0) {
            last = i;
        } else if (std::llabs(d) > kClimbLabelThreshold) {
            last = i;
            direction = direction == kClimbing ? kDescending : kClimbing;
            samples[i].label = 1;
        }
    }
}

// The line's start time; without one, its first logged time.
int64_t StartTime(const wivLine_C* line, const std::vector<TrackSample>& points) {
    uint32_t high = 0, low = 0;
    if (wivLine_GetStartTime(line, &high, &low)) return FileTime(high, low);
    for (const TrackSample& p : points) {
        if (p.hasLog) return p.time;
    }
    return 0;
}

using MarkPlaces = std::unordered_map<const wivWayPoint_C*, MarkPlace>;

// The view points' waypoints, each to be found on the walk.
MarkPlaces PhotoPlaces(const wivObjList& vps) {
    MarkPlaces places;
    for (auto* pos = vps.GetHeadPosition(); pos;) {
        auto* vp = static_cast<wivViewPoint_C*>(vps.GetNext(pos));
        if (wivWayPoint_C* wp = wivVP_GetWayPoint(vp)) places.emplace(wp, MarkPlace());
    }
    return places;
}

// Whether the walk gives the axis' values from the listed points themselves: the speed and the
// GPS altitude, which a sample would otherwise read from its records again.
bool WalkFills(int series) {
    return series == kSeriesSpeed || series == kSeriesAltitude;
}

// The samples of the points and the header's figures; notes where the photos' waypoints lie.
// Returns the track's length in kilometres, as the walk summed it.
double WalkLine(GraphModel& model, std::vector<GraphSample_S>& samples,
                const std::vector<TrackSample>& points, int64_t start, MarkPlaces& places) {
    samples.reserve(points.size());
    GraphTrackStats& stats = model.Stats();
    const CUnitFormatter& units = GetUnitFormatter();
    double km = 0;
    TrackMotion motion;
    const TrackSample* lastLogged = nullptr;
    for (size_t i = 0; i < points.size(); ++i) {
        const TrackSample& point = points[i];
        if (point.baroAltitude < -kBaroNoise || point.baroAltitude > kBaroNoise)
            stats.noBaroAltitude = false;
        if (i > 0) km += wivGeoPos_DistanceKm(points[i - 1].pos, point.pos);
        const int64_t distance = GraphTrunc(units.ConvertDistance(km * 1000));
        if (!places.empty()) {
            const auto found = places.find(point.waypoint);
            if (found != places.end() && !found->second.walked) {
                found->second.walked = true;
                found->second.distance = distance;
            }
        }
        if (!point.hasLog) continue;
        const double speed = point.speed < 0 || point.speed > kMaxPlausibleSpeed ? 0 : point.speed;
        stats.maxSpeed = std::max(stats.maxSpeed, speed);
        // From the logged point before, across points without a record, as the activity
        // statistics count it.
        if (lastLogged) motion.AddStep(point.time - lastLogged->time, point.speed);
        lastLogged = &point;
        GraphSample_S sample;
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            const int series = model.AxisSeries(axis);
            if (series == kSeriesSpeed) sample.value[axis] = GraphSpeedValue(point.speed);
            if (series == kSeriesAltitude) sample.value[axis] = GraphAltitudeValue(point.pos.alt);
        }
        sample.time = (point.time - start) / kTicksPerSecond;
        sample.distance = distance;
        sample.label = samples.empty() ? 1 : 0;
        sample.waypoint = point.waypoint;
        if (!places.empty()) {
            const auto found = places.find(point.waypoint);
            if (found != places.end() && found->second.sampleIndex < 0) {
                found->second.sampleIndex = static_cast<int>(samples.size());
                found->second.distance = distance;
            }
        }
        samples.push_back(sample);
    }
    stats.stoppedTime = motion.stopped;
    if (!samples.empty()) samples.back().label = 1;
    return km;
}

// Axes that show heights share the lowest and highest of their ranges.
void ShareHeightRange(GraphModel& model) {
    int64_t lo = kLowestHeight, hi = kHighestHeight;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (!IsHeightSeries(model.AxisSeries(axis))) continue;
        lo = std::min(lo, model.AxisMinimum(axis));
        hi = std::max(hi, model.AxisMaximum(axis));
    }
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (IsHeightSeries(model.AxisSeries(axis))) model.SetAxisRange(axis, lo, hi);
    }
}

void MarkPhotos(GraphModel& model, wivLine_C* line, const wivObjList& vps, int64_t start,
                const MarkPlaces& places) {
    for (auto* pos = vps.GetHeadPosition(); pos;) {
        auto* vp = static_cast<wivViewPoint_C*>(vps.GetNext(pos));
        wivPOI_C* poi = wivVP_GetPOI(vp);
        wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
        uint32_t high = 0, low = 0;
        double speed = 0;
        if (!poi || !wp || !wivWayPoint_GetLogData(wp, &high, &low, &speed)) continue;
        GraphPhotoMark_S mark;
        mark.poi = poi;
        mark.waypoint = wp;
        mark.photo = FindPhotoOfObject(poi);
        mark.time = (FileTime(high, low) - start) / kTicksPerSecond;
        const auto found = places.find(wp);
        if (found != places.end() && found->second.walked) {
            mark.distance = found->second.distance;
            mark.sampleIndex = found->second.sampleIndex;
        } else {
            // A waypoint that the walk did not meet (not in the line's chain).
            mark.distance = GraphTrunc(
                GetUnitFormatter().ConvertDistance(wivLine_GetDistanceTo(line, wp) * 1000));
        }
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            bool missing = false;
            mark.value[axis] =
                model.GetSeriesValue(model.AxisSeries(axis), mark.sampleIndex, 0, 0, missing);
        }
        model.PhotoMarks().push_back(mark);
    }
}

}  // namespace

void RebuildPhotoGraph(GraphModel& model) {
    // The chart rebuilds as it paints, right after the window kit has drawn.
    platform::ClearUpperVectorState();
    wivLine_C* line = model.Line();
    std::vector<GraphSample_S>& samples = model.BeginRebuild();
    model.Stats() = GraphTrackStats();
    if (line) {
        std::vector<TrackSample>& points = model.TrackPoints();
        ListTrackSamples(line, points);
        const int64_t start = StartTime(line, points);
        wivObjList vps;
        wivLine_ListVPs(line, vps);
        MarkPlaces places = PhotoPlaces(vps);
        const double km = WalkLine(model, samples, points, start, places);
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (!WalkFills(model.AxisSeries(axis))) model.FillAxisValues(axis);
        }
        model.SetAxisRangesFromSamples();
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (model.AxisSeries(axis) == kSeriesBaroAltitude) {
                LabelClimbs(samples, axis);
                break;
            }
        }
        const TrackClimb climb =
            ComputeTrackClimb(points.data(), points.size(), km, !model.Stats().noBaroAltitude);
        model.Stats().ascent = climb.ascent;
        model.Stats().descent = climb.descent;
        ShareHeightRange(model);
        MarkPhotos(model, line, vps, start, places);
    }
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    model.LayoutSamples();
}
