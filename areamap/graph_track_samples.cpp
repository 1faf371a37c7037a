#include "areamap/graph_track_samples.h"

#include "areamap/graph_series.h"
#include "store/values/unit_formatter.h"

std::vector<GraphSample_S> GraphSamplesOf(const std::vector<TrackSample>& points,
                                          int64_t startTime) {
    std::vector<GraphSample_S> samples;
    samples.reserve(points.size());
    const CUnitFormatter& units = GetUnitFormatter();
    double km = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const TrackSample& point = points[i];
        if (i > 0) km += wivGeoPos_DistanceKm(points[i - 1].pos, point.pos);
        if (!point.hasLog) continue;
        GraphSample_S sample;
        sample.waypoint = point.waypoint;
        sample.time = (point.time - startTime) / kTicksPerSecond;
        sample.distance = GraphTrunc(units.ConvertDistance(km * 1000));
        samples.push_back(sample);
    }
    return samples;
}
