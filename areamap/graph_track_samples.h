// The samples of a profile chart of a track, made here for every chart that plots one: the
// tracker's chart of a track, an activity's chart and the planner's route profile. One walk over
// the track's points (or over an activity's profile) gives each sample its waypoint, time and
// distance, notes where the photos' waypoints lie and gathers the track's figures; the photos'
// marks and the one range of the axes of a kind follow from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "areamap/graph_records.h"
#include "store/objects/object_list.h"
#include "store/values/track_figures.h"

class GraphModel;
struct wivLine_C;

// Where a waypoint lies on a chart: its distance along the track in thousandths of the chart's
// distance unit and its first sample (-1 for none); walked once a walk met it.
struct GraphMarkPlace {
    int64_t distance = 0;
    int sampleIndex = -1;
    bool walked = false;
};
// The waypoints a walk looks for, and where it met them.
using GraphMarkPlaces = std::unordered_map<const wivWayPoint_C*, GraphMarkPlace>;

// How a chart plots the points of its track.
struct GraphSampleRules {
    int distanceUnit = 0;  // CUnitFormatter's
    // True: a sample for each point with a logger record, at its whole seconds since startTime
    // (a file time; negative for a point logged before it), while a point without a record
    // still counts for the distance. False: a sample for every point, at time 0 (a planned
    // route has no times).
    bool loggedOnly = true;
    int64_t startTime = 0;
    bool ground = false;  // each sample's terrain elevation
    // The axes' series: the walk gives the values of those it can (GraphWalkGives) from the
    // points themselves, which a sample would otherwise read from its records again.
    int series[kGraphAxes] = {0, 0};
};

// What a walk finds besides the samples: name the waypoints to look for in places before it.
// A walk over a profile finds only the places and whether the track is barometric.
struct GraphTrackWalk {
    double lengthKm = 0;  // along every point
    TrackFigures figures;
    GraphMarkPlaces places;
};

// Whether a walk over the points gives the series' values: the speed and the GPS altitude.
bool GraphWalkGives(int series);

// The samples of a track's listed points (ListTrackSamples) into samples, with the values and
// missing flags of the series the walk gives; labels, other values and flags are left at 0.
void GraphSamplesOf(const std::vector<TrackSample>& points, const GraphSampleRules& rules,
                    std::vector<GraphSample_S>& samples, GraphTrackWalk* walk = nullptr);

// The samples of an activity's profile into samples, the model's own (GraphModel::BeginRebuild):
// one for each element with a waypoint, at its elapsed seconds and distance, labelled at the
// profile's key points, then every axis' values with the ascent and grade of the profile.
void GraphSamplesOfProfile(GraphModel& model, std::vector<GraphSample_S>& samples,
                           const TrackProfilePoint* profile, size_t count,
                           const GraphSampleRules& rules, GraphTrackWalk* walk);

// The waypoints of the view points, for a walk to look for.
GraphMarkPlaces GraphPhotoPlaces(const wivObjList& vps);

// A mark for each view point with a placemark and a logged waypoint, at the waypoint's whole
// seconds since startTime (a file time), at its place with the values of its sample. A waypoint
// without a sample is marked only with offSamples, the line shown: at the distance where the walk
// met it, else (not in the line's chain) at its distance along the line, with zero values.
void AddGraphPhotoMarks(GraphModel& model, const wivObjList& vps, int64_t startTime,
                        const GraphMarkPlaces& places, wivLine_C* offSamples);

enum class GraphAxisKind { kHeight, kSpeed };

// The axes of the kind share the lowest and highest of their ranges. The range of heights
// starts at 30000 or below and ends at -30000 or above, that of speeds at 100 and -100.
void ShareGraphAxisRange(GraphModel& model, GraphAxisKind kind);
