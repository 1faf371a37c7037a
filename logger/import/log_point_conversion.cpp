/*
 * Turns log points, handed in one at a time, into tracks, track points and points of interest.
 * Take makes a point of interest of a waypoint at once; any other point must pass the time and
 * position filter, may begin a line through BeginLine, and is then added to the current line. Once
 * m_result is no longer kLogImportDone, Take refuses further points and Finish abandons the lines
 * instead of handing them over. EndTrack corrects what a line took from its track's first point,
 * and Undo relies on the list places that Take recorded.
 */
#include "logger/import/log_point_conversion.h"

#include "base/wide_string.h"
#include "logger/points/log_point.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/poi.h"
#include "store/projects/log_poi.h"
#include "store/records/object_records.h"
#include "store/values/time_value.h"

namespace {

// Take hands a point's readings on bit for bit, so the build must stop should the two sets of
// flags ever differ.
static_assert(uint32_t{LogPoint_S::kHeartRateRead} == kPointHeartRateRead &&
                  uint32_t{LogPoint_S::kCadenceRead} == kPointCadenceRead &&
                  uint32_t{LogPoint_S::kPowerRead} == kPointPowerRead &&
                  uint32_t{LogPoint_S::kDistanceRead} == kPointDistanceRead &&
                  uint32_t{LogPoint_S::kTemperatureRead} == kPointTemperatureRead,
              "a log point's readings are the store's read flags");

// Without a name of its own the track is named by its UTC start: 2024-03-05 14:07:30 gives
// "Track2024/03/05_14:07". A time of 0 would read as 1970, hence the plain "Track".
std::u16string TrackName(const LogPoint_S& p) {
    if (p.trackName && p.trackName[0]) return p.trackName.get();
    if (p.time == 0) return u"Track";
    wivTime t;
    t.TimeToFileTime(p.time, 0);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    t.GetUtcFields(&year, &month, &day, &hour, &minute, &second, 0);
    quvoWStr_C name;
    name.Format(u"Track%d/%02d/%02d_%02d:%02d", year, month, day, hour, minute);
    return name.GetBuffer();
}

// The point's own name, not copied: every point of a named track has one. Only a name made
// from the place is kept in made. keepUnnamed: a point without a name gets none (see
// LogImportTarget::keepUnnamed).
const char16_t* PoiName(const LogPoint_S& p, bool keepUnnamed, std::u16string& made) {
    // An empty name counts as a name and is returned as it stands; only a null one is replaced.
    if (p.name) return p.name.get();
    if (keepUnnamed) return u"";
    made = LogPoiName(p.lat, p.lon, LogPoint_Height(p.elevation));
    return made.c_str();
}

// The point as a point of interest of the name.
LogPoiValues PoiOf(const LogPoint_S& p, const char16_t* name, const wivGeoPos& pos,
                   wivWayPoint_C* wp) {
    // The values only point into p and name, so they must be used while both still live.
    LogPoiValues poi;
    poi.name = name;
    poi.description = p.desc.get();
    poi.placemarkType = p.extType.get();
    poi.wp = wp;
    poi.pos = pos;
    poi.seconds = p.time > 0 ? &p.time : nullptr;
    return poi;
}

}  // namespace

LogPointConversion::LogPointConversion(const LogPointsOptions& options, int64_t windowStart,
                                       wivObjList& pois)
    : m_options(options),
      m_windowStart(windowStart),
      m_pois(pois),
      m_import(options.target, options.callback, options.userData) {}

bool LogPointConversion::BeginLine(const LogPoint_S& p, int32_t index, int32_t at) {
    // A line begun further into a track, because the track's first point was left out, is within
    // the track but not of it: EndTrack then corrects its activity and calories but not its name.
    m_lineOfTrack = p.activity != 0;
    m_lineInTrack = true;
    if (!m_import.BeginLine(TrackName(p).c_str(), p.time)) {
        m_result = kLogImportTrackFailed;
        return false;
    }
    // The three lists grow together, one entry for each line begun, so that an index means the
    // same line in each.
    m_starts.push_back(index);
    m_activities.push_back(m_trackActivity);
    m_calories.push_back(m_trackCalories);
    if (!m_import.Report(at)) {
        m_result = kLogImportCancelled;
        return false;
    }
    return true;
}

wivGeoPos LogPoint_GeoPos(const LogPoint_S& point) {
    wivGeoPos pos;
    if (point.HasPosition()) {
        wivGeoPos_Set(pos, point.lon, point.lat, LogPoint_Height(point.elevation));
    } else {
        // The height is kept even where the point has no place.
        wivGeoPos_SetNoPosition(pos, LogPoint_Height(point.elevation));
    }
    return pos;
}

bool LogPointConversion::Take(const LogPoint_S& p, int32_t index, int32_t at, bool stationary) {
    if (m_result != kLogImportDone) return false;
    const wivGeoPos pos = LogPoint_GeoPos(p);
    if (p.kind == LogPoint_S::kWayPoint) {
        ++m_taken;
        std::u16string made;
        const char16_t* name = PoiName(p, m_options.target.keepUnnamed, made);
        // The list node is kept beside the object so that Undo can take out just these, whatever
        // else the caller's list holds. A refused point of interest does not stop the conversion.
        if (wivPOI_C* poi = m_import.AddPoi(PoiOf(p, name, pos, nullptr)))
            m_waypointPois.emplace_back(poi, m_pois.AddTail(poi));
        return true;
    }
    // A track whose first point is not taken goes on in the line before.
    if (p.activity != 0) {
        // Done before the filter below, so that a later line of this track still gets its activity
        // and calories when this point is left out. With both flags cleared, EndTrack leaves the
        // previous track's line alone; BeginLine sets them again.
        m_lineOfTrack = m_lineInTrack = false;
        m_trackActivity = p.activity;
        m_trackCalories = p.calories;
    }
    const bool untimed = p.time == 0 && m_options.keepUntimed;
    if ((!untimed && !p.IsInTimeWindow(m_windowStart, 0)) || !p.HasKeptPosition() ||
        (m_options.target.placesOnly && !p.HasPosition()))
        return true;
    ++m_taken;
    if ((!m_import.HasLine() || p.activity != 0) && !BeginLine(p, index, at)) return false;
    // Many points share a position (of 10,000 points, a hundred each), so the callback is called
    // here only when it rises.
    if (at > m_reported) {
        if (!m_import.Report(at)) {
            m_result = kLogImportCancelled;
            return false;
        }
        m_reported = at;
    }
    // Tested only now, so that a stationary point can still begin a line and move the progress on.
    if (stationary) return true;
    TrackPointValues values = LoggedValues(p);
    values.milliseconds = p.milliseconds;
    values.baroAltitude = LogPoint_Height(p.baroAltitude);
    values.sensorSpeed = p.sensorSpeed;
    values.power = p.power;
    values.distance = p.distance;
    values.readings = p.readings;
    values.pause = p.pause != 0;
    wivWayPoint_C* wp = m_import.AddPoint(pos, values);
    // A track point whose name is empty has no placemark to show: it stays a track point, but
    // where unnamed placemarks are kept (the planner's route placemarks).
    const bool emptyName = p.name && !p.name[0];
    const bool keepUnnamed = m_options.target.keepUnnamed;
    // A placemark needs a place.
    if (wp && p.kind == LogPoint_S::kNamedTrackPoint && (!emptyName || keepUnnamed) &&
        p.HasPosition()) {
        // Must outlive the AddPoi call, as the name may point into it.
        std::u16string made;
        m_import.AddPoi(PoiOf(p, PoiName(p, keepUnnamed, made), pos, wp));
    }
    return true;
}

void LogPointConversion::EndTrack(const char16_t* name, int32_t activity, double calories) {
    if (name && *name && m_lineOfTrack) m_import.RenameLine(name);
    // As the track's first point takes it (LogPoint_S::SetActivity).
    m_trackActivity = activity != 0 ? activity : 1;
    if (m_lineInTrack) m_activities.back() = m_trackActivity;
    // A count of 0 leaves the calories that the track's first point gave.
    if (m_lineInTrack && calories > 0) m_calories.back() = calories;
}

LoggerResult LogPointConversion::Finish(wivObjList& lines) {
    // The answer is not looked at: a callback that answers false here no longer changes the
    // result.
    m_import.Report(100);
    // Returns before the options' lists are filled, so that they get no entries for lines that are
    // gone.
    if (m_result != kLogImportDone) {
        m_import.Abandon();
        return m_result;
    }
    m_import.Finish(lines);
    if (m_options.lineStarts)
        m_options.lineStarts->insert(m_options.lineStarts->end(), m_starts.begin(), m_starts.end());
    if (m_options.lineActivities)
        m_options.lineActivities->insert(m_options.lineActivities->end(), m_activities.begin(),
                                         m_activities.end());
    if (m_options.lineCalories)
        m_options.lineCalories->insert(m_options.lineCalories->end(), m_calories.begin(),
                                       m_calories.end());
    // Waypoints and stationary points count as taken too, so a file of waypoints alone gives
    // kLogImportDone with no line.
    return m_taken == 0 ? kLogImportNothing : kLogImportDone;
}

// The nodes leave the caller's list first, so that it never holds a deleted point of interest. The
// caller must not have removed them itself before.
void LogPointConversion::Undo() {
    for (const auto& [poi, place] : m_waypointPois) m_pois.RemoveAt(place);
    if (!m_import.TakeBack()) {
        for (const auto& [poi, place] : m_waypointPois) wivPOI_Delete(poi);
    }
    m_waypointPois.clear();
}
