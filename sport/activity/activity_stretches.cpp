/*
 * Cuts an activity into stretches of time and finds where given times lie on its track profile.
 * Laps are taken as they are; without any, SportSplits walks the profile and interpolates when
 * each multiple of the split distance was passed. SportSplits and SportPlacesAt both work in file
 * times, which ProfileTimes makes by adding a point's elapsed ticks to the start that
 * SportProfileStart finds.
 */
#include "sport/activity/activity_stretches.h"

#include <cmath>

#include "sport/log/sport_track.h"
#include "store/objects/waypoint.h"

namespace {

// A distance this short (km) beyond the last whole split is no split of its own.
constexpr double kLeastSplitKm = 1e-6;

// The file time of each point of a profile: its start and its elapsed time.
class ProfileTimes {
  public:
    ProfileTimes(const TrackProfilePoint* profile, size_t count)
        : m_profile(profile), m_start(SportProfileStart(profile, count)) {}
    uint64_t Start() const { return m_start; }
    uint64_t At(size_t i) const {
        return static_cast<uint64_t>(static_cast<int64_t>(m_start) + m_profile[i].elapsed);
    }

  private:
    const TrackProfilePoint* m_profile;
    uint64_t m_start;
};

}  // namespace

uint64_t SportProfileStart(const TrackProfilePoint* profile, size_t count) {
    for (size_t i = 0; profile && i < count; ++i) {
        uint32_t high = 0, low = 0;
        // The point's time less its own elapsed ticks is the time of elapsed 0: logged at 1000
        // with 40 elapsed, it gives 960.
        if (profile[i].waypoint &&
            wivWayPoint_GetLogData(profile[i].waypoint, &high, &low, nullptr))
            return static_cast<uint64_t>(static_cast<int64_t>(uint64_t{high} << 32 | low) -
                                         profile[i].elapsed);
    }
    return 0;
}

std::vector<SportStretch> SportSplits(const TrackProfilePoint* profile, size_t count,
                                      double splitKm) {
    std::vector<SportStretch> splits;
    const ProfileTimes times(profile, count);
    // Written as not above 0, the last test also turns away a splitKm that is NaN.
    if (!profile || count == 0 || times.Start() == 0 || !(splitKm > 0)) return splits;
    uint64_t from = times.At(0);
    // The profile's distance never falls: each step passes the multiples between its ends.
    int64_t passed = 0;
    for (size_t i = 1; i < count; ++i) {
        const double d0 = profile[i - 1].distance, d1 = profile[i].distance;
        // One step may pass several multiples. With splits of 1 km, a step from 0.8 km at 100 to
        // 2.3 km at 250 passes 1 km at 120 and 2 km at 220. Asking for d1 above d0 keeps the
        // share's divisor from being 0.
        for (double next = (passed + 1) * splitKm; d1 >= next && d1 > d0;
             next = (++passed + 1) * splitKm) {
            const uint64_t t0 = times.At(i - 1), t1 = times.At(i);
            const double share = (next - d0) / (d1 - d0);
            const uint64_t at =
                t1 > t0 ? t0 + static_cast<uint64_t>(std::llround(share * (t1 - t0))) : t1;
            // Multiples passed at one time make one split.
            if (at > from) splits.push_back({from, at, -1});
            from = std::max(from, at);
        }
    }
    const uint64_t end = times.At(count - 1) + 1;
    // A track that ends at a whole multiple, give or take rounding, stretches its last split over
    // the last point; one ending at 2.3 km gets a third split for the 0.3 km left.
    if (profile[count - 1].distance - passed * splitKm < kLeastSplitKm && !splits.empty())
        splits.back().end = end;
    else if (end > from)
        splits.push_back({from, end, -1});
    return splits;
}

std::vector<SportStretch> SportStretchesOf(const std::vector<wivLapValues>& laps,
                                           const TrackProfilePoint* profile, size_t count,
                                           double splitKm) {
    if (laps.empty()) return SportSplits(profile, count, splitKm);
    std::vector<SportStretch> stretches;
    for (size_t i = 0; i < laps.size(); ++i)
        stretches.push_back({laps[i].start, laps[i].end, static_cast<int32_t>(i)});
    return stretches;
}

std::vector<SportStretch> SportStretchesOf(CSportTrack& activity, double splitKm) {
    int32_t count = 0;
    // Called on its own line because it fills count, which the call below reads among its
    // arguments.
    const TrackProfilePoint* profile = activity.GetProfile(count);
    return SportStretchesOf(activity.GetLaps(kLapLap), profile,
                            count > 0 ? static_cast<size_t>(count) : 0, splitKm);
}

std::vector<SportProfilePlace> SportPlacesAt(const TrackProfilePoint* profile, size_t count,
                                             const std::vector<uint64_t>& times) {
    std::vector<SportProfilePlace> places;
    const ProfileTimes at(profile, count);
    if (!profile || count == 0) return std::vector<SportProfilePlace>(times.size());
    // Kept from one time to the next, so the walk never goes back: a time earlier than the point
    // reached would get the first point's km.
    size_t i = 0;
    for (const uint64_t time : times) {
        while (i + 1 < count && at.At(i + 1) <= time) ++i;
        SportProfilePlace place;
        place.elapsed = static_cast<int64_t>(time - at.Start());
        if (time < at.At(i)) {
            place.km = profile[0].distance;
        } else if (i + 1 < count && at.At(i + 1) > at.At(i)) {
            const double share =
                static_cast<double>(time - at.At(i)) / static_cast<double>(at.At(i + 1) - at.At(i));
            place.km =
                profile[i].distance + share * (profile[i + 1].distance - profile[i].distance);
            place.point = i;
        } else {
            // Reached only at the last point, as the walk otherwise stops with the next point
            // later than the time.
            place.km = profile[i].distance;
            place.point = i;
        }
        places.push_back(place);
    }
    return places;
}
