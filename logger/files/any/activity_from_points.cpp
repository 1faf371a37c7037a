#include "logger/files/any/activity_from_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "logger/files/file_laps.h"
#include "logger/points/log_point.h"
#include "platform/zeroed_memory.h"
#include "store/exchange/export_text.h"
#include "store/exchange/track_point.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/projects/track_line.h"
#include "store/values/geo_pos.h"

namespace {

constexpr double kKmhToMetresPerSecond = 1000.0 / 3600.0;

bool Positioned(double lat, double lon) {
    return IsValidLonLat(lon, lat) && !(lat == 0 && lon == 0);
}

bool HasHeight(double metres) {
    return std::isfinite(metres) && metres > kGeoMissingAltitude;
}

// The distance of each sample: the one its device measured where it has one (a file's numbers
// go out as they came), else the last the device measured and ours along the positions since
// (from the first sample's position where the device measured none); none before either.
class Odometer {
  public:
    // device: the metres the device measured to the sample; below 0 for none.
    void Measure(ActivitySample& s, double device) {
        if (s.Holds(ActivitySample::kPosition)) {
            const wivGeoTrig here = GeoTrigOf(s.lon, s.lat);
            if (m_placed) m_metres += GeoDistanceKm(m_last, here) * 1000.0;
            m_last = here;
            m_placed = true;
            m_started = true;
        }
        if (device >= 0) {
            m_metres = device;
            m_started = true;
        }
        if (!m_started) return;
        s.has |= ActivitySample::kDistance;
        s.distance = m_metres;
    }

  private:
    bool m_started = false;
    bool m_placed = false;
    wivGeoTrig m_last;
    double m_metres = 0;
};

// The device's distance of a buffer's point; -1 for none.
double DeviceDistance(const LogPoint_S& p) {
    return (p.readings & LogPoint_S::kDistanceRead) != 0 || p.distance != 0 ? p.distance : -1;
}

ActivitySample SampleOf(const LogPoint_S& p) {
    ActivitySample s;
    if (p.time != 0) {
        s.has |= ActivitySample::kTime | ActivitySample::kSpeed;
        s.time = p.time;
        s.speed = static_cast<float>(p.speed * kKmhToMetresPerSecond);
    }
    if (Positioned(p.lat, p.lon)) {
        s.has |= ActivitySample::kPosition;
        s.lat = p.lat;
        s.lon = p.lon;
    }
    if (HasHeight(p.elevation)) {
        s.has |= ActivitySample::kAltitude;
        s.altitude = p.elevation;
    }
    const auto read = [&p](LogPoint_S::Reading bit, float value) {
        return (p.readings & bit) != 0 || value != 0;
    };
    if (read(LogPoint_S::kHeartRateRead, p.heartRate)) {
        s.has |= ActivitySample::kHeartRate;
        s.heartRate = p.heartRate;
    }
    if (read(LogPoint_S::kCadenceRead, p.cadence)) {
        s.has |= ActivitySample::kCadence;
        s.cadence = p.cadence;
    }
    if (read(LogPoint_S::kPowerRead, p.power)) {
        s.has |= ActivitySample::kPower;
        s.power = p.power;
    }
    if (read(LogPoint_S::kTemperatureRead, p.temperature)) {
        s.has |= ActivitySample::kTemperature;
        s.temperature = p.temperature;
    }
    return s;
}

// A course point at the sample: at its distance, and at its time where the point has none.
void PlaceAt(ActivityCoursePoint& c, const ActivitySample& s) {
    c.distance = s.distance;
    if (c.time == 0) c.time = s.time;
}

// Appends the course points in their order along the samples (their samples' indexes), points
// at the same sample in the order given.
void AddAlong(std::vector<std::pair<size_t, ActivityCoursePoint>>& placed, ActivityDescription& a) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& p : placed) a.coursePoints.push_back(std::move(p.second));
}

// The course points of the waypoints, each at the sample nearest to it.
void PlaceCoursePoints(const LogPointBuf_C& points, ActivityDescription& a) {
    std::vector<std::pair<size_t, ActivityCoursePoint>> placed;
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& p = points.GetAt(i);
        if (p.kind != LogPoint_S::kWayPoint || !IsValidLonLat(p.lon, p.lat)) continue;
        ActivityCoursePoint c;
        if (p.name) c.name = p.name.get();
        c.lat = p.lat;
        c.lon = p.lon;
        c.time = p.time;
        c.type = ActivityCoursePointTypeOf(p.extType.get());
        size_t nearest = a.samples.size();
        double best = 0;
        for (size_t k = 0; k < a.samples.size(); ++k) {
            const ActivitySample& s = a.samples[k];
            if (!s.Holds(ActivitySample::kPosition)) continue;
            const double km = GeoDistanceKm(s.lon, s.lat, c.lon, c.lat);
            if (nearest == a.samples.size() || km < best) {
                nearest = k;
                best = km;
            }
        }
        if (nearest < a.samples.size()) PlaceAt(c, a.samples[nearest]);
        placed.emplace_back(nearest, std::move(c));
    }
    AddAlong(placed, a);
}

// A speed the store keeps in km/h, in metres a second; -1 for none.
double MetresPerSecond(double kmh) {
    return kmh < 0 ? -1 : kmh * kKmhToMetresPerSecond;
}

// Seconds since 1970 of a file time; 0 for none.
int64_t UnixSeconds(uint64_t fileTime) {
    if (fileTime == 0) return 0;
    return wivFileTime_ToUnixSeconds(static_cast<uint32_t>(fileTime >> 32),
                                     static_cast<uint32_t>(fileTime));
}

// The sessions, laps and pool lengths the line's device gave, as its track keeps them, the
// sessions in place of the one session of the sport; a session that gives no sport is of that
// sport.
void TakeKeptStretches(const wivLine_C* line, int32_t sport, ActivityDescription& a) {
    std::vector<ActivitySession> sessions;
    for (const wivLapValues& v : wivLine_GetLaps(line)) {
        if (v.start == 0) continue;
        if (v.type == kLapSession) {
            ActivitySession session;
            session.sport = v.sport >= 0 ? v.sport : sport;
            session.subSport = v.subSport;
            session.start = UnixSeconds(v.start);
            session.end = UnixSeconds(v.end);
            session.totals = LogLaps_TotalsOf(v);
            sessions.push_back(session);
        } else if (v.type == kLapLap) {
            ActivityLap lap;
            lap.start = UnixSeconds(v.start);
            lap.end = UnixSeconds(v.end);
            lap.trigger = static_cast<ActivityLapTrigger>(v.trigger);
            lap.totals = LogLaps_TotalsOf(v);
            a.laps.push_back(lap);
        } else if (v.type == kLapLength || v.type == kLapRest) {
            ActivityLength length;
            length.start = UnixSeconds(v.start);
            length.elapsedTime = v.elapsed;
            length.timerTime = v.timer;
            length.avgSpeed = MetresPerSecond(v.avgSpeed);
            length.strokes = v.strokes;
            length.swimStroke = v.stroke;
            length.active = v.type == kLapLength;
            a.lengths.push_back(length);
        }
    }
    if (!sessions.empty()) a.sessions = std::move(sessions);
}

// The activity of the line's waypoints (ActivityFromTrackLine); visit hears each waypoint with
// the index of its sample.
template <class Visit>
ActivityDescription LineActivity(const wivLine_C* line, int32_t sport, Visit&& visit) {
    ActivityDescription a;
    ActivitySession session;
    session.sport = sport;
    a.sessions.push_back(session);
    if (!line) return a;
    const bool barometric = HasTrackBaroHeight(line);
    a.samples.reserve(static_cast<size_t>(std::max(0, wivLine_CountWayPoints(line))));
    // A million samples take tens of megabytes: in small pages, their first touch costs more
    // than all the rest of the description.
    platform::AdviseHugePages(a.samples.data(), a.samples.capacity() * sizeof(ActivitySample));
    Odometer odometer;
    const wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    const bool distances = first && wivWayPoint_AnyDistance(first);
    wivExport_WalkTrackSamples(line, [&](const wivTrackPoint& p) {
        ActivitySample s;
        if (p.logged && p.time != 0) {
            s.has |= ActivitySample::kTime | ActivitySample::kSpeed;
            s.time = wivFileTime_ToUnixSeconds(p.TimeHigh(), p.TimeLow());
            s.speed = static_cast<float>(p.speed * kKmhToMetresPerSecond);
        }
        if (Positioned(p.latitude, p.longitude)) {
            s.has |= ActivitySample::kPosition;
            s.lat = p.latitude;
            s.lon = p.longitude;
        }
        // A point with no height at all keeps none rather than the barometric column's 0.
        const bool heightless = !HasHeight(p.altitude) && p.baroAltitude == 0;
        const double height = barometric && !heightless ? p.baroAltitude : p.altitude;
        if (HasHeight(height)) {
            s.has |= ActivitySample::kAltitude;
            s.altitude = static_cast<float>(height);
        }
        const auto take = [&s](bool has, double value, ActivitySample::Has bit, float& into) {
            if (!has || !std::isfinite(value)) return;
            s.has |= bit;
            into = static_cast<float>(value);
        };
        take(p.hasHeartRate, p.heartRate, ActivitySample::kHeartRate, s.heartRate);
        take(p.hasCadence, p.cadence, ActivitySample::kCadence, s.cadence);
        take(p.hasTemperature, p.temperature, ActivitySample::kTemperature, s.temperature);
        take(p.hasPower, p.power, ActivitySample::kPower, s.power);
        if (p.endsPause) s.has |= ActivitySample::kEndsPause;
        double device = -1;
        if (distances && !wivWayPoint_GetDistance(p.wayPoint, &device)) device = -1;
        odometer.Measure(s, device);
        visit(p.wayPoint, a.samples.size());
        a.samples.push_back(s);
    });
    return a;
}

}  // namespace

ActivityDescription ActivityFromLogPoints(const LogPointBuf_C& points) {
    ActivityDescription a;
    Odometer odometer;
    int32_t activity = 0;
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& p = points.GetAt(i);
        if (p.kind == LogPoint_S::kWayPoint) continue;
        ActivitySample s = SampleOf(p);
        const bool trackStart = p.activity != 0 || a.samples.empty();
        if (trackStart && (a.sessions.empty() || p.activity != activity)) {
            activity = p.activity;
            ActivitySession session;
            session.sport = ActivitySportOfTrackActivity(activity);
            a.sessions.push_back(session);
        } else if (trackStart || p.pause) {
            s.has |= ActivitySample::kEndsPause;
        }
        // A session starts at its first time, where its first point has none.
        if (a.sessions.back().start == 0) a.sessions.back().start = p.time;
        odometer.Measure(s, DeviceDistance(p));
        a.samples.push_back(s);
    }
    for (int32_t i = 0; i < points.GetCount() && a.name.empty(); ++i) {
        const LogPoint_S& p = points.GetAt(i);
        if (p.kind != LogPoint_S::kWayPoint && p.trackName) a.name = p.trackName.get();
    }
    PlaceCoursePoints(points, a);
    return a;
}

ActivityDescription ActivityFromTrackLine(const wivLine_C* line, int32_t sport) {
    ActivityDescription a = LineActivity(line, sport, [](const wivWayPoint_C*, size_t) {});
    if (line) TakeKeptStretches(line, sport, a);
    return a;
}

std::vector<ActivityPlace> ActivityPlacesOfLine(const wivLine_C* line) {
    std::vector<ActivityPlace> places;
    if (!line) return places;
    wivObjList points;
    wivLine_ListVPs(line, points);
    for (auto* node = points.GetHeadPosition(); node;) {
        const auto* vp = static_cast<const wivViewPoint_C*>(points.GetNext(node));
        const wivPOI_C* poi = wivVP_GetPOI(vp);
        const wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
        if (!poi || !wp) continue;
        const wivGeoPos pos = wivPOI_GetGeoPos(poi);
        if (!IsValidLonLat(pos.lon, pos.lat)) continue;
        ActivityPlace place;
        place.wayPoint = wp;
        if (const char16_t* name = wivObj_GetName(poi)) place.name = name;
        place.lat = pos.lat;
        place.lon = pos.lon;
        places.push_back(std::move(place));
    }
    return places;
}

ActivityDescription ActivityCourseFromTrackLine(const wivLine_C* line, int32_t sport,
                                                const std::vector<ActivityPlace>& places) {
    // The sample of each waypoint a place is tied to; the others are not looked up.
    std::unordered_map<const wivWayPoint_C*, size_t> sampleOf;
    for (const ActivityPlace& place : places) sampleOf.emplace(place.wayPoint, SIZE_MAX);
    ActivityDescription a =
        LineActivity(line, sport, [&sampleOf](const wivWayPoint_C* wp, size_t index) {
            const auto found = sampleOf.find(wp);
            if (found != sampleOf.end() && found->second == SIZE_MAX) found->second = index;
        });
    if (line) {
        if (const char16_t* name = wivLine_GetName(line)) a.name = name;
    }
    std::vector<std::pair<size_t, ActivityCoursePoint>> placed;
    for (const ActivityPlace& place : places) {
        const size_t index = sampleOf[place.wayPoint];
        if (index >= a.samples.size()) continue;
        ActivityCoursePoint c;
        c.name = place.name;
        c.lat = place.lat;
        c.lon = place.lon;
        PlaceAt(c, a.samples[index]);
        placed.emplace_back(index, std::move(c));
    }
    AddAlong(placed, a);
    return a;
}
