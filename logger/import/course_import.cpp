#include "logger/import/course_import.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "logger/import/log_point_conversion.h"
#include "logger/points/log_point.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/route_builder.h"
#include "store/values/geo_pos.h"

namespace {

// The points of one course: indexes into the buffer.
struct Course {
    std::vector<int32_t> track;
    std::vector<int32_t> places;
};

// The courses of the buffer: a course begins at each track point that carries an activity, and
// each waypoint goes to the course begun last before it.
std::vector<Course> Courses(const LogPointBuf_C& points) {
    std::vector<Course> courses;
    std::vector<int32_t> early;  // waypoints before the first course
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& p = points.GetAt(i);
        if (p.kind == LogPoint_S::kWayPoint) {
            (courses.empty() ? early : courses.back().places).push_back(i);
            continue;
        }
        if (courses.empty() || p.activity != 0) courses.emplace_back();
        // A route runs through places only.
        if (p.HasPosition()) courses.back().track.push_back(i);
    }
    if (courses.empty()) courses.emplace_back();
    courses.front().places.insert(courses.front().places.begin(), early.begin(), early.end());
    return courses;
}

// Squared distance on a plane that keeps east and north alike at the points' latitude: enough
// to tell the nearest of a course's points.
double Apart(const LogPoint_S& a, const LogPoint_S& b) {
    const double east = (a.lon - b.lon) * std::cos(a.lat * M_PI / 180);
    const double north = a.lat - b.lat;
    return east * east + north * north;
}

// The index into the course's track of the point the place is tied to, from `from` on.
size_t TiedPoint(const LogPointBuf_C& points, const std::vector<int32_t>& track,
                 const LogPoint_S& place, size_t from) {
    const auto at = [&](size_t i) -> const LogPoint_S& { return points.GetAt(track[i]); };
    if (place.time != 0 && at(from).time != 0 && at(track.size() - 1).time != 0) {
        // The track's times run on: the first point at or after the place's time, or the one
        // before it when that is nearer.
        size_t i = from;
        while (i + 1 < track.size() && at(i).time < place.time) ++i;
        if (i > from && place.time - at(i - 1).time < std::llabs(at(i).time - place.time))
            return i - 1;
        return i;
    }
    size_t best = from;
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = from; i < track.size(); ++i) {
        const double d = Apart(place, at(i));
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

const char16_t* OrEmpty(const std::unique_ptr<char16_t[]>& text) {
    return text ? text.get() : u"";
}

// The route of a course that has points or places; null when the project refused it.
wivLine_C* MakeRoute(wivProjectDB* db, const LogPointBuf_C& points, const Course& course,
                     const std::u16string& fallbackName, const std::tm& now, int32_t& places) {
    const LogPoint_S& first =
        points.GetAt(course.track.empty() ? course.places.front() : course.track.front());
    const char16_t* name =
        first.kind != LogPoint_S::kWayPoint && first.trackName && first.trackName[0]
            ? first.trackName.get()
            : fallbackName.c_str();
    GpxRouteBuilder route(db, name);
    if (!route.Line()) return nullptr;
    std::vector<wivWayPoint_C*> made;
    made.reserve(course.track.size());
    for (int32_t index : course.track)
        made.push_back(route.AddPoint(LogPoint_GeoPos(points.GetAt(index))));
    size_t from = 0;
    for (int32_t index : course.places) {
        const LogPoint_S& place = points.GetAt(index);
        const wivGeoPos pos = LogPoint_GeoPos(place);
        wivPOI_C* poi =
            wivPOI_Create(db, OrEmpty(place.name), route.PlaceType(), wivPoint{}, pos, nullptr, 0);
        if (!poi) continue;
        const char16_t* placeName = wivObj_GetName(poi);
        bool tied = false;
        if (course.track.empty()) {
            tied = route.AddPlace(pos, poi, placeName);
        } else {
            from = TiedPoint(points, course.track, place, from);
            tied = route.TiePlace(made[from], poi, placeName);
        }
        if (tied) ++places;
    }
    route.Finish();
    route.WriteFigures(now);
    return route.Line();
}

}  // namespace

LoggerResult ImportCourse(const char16_t* path, wivProjectDB* db,
                          const std::u16string& fallbackName, CourseImport& made,
                          LogFileNotes* notes) {
    made = CourseImport();
    LogPointBuf_C points(false);
    const LoggerResult read = LogFile_Read(path, points, notes);
    if (read != kLoggerDone) return read;
    if (!db) return kLoggerNoData;
    const std::time_t clock = std::time(nullptr);
    std::tm now{};
    localtime_r(&clock, &now);
    bool refused = false;
    for (const Course& course : Courses(points)) {
        if (course.track.empty() && course.places.empty()) continue;
        if (wivLine_C* route = MakeRoute(db, points, course, fallbackName, now, made.places)) {
            made.routes.push_back(route);
        } else {
            refused = true;
        }
    }
    if (!made.routes.empty()) return kLoggerDone;
    return refused ? kLoggerTrackFailed : kLoggerNoData;
}
