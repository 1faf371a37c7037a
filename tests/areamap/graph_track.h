// A recorded track in a project of its own for the profile chart tests: points going north by
// kilometres, logged at given seconds with given speeds and sensor values, and the chart
// samples made from them as a derived chart makes them.
#pragma once

#include <cstdint>
#include <vector>

#include "areamap/graph_model.h"
#include "areamap/graph_track_samples.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/track_line.h"
#include "store/values/unit_formatter.h"
#include "tests/store/line_test_util.h"
#include "tests/store/track_test_util.h"

namespace graphtest {

struct Point {
    double seconds = 0;
    double speed = 0;  // km/h
    double km = 0;     // north of the first point
    double alt = 100;
    double baro = 0;
    double temperature = 0;  // tenths of a degree Celsius
    double bpm = 0;
    double rpm = 0;
    double rpmSpeed = 0;
    bool logged = true;
};

// n points 1 km and 60 s apart at the speed.
inline std::vector<Point> Straight(int n, double speed) {
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        Point p;
        p.seconds = 60.0 * i;
        p.speed = speed;
        p.km = i;
        points.push_back(p);
    }
    return points;
}

// One line through the points, its start time the first point's.
struct Track {
    linetest::Project project;
    wivLine_C* line = nullptr;
    std::vector<wivWayPoint_C*> waypoints;

    explicit Track(const std::vector<Point>& points) {
        line = project.NewLine(u"Ride");
        wivWayPoint_C* after = nullptr;
        for (const Point& p : points) {
            wivWayPointValues values;
            values.mbarAlti = p.baro;
            values.temperature = p.temperature;
            values.bpm = p.bpm;
            values.rpm = p.rpm;
            values.rpmSpeed = p.rpmSpeed;
            const uint64_t time = static_cast<uint64_t>(Time(p.seconds));
            wivLogValues log;
            log.timeHigh = static_cast<uint32_t>(time >> 32);
            log.timeLow = static_cast<uint32_t>(time);
            log.speed = p.speed;
            wivGeoPos pos;
            wivGeoPos_Set(pos, tracktest::kBaseLon,
                          tracktest::kBaseLat + p.km / tracktest::kKmPerDegree, p.alt);
            wivNewWayPoint wp(line, linetest::Px(int32_t(pos.lon * 1000), int32_t(pos.lat * 1000)),
                              pos);
            wp.values = values;
            wp.order = static_cast<int32_t>(waypoints.size());
            after = p.logged ? wivWayPoint_CreateWithLog(&project.db, wp, after, log)
                             : wivWayPoint_Create(&project.db, wp, after);
            waypoints.push_back(after);
        }
        const uint64_t start = static_cast<uint64_t>(Time(points.empty() ? 0 : points[0].seconds));
        wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                             static_cast<uint32_t>(start));
        wivLine_ComputeLevels(line);
    }

    static int64_t Time(double seconds) {
        return tracktest::kBaseTime + static_cast<int64_t>(seconds * kTicksPerSecond);
    }

    std::vector<GraphSample_S> Samples() const { return SamplesOf(line, Time(0)); }

    // The samples of the line's logged points, times since start, in the program's unit.
    static std::vector<GraphSample_S> SamplesOf(const wivLine_C* line, int64_t start) {
        GraphSampleRules rules;
        rules.distanceUnit = GetUnitFormatter().m_nDistanceUnit;
        rules.startTime = start;
        std::vector<GraphSample_S> samples;
        GraphSamplesOf(ListTrackSamples(line), rules, samples);
        return samples;
    }
};

// Fills a chart's samples as a derived chart's rebuild does: samples of the line (changed by
// adjust when given), each axis' values by its series, the axis ranges, ticks, labels and layout.
template <class Adjust>
void Rebuild(GraphModel& model, Adjust adjust) {
    std::vector<GraphSample_S>& samples = model.BeginRebuild();
    if (model.Line()) {
        uint32_t high = 0, low = 0;
        wivLine_GetStartTime(model.Line(), &high, &low);
        const int64_t start = static_cast<int64_t>((uint64_t{high} << 32) | low);
        samples = Track::SamplesOf(model.Line(), start);
        adjust(samples);
        model.FillAxisValues();
    }
    model.SetAxisRangesFromSamples();
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    model.LayoutSamples();
}

inline void Rebuild(GraphModel& model) {
    Rebuild(model, [](std::vector<GraphSample_S>&) {});
}

// The program's distance unit for the life of the scope.
class UnitScope {
  public:
    explicit UnitScope(int unit) : m_old(GetUnitFormatter().m_nDistanceUnit) {
        GetUnitFormatter().m_nDistanceUnit = unit;
    }
    ~UnitScope() { GetUnitFormatter().m_nDistanceUnit = m_old; }

  private:
    int m_old;
};

}  // namespace graphtest
