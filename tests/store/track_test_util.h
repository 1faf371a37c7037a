// Synthetic tracks for the profile and drift tests: points placed by kilometres north and east
// of a base point, with times in seconds and logged speeds.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "store/values/track_profile.h"

namespace tracktest {

// Kilometres per degree of latitude as the distance function measures them.
constexpr double kKmPerDegree = 60.0 * 1.1515 * 1.609344;
constexpr double kBaseLat = 47.0;
constexpr double kBaseLon = 8.0;
constexpr int64_t kBaseTime = 132000000000000000;  // a file time in 2019

inline double EastDegrees(double km) {
    return km / (kKmPerDegree * std::cos(kBaseLat * 3.14159265358979323846 / 180.0));
}

struct Track {
    std::vector<TrackSample> samples;

    // A point northKm north and eastKm east of the base, logged at `seconds` with `speed`.
    Track& At(double northKm, double eastKm, double seconds, double speed, double alt = 0) {
        TrackSample s;
        s.pos.lat = kBaseLat + northKm / kKmPerDegree;
        s.pos.lon = kBaseLon + EastDegrees(eastKm);
        s.pos.alt = alt;
        s.hasLog = true;
        s.time = kBaseTime + static_cast<int64_t>(seconds * kTicksPerSecond);
        s.speed = speed;
        samples.push_back(s);
        return *this;
    }
    // n points going north from the last one, stepKm apart and stepSeconds after each other.
    Track& Go(int n, double stepKm, double stepSeconds, double speed) {
        for (int i = 0; i < n; ++i) At(North() + stepKm, East(), Seconds() + stepSeconds, speed);
        return *this;
    }
    double North() const {
        return samples.empty() ? 0 : (samples.back().pos.lat - kBaseLat) * kKmPerDegree;
    }
    double East() const {
        return samples.empty() ? 0 : (samples.back().pos.lon - kBaseLon) / EastDegrees(1);
    }
    double Seconds() const {
        return samples.empty() ? 0 : double(samples.back().time - kBaseTime) / kTicksPerSecond;
    }
    size_t Size() const { return samples.size(); }
    std::unique_ptr<TrackProfilePoint[]> Profile() const {
        return BuildTrackProfile(samples.data(), samples.size());
    }
};

// Parked for `minutes` in a tight cloud between two drives (see the drift tests for the shape).
inline Track ParkedTrack(int cloudPoints) {
    Track t;
    for (int i = 0; i < 10; ++i) t.At(30.0 / 360 * i, 0, 10 * i, 30);
    const double centre = 30.0 / 360 * 9 + 0.25;
    t.At(centre, 0.02, t.Seconds() + 10, 0.5);
    for (int i = 0; i <= cloudPoints; ++i) {
        if (i == cloudPoints / 2) t.At(centre, 0, t.Seconds() + 10, 0.5);
        if (i == cloudPoints) break;
        t.At(centre, (i / 2) % 2 == 0 ? 0.02 : -0.02, t.Seconds() + 10, 0.5);
    }
    t.At(centre, 0.02, t.Seconds() + 10, 0.5).At(centre, -0.02, t.Seconds() + 10, 0.5);
    for (int i = 1; i <= 10; ++i) t.At(centre + 30.0 / 360 * i, 0, t.Seconds() + 10, 30);
    return t;
}

}  // namespace tracktest
