#include "logger/files/fit/fit_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/file_wrappers.h"
#include "base/units.h"
#include "base/utf_convert.h"
#include "logger/files/counted_text.h"
#include "logger/files/fit/fit_heart_rates.h"
#include "logger/files/fit/fit_messages.h"
#include "logger/files/fit/fit_profile.h"
#include "logger/files/log_point_buffer_sink.h"
#include "logger/files/timer_pauses.h"
#include "logger/files/track_point_order.h"
#include "store/projects/project_trace.h"
#include "store/values/geo_pos.h"

namespace {

namespace fp = fitprofile;
using namespace fitmessages;  // NOLINT(google-build-using-namespace): its slots name the values

constexpr double kDegreesPerSemicircle = 180.0 / 2147483648.0;
constexpr double kMetresPerSecondToKmh = units::kKmhPerMetreSecond;
// What no device on or above the earth records.
constexpr double kLowestHeight = -500;
constexpr double kHighestHeight = 20000;
constexpr double kFastestKmh = LogTrackPointOrder::kFastestKmh;
// No heart beats so often: devices write it for none.
constexpr double kNoHeartRate = 255;
// The reader's mark on a point whose record it counted as holding a value no device records.
constexpr uint8_t kCountedAbsurd = 1;
// No activity lasts longer than a week; one whose sessions tell how long it lasted may run past
// them by an hour, or by as long again.
constexpr int64_t kLongestActivity = 7 * 86400;
constexpr int64_t kSessionSlack = 3600;
// A way this long, covered faster than any vehicle, is no way an activity went.
constexpr double kShortestImplausibleKm = 10;

// A value as a point holds it; 0 for one no float holds (a field a file declared as a float of
// 64 bits).
float Float(double value) {
    return std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

double Degrees(double semicircles) {
    return semicircles * kDegreesPerSemicircle;
}

double Height(double raw) {
    return raw / fp::kAltitudeScale - fp::kAltitudeOffset;
}

// A position on the globe of two fields; false for none, one beyond the globe or exactly 0,0.
enum class Position { kNone, kOffGlobe, kOn };
Position PositionOf(const Values& v, double* lat, double* lon) {
    if (!v.Has(kLat) || !v.Has(kLon)) return Position::kNone;
    if (v.Get(kLat) == 0 && v.Get(kLon) == 0) return Position::kOffGlobe;
    *lat = Degrees(v.Get(kLat));
    *lon = Degrees(v.Get(kLon));
    return std::fabs(*lat) <= 90 && std::fabs(*lon) <= 180 ? Position::kOn : Position::kOffGlobe;
}

// A FIT time as it counts: the device's own clock taken to calendar time where the file
// correlates them.
struct FitClock {
    bool correlated = false;
    // What a time of the device's clock adds to become a FIT time.
    double offset = 0;

    // Seconds since 1970; false when the time is no calendar time.
    bool Seconds(double fitTime, int64_t* seconds, bool* mapped = nullptr) const {
        if (correlated && fitTime >= 0 && fitTime < fp::kFirstCalendarTime) {
            if (mapped) *mapped = true;
            fitTime += offset;
        }
        return CalendarTime(fitTime, seconds);
    }
};

// What the first pass over a FIT file learns of it, for the reading of its records: its
// sessions and where they end, the clock of its records, what it says of its sport and when it
// was made.
struct FitFilePlan {
    FitClock clock;
    // A time its records lie near (the time it was made, where its records agree), 0 for none.
    int64_t reference = 0;
    // Whether its records have times: a record without one then sits nowhere in time.
    bool recordsTimed = false;
    // Its sport, for a file without sessions: of its sport message, else its course, else its
    // first lap; -1 for none.
    int32_t sport = -1;
    // Its sessions (also in the notes, from sessionBase on), where each session's message lies,
    // and where each session's records begin by their times (0 where unknown).
    size_t sessionBase = 0;
    std::vector<int64_t> sessionAt;
    std::vector<int64_t> sessionStart;
    // Whether the sessions' messages lie among the records, each after its own: the records
    // up to a session's message are that session's. Otherwise (all after the records) the
    // records go by their times.
    bool sessionsAmongRecords = false;
    // Where records without a time lie where the file's records have none (a pool swim writes a
    // record as each length ends): at the ends of its lengths, one a record in file order.
    std::vector<std::pair<int64_t, uint16_t>> lengthEnds;
    // The pauses of its timer (LogTimer_Pauses), in order and apart.
    std::vector<TimerSpan> pauses;
    // Where its records lie that its sessions explain (seconds since 1970; none where from is not
    // below to): the span of the sessions the records explain, an hour wider each way. A record
    // beyond it is left out.
    double keepFrom = 0;
    double keepTo = 0;
};

// What the track points kept of a FIT file span: from its first time to its last, and the way
// from each positioned point to the next.
struct KeptSpan {
    int32_t points = 0;
    int64_t first = 0;
    int64_t last = 0;
    double km = 0;
    bool placed = false;
    double lat = 0;
    double lon = 0;

    void Add(const LogPoint_S& p) {
        if (p.time != 0) {
            if (points++ == 0) first = p.time;
            last = std::max(last, p.time);
        }
        if (!p.HasPosition()) return;
        if (placed) km += GeoDistanceKm(lon, lat, p.lon, p.lat);
        placed = true;
        lat = p.lat;
        lon = p.lon;
    }
};

// A calendar day of a time in seconds since 1970, as 2021-06-05 (UTC).
std::u16string DateText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm day{};
    if (!gmtime_r(&t, &day)) return DecimalText(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1,
                  day.tm_mday);
    return std::u16string(text, text + std::strlen(text));
}

// A span of seconds as days (from two on), hours and minutes, or minutes and seconds.
std::u16string DurationText(int64_t seconds) {
    if (seconds >= 2 * 86400) return DecimalText(seconds / 86400) + u" days";
    if (seconds >= 3600)
        return DecimalText(seconds / 3600) + u" h " + DecimalText(seconds % 3600 / 60) + u" min";
    return DecimalText(seconds / 60) + u" min " + DecimalText(seconds % 60) + u" s";
}

// A time of seconds and thousandths, rounded to the nearest thousandth.
std::pair<int64_t, uint16_t> SecondsAndThousandths(double seconds) {
    const int64_t thousandths = std::llround(seconds * 1000);
    return {thousandths / 1000, static_cast<uint16_t>(thousandths % 1000)};
}

// The first pass: only the messages a plan needs are decoded, and no CRC is computed.
class FitPlanner : public FitWalker {
  public:
    FitPlanner(FILE* file, FitReadNotes& notes) : FitWalker(file, false), m_notes(notes) {}

    std::vector<FitFilePlan> TakePlans() { return std::move(m_plans); }
    // A chest strap's heart rates stored apart from the records, for the records without one:
    // of every FIT file of the file, as the records of every one take them.
    FitHeartRates TakeHeartRates() { return std::move(m_heartRates); }

  protected:
    bool Decodes(uint16_t message) const override {
        switch (message) {
            case fp::kFileIdMessage:
            case fp::kSport:
            case fp::kSession:
            case fp::kLap:
            case fp::kLength:
            case fp::kCourse:
            case fp::kTimestampCorrelation:
            case fp::kUserProfile:
            case fp::kZonesTarget:
            case fp::kEvent:
            case fp::kHeartRates:
                return true;
            default:
                return false;
        }
    }

    void FitFileBegins(int32_t index) override {
        m_plans.emplace_back();
        m_file = Planned();
        m_file.index = index;
        m_plans.back().sessionBase = m_notes.sessions.size();
    }

    void Message(uint16_t message, const Values& v, int64_t at) override {
        FitFilePlan& plan = m_plans.back();
        switch (message) {
            case fp::kRecord:
                m_file.lastRecordAt = at;
                if (v.Has(kTime)) {
                    RecordTime(v.Get(kTime));
                } else {
                    ++m_file.untimedRecords;
                }
                if (v.Has(kTime))
                    ++(v.Get(kTime) >= fp::kFirstCalendarTime ? m_file.calendarTimes
                                                              : m_file.deviceClockTimes);
                // Measured against the creation time as it stands in the file: both of the
                // file's own clock once they are calendar times.
                if (m_file.created >= fp::kFirstCalendarTime && v.Has(kTime) &&
                    v.Get(kTime) >= fp::kFirstCalendarTime)
                    ++(std::fabs(v.Get(kTime) - m_file.created) > LogTrackPointOrder::kYearSeconds
                           ? m_file.recordsAway
                           : m_file.recordsNear);
                break;
            case fp::kFileIdMessage:
                if (!m_file.created && v.Has(kStartTime)) m_file.created = v.Get(kStartTime);
                if (!m_fileIdSeen) ReadDevice(v);
                break;
            case fp::kSport:
                if (m_file.sportMessage < 0) m_file.sportMessage = v.Int(kSport, -1);
                break;
            case fp::kCourse:
                if (m_file.courseSport < 0) m_file.courseSport = v.Int(kSport, -1);
                break;
            case fp::kTimestampCorrelation:
                if (!plan.clock.correlated && v.Has(kTime) && v.Has(kSystemTime)) {
                    plan.clock.correlated = true;
                    plan.clock.offset = v.Get(kTime) - v.Get(kSystemTime);
                }
                break;
            case fp::kSession:
                m_file.sessions.push_back(Stretch(v));
                plan.sessionAt.push_back(at);
                break;
            case fp::kLap:
                m_file.laps.push_back(Stretch(v));
                m_file.lapEnds.emplace_back();
                m_file.lapEnds.back().has = PositionOf(v, &m_file.lapEnds.back().lat,
                                                       &m_file.lapEnds.back().lon) == Position::kOn;
                m_file.lapEnds.back().trigger = v.Int(kTrigger, -1);
                break;
            case fp::kLength:
                m_file.lengths.push_back(Length(v));
                break;
            case fp::kZonesTarget:
            case fp::kUserProfile:
                ReadThresholds(message, v);
                break;
            case fp::kEvent:
                if (v.Int(kEvent, -1) == fp::event::kTimer && v.Has(kTime)) {
                    const int type = v.Int(kEventType, -1);
                    const bool stop = type == fp::event::kStop || type == fp::event::kStopAll ||
                                      type == fp::event::kStopDisable ||
                                      type == fp::event::kStopDisableAll;
                    m_file.timerStoppedAt = stop ? v.Get(kTime) : -1;
                    if (stop || type == fp::event::kStart) TimerEvent(v.Get(kTime), stop);
                }
                break;
            case fp::kHeartRates:
                m_heartRates.Add(v);
                break;
            default:
                break;
        }
    }

    void FitFileEnds(const FitFileEnd&) override {
        FitFilePlan& plan = m_plans.back();
        plan.recordsTimed =
            m_file.calendarTimes > 0 || (plan.clock.correlated && m_file.deviceClockTimes > 0);
        for (const RawLength& r : m_file.lengths) {
            FitLength length = r.values;
            if (r.start < 0 || !plan.clock.Seconds(r.start, &length.start)) length.start = 0;
            m_notes.lengths.push_back(length);
            if (length.start != 0 && !plan.recordsTimed)
                plan.lengthEnds.push_back(SecondsAndThousandths(static_cast<double>(length.start) +
                                                                std::max(0.0, length.elapsedTime)));
        }
        // The last record of records without times lies at the end of its length.
        int64_t last = LastTime(plan.clock);
        const size_t placed = std::min(m_file.untimedRecords, plan.lengthEnds.size());
        if (!plan.recordsTimed && placed > 0)
            last = std::max(last, plan.lengthEnds[placed - 1].first);
        std::vector<FitStretch> sessions = Place(m_file.sessions, plan.clock, last);
        const std::vector<RecordDay> days = RecordDays(plan.clock);
        m_notes.unexplainedStretches += LeaveOutUnexplained(sessions, days);
        for (const FitStretch& stretch : sessions) {
            FitSession s;
            static_cast<FitStretch&>(s) = stretch;
            m_notes.sessions.push_back(s);
            plan.sessionStart.push_back(static_cast<int64_t>(s.start));
        }
        std::vector<FitStretch> laps = Place(m_file.laps, plan.clock, last, &sessions);
        m_notes.unexplainedStretches += LeaveOutUnexplained(laps, days);
        KeepRecords(plan, sessions, laps, days);
        TileLaps(sessions, laps);
        PlanPauses(plan, sessions, laps);
        for (size_t i = 0; i < m_file.laps.size(); ++i) {
            FitLap lap;
            static_cast<FitStretch&>(lap) = laps[i];
            lap.hasEndPosition = m_file.lapEnds[i].has;
            if (lap.hasEndPosition) {
                lap.endLat = m_file.lapEnds[i].lat;
                lap.endLon = m_file.lapEnds[i].lon;
            }
            lap.trigger = m_file.lapEnds[i].trigger;
            m_notes.laps.push_back(lap);
        }
        const size_t n = plan.sessionAt.size();
        plan.sessionsAmongRecords = n >= 2 && plan.sessionAt[n - 2] < m_file.lastRecordAt;
        plan.sport = m_file.sportMessage >= 0  ? m_file.sportMessage
                     : m_file.courseSport >= 0 ? m_file.courseSport
                     : !m_file.laps.empty()    ? m_file.laps.front().values.sport
                                               : -1;
        plan.reference = Reference(plan);
    }

    void NoFitAfter(int64_t, int64_t) override {}

  private:
    // A lap or session as the message gives it: its times still of the file's clock.
    struct RawStretch {
        double start = -1;
        double end = -1;
        FitStretch values;
    };
    struct LapEnd {
        bool has = false;
        double lat = 0;
        double lon = 0;
        int32_t trigger = -1;
    };
    struct RawLength {
        double start = -1;
        FitLength values;
    };
    // A start or stop of the timer, its time still of the file's clock, with the time of the
    // record before it in the file and of the first record after a stop (-1 for none).
    struct RawTimerEvent {
        double time = -1;
        bool stop = false;
        double recordBefore = -1;
        double recordAfter = -1;
    };
    // What the pass has met in the FIT file being read.
    struct Planned {
        int32_t index = 0;
        double created = 0;
        int32_t sportMessage = -1;
        int32_t courseSport = -1;
        int64_t lastRecordAt = -1;
        // The time of its last record that gives one, and of the timer's stop that ended it (-1
        // for none: the timer's last event started it).
        double lastRecordTime = -1;
        double timerStoppedAt = -1;
        // The first and the latest time of its records, the steps forward between them longer
        // than a second (recording gaps), and the timer's starts and stops with the stop that
        // still waits for a record after it.
        double firstRecordTime = -1;
        double latestRecordTime = -1;
        std::vector<std::pair<double, double>> gaps;
        std::vector<RawTimerEvent> timerEvents;
        size_t stopAwaitingRecord = SIZE_MAX;
        // The records' times by day (of the file's clock): how many, the first and the last.
        struct Day {
            int64_t records = 0;
            double first = 0;
            double last = 0;
        };
        std::map<int64_t, Day> recordDays;
        size_t untimedRecords = 0;
        // Records within a year of the creation time and further off it, by their times.
        size_t recordsNear = 0;
        size_t recordsAway = 0;
        // Records with a calendar time, and with a time of the device's own clock.
        size_t calendarTimes = 0;
        size_t deviceClockTimes = 0;
        std::vector<RawStretch> sessions;
        std::vector<RawStretch> laps;
        std::vector<LapEnd> lapEnds;
        std::vector<RawLength> lengths;
    };

    RawStretch Stretch(const Values& v) const {
        RawStretch r;
        if (v.Has(kStartTime)) r.start = v.Get(kStartTime);
        if (v.Has(kTime)) r.end = v.Get(kTime);
        FitStretch& s = r.values;
        s.sport = v.Int(kSport, -1);
        s.subSport = v.Int(kSubSport, -1);
        const auto figure = [&v](Slot slot, double scale, double& out) {
            if (v.Has(slot)) out = v.Get(slot) / scale;
        };
        ActivityTotals& t = s.totals;
        figure(kElapsedTime, fp::kTimeScale, t.elapsedTime);
        figure(kTimerTime, fp::kTimeScale, t.timerTime);
        figure(kDistance, fp::kDistanceScale, t.distance);
        figure(kAvgHeartRate, 1, t.avgHeartRate);
        figure(kMaxHeartRate, 1, t.maxHeartRate);
        figure(kAvgCadence, 1, t.avgCadence);
        figure(kMaxCadence, 1, t.maxCadence);
        figure(kAvgPower, 1, t.avgPower);
        figure(kMaxPower, 1, t.maxPower);
        figure(kNormalizedPower, 1, s.normalizedPower);
        figure(v.Has(kEnhancedAvgSpeed) ? kEnhancedAvgSpeed : kAvgSpeed, fp::kSpeedScale,
               t.avgSpeed);
        figure(v.Has(kEnhancedMaxSpeed) ? kEnhancedMaxSpeed : kMaxSpeed, fp::kSpeedScale,
               t.maxSpeed);
        figure(kAscent, 1, t.ascent);
        figure(kCalories, 1, t.calories);
        s.activeLengths = v.Int(kActiveLengths, -1);
        s.swimStroke = v.Int(kSwimStroke, -1);
        s.fitFile = m_file.index;
        return r;
    }

    RawLength Length(const Values& v) const {
        RawLength r;
        if (v.Has(kStartTime)) r.start = v.Get(kStartTime);
        FitLength& l = r.values;
        if (v.Has(kElapsedTime)) l.elapsedTime = v.Get(kElapsedTime) / fp::kTimeScale;
        if (v.Has(kTimerTime)) l.timerTime = v.Get(kTimerTime) / fp::kTimeScale;
        if (v.Has(kAvgSpeed)) l.avgSpeed = v.Get(kAvgSpeed) / fp::kSpeedScale;
        l.strokes = v.Int(kStrokes, -1);
        l.swimStroke = v.Int(kSwimStroke, -1);
        l.active = v.Int(kLengthType, fp::length::kActive) == fp::length::kActive;
        l.fitFile = m_file.index;
        return r;
    }

    void RecordTime(double time) {
        Planned::Day& day = m_file.recordDays[static_cast<int64_t>(std::floor(time / 86400))];
        day.first = day.records++ == 0 ? time : std::min(day.first, time);
        day.last = std::max(day.last, time);
        m_file.lastRecordTime = time;
        if (m_file.firstRecordTime < 0) m_file.firstRecordTime = time;
        if (m_file.latestRecordTime >= 0 && time > m_file.latestRecordTime + 1)
            m_file.gaps.emplace_back(m_file.latestRecordTime, time);
        m_file.latestRecordTime = std::max(m_file.latestRecordTime, time);
        const size_t k = m_file.stopAwaitingRecord;
        if (k < m_file.timerEvents.size() && time > m_file.timerEvents[k].time) {
            m_file.timerEvents[k].recordAfter = time;
            m_file.stopAwaitingRecord = SIZE_MAX;
        }
    }

    void TimerEvent(double time, bool stop) {
        m_file.timerEvents.push_back({time, stop, m_file.lastRecordTime, -1});
        m_file.stopAwaitingRecord = stop ? m_file.timerEvents.size() - 1 : SIZE_MAX;
    }

    // The pauses of the timer where its events put them, as far as the timer times of the
    // sessions and laps allow: a stop to the start again; a stop no start followed to the end,
    // the records after it running the timer again unless a total says otherwise; before the
    // first start, and from the record before a start no stop came before; the recording's gaps
    // where the events leave the totals short.
    void PlanPauses(FitFilePlan& plan, const std::vector<FitStretch>& sessions,
                    const std::vector<FitStretch>& laps) {
        constexpr double kNone = -std::numeric_limits<double>::infinity();
        constexpr double kAll = std::numeric_limits<double>::infinity();
        const auto seconds = [&plan](double raw, double none) {
            int64_t s = 0;
            return raw >= 0 && plan.clock.Seconds(raw, &s) ? static_cast<double>(s) : none;
        };
        TimerClues clues;
        enum { kUnknown, kRunning, kStopped } state = kUnknown;
        double stoppedAt = 0, soon = 0;
        for (const RawTimerEvent& e : m_file.timerEvents) {
            const double t = seconds(e.time, 0);
            if (t == 0) continue;
            if (e.stop) {
                if (state != kStopped) {
                    stoppedAt = t;
                    soon = seconds(e.recordAfter, 0);
                }
                state = kStopped;
                continue;
            }
            if (state == kStopped && t > stoppedAt) clues.events.push_back({stoppedAt, t});
            if (state == kUnknown) clues.loneStarts.push_back({kNone, t});
            if (state == kRunning) clues.loneStarts.push_back({seconds(e.recordBefore, kNone), t});
            state = kRunning;
        }
        if (state == kStopped) {
            clues.openStops.push_back({stoppedAt, kAll});
            clues.soon.push_back(soon);
        }
        const double first = seconds(m_file.firstRecordTime, 0);
        if (first != 0) {
            clues.gaps.push_back({kNone, first});
            clues.gaps.push_back({seconds(m_file.latestRecordTime, first), kAll});
        }
        for (const auto& [from, to] : m_file.gaps) {
            const double a = seconds(from, 0), b = seconds(to, 0);
            if (a != 0 && b > a) clues.gaps.push_back({a, b});
        }
        const auto stretches = [](const std::vector<FitStretch>& placed) {
            std::vector<TimerStretch> out;
            for (const FitStretch& s : placed) {
                if (s.start != 0) out.push_back({s.start, s.end, s.totals.timerTime});
            }
            return out;
        };
        std::vector<TimerStretch> told = stretches(sessions);
        for (TimerStretch& s : told) s.end = std::max(s.end, s.start);
        // A file without sessions tells no timer time: its events alone.
        if (told.empty()) told.push_back({kNone, kAll, -1});
        plan.pauses = LogTimer_Pauses(told, stretches(laps), clues);
        for (const TimerSpan& p : plan.pauses)
            m_notes.timerPauses.push_back({p.from, p.to, m_file.index});
    }

    // The records of a day: where they lie (calendar times) and how many.
    struct RecordDay {
        double from = 0;
        double to = 0;
        int64_t records = 0;
    };

    // The records' days as calendar times, in order.
    std::vector<RecordDay> RecordDays(const FitClock& clock) const {
        std::vector<RecordDay> days;
        for (const auto& [day, d] : m_file.recordDays) {
            int64_t a = 0, b = 0;
            if (clock.Seconds(d.first, &a) && clock.Seconds(d.last, &b))
                days.push_back({static_cast<double>(a), static_cast<double>(b), d.records});
        }
        std::sort(days.begin(), days.end(),
                  [](const RecordDay& x, const RecordDay& y) { return x.from < y.from; });
        return days;
    }

    // Leaves out (its start and end 0) each stretch that the records cannot explain: one with no
    // record within an hour of it, or one that reaches more than a week beyond the records
    // within it. How many were left out.
    static int32_t LeaveOutUnexplained(std::vector<FitStretch>& stretches,
                                       const std::vector<RecordDay>& days) {
        if (days.empty()) return 0;
        int32_t leftOut = 0;
        for (FitStretch& s : stretches) {
            if (s.start == 0) continue;
            const double from = s.start - kSessionSlack,
                         to = std::max(s.start, s.end) + kSessionSlack;
            // The records' days that reach into the stretch.
            auto it = std::lower_bound(days.begin(), days.end(), from,
                                       [](const RecordDay& d, double t) { return d.to < t; });
            TimerSpan within{0, 0};
            bool any = false;
            for (; it != days.end() && it->from <= to; ++it) {
                if (it->to < from) continue;
                within = any ? TimerSpan{std::min(within.from, it->from),
                                         std::max(within.to, it->to)}
                             : TimerSpan{it->from, it->to};
                any = true;
            }
            if (any && s.start >= within.from - kLongestActivity &&
                s.end <= within.to + kLongestActivity)
                continue;
            s.start = 0;
            s.end = 0;
            ++leftOut;
        }
        return leftOut;
    }

    // The records kept: those within an hour of the sessions the records explain, else of the
    // laps they explain, else of the run of records (none a week after the one before) that
    // holds the most of them: no activity lasts longer than a week.
    static void KeepRecords(FitFilePlan& plan, const std::vector<FitStretch>& sessions,
                            const std::vector<FitStretch>& laps,
                            const std::vector<RecordDay>& days) {
        TimerSpan keep{0, 0};
        for (const std::vector<FitStretch>* stretches : {&sessions, &laps}) {
            for (const FitStretch& s : *stretches) {
                if (s.start == 0) continue;
                keep = keep.to > keep.from ? TimerSpan{std::min(keep.from, s.start),
                                                       std::max(keep.to, s.end)}
                                           : TimerSpan{s.start, std::max(s.start + 1, s.end)};
            }
            if (keep.to > keep.from) break;
        }
        if (!(keep.to > keep.from) && !days.empty()) keep = LargestRun(days);
        if (!(keep.to > keep.from)) return;
        plan.keepFrom = keep.from - kSessionSlack;
        plan.keepTo = keep.to + kSessionSlack;
    }

    // The run of the records' days, none more than a week after the one before, that holds the
    // most records.
    static TimerSpan LargestRun(const std::vector<RecordDay>& days) {
        TimerSpan best{0, 0}, run{0, 0};
        int64_t most = 0, inRun = 0;
        for (size_t i = 0; i < days.size(); ++i) {
            if (i == 0 || days[i].from - run.to > kLongestActivity) {
                run = {days[i].from, days[i].to};
                inRun = 0;
            }
            run.to = std::max(run.to, days[i].to);
            inRun += days[i].records;
            if (inRun > most) {
                most = inRun;
                best = run;
            }
        }
        return best;
    }

    // The FIT file's last time the device counted: that of its last record, or of the timer's
    // stop that ended it where that came later (a device that went on recording after the stop
    // counts those records); 0 for none.
    int64_t LastTime(const FitClock& clock) const {
        int64_t last = 0;
        for (const double raw : {m_file.lastRecordTime, m_file.timerStoppedAt}) {
            int64_t seconds = 0;
            if (raw >= 0 && clock.Seconds(raw, &seconds)) last = std::max(last, seconds);
        }
        return last;
    }

    // When each lap or session of a list begins and ends as its device counted it: from its start
    // (else the end of the one before it; the first lap of a session without one at the start of
    // the session its message's time lies in; else its message's time less its elapsed time) for
    // its elapsed time, a lap of 0 s ending where it starts; without one, to its message's time
    // where that is later, else to the next one's start, and never short of its timer time (no
    // stretch holds more timer time than elapsed time). A lap whose start lies less than a second
    // off where the lap before it ended begins there: devices write a start in whole seconds, the
    // end their elapsed times count to in thousandths. The message's own time can lie (devices
    // write a lap's at its start, or a session's long after the timer stopped), and so can the
    // elapsed time (counted from a stop before the start). None ends past the next one's start
    // (where that does not begin where it ends), nor past the file's last time (where it began
    // before it): no stretch runs past the activity's end.
    static std::vector<FitStretch> Place(const std::vector<RawStretch>& raws, const FitClock& clock,
                                         int64_t last,
                                         const std::vector<FitStretch>* sessions = nullptr) {
        // Less than the second a whole-second start rounds.
        constexpr double kLateStart = 1;
        std::vector<FitStretch> placed(raws.size());
        const auto seconds = [&clock](double raw) -> double {
            int64_t s = 0;
            return raw >= 0 && clock.Seconds(raw, &s) ? static_cast<double>(s) : 0;
        };
        const auto within = [](double e) { return e > 0 && e <= LogTrackPointOrder::kYearSeconds; };
        const auto elapsed = [&within](const FitStretch& s) {
            return within(s.totals.elapsedTime) ? s.totals.elapsedTime : 0.0;
        };
        // The start of the session whose span holds the time; 0 for none.
        const auto sessionAt = [sessions](double time) -> double {
            if (!sessions || time == 0) return 0;
            for (const FitStretch& s : *sessions) {
                if (s.start != 0 && s.start <= time && time <= s.end) return s.start;
            }
            return 0;
        };
        // Laps follow each other: one that begins less than a second after or before the one
        // before ended begins where it ended (a session begins at its own start: its track's).
        const auto follows = [sessions](double start, double before) {
            return sessions && before != 0 && start != 0 && std::fabs(start - before) < kLateStart;
        };
        const double end = static_cast<double>(last);
        for (size_t i = 0; i < raws.size(); ++i) {
            FitStretch& s = placed[i];
            s = raws[i].values;
            const double given = seconds(raws[i].end);
            const double before = i > 0 && placed[i - 1].start != 0 ? placed[i - 1].end : 0;
            s.start = seconds(raws[i].start);
            if (s.start == 0 && before != 0 && sessionAt(before) == sessionAt(given))
                s.start = before;
            if (follows(s.start, before)) s.start = before;
            if (s.start == 0) s.start = sessionAt(given);
            if (s.start == 0 && elapsed(s) > 0 && given > elapsed(s)) s.start = given - elapsed(s);
            if (s.start == 0) {
                s.end = given;
                continue;
            }
            const double next = i + 1 < raws.size() ? seconds(raws[i + 1].start) : 0;
            if (elapsed(s) > 0 || s.totals.elapsedTime == 0) {
                s.end = s.start + elapsed(s);
            } else {
                s.end = given > s.start ? given : next > s.start ? next : s.start;
                if (within(s.totals.timerTime))
                    s.end = std::max(s.end, s.start + s.totals.timerTime);
            }
            if (next > s.start && s.end > next && !follows(next, s.end)) s.end = next;
            if (end > s.start && s.end > end) s.end = end;
        }
        return placed;
    }

    // The laps of a session whose elapsed times add up to the session's (within half a second)
    // follow each other from the session's start, each for its elapsed time: the starts devices
    // write drift by seconds over a long activity from the ends their elapsed times count to,
    // where those add up to the session's own.
    static void TileLaps(const std::vector<FitStretch>& sessions, std::vector<FitStretch>& laps) {
        constexpr double kRounding = 0.5;
        // A lap lies in the session its middle lies in.
        const auto middle = [](const FitStretch& lap) {
            return lap.start + std::max(0.0, lap.end - lap.start) / 2;
        };
        size_t first = 0;
        for (const FitStretch& s : sessions) {
            if (s.start == 0 || !(s.end > s.start)) continue;
            // Its laps, in file order, one after the other.
            while (first < laps.size() && laps[first].start != 0 && middle(laps[first]) < s.start)
                ++first;
            size_t end = first;
            double elapsed = 0;
            bool timed = true;
            while (end < laps.size() && laps[end].start != 0 && middle(laps[end]) < s.end) {
                const double e = laps[end].totals.elapsedTime;
                timed = timed && e >= 0 && e <= LogTrackPointOrder::kYearSeconds;
                elapsed += e;
                ++end;
            }
            // The session's own elapsed time, where it was cut short by the next one's start.
            const double own = s.totals.elapsedTime > 0 ? s.totals.elapsedTime : s.end - s.start;
            if (end > first && timed && std::fabs(elapsed - own) <= kRounding) {
                double at = s.start;
                for (size_t i = first; i < end; ++i) {
                    laps[i].start = at;
                    at = laps[i].end = std::min(s.end, at + laps[i].totals.elapsedTime);
                }
            }
            first = end;
        }
    }

    // The first of each threshold the file gives; a maximum heart rate of the zones before one
    // of the profile, which is the device's default.
    void ReadThresholds(uint16_t message, const Values& v) {
        wivDeviceThresholds& t = m_notes.thresholds;
        const auto take = [&v](Slot slot, double& into) {
            if (into < 0 && v.Has(slot) && v.Get(slot) > 0) into = v.Get(slot);
        };
        if (message == fp::kZonesTarget) {
            take(kThresholdPower, t.power);
            take(kThresholdHeartRate, t.heartRate);
            if (!m_zonesMaximum && v.Has(kMaxHeartRate) && v.Get(kMaxHeartRate) > 0) {
                t.maxHeartRate = v.Get(kMaxHeartRate);
                m_zonesMaximum = true;
            }
        } else {
            take(kRestingHeartRate, t.restingHeartRate);
            take(kMaxHeartRate, t.maxHeartRate);
        }
    }

    void ReadDevice(const Values& v) {
        m_fileIdSeen = true;
        FitDevice& d = m_notes.device;
        d.fileType = v.Int(kType, -1);
        d.manufacturer = v.Int(kManufacturer, -1);
        d.product = v.Int(kProduct, -1);
        if (v.Has(kSerialNumber) && v.Get(kSerialNumber) <= UINT32_MAX)
            d.serialNumber = static_cast<int64_t>(v.Get(kSerialNumber));
        if (v.Has(kStartTime)) CalendarTime(v.Get(kStartTime), &d.timeCreated);
        if (v.Has(kName)) quvoUtf8ToUtf16Into(v.text[kName], v.textSize[kName], d.productName);
    }

    // The time the file was made, where its records or its sessions agree that they lie near
    // it: a device whose clock was not set when it began the file writes a creation time years
    // off, and that must not cost its records.
    int64_t Reference(const FitFilePlan& plan) const {
        int64_t created = 0;
        if (!plan.clock.Seconds(m_file.created, &created)) return 0;
        for (size_t i = 0; i < plan.sessionStart.size(); ++i) {
            const int64_t start = plan.sessionStart[i];
            if (start != 0 && std::llabs(start - created) <= LogTrackPointOrder::kYearSeconds)
                return created;
        }
        return m_file.recordsAway > m_file.recordsNear ? 0 : created;
    }

    FitReadNotes& m_notes;
    std::vector<FitFilePlan> m_plans;
    FitHeartRates m_heartRates;
    Planned m_file;
    bool m_fileIdSeen = false;
    bool m_zonesMaximum = false;
};

// The second pass: records, the timer's events, courses and their points, saved locations, as
// the plan of each FIT file says to take them.
class FitStreamReader : public FitWalker {
  public:
    FitStreamReader(const char16_t* path, FILE* file, GpxPointSink& sink, FitReadNotes& notes,
                    std::vector<FitFilePlan>&& plans, FitHeartRates&& heartRates)
        : FitWalker(file, true),
          m_path(path),
          m_sink(sink),
          m_notes(notes),
          m_plans(std::move(plans)),
          m_heartRates(std::move(heartRates)),
          m_strapHeartRates(&m_heartRates),
          m_order([this](LogPoint_S&& done) { Hand(std::move(done)); }) {
        // A record left out for its time holds a value no device records; once each.
        m_order.SetNoTimeLeftOut([this](const LogPoint_S& p) {
            if (!(p.readerMarks & kCountedAbsurd)) ++m_absurdRecords;
        });
    }

    LoggerResult Read() {
        const Walked walked = Walk();
        if (walked == Walked::kNoFit) {
            Say(u"is no FIT file: it does not begin with a FIT header.");
            return kLoggerNoData;
        }
        if (m_stopped || walked == Walked::kFailed) return kLoggerFileFailed;
        SayCounts();
        FinishNotes();
        return kLoggerDone;
    }

  protected:
    bool Decodes(uint16_t message) const override {
        switch (message) {
            case fp::kRecord:
            case fp::kCourse:
            case fp::kCoursePoint:
            case fp::kLocation:
                return true;
            default:
                return false;
        }
    }

    void FitFileBegins(int32_t index) override {
        ++m_notes.fitFiles;
        m_plan = static_cast<size_t>(index) < m_plans.size() ? &m_plans[size_t(index)] : &m_noPlan;
        m_order.Reset(m_plan->reference);
        m_session = 0;
        m_lastRecordTime = 0;
        m_records = 0;
        m_absurdRecords = 0;
        m_firstAbsurdAt = m_lastAbsurdAt = -1;
        m_kept = 0;
        m_span = KeptSpan();
        m_placedRecords = 0;
        m_trackActivity = FitReader_ActivityOfSport(SessionSport(0));
    }

    void Message(uint16_t message, const Values& v, int64_t at) override {
        switch (message) {
            case fp::kRecord:
                ReadRecord(v, at);
                break;
            case fp::kCourse:
                if (v.Has(kName))
                    quvoUtf8ToUtf16Into(v.text[kName], v.textSize[kName], m_courseName);
                break;
            case fp::kCoursePoint:
            case fp::kLocation:
                ReadWaypoint(v);
                break;
            default:
                break;
        }
    }

    void FitFileEnds(const FitFileEnd& end) override {
        EndTrack();
        if (m_stopped) return;
        SayDamage(end);
        const std::u16string fitFile =
            end.index == 0 ? u"" : u" of its FIT file from byte " + DecimalText(end.start);
        if (m_absurdRecords > 0 && m_absurdRecords * 2 > m_records) {
            DamagedRecords(m_firstAbsurdAt);
            // Where the damaged records lie, as far as the reader saw them itself.
            std::u16string where;
            if (m_firstAbsurdAt >= 0) {
                where = m_firstAbsurdAt == m_lastAbsurdAt
                            ? u" (at byte " + DecimalText(m_firstAbsurdAt) + u")"
                            : u" (from byte " + DecimalText(m_firstAbsurdAt) + u" to byte " +
                                  DecimalText(m_lastAbsurdAt) + u")";
            }
            Say(m_records == 1 ? u"is damaged: the one record" + fitFile + where +
                                     u" holds a time, position, height or speed that no device "
                                     u"records."
                               : u"is damaged: " + DecimalText(m_absurdRecords) + u" of the " +
                                     DecimalText(m_records) + u" records" + fitFile + where +
                                     u" hold times, positions, heights or speeds that no device "
                                     u"records.");
        }
        SayImplausibleSpan(fitFile);
    }

    void NoFitAfter(int64_t at, int64_t bytes) override {
        Damage(at);
        Say(u"holds " + CountedText(bytes, u" byte", u" bytes") + u" after its FIT data at byte " +
            DecimalText(at) +
            (bytes == 1 ? u" that is no FIT file; it was left out."
                        : u" that are no FIT file; they were left out."));
    }

    bool Stopped() const override { return m_stopped; }

  private:
    void Say(const std::u16string& what) {
        std::u16string line = u"FIT file " + std::u16string(m_path) + u" " + what;
        PrjTrace((line + u"\n").c_str());
        m_notes.messages.push_back(std::move(line));
    }

    // Nothing of the FIT file after the byte was read.
    void Damage(int64_t at) {
        m_notes.damaged = true;
        if (m_notes.damagedAtByte == 0) m_notes.damagedAtByte = at;
    }

    // Records were read that hold what no device records, the first at the byte (-1: unknown).
    void DamagedRecords(int64_t at) {
        m_notes.mostlyAbsurd = m_notes.damaged = true;
        if (m_notes.damagedAtByte == 0 && at > 0) m_notes.damagedAtByte = at;
    }

    // A track no activity makes, each step of it plausible on its own: its records kept span
    // longer than its sessions say the activity lasted (or a week, where they say nothing), or
    // they cover their way faster than any vehicle.
    void SayImplausibleSpan(const std::u16string& fitFile) {
        if (m_span.points < 2) return;
        const int64_t span = m_span.last - m_span.first;
        int64_t from = 0, to = 0;
        for (size_t i = 0; i < m_plan->sessionAt.size(); ++i) {
            const FitSession& s = m_notes.sessions[m_plan->sessionBase + i];
            if (s.start == 0 || s.end < s.start) continue;
            const int64_t start = static_cast<int64_t>(s.start);
            from = from == 0 ? start : std::min(from, start);
            to = std::max(to, static_cast<int64_t>(std::ceil(s.end)));
        }
        const int64_t told = to - from;
        const std::u16string records =
            u"is damaged: its " + CountedText(m_span.points, u" record", u" records") + fitFile;
        if (span > kLongestActivity || (from != 0 && span > told + std::max(kSessionSlack, told))) {
            DamagedRecords(-1);
            Say(records + u" kept span " + DurationText(span) + u", from " +
                DateText(m_span.first) + u" to " + DateText(m_span.last) + u", longer than " +
                (from != 0 ? u"its sessions tell the activity lasted (" + DurationText(told) + u")"
                           : std::u16string(u"any activity lasts")) +
                u".");
        } else if (m_span.km >= kShortestImplausibleKm &&
                   m_span.km > kFastestKmh * static_cast<double>(span) / 3600) {
            DamagedRecords(-1);
            Say(records + u" kept cover " + DecimalText(std::llround(m_span.km)) + u" km in " +
                DurationText(span) + u", faster than any vehicle.");
        }
    }

    // What was wrong with a FIT file: where, and what of it was kept. A FIT file chained after
    // another is named by where it begins.
    void SayDamage(const FitFileEnd& end) {
        if (end.crcMismatch || end.headerCrcMismatch) m_notes.crcMismatch = true;
        // The records read where, and how many of them were kept as points.
        const auto records = [this](const char16_t* where) {
            const std::u16string read = CountedText(m_records, u" record", u" records") + where;
            if (m_kept == m_records)
                return u"the " + read + (m_records == 1 ? u" was kept" : u" were kept");
            return (m_kept == 0 ? u"none" : DecimalText(m_kept)) + u" of the " + read +
                   (m_kept == 1 ? u" was kept" : u" were kept");
        };
        const std::u16string fitFile =
            end.index == 0 ? u"" : u" of its FIT file from byte " + DecimalText(end.start);
        if (end.sizeUnknown) {
            m_notes.damaged = true;
            Say(u"has a header" + fitFile +
                u" that gives no size of its messages, as while its device still wrote it: its "
                u"messages were read to the end of the file.");
        }
        if (end.headerCrcMismatch) {
            m_notes.damaged = true;
            Say(u"has a header at byte " + DecimalText(end.start) +
                u" whose CRC does not match: it was damaged; " + records(u" after it") + u".");
        }
        if (end.damage != FitFileEnd::kNone) {
            Damage(end.damageAt);
            const std::u16string at = u" at byte " + DecimalText(end.damageAt) + fitFile;
            std::u16string line;
            switch (end.damage) {
                case FitFileEnd::kUndefinedType:
                    line = u"has a damaged message" + at + u" (of local type " +
                           DecimalText(end.local) + u", which no definition gave)";
                    break;
                case FitFileEnd::kDefinitionTooLarge:
                    line = u"has a damaged definition" + at +
                           u" (it claims more fields or bytes than its FIT file holds)";
                    break;
                case FitFileEnd::kMessageTooLarge:
                    line = u"has a damaged message" + at +
                           u" (its definition claims more bytes than its FIT file holds)";
                    break;
                default:
                    line = u"ends in a damaged message" + at + u", the file ending at byte " +
                           DecimalText(end.cutAt);
                    break;
            }
            line += u": " + records(u" before it");
            if (end.passedOver > 0) {
                line += u"; the " +
                        CountedText(end.passedOver, u" byte from it to the end of ",
                                    u" bytes from it to the end of ") +
                        (end.cutAt != 0 ? u"the file" : u"its FIT file") +
                        (end.passedOver == 1 ? u" was left out" : u" were left out");
            }
            if (end.damage != FitFileEnd::kCutInMessage) ++m_notes.unreadMessages;
            if (end.cutAt != 0) m_notes.endedEarlyAtByte = end.cutAt;
            Say(line + u".");
            return;
        }
        if (end.cutAt != 0) {
            m_notes.endedEarlyAtByte = end.cutAt;
            Damage(end.cutAt);
            Say(u"is cut short: it ends at byte " + DecimalText(end.cutAt) + u", before the end" +
                (end.index == 0 ? u" of its FIT file" : fitFile) + u"; " + records(u" it holds") +
                u".");
            return;
        }
        if (end.crcMismatch) {
            m_notes.damaged = true;
            Say(u"has a CRC that does not match its content (its FIT file from byte " +
                DecimalText(end.start) + u"): it was damaged; " + records(u" it holds") + u".");
        }
    }

    // The sport of the FIT file's session of the index, else of the file.
    int32_t SessionSport(size_t index) const {
        const size_t n = m_plan->sessionAt.size();
        if (index < n) {
            const int32_t sport = m_notes.sessions[m_plan->sessionBase + index].sport;
            if (sport >= 0) return sport;
        }
        return m_plan->sport;
    }

    // The session a record at the offset and time lies in: the records up to a session's
    // message are its own where the sessions lie among the records, else those from its start
    // on. Never back to a session before: a record out of time stays in its track, for the
    // track's order to judge; nor on to one that began more than a year before it, which is
    // no time of the activity. Another session ends the track.
    void FollowSessions(int64_t at, int64_t time) {
        const size_t n = m_plan->sessionAt.size();
        size_t s = m_session;
        if (m_plan->sessionsAmongRecords) {
            while (s + 1 < n && at > m_plan->sessionAt[s]) ++s;
        } else if (time != 0) {
            while (s + 1 < n && m_plan->sessionStart[s + 1] != 0 &&
                   time >= m_plan->sessionStart[s + 1] &&
                   time - m_plan->sessionStart[s + 1] <= LogTrackPointOrder::kYearSeconds)
                ++s;
        }
        if (s == m_session) return;
        EndTrack();
        m_session = s;
        m_trackActivity = FitReader_ActivityOfSport(SessionSport(s));
    }

    // The height of the slot as the point's elevation and barometric altitude; without one, or
    // with one no device on or above the earth records, the elevation kGeoNoValue. False for
    // such a height.
    static bool SetHeight(const Values& v, Slot slot, LogPoint_S& p) {
        p.elevation = static_cast<float>(kGeoNoValue);
        if (!v.Has(slot)) return true;
        const double height = Height(v.Get(slot));
        if (!(height >= kLowestHeight && height <= kHighestHeight)) return false;
        p.elevation = p.baroAltitude = static_cast<float>(height);
        return true;
    }

    void ReadRecord(const Values& v, int64_t at) {
        ++m_records;
        if (v.Has(kDistance)) m_lastDistance = v.Get(kDistance) / fp::kDistanceScale;
        // The strap's heart rates go to the records in file order, whatever becomes of each.
        const double strapHeartRate =
            m_strapHeartRates.Next(v.Has(kTime), v.Has(kTime) ? v.Get(kTime) : 0);
        LogPoint_S p;
        // A record without a time where the file's records have none (a pool swim's) lies at
        // the end of its length.
        const bool placed =
            !v.Has(kTime) && !m_plan->recordsTimed && m_placedRecords < m_plan->lengthEnds.size();
        if (placed) {
            std::tie(p.time, p.milliseconds) = m_plan->lengthEnds[m_placedRecords++];
            ++m_notes.recordsPlacedByLengths;
        }
        // Whether the record holds a value no device records: counted once, however many.
        bool absurd = false;
        const auto leaveOut = [&](int32_t& count) {
            ++count;
            if (absurd) NoteAbsurd(at);
        };
        const Position where = PositionOf(v, &p.lat, &p.lon);
        if (where != Position::kOn) {
            // A record without a position (an indoor ride, a pool swim, a fix lost; exactly 0,0
            // is where devices put a fix they do not have) is a sample of the time series all
            // the same, which no map shows; without a time it would be nowhere at all.
            if (!v.Has(kTime) && !placed) {
                leaveOut(m_plan->recordsTimed ? m_notes.recordsWithoutTime
                                              : m_notes.recordsUnplaced);
                return;
            }
            if (p.lat != 0 || p.lon != 0) {
                ++m_notes.recordsOffGlobe;
                absurd = true;
            }
            p.ClearPosition();
        }
        if (v.Has(kTime)) {
            bool mapped = false;
            if (!m_plan->clock.Seconds(v.Get(kTime), &p.time, &mapped)) {
                leaveOut(m_notes.skippedTimes);
                return;
            }
            if (mapped) ++m_notes.correlatedTimes;
            if (m_order.IsNoTime(p.time)) {
                absurd = true;
                leaveOut(m_notes.skippedTimes);
                return;
            }
        } else if (m_plan->recordsTimed) {
            leaveOut(m_notes.recordsWithoutTime);
            return;
        }
        FollowSessions(at, p.time);
        if (!SetHeight(v, v.Has(kEnhancedAltitude) ? kEnhancedAltitude : kAltitude, p)) {
            ++m_notes.absurdHeights;
            absurd = true;
        }
        const Slot speed = v.Has(kEnhancedSpeed) ? kEnhancedSpeed : kSpeed;
        bool ownSpeed = v.Has(speed);
        if (ownSpeed) {
            const double kmh = v.Get(speed) / fp::kSpeedScale * kMetresPerSecondToKmh;
            if (kmh <= kFastestKmh) {
                p.speed = Float(kmh);
            } else {
                ++m_notes.absurdSpeeds;
                absurd = true;
                ownSpeed = false;
            }
        }
        if (absurd) {
            NoteAbsurd(at);
            p.readerMarks |= kCountedAbsurd;
        }
        // A chest strap's heart rates win over the device's own readings, as the device counts
        // its figures by them. No heart beats 255 times a minute: devices write it for none,
        // whatever the field's type.
        if (strapHeartRate >= 0) {
            p.heartRate = Float(strapHeartRate);
            p.readings |= LogPoint_S::kHeartRateRead;
            ++m_notes.strapHeartRates;
        } else if (v.Has(kHeartRate) && v.Get(kHeartRate) != kNoHeartRate) {
            p.heartRate = Float(v.Get(kHeartRate));
            p.readings |= LogPoint_S::kHeartRateRead;
        }
        if (v.Has(kCadence)) {
            p.cadence = Float(v.Get(kCadence));
            if (v.Has(kFractionalCadence))
                p.cadence += Float(v.Get(kFractionalCadence) / fp::kFractionalCadenceScale);
            p.readings |= LogPoint_S::kCadenceRead;
        }
        if (v.Has(kTemperature)) {
            p.temperature = Float(v.Get(kTemperature));
            p.readings |= LogPoint_S::kTemperatureRead;
        }
        if (v.Has(kPower)) {
            p.power = Float(v.Get(kPower));
            p.readings |= LogPoint_S::kPowerRead;
        }
        if (v.Has(kDistance)) {
            p.distance = v.Get(kDistance) / fp::kDistanceScale;
            p.readings |= LogPoint_S::kDistanceRead;
        }
        if (!m_sink.Accepts(p)) return;
        // A record whose step from the record before the timer stood for the most of ends a
        // pause: the mark alone, where the pauses are not kept with it, makes the whole step one.
        const double time = static_cast<double>(p.time) + p.milliseconds / 1000.0;
        if (p.time != 0 && m_lastRecordTime != 0 && time > m_lastRecordTime &&
            2 * LogTimer_PausedIn(m_plan->pauses, m_lastRecordTime, time) >=
                time - m_lastRecordTime)
            p.pause = 1;
        if (p.time != 0) m_lastRecordTime = std::max(m_lastRecordTime, time);
        m_order.Next(std::move(p), ownSpeed, false);
    }

    // A record that holds a value no device records, at the byte: the first and last of the FIT
    // file say where the damage lies.
    void NoteAbsurd(int64_t at) {
        ++m_absurdRecords;
        if (m_firstAbsurdAt < 0) m_firstAbsurdAt = at;
        m_lastAbsurdAt = std::max(m_lastAbsurdAt, at);
    }

    void ReadWaypoint(const Values& v) {
        LogPoint_S p;
        if (PositionOf(v, &p.lat, &p.lon) != Position::kOn) {
            ++m_notes.skippedPositions;
            return;
        }
        p.kind = LogPoint_S::kWayPoint;
        if (!SetHeight(v, kAltitude, p)) ++m_notes.absurdHeights;
        int64_t seconds = 0;
        if (v.Has(kTime) && m_plan->clock.Seconds(v.Get(kTime), &seconds)) p.time = seconds;
        std::u16string text;
        if (v.Has(kName)) {
            quvoUtf8ToUtf16Into(v.text[kName], v.textSize[kName], text);
            p.SetName(text.c_str());
        }
        if (v.Has(kDescription)) {
            quvoUtf8ToUtf16Into(v.text[kDescription], v.textSize[kDescription], text);
            p.SetDesc(text.c_str());
        }
        if (m_sink.Accepts(p)) Hand(std::move(p));
    }

    const char16_t* TrackName() const {
        return m_courseName.empty() ? nullptr : m_courseName.c_str();
    }

    // Hands a complete point to the sink; the first of a track begins it and carries its
    // session's activity and the course's name. A sink that refuses it stops the reading.
    void Hand(LogPoint_S&& point) {
        if (m_stopped) return;
        // A record that neither the sessions nor the other records explain, once the order of the
        // track has judged its time.
        const double at = static_cast<double>(point.time);
        if (point.kind != LogPoint_S::kWayPoint && point.time != 0 &&
            m_plan->keepFrom < m_plan->keepTo && (at < m_plan->keepFrom || at > m_plan->keepTo)) {
            ++m_notes.recordsOffTheActivity;
            return;
        }
        if (point.kind != LogPoint_S::kWayPoint) {
            if (!m_trackOpen) {
                m_sink.BeginTrack();
                m_trackOpen = true;
                point.SetActivity(TrackName(), m_trackActivity);
            }
            if (m_notes.firstTime == 0) m_notes.firstTime = point.time;
            m_span.Add(point);
            if (point.pause) ++m_notes.pauses;
            if (!point.HasPosition()) ++m_notes.recordsWithoutPosition;
            ++m_kept;
            if (m_session < m_plan->sessionAt.size())
                ++m_notes.sessions[m_plan->sessionBase + m_session].trackPoints;
        }
        if (!m_sink.Add(std::move(point))) m_stopped = true;
    }

    void EndTrack() {
        m_order.EndTrack();
        if (!m_trackOpen) return;
        m_trackOpen = false;
        // A track is its session's, whose calories are the device's count of them.
        if (m_session < m_plan->sessionAt.size()) {
            const double kcal = m_notes.sessions[m_plan->sessionBase + m_session].totals.calories;
            if (kcal > 0) m_sink.TrackCalories(kcal);
        }
        m_sink.EndTrack(TrackName(), m_trackActivity, {});
    }

    void SayCounts() {
        const LogTrackPointOrder::Counts& order = m_order.GetCounts();
        m_notes.skippedTimes += order.noTime;
        m_notes.backInTime = order.backInTime;
        m_notes.clockSetBack = order.clockSetBack;
        m_notes.jumpsLeftOut = order.jumpsLeftOut;
        m_notes.jumpsKept = order.jumpsKept;
        const struct {
            int32_t count;
            const char16_t* one;
            const char16_t* many;
        } kSaid[] = {
            {m_notes.recordsOffGlobe,
             u" record whose position is beyond the globe; it was kept without a position.",
             u" records whose position is beyond the globe; they were kept without a position."},
            {m_notes.skippedPositions,
             u" waypoint whose position is beyond the globe or missing; it was left out.",
             u" waypoints whose position is beyond the globe or missing; they were left out."},
            {m_notes.skippedTimes,
             u" record whose time is none: no calendar time, or more than a year off the records "
             u"around it or the time the file was made; it was left out.",
             u" records whose time is none: no calendar time, or more than a year off the "
             u"records around them or the time the file was made; they were left out."},
            {m_notes.recordsOffTheActivity,
             u" record far off its sessions and its other records, more than an hour outside "
             u"them, which nothing of the file explains; it was left out.",
             u" records far off its sessions and its other records, more than an hour outside "
             u"them, which nothing of the file explains; they were left out."},
            {m_notes.unexplainedStretches,
             u" lap or session that its records do not explain (none lies within an hour of it, "
             u"or it reaches more than a week beyond them); it was left out.",
             u" laps or sessions that its records do not explain (none lies within an hour of "
             u"them, or they reach more than a week beyond them); they were left out."},
            {m_notes.recordsWithoutTime,
             u" record without a time amid records with times; it was left out.",
             u" records without a time amid records with times; they were left out."},
            {m_notes.recordsPlacedByLengths,
             u" record without a time, as pool swims write them; it was placed at the end of its "
             u"pool length.",
             u" records without a time, as pool swims write them; each was placed at the end of "
             u"its pool length."},
            {m_notes.recordsUnplaced,
             u" record with neither a time nor a position, which no pool length of the file "
             u"places; it was left out.",
             u" records with neither a time nor a position, which no pool length of the file "
             u"places; they were left out."},
            {m_notes.backInTime,
             u" record whose time goes back behind the record before; it was left out.",
             u" records whose time goes back behind the record before; they were left out."},
            {m_notes.clockSetBack,
             u" place where the device's clock was set back; the records after it were kept as "
             u"a new segment of the same track.",
             u" places where the device's clock was set back; the records after each were kept "
             u"as a new segment of the same track."},
            {m_notes.absurdHeights,
             u" height below -500 m or above 20,000 m, which is no height; it was left out.",
             u" heights below -500 m or above 20,000 m, which are no heights; they were left "
             u"out."},
            {m_notes.absurdSpeeds,
             u" speed above 1,500 km/h, which no vehicle makes; it was left out.",
             u" speeds above 1,500 km/h, which no vehicle makes; they were left out."},
            {m_notes.jumpsLeftOut,
             u" record far off the records around it, a jump no vehicle makes; it was left out.",
             u" records far off the records around them, a jump no vehicle makes; they were left "
             u"out."},
            {m_notes.jumpsKept,
             u" jump of position no vehicle makes that the records after it follow; it was kept "
             u"as recorded.",
             u" jumps of position no vehicle makes that the records after them follow; they were "
             u"kept as recorded."},
        };
        for (const auto& s : kSaid) {
            if (s.count > 0) Say(u"has " + CountedText(s.count, s.one, s.many));
        }
        // What nothing of the file explains is damage: the import ends as a warning.
        if (m_notes.recordsOffTheActivity > 0 || m_notes.unexplainedStretches > 0 ||
            m_notes.skippedTimes > 0)
            m_notes.damaged = true;
    }

    void FinishNotes() {
        int32_t sport = -1;
        for (const FitSession& s : m_notes.sessions) {
            if (s.sport >= 0) {
                sport = s.sport;
                break;
            }
        }
        if (sport < 0 && !m_plans.empty()) sport = m_plans.front().sport;
        m_notes.activity = FitReader_ActivityOfSport(sport);
        double total = -1;
        for (const FitSession& s : m_notes.sessions) {
            if (s.totals.distance >= 0) total = (total < 0 ? 0 : total) + s.totals.distance;
        }
        m_notes.distance = total >= 0 ? total : m_lastDistance;
    }

    const char16_t* m_path;
    GpxPointSink& m_sink;
    FitReadNotes& m_notes;
    std::vector<FitFilePlan> m_plans;
    // The strap's heart rates of the whole file on their way to its records.
    FitHeartRates m_heartRates;
    FitHeartRates::Merge m_strapHeartRates;
    FitFilePlan m_noPlan;
    const FitFilePlan* m_plan = &m_noPlan;
    LogTrackPointOrder m_order;
    // The FIT file being read: its session, its records and those of them with absurd values,
    // with the bytes of the first and last of these the reader found itself (-1 for none).
    size_t m_session = 0;
    int32_t m_records = 0;
    int32_t m_absurdRecords = 0;
    int64_t m_firstAbsurdAt = -1;
    int64_t m_lastAbsurdAt = -1;
    // Its records kept as points, and what they span.
    int32_t m_kept = 0;
    KeptSpan m_span;
    // Its records placed at the ends of its lengths.
    size_t m_placedRecords = 0;
    double m_lastDistance = -1;
    std::u16string m_courseName;
    int32_t m_trackActivity = 1;
    bool m_trackOpen = false;
    // The latest time of the records read (seconds since 1970 with their fraction; 0 for none).
    double m_lastRecordTime = 0;
    bool m_stopped = false;
};

}  // namespace

int32_t FitReader_ActivityOfSport(int32_t sport) {
    switch (sport) {
        case fp::sport::kRunning:
            return 3;
        case fp::sport::kCycling:
        case fp::sport::kEBiking:
            return 2;
        case fp::sport::kWalking:
        case fp::sport::kHiking:
            return 4;
        case fp::sport::kMotorcycling:
        case fp::sport::kDriving:
            return 5;
        case fp::sport::kSwimming:
            return 7;
        default:
            return 1;
    }
}

LoggerResult FitReader_ReadInto(const char16_t* path, GpxPointSink& sink, FitReadNotes* notes) {
    FitReadNotes own;
    FitReadNotes& n = notes ? *notes : own;
    n = FitReadNotes();
    if (!path) return kLoggerFileFailed;
    FILE* file = quvoFOpen(path, u"rb");
    if (!file) return kLoggerFileFailed;
    // The first pass learns what the records need from messages that may follow them.
    FitPlanner planner(file, n);
    const bool planned = planner.Walk() == FitWalker::Walked::kDone;
    std::vector<FitFilePlan> plans = planner.TakePlans();
    FitHeartRates heartRates = planner.TakeHeartRates();
    LoggerResult result = kLoggerFileFailed;
    if (std::fseek(file, 0, SEEK_SET) == 0) {
        if (!planned) plans.clear();
        result =
            FitStreamReader(path, file, sink, n, std::move(plans), std::move(heartRates)).Read();
    }
    quvoFClose(file);
    return result;
}

LoggerResult FitReader_Read(const char16_t* path, LogPointBuf_C& points, FitReadNotes* notes) {
    LogPointBufferSink sink(points);
    const LoggerResult result = FitReader_ReadInto(path, sink, notes);
    if (result == kLoggerFileFailed) sink.TakeBack();
    return result;
}
