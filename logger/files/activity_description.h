// ActivityDescription: an activity or a course as the FIT and TCX writers take it (fit_writer.h,
// tcx_writer.h), whatever it was made from: the device that recorded it, its sessions (one a
// sport), its laps, its samples and, for a course, the points named along it. Plain values in SI
// units; every value says whether it is there, so that a reading of 0 is written as 0 and a
// missing one is not written at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logger/points/logger_result.h"

// One sample of the activity.
struct ActivitySample {
    // What the sample holds.
    enum Has : uint16_t {
        kTime = 1,
        kPosition = 2,
        kAltitude = 4,
        kDistance = 8,
        kSpeed = 16,
        kHeartRate = 32,
        kCadence = 64,
        kTemperature = 128,
        kPower = 256,
        // The sample ends a pause: the device's timer stopped after the sample before it and
        // started again at this one.
        kEndsPause = 512,
    };
    uint16_t has = 0;
    int64_t time = 0;  // seconds since 1970 UTC
    double lat = 0;    // degrees
    double lon = 0;
    double distance = 0;    // metres from the start of the activity
    float altitude = 0;     // metres
    float speed = 0;        // metres a second
    float heartRate = 0;    // beats a minute
    float cadence = 0;      // turns (or steps) a minute, with its fraction
    float temperature = 0;  // degrees Celsius
    float power = 0;        // watts

    bool Holds(Has what) const { return (has & what) != 0; }
};

// The figures of a lap or a session; -1 for one that is not known.
struct ActivityTotals {
    double elapsedTime = -1;  // seconds from start to end
    double timerTime = -1;    // seconds the timer ran
    double distance = -1;     // metres
    double calories = -1;     // kilocalories
    double avgSpeed = -1;     // metres a second
    double maxSpeed = -1;
    double avgHeartRate = -1;
    double maxHeartRate = -1;
    double avgCadence = -1;
    double maxCadence = -1;
    double avgPower = -1;  // watts
    double maxPower = -1;
    double ascent = -1;  // metres
    double descent = -1;
    double normalizedPower = -1;  // watts
    // Of a pool swim: the lengths swum, and the swim stroke (the protocol's number).
    int32_t activeLengths = -1;
    int32_t swimStroke = -1;
};

// The protocol's lap triggers, the causes of a lap's end the files tell apart.
enum class ActivityLapTrigger : int32_t {
    kNone = -1,
    kManual = 0,
    kTime = 1,
    kDistance = 2,
    kPositionStart = 3,
    kPositionLap = 4,
    kPositionWaypoint = 5,
    kPositionMarked = 6,
    kSessionEnd = 7,
    kFitnessEquipment = 8,
    // TCX's own: the heart rate reached a mark; FIT has no such trigger.
    kHeartRate = 9,
};

// A lap: the samples from its start up to the start of the next lap of its session (the last
// lap up to the end of its session).
struct ActivityLap {
    int64_t start = 0;  // seconds since 1970 UTC
    int64_t end = 0;    // 0: where the next lap starts, or the session's last sample
    ActivityLapTrigger trigger = ActivityLapTrigger::kNone;
    // The device's own figures; the elapsed and timer time and the distance not given are
    // worked out from the samples when written.
    ActivityTotals totals;
};

// A session: one sport of the activity, from the start up to the start of the next session (the
// last up to the last sample).
struct ActivitySession {
    // The FIT protocol's sport and sub-sport numbers (activity_sports.h, fit_profile.h); -1 for no sub-sport.
    int32_t sport = 0;
    int32_t subSport = -1;
    int64_t start = 0;  // seconds since 1970 UTC
    int64_t end = 0;    // 0: its last sample
    ActivityTotals totals;
};

// A length of a pool, swum (active) or spent resting at the wall, as its device summed it up.
struct ActivityLength {
    int64_t start = 0;        // seconds since 1970 UTC
    double elapsedTime = -1;  // seconds; -1 for none, as the other figures
    double timerTime = -1;
    double avgSpeed = -1;  // metres a second
    int32_t strokes = -1;
    int32_t swimStroke = -1;  // the protocol's number
    bool active = true;
};

// A named point along a course (a placemark): where it is, and where along the course.
struct ActivityCoursePoint {
    std::u16string name;
    double lat = 0;
    double lon = 0;
    double distance = 0;  // metres from the course's start
    int64_t time = 0;     // seconds since 1970 UTC, 0 for none
    // The protocol's course point type: 0 generic, 1 summit, 2 valley, 3 water, 4 food,
    // 5 danger, 6 left, 7 right, 8 straight, 9 first aid, 10 to 13 the fourth to first category,
    // 14 hors category, 15 sprint (the order of TCX's point types too).
    int32_t type = 0;
};

// The device that recorded the activity; -1 (or empty) for what is not known.
struct ActivityDevice {
    int32_t manufacturer = -1;  // the protocol's maker number
    int32_t product = -1;
    int64_t serialNumber = -1;
    std::u16string productName;
};

struct ActivityDescription {
    // A course's name.
    std::u16string name;
    ActivityDevice device;
    // The time the file is made, seconds since 1970 UTC; 0 for the time of writing.
    int64_t created = 0;
    // In time order, like the laps (each lap inside a session) and the samples. An activity
    // without sessions is written as one session of the generic sport; a session without laps
    // as one lap.
    std::vector<ActivitySession> sessions;
    std::vector<ActivityLap> laps;
    // Of a pool swim, in time order; only FIT has a place for them.
    std::vector<ActivityLength> lengths;
    std::vector<ActivitySample> samples;
    // A course's, in their order along it.
    std::vector<ActivityCoursePoint> coursePoints;
};

// The name the program gives itself in the files it makes, as in the GPX files it writes.
constexpr const char* kActivityFileCreator = "TAVIK Fyndel Daze";
// This program's version, 1.0, as the FIT files' software version (scale 100).
constexpr int kActivityFileSoftwareVersion = 100;

// The writers' progress, 0 to 100; answering false cancels the writing.
using ActivityWriteProgress = std::function<bool(int percent)>;

// How a writing ended: kLoggerDone, kLoggerFileFailed (the file could not be made or written),
// kLoggerCancelled (the progress answered false), kLoggerNoData (nothing the file could hold).
// Only a completed file replaces the target; else it stays as it was, and the message says
// what went wrong, naming the file.
struct ActivityWriteOutcome {
    LoggerResult result = kLoggerDone;
    std::u16string message;
};

// The stretches of an activity as the writers lay them out, worked out once from its
// description: each session with the samples and laps it holds, each lap with its samples, and
// the totals of each that its description leaves out.
class ActivityLayout {
  public:
    struct Lap {
        const ActivityLap* given = nullptr;  // null: the session's one lap, made for it
        int64_t start = 0;
        int64_t end = 0;
        size_t firstSample = 0;  // its samples [firstSample, endSample)
        size_t endSample = 0;
        ActivityLapTrigger trigger = ActivityLapTrigger::kNone;
        ActivityTotals totals;
    };
    struct Session {
        ActivitySession given;
        size_t firstSample = 0;
        size_t endSample = 0;
        size_t firstLap = 0;  // its laps in Laps() [firstLap, firstLap + lapCount)
        size_t lapCount = 0;
        ActivityTotals totals;
    };

    explicit ActivityLayout(const ActivityDescription& activity);

    const std::vector<Session>& Sessions() const { return m_sessions; }
    const std::vector<Lap>& Laps() const { return m_laps; }
    // The index of the first and the last sample with a position in [first, end); end when
    // there is none.
    size_t FirstPositioned(size_t first, size_t end) const;
    size_t LastPositioned(size_t first, size_t end) const;
    // The earliest and the latest time of the samples, which a clock set back need not give
    // in order; 0 for none.
    int64_t FirstTime() const { return m_firstTime; }
    int64_t LastTime() const { return m_lastTime; }

  private:
    // Where the stretch before a session or lap ends: at the next one's start, else after its
    // own end, else nowhere (it takes the rest).
    static int64_t Boundary(int64_t nextStart, int64_t ownEnd);
    // A start and an end not given (0): the earliest and the latest time of the samples of
    // [first, end), so that a stretch holds each of its samples' times however its clock ran.
    void OwnTimes(size_t first, size_t end, int64_t* start, int64_t* last) const;
    // The totals given, and where they lack, the elapsed time from start to end, the timer time
    // (the steps between the samples, less those that end a pause) and the distance along
    // the samples [first, end) and the first sample after them.
    ActivityTotals Complete(const ActivityTotals& given, int64_t start, int64_t end, size_t first,
                            size_t endSample) const;
    // The first sample at or after the time, from `from` on (samples in time order).
    size_t SampleAt(int64_t time, size_t from) const;

    const ActivityDescription& m_activity;
    std::vector<Session> m_sessions;
    std::vector<Lap> m_laps;
    int64_t m_firstTime = 0;
    int64_t m_lastTime = 0;
};

// The times the points of a course are written with: their own where every sample has one,
// else times along their distances from the course's start at an even speed of its sport, from
// the time the file is made (devices follow a course by its times as well as its distances).
class ActivityCourseClock {
  public:
    ActivityCourseClock(const ActivityDescription& course, int64_t created);
    int64_t TimeOf(const ActivitySample& sample) const;
    int64_t TimeOf(const ActivityCoursePoint& point) const;

  private:
    int64_t TimeAt(double distance) const;

    bool m_ownTimes = true;
    int64_t m_start = 0;
    double m_speed = 1;  // metres a second
};

// The time the file is made: the description's, else now.
int64_t ActivityCreatedTime(const ActivityDescription& activity);

// The outcome of a file that could not be written: "The <kind> file <path> could not be
// written" and the system's reason for error (an errno value; 0 for none).
ActivityWriteOutcome ActivityWriteFailed(const char16_t* kind, const char16_t* path, int error);
// The outcome of a writing the progress cancelled.
ActivityWriteOutcome ActivityWriteCancelled(const char16_t* kind, const char16_t* path);
// The outcome of an activity that gives the file nothing to hold (what says why).
ActivityWriteOutcome ActivityWriteNothing(const char16_t* kind, const char16_t* path,
                                          const char16_t* what);

// Reports the progress of the sample at index of count when it reaches another percent; false
// when the progress cancels. A null progress (or an empty one) never cancels.
class ActivityProgressStep {
  public:
    ActivityProgressStep(const ActivityWriteProgress* progress, size_t count)
        : m_progress(progress && *progress ? progress : nullptr), m_count(count) {}
    bool At(size_t index) {
        if (!m_progress || (index & 1023) != 0) return true;
        const int percent = m_count ? static_cast<int>(index * 100 / m_count) : 100;
        if (percent == m_percent) return true;
        m_percent = percent;
        return (*m_progress)(percent);
    }
    bool Done() { return !m_progress || (*m_progress)(100); }

  private:
    const ActivityWriteProgress* m_progress;
    size_t m_count;
    int m_percent = -1;
};

// The protocol's sport number of an activity of the track points (LogPoint_S::activity): biking
// cycling, running running, walking walking, vehicle driving, swimming swimming, any other
// generic; the reverse of
// FitReader_ActivityOfSport.
int32_t ActivitySportOfTrackActivity(int32_t activity);

// TCX's name of a course point type (ActivityCoursePoint::type), "Generic" for one it has none
// of; and the type of such a name (placemark types as the TCX reader keeps them), 0 for another.
const char* ActivityCoursePointTypeName(int32_t type);
int32_t ActivityCoursePointTypeOf(const char16_t* name);

// The text of UTF-16 as UTF-8, cut at a character's start to at most maxBytes bytes.
std::string ActivityUtf8(const std::u16string& text, size_t maxBytes);
