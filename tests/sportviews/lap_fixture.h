// Activities of the summary fixture's user with the laps, session and pool lengths of a device:
// a run whose points a minute apart cover 200 m a minute as the device measured it.
#pragma once

#include <string>
#include <vector>

#include "store/objects/line_laps.h"
#include "tests/sportviews/summary_fixture.h"

namespace laptest {

using summarytest::kStart;

inline uint64_t At(double seconds) {
    return kStart + static_cast<uint64_t>(seconds * kTicksPerSecond);
}

// A lap of the device over [from, to) seconds, without its figures.
inline wivLapValues Lap(double from, double to, uint8_t type = kLapLap) {
    wivLapValues lap;
    lap.type = type;
    lap.start = At(from);
    lap.end = At(to);
    return lap;
}

// The points of minutes 0 to `minutes`, 200 m a minute, a heart rate of 120 in the first five
// minutes and of 140 after.
inline std::vector<sporttest::TrackPoint> Minutes(int minutes) {
    std::vector<sporttest::TrackPoint> points;
    for (int i = 0; i <= minutes; ++i) {
        sporttest::TrackPoint p;
        p.second = 60 * i;
        p.step = 2.0 * i;
        p.distance = 200.0 * i;
        p.bpm = i < 5 ? 120 : 140;
        points.push_back(p);
    }
    return points;
}

template <class Base>
class LapFixture : public Base {
  protected:
    // An activity of the user over the points with the stretches its device gave.
    CSportTrack* WithLaps(const std::u16string& name,
                          const std::vector<sporttest::TrackPoint>& points,
                          const std::vector<wivLapValues>& laps,
                          int32_t sport = CSportObj::Running) {
        wivLine_C* line = this->Track(name, kStart, points);
        for (const wivLapValues& lap : laps) EXPECT_NE(wivLine_AddLap(line, lap), nullptr);
        CSportTrack* activity = this->user->AddActivity(line, u"Trips", sport, false);
        EXPECT_NE(activity, nullptr);
        activity->ComputeStatistics();
        return activity;
    }
};

}  // namespace laptest
