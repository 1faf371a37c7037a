#include "areamap/photo_graph_rebuild.h"

#include <cstdlib>
#include <vector>

#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "areamap/graph_track_samples.h"
#include "platform/vector_state.h"
#include "store/objects/line.h"
#include "store/projects/track_line.h"
#include "store/values/unit_formatter.h"

namespace {

int64_t FileTime(uint32_t high, uint32_t low) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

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

// The header's figures: those the walk gathered, and the climb of its heights.
void SetStats(GraphTrackStats& stats, const std::vector<TrackSample>& points,
              const GraphTrackWalk& walk) {
    const TrackFigures& figures = walk.figures;
    stats.noBaroAltitude = !figures.barometric;
    stats.maxSpeed = figures.maxSpeed;
    stats.stoppedTime = figures.motion.stopped;
    stats.pausedTime = figures.motion.paused;
    const TrackClimb climb = ComputeTrackClimb(points.data(), points.size(), figures.barometric);
    stats.ascent = climb.ascent;
    stats.descent = climb.descent;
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
        GraphSampleRules rules;
        rules.distanceUnit = GetUnitFormatter().m_nDistanceUnit;
        rules.startTime = StartTime(line, points);
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            rules.series[axis] = model.AxisSeries(axis);
            // The terrain's heights are looked up only for an axis that shows them.
            rules.ground = rules.ground || rules.series[axis] == kSeriesGroundElevation;
        }
        wivObjList vps;
        wivLine_ListVPs(line, vps);
        GraphTrackWalk walk;
        walk.places = GraphPhotoPlaces(vps);
        GraphSamplesOf(points, rules, samples, &walk);
        if (!samples.empty()) samples.front().label = samples.back().label = 1;
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (!GraphWalkGives(model.AxisSeries(axis))) model.FillAxisValues(axis);
        }
        model.SetAxisRangesFromSamples();
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (model.AxisSeries(axis) == kSeriesBaroAltitude) {
                LabelClimbs(samples, axis);
                break;
            }
        }
        SetStats(model.Stats(), points, walk);
        ShareGraphAxisRange(model, GraphAxisKind::kHeight);
        AddGraphPhotoMarks(model, vps, rules.startTime, walk.places, line);
    }
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    model.LayoutSamples();
}
