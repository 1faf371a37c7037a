// CPlanRoute's sections and schedule.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "planner/hiking_time.h"
#include "planner/place_mark.h"
#include "planner/plan_clock.h"
#include "planner/plan_fields.h"
#include "planner/plan_route.h"
#include "planner/schedule_math.h"
#include "planner/terrain_along.h"
#include "planner/vertex_distance.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/geo_pos.h"

namespace {

// A placemark ends a section at the nearest vertex of every stretch of the route that comes
// within kStretchKm of it, when that vertex lies within kNearKm.
constexpr double kStretchKm = 1.0;
constexpr double kNearKm = 0.2;
// Starting value for the search of the nearest vertex. It only has to exceed kNearKm, since no
// distance from there up is compared with it.
constexpr double kNoBest = 10.0;
constexpr int kFirstScheduleYear = 2000;
constexpr int kDefaultStartHour = 9;
constexpr double kSpeedWithoutSections = 20.0;  // km/h
constexpr double kSlowestSpeed = 1.0;           // km/h of a section without travel time

// Puts the placemark into the slot of the nearest vertex of each stretch near it.
void PlaceOnVertices(CPlaceMark* placeMark, const std::vector<wivGeoTrig>& vertices,
                     std::vector<CPlaceMark*>& slots) {
    const wivPOI_C* poi = placeMark->GetPOI();
    if (!poi) return;
    const wivGeoTrig at = GeoTrigOf(poi->fRealLong, poi->fRealLati);
    double best = kNoBest;
    int bestIndex = -1;
    bool inRange = false;
    const int last = static_cast<int>(vertices.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        // The latitude test spares most of the work of the full distance. A vertex it rules out
        // gets kStretchKm itself, which fails the test below and so ends the stretch just as a
        // measured far vertex does.
        const bool near = !SurelyFartherThan(at.lat, vertices[i].lat, kStretchKm);
        const double d = near ? GeoDistanceKm(at, vertices[i]) : kStretchKm;
        if (d < kStretchKm) {
            if (d < kNearKm) {
                inRange = true;
                if (d < best) {
                    best = d;
                    bestIndex = i;
                }
            }
            // A route can end inside a stretch, where no far vertex follows to close it, so the
            // last vertex has to store the result itself.
            if (i == last && inRange && bestIndex >= 0) slots[bestIndex] = placeMark;
        } else {
            // Leaving the stretch stores its best vertex and starts the search anew, so a route
            // that comes back gets a second slot. With distances of 0.5, 0.15, 0.05, 0.3, 1.4 and
            // 0.1 km, the placemark lands on vertex 2 when vertex 4 is reached, and on vertex 5 as
            // the last one.
            if (inRange && bestIndex >= 0) slots[bestIndex] = placeMark;
            best = kNoBest;
            bestIndex = -1;
            inRange = false;
        }
    }
}

// NaN for none.
double ElevationAt(const wivPOI_C* poi) {
    return poi ? TerrainHeightAt(poi->fRealLati, poi->fRealLong) : std::nan("");
}

}  // namespace

// Expects in ends the index of each section's closing vertex, in the order of m_sections, as
// BuildSections collects them. Estimates of 30 and 45 minutes give an estimateToEnd of 30 and 75.
void CPlanRoute::EstimateSections(const std::vector<wivGeoTrig>& vertices,
                                  const std::vector<size_t>& ends) {
    const std::string profile = GetRoutingProfile();
    // Heights matter to walking only; the others go by the routed speed.
    const bool walking = profile == "foot" || profile == "hiking";
    TerrainClimb terrain;
    if (walking) {
        std::vector<wivGeoPos> positions(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            positions[i].lat = vertices[i].lat;
            positions[i].lon = vertices[i].lon;
        }
        terrain = TerrainClimbAlong(positions);
    }
    double total = 0;
    size_t first = 0;
    for (size_t i = 0; i < m_sections.size() && i < ends.size(); ++i) {
        double climb = 0, descent = 0;
        if (walking && ends[i] < vertices.size()) {
            // The terrain values are running sums along the route, so the difference between two
            // vertices is the section's own share: 120 at its first vertex and 200 at its end make
            // a climb of 80.
            climb = terrain.climb[ends[i]] - terrain.climb[first];
            descent = terrain.descent[ends[i]] - terrain.descent[first];
        }
        CPlanSection& section = *m_sections[i];
        section.estimate = std::max(
            ProfileMinutes(profile, section.length, climb, descent, GetRoutingSpeed()), 0.0);
        total += section.estimate;
        section.estimateToEnd = total;
        first = ends[i];
    }
}

const std::vector<std::unique_ptr<CPlanSection>>& CPlanRoute::BuildSections() {
    // Destroys the sections of the previous call, so pointers to them, their next links included,
    // must not be used after this. The early returns below leave the list empty.
    m_sections.clear();
    wivLine_C* line = GetActiveLine();
    if (!line) return m_sections;
    size_t count = 0;
    std::unique_ptr<TrackProfilePoint[]> profile = BuildTrackProfile(line, &count);
    if (!profile || count == 0) return m_sections;

    std::vector<wivGeoTrig> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        const wivWayPoint_C* wp = profile[i].waypoint;
        vertices[i] = GeoTrigOf(wp->fLongitude, wp->fLatitude);
    }
    // One slot for each vertex: of two placemarks with the same nearest vertex, the one collected
    // later takes it.
    std::vector<CPlaceMark*> slots(count, nullptr);
    for (CPlaceMark* placeMark : CollectPlacemarks()) PlaceOnVertices(placeMark, vertices, slots);

    double previousDistance = 0;
    double previousElevation = TerrainHeightAt(vertices[0].lat, vertices[0].lon);
    // Stays null until a placemark is passed, so the section that leaves the route's start has no
    // start placemark.
    CPlaceMark* previousPlaceMark = nullptr;
    std::unordered_map<const CPlaceMark*, int> passes;
    std::vector<size_t> ends;
    auto append = [&](CPlaceMark* end, int pass, double distance, double elevation) {
        auto section = std::make_unique<CPlanSection>();
        section->startPlacemark = previousPlaceMark;
        section->endPlacemark = end;
        section->length = distance - previousDistance;
        section->startDistance = previousDistance;
        // Where either end has no terrain under it, the section climbs nothing known.
        const double rise = elevation - previousElevation;
        // NaN is tested first because converting it to an integer is undefined. The cast cuts
        // toward zero: a drop of 3.7 is stored as -3.
        section->elevationDiff = std::isnan(rise) ? 0 : ClampToInt(static_cast<int64_t>(rise));
        section->sequence = static_cast<int>(m_sections.size());
        section->route = this;
        section->pass = pass;
        // Must come before push_back, while back() is still the section before this one. The link
        // stays good when the vector grows, since only the owning pointers move.
        if (!m_sections.empty()) m_sections.back()->next = section.get();
        m_sections.push_back(std::move(section));
    };
    for (size_t i = 0; i < count; ++i) {
        const double distance = profile[i].distance;
        if (CPlaceMark* placeMark = slots[i]) {
            // Numbers the visits from 0: a placemark the route passes twice ends one section with
            // pass 0 and another with pass 1.
            const int pass = passes[placeMark]++;
            // The height is taken at the placemark's own position, while the distance is that of
            // the vertex.
            const double elevation = ElevationAt(placeMark->GetPOI());
            append(placeMark, pass, distance, elevation);
            // Added along with each section, so that both lists keep the same length and order for
            // EstimateSections.
            ends.push_back(i);
            previousDistance = distance;
            previousPlaceMark = placeMark;
            previousElevation = elevation;
        } else if (i + 1 == count) {
            // Closes the rest of the route when no placemark sits on the last vertex; such a
            // section has no end placemark.
            append(nullptr, 0, distance, TerrainHeightAt(vertices[i].lat, vertices[i].lon));
            ends.push_back(i);
        }
    }
    if (HasEstimates()) EstimateSections(vertices, ends);
    ComputeSchedule();
    return m_sections;
}

void CPlanRoute::ComputeSchedule() {
    PlanDateTime start = GetStartDateTime();
    int64_t hour = start.hour, minute = start.minute;
    // A year before 2000 counts as no start set. Today at 9 is then stored in the route, so
    // building the sections can change its attributes.
    if (start.year < kFirstScheduleYear) {
        PlanDateTime today;
        // If the date can't be had, the -1 stored as the year is still before 2000, and the next
        // call tries again.
        if (!PlanClock_Today(&today.year, &today.month, &today.day))
            today.year = today.month = today.day = -1;
        today.hour = kDefaultStartHour;
        SetStartDateTime(today);
        hour = kDefaultStartHour;
        minute = 0;
    }
    start = GetStartDateTime();
    const int64_t startMinute = int64_t{start.hour} * 60 + start.minute;
    int64_t departure = hour * 60 + minute;
    // Minutes count from midnight of the start day, so a departure earlier than the start belongs
    // to the day after.
    if (departure < startMinute) departure += 1440;
    for (auto& section : m_sections) {
        section->departure = ClampToInt(departure);
        // Takes the minutes since the start, not since midnight: with a start at 9:30 (570), a
        // departure at 660 passes 90. It has to run before the section's arrival is used for the
        // next departure.
        section->PropagateArrival(ClampToInt(departure - startMinute), section->startDistance);
        // Counted on from the start day, not as a time of day: a section that leaves a day or
        // more after the start leaves that many days later.
        departure = int64_t{section->arrival} + section->rest;
    }
}

double CPlanRoute::SpeedAtDistance(double distance, int* seconds) const {
    int64_t total = 0;
    double speed = kSpeedWithoutSections;
    for (const auto& section : m_sections) {
        // travel is in minutes, so 60 turns the quotient into km/h: 3 km in 45 minutes is 4 km/h.
        const double measured =
            section->travel > 0 ? section->length / section->travel * 60.0 : 0.0;
        speed = measured > 0 ? measured : kSlowestSpeed;
        const double end = section->startDistance + section->length;
        // A section that ends at or before the distance counts in full. Beyond the route's end the
        // loop runs out, leaving the last section's speed and the time of all sections, without
        // their rests.
        if (end <= distance) {
            total = TruncToInt(static_cast<double>(total) + section->length / speed * 3600.0);
            continue;
        }
        // Only the part up to the distance counts here: 1 km into a section at 4 km/h adds 900
        // seconds. The sum is cut to whole seconds at every section.
        total = TruncToInt(static_cast<double>(total) +
                           (distance - section->startDistance) / speed * 3600.0);
        break;
    }
    if (seconds) *seconds = ClampToInt(total);
    return speed;
}

void CPlanRoute::FillElevations() {
    wivLine_C* line = GetActiveLine();
    if (!line) return;
    // Along the chain, without a list of a million vertices: a move leaves the chain as it is.
    wivLine_ForEachWayPoint(line, false, kLevelNone, [](wivWayPoint_C* wp) {
        const double elevation = TerrainHeightAt(wp->fLatitude, wp->fLongitude);
        // A height already there is not written again: a long route would otherwise update
        // every vertex at every export.
        if (std::isnan(elevation) || wp->fAltitude == elevation) return;
        wivGeoPos to;
        // Passes the vertex's own longitude and latitude back, so only the height changes.
        wivGeoPos_Set(to, wp->fLongitude, wp->fLatitude, elevation);
        wivWayPoint_Move(wp, to);
    });
}

PlanDateTime CPlanRoute::GetStartDateTime() const {
    int values[6];
    // The order from year down to second is the stored format, and SetStartDateTime has to write
    // the same one.
    GetAttr6Int(u"StartDateTime", values);
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

void CPlanRoute::SetStartDateTime(const PlanDateTime& start) {
    const int values[6] = {start.year, start.month,  start.day,
                           start.hour, start.minute, start.second};
    SetAttr6Int(u"StartDateTime", values);
}

int CPlanRoute::GetArriveTime() const {
    return PlanField_ToInt(GetAttr(u"ArriveTimeField"));
}

void CPlanRoute::SetArriveTime(int minutes) {
    SetAttrInt(u"ArriveTimeField", minutes);
}

void CPlanRoute::SetSession(int number, int first, int second) {
    // The key is a temporary string that lives until the end of this statement, so its c_str()
    // holds for the call.
    SetAttr2Int(PlanField_Key(u"Session", number).c_str(), first, second);
}
