#include "logger/files/tcx/tcx_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logger/files/counted_text.h"
#include "logger/files/file_laps.h"
#include "logger/files/log_point_buffer_sink.h"
#include "logger/files/timer_pauses.h"
#include "logger/files/track_point_order.h"
#include "logger/files/xml_log_file.h"
#include "logger/files/xml_log_reader.h"
#include "logger/files/xml_log_times.h"
#include "logger/files/xml_text_numbers.h"
#include "store/projects/project_trace.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"

namespace {

// The namespaces read: the file's own and the activity extension's.
enum : XmlNamespaceId {
    kDatabaseNamespace = kXmlFirstKnownNamespace,
    kActivityExtensionNamespace,
};
const std::vector<XmlKnownNamespace>& KnownNamespaces() {
    static const std::vector<XmlKnownNamespace> kKnown = {
        {"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2", kDatabaseNamespace},
        {"http://www.garmin.com/xmlschemas/ActivityExtension/v2", kActivityExtensionNamespace}};
    return kKnown;
}
// The most of an element's text that is kept: numbers, times and names are short, and a longer
// text is cut at a character's start.
constexpr XmlLogReader::TextLimit kMaxText = {std::numeric_limits<size_t>::max(), 16 * 1024};
// No heart beats so often: devices write it for none.
constexpr float kNoHeartRate = 255;

// The element names the reader knows: those of the file's own namespace, then those of the
// activity extension namespace.
enum class Tag : uint8_t {
    kOther,
    kDatabase,
    kActivities,
    kActivity,
    kMultiSportSession,
    kFirstSport,
    kNextSport,
    kLap,
    kTrack,
    kTrackpoint,
    kTime,
    kPosition,
    kLatitude,
    kLongitude,
    kAltitude,
    kHeartRateBpm,
    kValue,
    kCadence,
    kExtensions,
    kCourses,
    kCourse,
    kName,
    kCoursePoint,
    kPointType,
    kNotes,
    kTpx,
    kSpeed,
    kWatts,
    kRunCadence,
    // A lap's totals, and those of the activity extension's "LX".
    kDistanceMeters,
    kTotalTimeSeconds,
    kMaximumSpeed,
    kCalories,
    kAverageHeartRate,
    kMaximumHeartRate,
    kTriggerMethod,
    kLx,
    kAvgSpeed,
    kAvgWatts,
    kMaxWatts,
    kAvgRunCadence,
    kId,
};

// Every element of a point is looked up by its name, a dozen a point: the local names are told
// apart by their length first, then by what few of that length there are.
Tag DatabaseTagOf(std::string_view n) {
    const auto is = [n](std::string_view name, Tag tag) { return n == name ? tag : Tag::kOther; };
    switch (n.size()) {
        case 2:
            return is("Id", Tag::kId);
        case 3:
            return is("Lap", Tag::kLap);
        case 4:
            return n == "Time" ? Tag::kTime : is("Name", Tag::kName);
        case 5:
            return n == "Value"   ? Tag::kValue
                   : n == "Track" ? Tag::kTrack
                                  : is("Notes", Tag::kNotes);
        case 6:
            return is("Course", Tag::kCourse);
        case 7:
            return n == "Cadence" ? Tag::kCadence : is("Courses", Tag::kCourses);
        case 8:
            return n == "Position"   ? Tag::kPosition
                   : n == "Calories" ? Tag::kCalories
                                     : is("Activity", Tag::kActivity);
        case 9:
            return n == "NextSport" ? Tag::kNextSport : is("PointType", Tag::kPointType);
        case 10:
            return n == "Trackpoint"   ? Tag::kTrackpoint
                   : n == "Extensions" ? Tag::kExtensions
                   : n == "Activities" ? Tag::kActivities
                                       : is("FirstSport", Tag::kFirstSport);
        case 11:
            return is("CoursePoint", Tag::kCoursePoint);
        case 12:
            return n == "MaximumSpeed" ? Tag::kMaximumSpeed
                                       : is("HeartRateBpm", Tag::kHeartRateBpm);
        case 13:
            return is("TriggerMethod", Tag::kTriggerMethod);
        case 14:
            return n == "DistanceMeters" ? Tag::kDistanceMeters
                                         : is("AltitudeMeters", Tag::kAltitude);
        case 15:
            return is("LatitudeDegrees", Tag::kLatitude);
        case 16:
            return n == "TotalTimeSeconds" ? Tag::kTotalTimeSeconds
                                           : is("LongitudeDegrees", Tag::kLongitude);
        case 17:
            return is("MultiSportSession", Tag::kMultiSportSession);
        case 19:
            return n == "AverageHeartRateBpm" ? Tag::kAverageHeartRate
                                              : is("MaximumHeartRateBpm", Tag::kMaximumHeartRate);
        case 22:
            return is("TrainingCenterDatabase", Tag::kDatabase);
        default:
            return Tag::kOther;
    }
}

Tag ExtensionTagOf(std::string_view n) {
    return n == "TPX"             ? Tag::kTpx
           : n == "Speed"         ? Tag::kSpeed
           : n == "Watts"         ? Tag::kWatts
           : n == "RunCadence"    ? Tag::kRunCadence
           : n == "LX"            ? Tag::kLx
           : n == "AvgSpeed"      ? Tag::kAvgSpeed
           : n == "AvgWatts"      ? Tag::kAvgWatts
           : n == "MaxWatts"      ? Tag::kMaxWatts
           : n == "AvgRunCadence" ? Tag::kAvgRunCadence
                                  : Tag::kOther;
}

// The tag of a name by its namespace: the file's own elements are also taken without one.
Tag TagOf(const XmlName& name) {
    switch (name.ns) {
        case kDatabaseNamespace:
        case kXmlNoNamespace:
            return DatabaseTagOf(name.local);
        case kActivityExtensionNamespace:
            return ExtensionTagOf(name.local);
        default:
            return Tag::kOther;
    }
}

// Where an element stands in the document, which says what its text and children mean.
enum class Place : uint8_t {
    kIgnored,  // nothing in it is read
    kOtherRoot,
    kDatabase,
    kActivities,
    kMultiSport,
    kSport,  // a "FirstSport" or "NextSport" of a multi-sport session
    kActivity,
    kLap,
    kCourses,
    kCourse,
    kCourseName,
    kTrack,
    kTrackpoint,
    kCoursePoint,
    kPosition,
    kHeartRate,
    kPointExtensions,
    kTpx,
    kValue,  // a value of the record being read: its text is read when it ends
    // A lap's heart rates and extensions, and a value of the lap: its text is read when it ends.
    kLapHeartRate,
    kLapExtensions,
    kLx,
    kLapValue,
};

Place PlaceIn(Place parent, Tag tag) {
    switch (parent) {
        case Place::kDatabase:
            return tag == Tag::kActivities ? Place::kActivities
                   : tag == Tag::kCourses  ? Place::kCourses
                                           : Place::kIgnored;
        case Place::kActivities:
            return tag == Tag::kActivity            ? Place::kActivity
                   : tag == Tag::kMultiSportSession ? Place::kMultiSport
                                                    : Place::kIgnored;
        case Place::kMultiSport:
            return tag == Tag::kFirstSport || tag == Tag::kNextSport ? Place::kSport
                                                                     : Place::kIgnored;
        case Place::kSport:
            return tag == Tag::kActivity ? Place::kActivity : Place::kIgnored;
        case Place::kActivity:
            return tag == Tag::kLap  ? Place::kLap
                   : tag == Tag::kId ? Place::kValue
                                     : Place::kIgnored;
        case Place::kLap:
            switch (tag) {
                case Tag::kTrack:
                    return Place::kTrack;
                case Tag::kTotalTimeSeconds:
                case Tag::kDistanceMeters:
                case Tag::kMaximumSpeed:
                case Tag::kCalories:
                case Tag::kCadence:
                case Tag::kTriggerMethod:
                    return Place::kLapValue;
                case Tag::kAverageHeartRate:
                case Tag::kMaximumHeartRate:
                    return Place::kLapHeartRate;
                case Tag::kExtensions:
                    return Place::kLapExtensions;
                default:
                    return Place::kIgnored;
            }
        case Place::kLapHeartRate:
            return tag == Tag::kValue ? Place::kLapValue : Place::kIgnored;
        case Place::kLapExtensions:
            return tag == Tag::kLx ? Place::kLx : Place::kIgnored;
        case Place::kLx:
            return tag == Tag::kAvgSpeed || tag == Tag::kAvgWatts || tag == Tag::kMaxWatts ||
                           tag == Tag::kAvgRunCadence
                       ? Place::kLapValue
                       : Place::kIgnored;
        case Place::kCourses:
            return tag == Tag::kCourse ? Place::kCourse : Place::kIgnored;
        case Place::kCourse:
            return tag == Tag::kName          ? Place::kCourseName
                   : tag == Tag::kTrack       ? Place::kTrack
                   : tag == Tag::kCoursePoint ? Place::kCoursePoint
                                              : Place::kIgnored;
        case Place::kTrack:
            return tag == Tag::kTrackpoint ? Place::kTrackpoint : Place::kIgnored;
        case Place::kTrackpoint:
            switch (tag) {
                case Tag::kTime:
                case Tag::kAltitude:
                case Tag::kCadence:
                case Tag::kDistanceMeters:
                    return Place::kValue;
                case Tag::kPosition:
                    return Place::kPosition;
                case Tag::kHeartRateBpm:
                    return Place::kHeartRate;
                case Tag::kExtensions:
                    return Place::kPointExtensions;
                default:
                    return Place::kIgnored;
            }
        case Place::kCoursePoint:
            switch (tag) {
                case Tag::kName:
                case Tag::kTime:
                case Tag::kAltitude:
                case Tag::kPointType:
                case Tag::kNotes:
                    return Place::kValue;
                case Tag::kPosition:
                    return Place::kPosition;
                default:
                    return Place::kIgnored;
            }
        case Place::kPosition:
            return tag == Tag::kLatitude || tag == Tag::kLongitude ? Place::kValue
                                                                   : Place::kIgnored;
        case Place::kHeartRate:
            return tag == Tag::kValue ? Place::kValue : Place::kIgnored;
        case Place::kPointExtensions:
            return tag == Tag::kTpx ? Place::kTpx : Place::kIgnored;
        case Place::kTpx:
            return tag == Tag::kSpeed || tag == Tag::kWatts || tag == Tag::kRunCadence
                       ? Place::kValue
                       : Place::kIgnored;
        default:
            return Place::kIgnored;
    }
}

const XmlPlaces kReadingText = {Place::kValue, Place::kLapValue, Place::kCourseName};
// Where a document is cut short, the record being read is left out; the segments, laps,
// activities and courses open are closed.
const XmlPlaces kEndedWhenCut = {Place::kTrack, Place::kLap, Place::kActivity, Place::kCourse};

struct Element {
    Place place;
    Tag tag;
};

// An element as the base keeps it open, and back.
XmlElement Kept(const Element& e) {
    return {static_cast<uint8_t>(e.place), static_cast<uint8_t>(e.tag), 0};
}
Element Of(const XmlElement& e) {
    return {static_cast<Place>(e.place), static_cast<Tag>(e.tag)};
}

int ActivityOfSport(const char* sport) {
    if (!sport) return 1;
    const std::string_view s(sport);
    return s == "Running" ? 3 : s == "Biking" ? 2 : 1;
}

// The FIT protocol's sport number of a "Sport" attribute: running, cycling, else generic.
int32_t FitSportOf(const char* sport) {
    const std::string_view s(sport ? sport : "");
    return s == "Running" ? 1 : s == "Biking" ? 2 : 0;
}

wivLapTrigger TriggerOf(std::string_view method) {
    while (!method.empty() && xmltext::IsXmlSpace(method.front())) method.remove_prefix(1);
    while (!method.empty() && xmltext::IsXmlSpace(method.back())) method.remove_suffix(1);
    return method == "Manual"      ? kLapTriggerManual
           : method == "Distance"  ? kLapTriggerDistance
           : method == "Location"  ? kLapTriggerPositionLap
           : method == "Time"      ? kLapTriggerTime
           : method == "HeartRate" ? kLapTriggerHeartRate
                                   : kLapTriggerNone;
}

// Reads the document as expat goes through it: each point goes to the sink when it is complete,
// so no more of the file than a piece and two points is held at a time.
class TcxStreamReader : public XmlLogReader {
  public:
    // A prefix that no declaration binds makes the document no well-formed XML with namespaces,
    // as the format is.
    explicit TcxStreamReader(GpxPointSink& sink)
        : XmlLogReader(sink, KnownNamespaces(), UnboundPrefixes::kMalformed, kMaxText, kReadingText,
                       kEndedWhenCut),
          m_order([this](LogPoint_S&& done) { Hand(std::move(done)); }) {}

    bool SawDatabaseRoot() const { return m_databaseRoot; }
    // What was left out and said: the counts of the notes.
    void Count(TcxReadNotes& notes) const {
        notes.withoutPosition = m_withoutPosition;
        notes.positionLeftOut = m_positionLeftOut;
        notes.offGlobe = m_offGlobe;
        notes.unreadableTimes = m_unreadableTimes;
        const LogTrackPointOrder::Counts& order = m_order.GetCounts();
        notes.noTime = m_noTime + order.noTime;
        notes.unplacedReplaced = m_replacedUnplaced;
        notes.backInTime = order.backInTime;
        notes.clockSetBack = order.clockSetBack;
        notes.jumpsLeftOut = order.jumpsLeftOut;
        notes.jumpsKept = order.jumpsKept;
    }
    int64_t FirstTime() const { return m_firstTime; }
    bool CourseFirst() const { return m_firstItem == Place::kCourse; }
    std::vector<wivLapValues> TakeLaps() { return std::move(m_laps); }

  protected:
    XmlElement BeginElement(const XmlName& name, const char** attributes,
                            const XmlElement* parent) override {
        Element e{Place::kIgnored, TagOf(name)};
        if (!parent) {
            m_databaseRoot = e.tag == Tag::kDatabase;
            e.place = m_databaseRoot ? Place::kDatabase : Place::kOtherRoot;
        } else {
            e.place = PlaceIn(Of(*parent).place, e.tag);
        }
        if ((e.place == Place::kActivity || e.place == Place::kCourse) &&
            m_firstItem == Place::kIgnored)
            m_firstItem = e.place;
        switch (e.place) {
            case Place::kActivity:
                BeginTrack(ActivityOfSport(Attribute(attributes, "Sport")));
                BeginSession(Attribute(attributes, "Sport"));
                break;
            case Place::kCourse:
                BeginTrack(1);
                break;
            case Place::kLap: {
                const char* start = Attribute(attributes, "StartTime");
                BeginLap(start);
                // A lap's first Track follows no pause of the timer; each Track after it in the
                // same lap does (devices begin one where the timer started again): its first
                // point kept is marked so, where the laps' timer times say how long it stood.
                m_lapTracks = 0;
                m_pauseNext = false;
                if (start) Refer(GpxReader_ParseTime(start));
                break;
            }
            case Place::kTrack:
                if (Of(*parent).place == Place::kLap && m_lapTracks++ > 0)
                    m_trackBegun = m_pauseNext = true;
                break;
            case Place::kTrackpoint:
            case Place::kCoursePoint:
                StartRecord(e.place == Place::kCoursePoint);
                break;
            case Place::kPosition:
                m_hasPosition = true;
                m_point.lat = m_point.lon = xmltext::kMissingCoordinate;
                break;
            default:
                break;
        }
        return Kept(e);
    }

    void EndElement(const XmlElement& element, const XmlElement* parent) override {
        const Element e = Of(element);
        switch (e.place) {
            case Place::kValue:
                ReadValue(e.tag);
                break;
            case Place::kLapValue:
                ReadLapValue(e.tag, parent ? Of(*parent).tag : Tag::kOther);
                break;
            case Place::kLap:
                EndLap();
                break;
            case Place::kCourseName:
                m_trackName = WideText();
                break;
            case Place::kTrackpoint:
                EndTrackpoint();
                break;
            case Place::kCoursePoint:
                ForwardHeld();
                if (!KeepsPosition(false) || !m_sink.Accepts(m_point)) break;
                // After points held, in their order: a course point belongs to the course
                // whose points came before it.
                if (m_untimed.empty()) {
                    Hand(std::move(m_point));
                } else {
                    m_untimed.push_back({std::move(m_point), false, false});
                }
                break;
            case Place::kTrack:
                ForwardHeld();
                m_order.EndSegment();
                m_segmentEnded = true;
                break;
            case Place::kActivity:
            case Place::kCourse:
                ReleaseUntimed();
                ForwardHeld();
                m_order.EndTrack();
                if (e.place == Place::kActivity && m_calories > 0) m_sink.TrackCalories(m_calories);
                m_sink.EndTrack(m_trackName.empty() ? nullptr : m_trackName.c_str(), m_activity,
                                {});
                if (e.place == Place::kActivity) EndSession();
                break;
            default:
                break;
        }
    }

  private:
    void BeginTrack(int32_t activity) {
        m_activity = activity;
        m_trackName.clear();
        m_trackTimed = false;
        m_untimed.clear();
        m_segmentEnded = false;
        m_referred = false;
        m_calories = 0;
        m_lapTracks = 0;
        m_pauseNext = false;
        m_holding = false;
        m_held = Held();
        m_forwarded = 0;
        BeginTrackPoints();
        m_order.Reset(0);
        m_sink.BeginTrack();
    }

    // When the activity says it began: its Id, else its first lap's start.
    void Refer(int64_t time) {
        if (time == 0 || m_referred) return;
        m_referred = true;
        m_order.ExpectNear(time);
    }

    void StartRecord(bool coursePoint) {
        m_point = LogPoint_S();
        m_point.kind = coursePoint ? LogPoint_S::kWayPoint : LogPoint_S::kTrackPoint;
        m_point.elevation = static_cast<float>(kGeoNoValue);
        m_hasPosition = false;
        m_ownSpeed = false;
        m_cadenceGiven = false;
        m_timeGiven = false;
    }

    // Whether the element's text begins a number, as a reading needs: an empty or other text
    // reads as 0 but is no reading.
    bool TextIsNumber() const {
        for (const char c : Text()) {
            if (xmltext::IsXmlSpace(c)) continue;
            return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
        }
        return false;
    }
    void Read(uint8_t reading) {
        if (TextIsNumber()) m_point.readings |= reading;
    }

    void ReadValue(Tag tag) {
        LogPoint_S& p = m_point;
        const std::string& text = Text();
        switch (tag) {
            case Tag::kTime:
                p.time = GpxReader_ParseTime(text, &p.milliseconds);
                m_timeGiven = true;
                break;
            case Tag::kLatitude:
                p.lat = xmltext::ReadCoordinate(text);
                break;
            case Tag::kLongitude:
                p.lon = xmltext::ReadCoordinate(text);
                break;
            case Tag::kAltitude:
                p.elevation = p.baroAltitude = xmltext::ReadFloat(text);
                break;
            case Tag::kValue:
                p.heartRate = xmltext::ReadFloat(text);
                // No heart beats 255 times a minute: devices write it for none.
                if (p.heartRate == kNoHeartRate)
                    p.heartRate = 0;
                else
                    Read(LogPoint_S::kHeartRateRead);
                break;
            case Tag::kCadence:
                p.cadence = xmltext::ReadFloat(text);
                m_cadenceGiven = true;
                Read(LogPoint_S::kCadenceRead);
                break;
            case Tag::kRunCadence:
                if (m_cadenceGiven) break;
                p.cadence = xmltext::ReadFloat(text);
                Read(LogPoint_S::kCadenceRead);
                break;
            case Tag::kSpeed:
                p.speed = xmltext::ReadFloat(text) * float(xmltext::kMetresPerSecondToKmh);
                m_ownSpeed = true;
                break;
            case Tag::kWatts:
                p.power = xmltext::ReadFloat(text);
                Read(LogPoint_S::kPowerRead);
                break;
            case Tag::kDistanceMeters:
                p.distance = xmltext::ReadNumber(text);
                Read(LogPoint_S::kDistanceRead);
                break;
            case Tag::kName:
                p.SetName(WideText());
                break;
            case Tag::kNotes:
                p.SetDesc(WideText());
                break;
            case Tag::kPointType:
                p.SetExtType(WideText());
                break;
            case Tag::kId:
                Refer(GpxReader_ParseTime(text));
                break;
            default:
                break;
        }
    }

    // Whether the record is kept: with a position on the globe, or a Trackpoint with a time and
    // without one (none, or one that is no number or off the globe), a sample of its track that
    // no map shows. Each kind is counted.
    bool KeepsPosition(bool trackpoint) {
        if (m_hasPosition && m_point.HasValidPosition()) return true;
        if (!trackpoint || m_point.time == 0) {
            ++m_positionLeftOut;
            return false;
        }
        if (m_hasPosition) ++m_offGlobe;
        m_point.ClearPosition();
        return true;
    }

    void EndTrackpoint() {
        if (m_firstTime == 0) m_firstTime = m_point.time;
        if (!KeepsPosition(true)) return;
        // A time that cannot be read is no point: an untimed point amid timed ones would sit
        // nowhere in time.
        if (m_timeGiven && m_point.time == 0) {
            ++m_unreadableTimes;
            return;
        }
        if (m_point.time != 0 && m_order.IsNoTime(m_point.time)) {
            ++m_noTime;
            return;
        }
        // Nor is a point without a time in a track with times; whether the track has any is
        // known at its first point with one, or at its end.
        if (m_point.time == 0) {
            if (m_trackTimed) {
                ++m_unreadableTimes;
            } else if (m_sink.Accepts(m_point)) {
                TakePause();
                m_untimed.push_back({std::move(m_point), m_ownSpeed, m_segmentEnded});
                m_segmentEnded = false;
            }
            return;
        }
        if (!m_trackTimed) {
            m_trackTimed = true;
            for (Held& h : m_untimed) {
                if (h.point.kind == LogPoint_S::kWayPoint) {
                    Hand(std::move(h.point));
                } else {
                    ++m_unreadableTimes;
                    // A pause that a point left out ended goes on to the next point kept.
                    if (h.point.pause) m_pauseNext = true;
                }
            }
            m_untimed.clear();
        }
        if (!m_sink.Accepts(m_point)) return;
        TakePause();
        // The lap and the activity span the points kept, never a time left out.
        const double time = Seconds(m_point);
        TimerClue(time);
        if (m_activityFirstTime == 0) m_activityFirstTime = time;
        if (m_lapOpen) {
            if (m_lapFirstTime == 0) m_lapFirstTime = time;
            m_lapLastTime = std::max(m_lapLastTime, time);
        }
        Forward(std::move(m_point), m_ownSpeed);
    }

    static double Seconds(const LogPoint_S& p) {
        return static_cast<double>(p.time) + p.milliseconds / 1000.0;
    }

    // A point without a position waits for the next: where a point with a position follows,
    // written before it but not before the point before it (a device that writes a fix a
    // second back after a record without one), the one without is left out, not the one with.
    void Forward(LogPoint_S&& point, bool ownSpeed) {
        if (m_holding) {
            const double time = Seconds(point);
            if (point.HasPosition() && time < Seconds(m_held.point) && time >= m_forwarded) {
                ++m_replacedUnplaced;
                if (m_held.point.pause) point.pause = 1;
                m_holding = false;
                m_held = Held();
            } else {
                ForwardHeld();
            }
        }
        if (!point.HasPosition()) {
            m_held = {std::move(point), ownSpeed, false};
            m_holding = true;
            return;
        }
        m_forwarded = Seconds(point);
        m_order.Next(std::move(point), ownSpeed, false);
    }
    void ForwardHeld() {
        if (!m_holding) return;
        m_holding = false;
        m_forwarded = Seconds(m_held.point);
        m_order.Next(std::move(m_held.point), m_held.ownSpeed, false);
        m_held = Held();
    }

    // The first point kept after the timer started again ends the pause.
    void TakePause() {
        if (!m_pauseNext) return;
        m_point.pause = 1;
        m_pauseNext = false;
    }

    // The points of a track without a time at all go on as they came, each segment as it was,
    // the course points after them where they came.
    void ReleaseUntimed() {
        for (Held& h : m_untimed) {
            if (h.point.kind == LogPoint_S::kWayPoint) {
                m_order.EndSegment();
                Hand(std::move(h.point));
                continue;
            }
            if (h.segmentStart) m_order.EndSegment();
            m_order.Next(std::move(h.point), h.ownSpeed, false);
        }
        m_untimed.clear();
    }

    void Hand(LogPoint_S&& point) {
        if (!point.HasPosition()) ++m_withoutPosition;
        HandPoint(std::move(point), m_trackName.empty() ? nullptr : m_trackName.c_str(),
                  m_activity);
    }

    // Where the activity's timer may have stood: between the Tracks of a lap (devices begin one
    // where the timer started again), and in its recording's gaps (steps of more than a second,
    // before its first point, after its last).
    void TimerClue(double time) {
        if (m_clueLast == 0) {
            m_clues.gaps.push_back({-std::numeric_limits<double>::infinity(), time});
        } else if (time > m_clueLast) {
            if (m_trackBegun)
                m_clues.events.push_back({m_clueLast, time});
            else if (time > m_clueLast + 1)
                m_clues.gaps.push_back({m_clueLast, time});
        }
        m_trackBegun = false;
        m_clueLast = std::max(m_clueLast, time);
    }

    // The pauses of the activity's timer: what of its laps' time their TotalTimeSeconds leave,
    // where its Tracks and recording put them (LogTimer_Pauses).
    void KeepPauses() {
        if (m_clueLast == 0) return;
        m_clues.gaps.push_back({m_clueLast, std::numeric_limits<double>::infinity()});
        const auto stretch = [](const wivLapValues& v) {
            return TimerStretch{UnixSeconds(v.start), UnixSeconds(v.end), v.timer};
        };
        std::vector<TimerStretch> laps;
        for (const wivLapValues& lap : m_sessionLaps) {
            if (lap.start != 0) laps.push_back(stretch(lap));
        }
        for (const TimerSpan& p : LogTimer_Pauses({stretch(m_session)}, laps, m_clues)) {
            wivLapValues pause;
            pause.type = kLapPause;
            pause.start = LogLaps_FileTime(p.from);
            pause.end = LogLaps_FileTime(p.to);
            if (pause.start != 0 && pause.end > pause.start) m_laps.push_back(pause);
        }
    }

    static double UnixSeconds(uint64_t fileTime) {
        return fileTime == 0 ? 0 : static_cast<double>(fileTime - wivTime::kUnixEpoch) / 1e7;
    }

    // An activity's session: its sport, its laps' span and what they add up to.
    void BeginSession(const char* sport) {
        m_clues = TimerClues();
        m_clueLast = 0;
        m_trackBegun = false;
        m_session = wivLapValues();
        m_session.type = kLapSession;
        m_session.sport = FitSportOf(sport);
        m_sessionLaps.clear();
        m_sessionStart = m_laps.size();
        m_activityFirstTime = 0;
    }

    void BeginLap(const char* startTime) {
        m_lap = wivLapValues();
        uint16_t milliseconds = 0;
        const int64_t start = startTime ? GpxReader_ParseTime(startTime, &milliseconds) : 0;
        m_lap.start = LogLaps_FileTime(static_cast<double>(start) + milliseconds / 1000.0);
        m_lapOpen = true;
        m_lapFirstTime = m_lapLastTime = 0;
    }

    void ReadLapValue(Tag tag, Tag parent) {
        const double value = xmltext::ReadNumber(Text());
        if (tag != Tag::kTriggerMethod && !TextIsNumber()) return;
        wivLapValues& lap = m_lap;
        switch (tag) {
            case Tag::kTotalTimeSeconds:
                lap.timer = value;
                break;
            case Tag::kDistanceMeters:
                lap.distance = value;
                break;
            case Tag::kMaximumSpeed:
                lap.maxSpeed = value * xmltext::kMetresPerSecondToKmh;
                break;
            case Tag::kCalories:
                lap.calories = value;
                if (value >= 0 && std::isfinite(value)) m_calories += value;
                break;
            case Tag::kCadence:
                lap.avgCadence = value;
                break;
            case Tag::kAvgRunCadence:
                if (lap.avgCadence < 0) lap.avgCadence = value;
                break;
            case Tag::kValue:
                (parent == Tag::kAverageHeartRate ? lap.avgHeartRate : lap.maxHeartRate) = value;
                break;
            case Tag::kAvgSpeed:
                lap.avgSpeed = value * xmltext::kMetresPerSecondToKmh;
                break;
            case Tag::kAvgWatts:
                lap.avgPower = value;
                break;
            case Tag::kMaxWatts:
                lap.maxPower = value;
                break;
            case Tag::kTriggerMethod:
                lap.trigger = TriggerOf(Text());
                break;
            default:
                break;
        }
    }

    // A lap ends where its time ends, and never before its last point.
    void EndLap() {
        if (!m_lapOpen) return;
        m_lapOpen = false;
        // A lap that says nothing of its start begins at its first point.
        if (m_lap.start == 0) m_lap.start = LogLaps_FileTime(m_lapFirstTime);
        m_lap.end = m_lap.start == 0 ? 0
                                     : std::max(LogLaps_After(m_lap.start, m_lap.timer),
                                                LogLaps_FileTime(m_lapLastTime));
        m_laps.push_back(m_lap);
        m_sessionLaps.push_back(m_lap);
    }

    // A total of the laps is the session's where every lap gives its part.
    void EndSession() {
        wivLapValues& s = m_session;
        const auto sum = [this](double wivLapValues::*field, bool maximum) {
            double total = m_sessionLaps.empty() ? -1 : 0;
            for (const wivLapValues& lap : m_sessionLaps) {
                if (lap.*field < 0) return -1.0;
                total = maximum ? std::max(total, lap.*field) : total + lap.*field;
            }
            return total;
        };
        for (const wivLapValues& lap : m_sessionLaps) {
            if (lap.start != 0 && (s.start == 0 || lap.start < s.start)) s.start = lap.start;
            s.end = std::max(s.end, lap.end);
        }
        if (s.start == 0) s.start = s.end = LogLaps_FileTime(m_activityFirstTime);
        s.timer = sum(&wivLapValues::timer, false);
        s.distance = sum(&wivLapValues::distance, false);
        s.calories = sum(&wivLapValues::calories, false);
        s.maxHeartRate = sum(&wivLapValues::maxHeartRate, true);
        s.maxSpeed = sum(&wivLapValues::maxSpeed, true);
        s.maxPower = sum(&wivLapValues::maxPower, true);
        // The session goes before its laps, as a FIT file's sessions sum up theirs.
        m_laps.insert(
            m_laps.begin() + static_cast<std::ptrdiff_t>(std::min(m_sessionStart, m_laps.size())),
            s);
        KeepPauses();
    }

    bool m_databaseRoot = false;
    int32_t m_withoutPosition = 0;
    int32_t m_positionLeftOut = 0;
    int32_t m_offGlobe = 0;
    int32_t m_noTime = 0;
    int32_t m_unreadableTimes = 0;
    int64_t m_firstTime = 0;
    // The first activity or course begun (kIgnored before one).
    Place m_firstItem = Place::kIgnored;
    // The record being read: whether it has a "Position", came with a speed and a "Cadence" and
    // a "Time".
    LogPoint_S m_point;
    bool m_hasPosition = false;
    bool m_ownSpeed = false;
    bool m_cadenceGiven = false;
    bool m_timeGiven = false;
    // The activity or course being read: its activity and name; whether it has a track point
    // with a time, and before it has one, the track points without one (each with whether it
    // came with a speed and begins a segment after another) and the course points after them.
    int32_t m_activity = 1;
    std::u16string m_trackName;
    bool m_trackTimed = false;
    struct Held {
        LogPoint_S point;
        bool ownSpeed;
        bool segmentStart;
    };
    std::vector<Held> m_untimed;
    // A segment ended since the last track point.
    bool m_segmentEnded = false;
    // Whether it said when it began; the Tracks of the lap being read, and whether the timer
    // started again before the next point kept.
    bool m_referred = false;
    int32_t m_lapTracks = 0;
    bool m_pauseNext = false;
    // Where the activity's timer may have stood, the latest time of its points kept (0 before
    // one), and whether a Track after the first of its lap began since.
    TimerClues m_clues;
    double m_clueLast = 0;
    bool m_trackBegun = false;
    // The sum of its laps' Calories.
    double m_calories = 0;
    // Its points in time order on their way to the sink.
    LogTrackPointOrder m_order;
    // The sessions and laps read (TcxReadNotes::laps), the session being read and its laps,
    // and the lap being read with the time of its last point.
    std::vector<wivLapValues> m_laps;
    wivLapValues m_session;
    std::vector<wivLapValues> m_sessionLaps;
    size_t m_sessionStart = 0;
    // Seconds since 1970, with their fraction.
    double m_activityFirstTime = 0;
    wivLapValues m_lap;
    bool m_lapOpen = false;
    double m_lapFirstTime = 0;
    double m_lapLastTime = 0;
    // A point without a position waiting for the next (Forward), and the time of the last point
    // handed on to the order.
    bool m_holding = false;
    Held m_held;
    double m_forwarded = 0;
    int32_t m_replacedUnplaced = 0;
};

}  // namespace

LoggerResult TcxReader_ReadInto(const char16_t* path, GpxPointSink& sink, TcxReadNotes* notes) {
    TcxReadNotes said;
    const std::u16string file = u"TCX file " + std::u16string(path ? path : u"");
    LoggerResult result = kLoggerDone;
    TcxStreamReader reader(sink);
    const XmlLogRead read = XmlLogFile_Parse(path, reader);
    said.firstTime = reader.FirstTime();
    said.course = reader.CourseFirst();
    if (read == XmlLogRead::kNotOpened) {
        said.messages.push_back(file + u" could not be opened.");
        result = kLoggerFileFailed;
    } else if (reader.Stopped()) {
        result = kLoggerFileFailed;
    } else if (read == XmlLogRead::kFailed) {
        said.messages.push_back(file + u" could not be read to its end: nothing of it was read.");
        result = kLoggerFileFailed;
    } else if (read != XmlLogRead::kWhole && !reader.SawDatabaseRoot()) {
        // A file whose root cannot be read gives nothing.
        const XmlLogReader::EarlyEnd end = reader.CloseEarlyEnd();
        said.messages.push_back(file + u" is no well-formed XML at line " + DecimalText(end.line) +
                                u" (" + end.error + u"): nothing of it was read.");
        result = kLoggerFileFailed;
    } else if (!reader.SawDatabaseRoot()) {
        said.messages.push_back(file + u" holds no Training Center Database.");
        result = kLoggerNoData;
    } else {
        // Whatever ends the document early keeps every record completed before it.
        if (read != XmlLogRead::kWhole) {
            const XmlLogReader::EarlyEnd end = reader.CloseEarlyEnd();
            const int line = end.line;
            const std::u16string& error = end.error;
            // The points waiting for their neighbours may have gone to a sink that stops.
            if (reader.Stopped()) result = kLoggerFileFailed;
            if (read == XmlLogRead::kCutShort) {
                said.endedEarlyAtLine = line;
                said.messages.push_back(file + u" ends early, at line " + DecimalText(line) +
                                        u": " + reader.KeptBeforeText() + u".");
            } else {
                said.damagedAtLine = line;
                said.messages.push_back(file + u" is damaged at line " + DecimalText(line) +
                                        u", where it is no well-formed XML (" + error + u"): " +
                                        reader.KeptBeforeText() + u".");
            }
        }
        reader.Count(said);
        const struct {
            int32_t count;
            const char16_t* one;
            const char16_t* many;
        } kLeftOut[] = {
            {said.positionLeftOut, u" record without a position was left out.",
             u" records without a position were left out."},
            {said.offGlobe,
             u" point with a position that is no number or off the globe was kept without a "
             u"position.",
             u" points with a position that is no number or off the globe were kept without a "
             u"position."},
            {said.unreadableTimes, u" point without a readable time was left out.",
             u" points without a readable time were left out."},
            {said.noTime,
             u" point whose time lies more than a year off the points around it was left out.",
             u" points whose time lies more than a year off the points around them were left "
             u"out."},
            {said.backInTime, u" point whose time goes back behind the point before was left out.",
             u" points whose time goes back behind the point before were left out."},
            {said.unplacedReplaced,
             u" point without a position was left out for the point with one written after it "
             u"at an earlier time.",
             u" points without a position were left out for the points with one written after "
             u"them at earlier times."},
            {said.clockSetBack,
             u" time the device's clock was set back: the points after it were kept as a new "
             u"segment of the same track.",
             u" times the device's clock was set back: the points after each were kept as a "
             u"new segment of the same track."},
            {said.jumpsLeftOut,
             u" point far off the points around it, a jump no vehicle makes, was left out.",
             u" points far off the points around them, a jump no vehicle makes, were left "
             u"out."},
            {said.jumpsKept,
             u" jump of position no vehicle makes, which the points after it follow, was kept "
             u"as recorded.",
             u" jumps of position no vehicle makes, which the points after them follow, were "
             u"kept as recorded."},
        };
        for (const auto& l : kLeftOut) {
            if (l.count)
                said.messages.push_back(file + u": " + CountedText(l.count, l.one, l.many));
        }
    }
    // Once for the file, not once a point: a track of bad records would bury the trace.
    // After a cut document's open laps and activities were closed.
    said.laps = reader.TakeLaps();
    for (const std::u16string& m : said.messages) PrjTrace((m + u"\n").c_str());
    if (notes) *notes = std::move(said);
    return result;
}

LoggerResult TcxReader_Read(const char16_t* path, LogPointBuf_C& points, TcxReadNotes* notes) {
    LogPointBufferSink sink(points);
    const LoggerResult result = TcxReader_ReadInto(path, sink, notes);
    // A file that is not read to its end gives nothing, as if none of it had been read.
    if (result == kLoggerFileFailed) sink.TakeBack();
    return result;
}
