/*
 * Prepares a described activity for writing. The layout divides its samples and laps among
 * sessions as consecutive ranges, and fills in the times and totals that were not given from the
 * samples. The course clock gives times to the points of a course that has none, from distance and
 * an even speed. The remaining functions word the outcomes of a write and translate sports, course
 * point types and text. A time of 0 and a negative total both mean not given.
 */
#include "logger/files/activity_description.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>

#include "base/units.h"
#include "base/utf_convert.h"
#include "logger/files/activity_sports.h"

namespace {

namespace fp = fitprofile;

bool Timed(const ActivitySample& s) {
    return s.Holds(ActivitySample::kTime);
}

// A course's even speed by its sport, in metres a second: what a rider, a runner or a walker
// keeps up for hours.
double CourseSpeed(int32_t sport) {
    // The speeds are written in km/h and divided into metres a second: 20 km/h becomes about 5.56.
    switch (sport) {
        case fp::sport::kCycling:
        case fp::sport::kEBiking:
            return 20 / units::kKmhPerMetreSecond;
        case fp::sport::kRunning:
            return 10 / units::kKmhPerMetreSecond;
        case fp::sport::kWalking:
        case fp::sport::kHiking:
            return 5 / units::kKmhPerMetreSecond;
        case fp::sport::kMotorcycling:
        case fp::sport::kDriving:
            return 60 / units::kKmhPerMetreSecond;
        default:
            return 15 / units::kKmhPerMetreSecond;
    }
}

// The course point types in the order of their numbers, by TCX's names.
constexpr const char* kCoursePointTypes[] = {
    "Generic",      "Summit",       "Valley",        "Water",     "Food",         "Danger",
    "Left",         "Right",        "Straight",      "First Aid", "4th Category", "3rd Category",
    "2nd Category", "1st Category", "Hors Category", "Sprint",
};
// A type's number is its index in the table, so the order of the names must not change; this count
// bounds both lookups.
constexpr int32_t kCoursePointTypeCount =
    static_cast<int32_t>(sizeof kCoursePointTypes / sizeof kCoursePointTypes[0]);

}  // namespace

// Two cursors, one over samples and one over laps, move only forward through the sessions, so no
// sample or lap falls into two of them. The laps keep pointers into the activity, which must
// therefore outlive the layout unchanged.
ActivityLayout::ActivityLayout(const ActivityDescription& activity) : m_activity(activity) {
    const std::vector<ActivitySample>& samples = activity.samples;
    for (const ActivitySample& s : samples) {
        if (!Timed(s)) continue;
        // Zero stands for no time seen yet, so it must not take part in the minimum.
        m_firstTime = m_firstTime == 0 ? s.time : std::min(m_firstTime, s.time);
        m_lastTime = std::max(m_lastTime, s.time);
    }
    std::vector<ActivitySession> sessions = activity.sessions;
    // An activity without sessions gets a blank one, which as the last takes every sample and lap.
    if (sessions.empty()) sessions.emplace_back();
    // Each session takes the samples and laps up to the next session's start, the first also
    // those before its own start: nothing of the activity is left out of its sessions.
    size_t sample = 0;
    size_t lap = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        Session s;
        s.given = sessions[i];
        const bool last = i + 1 == sessions.size();
        const int64_t next = last ? INT64_MAX : Boundary(sessions[i + 1].start, s.given.end);
        s.firstSample = sample;
        sample = SampleAt(next, sample);
        s.endSample = sample;
        const size_t firstLap = lap;
        while (lap < activity.laps.size() && (last || activity.laps[lap].start < next)) ++lap;
        // Must come before the laps are laid out, since the last lap may take its end from the
        // session's.
        OwnTimes(s.firstSample, s.endSample, &s.given.start, &s.given.end);
        s.firstLap = m_laps.size();
        size_t lapSample = s.firstSample;
        for (size_t k = firstLap; k < lap; ++k) {
            const ActivityLap& given = activity.laps[k];
            const bool lastLap = k + 1 == lap;
            const int64_t nextLap = lastLap ? 0 : activity.laps[k + 1].start;
            Lap l;
            l.given = &given;
            l.start = given.start;
            // A lap's own end comes first, then the next lap's start, and for the last lap the
            // session's end. With laps starting at 100 and 160 and no ends given, the first ends
            // at 160.
            l.end = given.end != 0 ? given.end : lastLap ? s.given.end : nextLap;
            l.firstSample = lapSample;
            // The last lap takes all samples left in the session; an earlier one is held within
            // the session even if the next lap's start lies beyond it.
            lapSample = lastLap
                            ? s.endSample
                            : std::min(SampleAt(Boundary(nextLap, l.end), lapSample), s.endSample);
            l.endSample = lapSample;
            OwnTimes(l.firstSample, l.endSample, &l.start, &l.end);
            l.trigger = given.trigger;
            l.totals = Complete(given.totals, l.start, l.end, l.firstSample, l.endSample);
            m_laps.push_back(l);
        }
        // A session without laps gets one lap over its whole range, so each session has at least
        // one. Its totals come from the session's given ones.
        if (firstLap == lap) {
            Lap l;
            l.start = s.given.start;
            l.end = s.given.end;
            l.firstSample = s.firstSample;
            l.endSample = s.endSample;
            l.trigger = ActivityLapTrigger::kSessionEnd;
            l.totals = Complete(s.given.totals, l.start, l.end, l.firstSample, l.endSample);
            m_laps.push_back(l);
        }
        s.lapCount = m_laps.size() - s.firstLap;
        s.totals = Complete(s.given.totals, s.given.start, s.given.end, s.firstSample, s.endSample);
        m_sessions.push_back(s);
    }
}

// Gives the first time that no longer belongs to a stretch. If the next start is unknown and the
// stretch ends at 500, that is 501, so a sample at 500 still belongs to it. With neither known,
// the stretch takes all that is left.
int64_t ActivityLayout::Boundary(int64_t nextStart, int64_t ownEnd) {
    return nextStart != 0 ? nextStart : ownEnd != 0 ? ownEnd + 1 : INT64_MAX;
}

// Fills only the missing one of the two times, from the earliest and latest timed samples of the
// range. With no timed sample, a missing end becomes the start, and a missing start stays 0.
void ActivityLayout::OwnTimes(size_t first, size_t end, int64_t* start, int64_t* last) const {
    if (*start != 0 && *last != 0) return;
    const std::vector<ActivitySample>& samples = m_activity.samples;
    int64_t earliest = 0, latest = 0;
    for (size_t k = first; k < end; ++k) {
        if (!Timed(samples[k])) continue;
        earliest = earliest == 0 ? samples[k].time : std::min(earliest, samples[k].time);
        latest = std::max(latest, samples[k].time);
    }
    if (*start == 0) *start = earliest;
    if (*last == 0) *last = latest != 0 ? latest : *start;
}

// Samples without a time are stepped over and so stay with the stretch before. A sample exactly at
// the time is where the next stretch begins.
size_t ActivityLayout::SampleAt(int64_t time, size_t from) const {
    const std::vector<ActivitySample>& samples = m_activity.samples;
    while (from < samples.size() && (!Timed(samples[from]) || samples[from].time < time)) ++from;
    return from;
}

// Given totals are kept as they are; only negative ones are worked out. The distance is the
// difference between two running distances, the timer a sum of steps cut to the stretch.
ActivityTotals ActivityLayout::Complete(const ActivityTotals& given, int64_t start, int64_t end,
                                        size_t first, size_t endSample) const {
    ActivityTotals t = given;
    if (t.elapsedTime < 0 && start != 0 && end >= start)
        t.elapsedTime = static_cast<double>(end - start);
    // With both totals given, the samples need not be walked.
    if (t.timerTime >= 0 && t.distance >= 0) return t;
    const std::vector<ActivitySample>& samples = m_activity.samples;
    // The step to the sample after the stretch belongs to it when that sample is where the
    // stretch ends (the next lap's first): the laps' times and distances then add up.
    size_t stop = endSample;
    // If a lap ends at 160, its last sample stands at 950 m and the next lap's first, at 160, at
    // 1000 m, the lap's distance runs to 1000 m. Stopping at 950 would lose 50 m between the laps.
    if (stop < samples.size() && Timed(samples[stop]) && samples[stop].time <= end) ++stop;
    const ActivitySample* from = nullptr;
    const ActivitySample* to = nullptr;
    for (size_t k = first; k < stop; ++k) {
        const ActivitySample& s = samples[k];
        if (s.Holds(ActivitySample::kDistance)) {
            if (!from) from = &s;
            to = &s;
        }
    }
    // The timer runs over the part within the stretch of each step between samples, those into
    // its first sample and out of its last too, but for the steps that end a pause.
    double timer = 0;
    const ActivitySample* before = nullptr;
    // Looks back for the last timed sample before the stretch, where the step into it begins. The
    // index is tested before it is lowered, so the unsigned count never reads below 0.
    for (size_t k = first; k-- > 0 && !before;) {
        if (Timed(samples[k])) before = &samples[k];
    }
    for (size_t k = first; k < samples.size(); ++k) {
        const ActivitySample& s = samples[k];
        if (!Timed(s)) continue;
        if (before && !s.Holds(ActivitySample::kEndsPause)) {
            // For a stretch of 100 to 160 with samples at 95, 105, 155 and 165, the steps give 5,
            // 50 and 5 seconds: 60 in all, with nothing counted outside the stretch.
            const int64_t a = std::max(before->time, start), b = std::min(s.time, end);
            if (b > a) timer += static_cast<double>(b - a);
        }
        // Moves on even after a step that ended a pause, so that the next step is measured from
        // the resumption.
        before = &s;
        // The walk goes past the stretch's own samples until one reaches its end, so that the step
        // out of it is counted.
        if (k >= endSample && s.time >= end) break;
    }
    if (t.timerTime < 0) t.timerTime = timer;
    // A distance that runs backwards gives 0. Without any sample holding a distance, the total
    // stays negative, as not given.
    if (t.distance < 0 && from) t.distance = std::max(0.0, to->distance - from->distance);
    return t;
}

size_t ActivityLayout::FirstPositioned(size_t first, size_t end) const {
    for (size_t k = first; k < end; ++k) {
        if (m_activity.samples[k].Holds(ActivitySample::kPosition)) return k;
    }
    // The end of the range stands for none found, here and in the search from the back.
    return end;
}

size_t ActivityLayout::LastPositioned(size_t first, size_t end) const {
    // The counter stays one above the index read, so that an unsigned value can count down to a
    // range that begins at 0.
    for (size_t k = end; k > first; --k) {
        if (m_activity.samples[k - 1].Holds(ActivitySample::kPosition)) return k - 1;
    }
    return end;
}

ActivityCourseClock::ActivityCourseClock(const ActivityDescription& course, int64_t created)
    : m_start(created) {
    // A single sample without a time makes the whole course use estimated times, so that its
    // samples do not mix two clocks.
    for (const ActivitySample& s : course.samples) m_ownTimes = m_ownTimes && Timed(s);
    m_speed =
        CourseSpeed(course.sessions.empty() ? fp::sport::kGeneric : course.sessions.front().sport);
}

int64_t ActivityCourseClock::TimeAt(double distance) const {
    // For cycling, 10000 m at 20 km/h lies 1800 seconds after the start. A negative distance gives
    // the start itself.
    return m_start + static_cast<int64_t>(std::llround(std::max(0.0, distance) / m_speed));
}

int64_t ActivityCourseClock::TimeOf(const ActivitySample& sample) const {
    return m_ownTimes ? sample.time : TimeAt(sample.distance);
}

int64_t ActivityCourseClock::TimeOf(const ActivityCoursePoint& point) const {
    return m_ownTimes && point.time != 0 ? point.time : TimeAt(point.distance);
}

int64_t ActivityCreatedTime(const ActivityDescription& activity) {
    // Without a creation time this is the present second, so two calls may differ; a writer that
    // needs one value throughout should keep the first.
    return activity.created != 0 ? activity.created : static_cast<int64_t>(std::time(nullptr));
}

ActivityWriteOutcome ActivityWriteFailed(const char16_t* kind, const char16_t* path, int error) {
    ActivityWriteOutcome outcome;
    outcome.result = kLoggerFileFailed;
    outcome.message = u"The " + std::u16string(kind) + u" file " +
                      std::u16string(path ? path : u"") + u" could not be written";
    // The error is an errno number; 0 means no reason is known, and the message ends without one.
    if (error != 0) {
        const char* reason = std::strerror(error);
        outcome.message += u": " + quvoUtf8ToUtf16String(reason, std::strlen(reason));
    }
    outcome.message += u".";
    return outcome;
}

ActivityWriteOutcome ActivityWriteCancelled(const char16_t* kind, const char16_t* path) {
    ActivityWriteOutcome outcome;
    outcome.result = kLoggerCancelled;
    outcome.message = u"The writing of the " + std::u16string(kind) + u" file " +
                      std::u16string(path ? path : u"") + u" was cancelled; nothing was written.";
    return outcome;
}

ActivityWriteOutcome ActivityWriteNothing(const char16_t* kind, const char16_t* path,
                                          const char16_t* what) {
    ActivityWriteOutcome outcome;
    outcome.result = kLoggerNoData;
    outcome.message = u"The " + std::u16string(kind) + u" file " +
                      std::u16string(path ? path : u"") + u" was not written: " + what;
    return outcome;
}

// The two numberings differ, so each activity is mapped by hand; one that is not listed gives 0.
int32_t ActivitySportOfTrackActivity(int32_t activity) {
    switch (activity) {
        case 2:
            return fp::sport::kCycling;
        case 3:
            return fp::sport::kRunning;
        case 4:
            return fp::sport::kWalking;
        case 5:
            return fp::sport::kDriving;
        case 7:
            return fp::sport::kSwimming;
        default:
            return 0;
    }
}

// A number outside the table gets the first name, Generic, so the result is never null.
const char* ActivityCoursePointTypeName(int32_t type) {
    return type >= 0 && type < kCoursePointTypeCount ? kCoursePointTypes[type]
                                                     : kCoursePointTypes[0];
}

// The match is exact, case and spaces included. A null or unknown name gives 0, the number of
// Generic.
int32_t ActivityCoursePointTypeOf(const char16_t* name) {
    if (!name) return 0;
    const std::u16string text(name);
    for (int32_t type = 0; type < kCoursePointTypeCount; ++type) {
        const char* n = kCoursePointTypes[type];
        if (text == std::u16string(n, n + std::strlen(n))) return type;
    }
    return 0;
}

std::string ActivityUtf8(const std::u16string& text, size_t maxBytes) {
    std::string utf8 = quvoUtf16ToUtf8String(text.c_str(), text.size());
    if (utf8.size() <= maxBytes) return utf8;
    // The byte at this position is the first to be dropped. If it continues a character, the cut
    // moves back to that character's first byte: "aé" takes 3 bytes, and at most 2 leaves "a"
    // rather than half of the "é".
    size_t keep = maxBytes;
    while (keep > 0 && (static_cast<unsigned char>(utf8[keep]) & 0xC0) == 0x80) --keep;
    utf8.resize(keep);
    return utf8;
}
