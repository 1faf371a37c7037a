#include "logger/files/fit_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/file_wrappers.h"
#include "base/utf_convert.h"
#include "logger/files/counted_text.h"
#include "logger/files/fit_messages.h"
#include "logger/files/fit_profile.h"
#include "logger/files/log_point_buffer_sink.h"
#include "logger/files/track_point_order.h"
#include "store/projects/project_trace.h"
#include "store/values/geo_pos.h"

namespace {

namespace fp = fitprofile;
using namespace fitmessages;  // NOLINT(google-build-using-namespace): its slots name the values

constexpr double kDegreesPerSemicircle = 180.0 / 2147483648.0;
constexpr double kMetresPerSecondToKmh = 3.6;
// What no device on or above the earth records.
constexpr double kLowestHeight = -500;
constexpr double kHighestHeight = 20000;
constexpr double kFastestKmh = LogTrackPointOrder::kFastestKmh;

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
};

// The first pass: only the messages a plan needs are decoded, and no CRC is computed.
class FitPlanner : public FitWalker {
  public:
    FitPlanner(FILE* file, FitReadNotes& notes) : FitWalker(file, false), m_notes(notes) {}

    std::vector<FitFilePlan> TakePlans() { return std::move(m_plans); }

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
            default:
                break;
        }
    }

    void FitFileEnds(const FitFileEnd&) override {
        FitFilePlan& plan = m_plans.back();
        for (const RawStretch& r : m_file.sessions) {
            FitSession s;
            Fill(r, plan.clock, s);
            m_notes.sessions.push_back(s);
            plan.sessionStart.push_back(s.start != 0 ? s.start : 0);
        }
        // A session without a start begins where the one before it ended.
        for (size_t i = 1; i < plan.sessionStart.size(); ++i) {
            if (plan.sessionStart[i] == 0)
                plan.sessionStart[i] = m_notes.sessions[plan.sessionBase + i - 1].end;
        }
        for (size_t i = 0; i < m_file.laps.size(); ++i) {
            FitLap lap;
            Fill(m_file.laps[i], plan.clock, lap);
            lap.hasEndPosition = m_file.lapEnds[i].has;
            if (lap.hasEndPosition) {
                lap.endLat = m_file.lapEnds[i].lat;
                lap.endLon = m_file.lapEnds[i].lon;
            }
            lap.trigger = m_file.lapEnds[i].trigger;
            m_notes.laps.push_back(lap);
        }
        for (const RawLength& r : m_file.lengths) {
            FitLength length = r.values;
            if (r.start < 0 || !plan.clock.Seconds(r.start, &length.start)) length.start = 0;
            m_notes.lengths.push_back(length);
        }
        const size_t n = plan.sessionAt.size();
        plan.sessionsAmongRecords = n >= 2 && plan.sessionAt[n - 2] < m_file.lastRecordAt;
        plan.sport = m_file.sportMessage >= 0  ? m_file.sportMessage
                     : m_file.courseSport >= 0 ? m_file.courseSport
                     : !m_file.laps.empty()    ? m_file.laps.front().values.sport
                                               : -1;
        plan.reference = Reference(plan);
        plan.recordsTimed =
            m_file.calendarTimes > 0 || (plan.clock.correlated && m_file.deviceClockTimes > 0);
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
    // What the pass has met in the FIT file being read.
    struct Planned {
        int32_t index = 0;
        double created = 0;
        int32_t sportMessage = -1;
        int32_t courseSport = -1;
        int64_t lastRecordAt = -1;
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

    static void Fill(const RawStretch& r, const FitClock& clock, FitStretch& out) {
        out = r.values;
        if (r.start >= 0) clock.Seconds(r.start, &out.start);
        if (r.end >= 0) clock.Seconds(r.end, &out.end);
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
    Planned m_file;
    bool m_fileIdSeen = false;
};

// The second pass: records, the timer's events, courses and their points, saved locations, as
// the plan of each FIT file says to take them.
class FitStreamReader : public FitWalker {
  public:
    FitStreamReader(const char16_t* path, FILE* file, GpxPointSink& sink, FitReadNotes& notes,
                    std::vector<FitFilePlan>&& plans)
        : FitWalker(file, true),
          m_path(path),
          m_sink(sink),
          m_notes(notes),
          m_plans(std::move(plans)),
          m_order([this](LogPoint_S&& done) { Hand(std::move(done)); }) {}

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
            case fp::kEvent:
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
        m_timerStopped = false;
        m_pauseNext = false;
        m_records = 0;
        m_absurdRecords = 0;
        m_kept = 0;
        m_noTimeBefore = m_order.GetCounts().noTime;
        m_trackActivity = FitReader_ActivityOfSport(SessionSport(0));
    }

    void Message(uint16_t message, const Values& v, int64_t at) override {
        switch (message) {
            case fp::kRecord:
                ReadRecord(v, at);
                break;
            case fp::kEvent:
                ReadEvent(v);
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
        // The records the order left out for their times hold no time a device records.
        m_absurdRecords += m_order.GetCounts().noTime - m_noTimeBefore;
        SayDamage(end);
        if (m_absurdRecords > 0 && m_absurdRecords * 2 > m_records) {
            m_notes.mostlyAbsurd = m_notes.damaged = true;
            const std::u16string fitFile = u" of its FIT file at byte " + DecimalText(end.start);
            Say(m_records == 1 ? u"is damaged: the one record" + fitFile +
                                     u" holds a time, position, height or speed that no device "
                                     u"records."
                               : u"is damaged: " + DecimalText(m_absurdRecords) + u" of the " +
                                     DecimalText(m_records) + u" records" + fitFile +
                                     u" hold times, positions, heights or speeds that no device "
                                     u"records.");
        }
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
        LogPoint_S p;
        const Position where = PositionOf(v, &p.lat, &p.lon);
        if (where != Position::kOn) {
            // A record without a position (an indoor ride, a pool swim, a fix lost; exactly 0,0
            // is where devices put a fix they do not have) is a sample of the time series all
            // the same, which no map shows; without a time it would be nowhere at all.
            if (!v.Has(kTime)) {
                ++(m_plan->recordsTimed ? m_notes.recordsWithoutTime : m_notes.skippedPositions);
                return;
            }
            if (p.lat != 0 || p.lon != 0) {
                ++m_notes.recordsOffGlobe;
                ++m_absurdRecords;
            }
            p.ClearPosition();
        }
        if (v.Has(kTime)) {
            bool mapped = false;
            if (!m_plan->clock.Seconds(v.Get(kTime), &p.time, &mapped)) {
                ++m_notes.skippedTimes;
                return;
            }
            if (mapped) ++m_notes.correlatedTimes;
            if (m_order.IsNoTime(p.time)) {
                ++m_notes.skippedTimes;
                ++m_absurdRecords;
                return;
            }
        } else if (m_plan->recordsTimed) {
            ++m_notes.recordsWithoutTime;
            return;
        }
        FollowSessions(at, p.time);
        bool absurd = false;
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
        if (absurd) ++m_absurdRecords;
        if (v.Has(kHeartRate)) {
            p.heartRate = Float(v.Get(kHeartRate));
            p.readings |= LogPoint_S::kHeartRateRead;
        }
        if (v.Has(kCadence)) {
            p.cadence = Float(v.Get(kCadence));
            if (v.Has(kFractionalCadence))
                p.cadence += Float(v.Get(kFractionalCadence) / fp::kFractionalCadenceScale);
            p.readings |= LogPoint_S::kCadenceRead;
        }
        if (v.Has(kTemperature)) p.temperature = Float(v.Get(kTemperature));
        if (v.Has(kPower)) {
            p.power = Float(v.Get(kPower));
            p.readings |= LogPoint_S::kPowerRead;
        }
        if (v.Has(kDistance)) {
            p.distance = v.Get(kDistance) / fp::kDistanceScale;
            p.readings |= LogPoint_S::kDistanceRead;
        }
        if (!m_sink.Accepts(p)) return;
        if (m_pauseNext) {
            p.pause = 1;
            m_pauseNext = false;
        }
        m_order.Next(std::move(p), ownSpeed, false);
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

    // The timer: the first record after it started again, following a stop, ends a pause.
    // Devices write a record when the timer stops, the last of the stretch before the pause.
    void ReadEvent(const Values& v) {
        if (v.Int(kEvent, -1) != fp::event::kTimer) return;
        switch (v.Int(kEventType, -1)) {
            case fp::event::kStop:
            case fp::event::kStopAll:
            case fp::event::kStopDisable:
            case fp::event::kStopDisableAll:
                m_timerStopped = true;
                break;
            case fp::event::kStart:
                if (m_timerStopped) m_pauseNext = true;
                m_timerStopped = false;
                break;
            default:
                break;
        }
    }

    const char16_t* TrackName() const {
        return m_courseName.empty() ? nullptr : m_courseName.c_str();
    }

    // Hands a complete point to the sink; the first of a track begins it and carries its
    // session's activity and the course's name. A sink that refuses it stops the reading.
    void Hand(LogPoint_S&& point) {
        if (m_stopped) return;
        if (point.kind != LogPoint_S::kWayPoint) {
            if (!m_trackOpen) {
                m_sink.BeginTrack();
                m_trackOpen = true;
                point.SetActivity(TrackName(), m_trackActivity);
            }
            if (m_notes.firstTime == 0) m_notes.firstTime = point.time;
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
             u" record or waypoint whose position is beyond the globe or missing; it was left "
             u"out.",
             u" records or waypoints whose position is beyond the globe or missing; they were "
             u"left out."},
            {m_notes.skippedTimes,
             u" record whose time is none: no calendar time, or more than a year off the records "
             u"around it or the time the file was made; it was left out.",
             u" records whose time is none: no calendar time, or more than a year off the "
             u"records around them or the time the file was made; they were left out."},
            {m_notes.recordsWithoutTime,
             u" record without a time amid records with times; it was left out.",
             u" records without a time amid records with times; they were left out."},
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
    FitFilePlan m_noPlan;
    const FitFilePlan* m_plan = &m_noPlan;
    LogTrackPointOrder m_order;
    // The FIT file being read: its session, its records and those of them with absurd values.
    size_t m_session = 0;
    int32_t m_records = 0;
    int32_t m_absurdRecords = 0;
    // Its records kept as points, and the order's count of times it left out before it.
    int32_t m_kept = 0;
    int32_t m_noTimeBefore = 0;
    double m_lastDistance = -1;
    std::u16string m_courseName;
    int32_t m_trackActivity = 1;
    bool m_trackOpen = false;
    bool m_timerStopped = false;
    bool m_pauseNext = false;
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
    LoggerResult result = kLoggerFileFailed;
    if (std::fseek(file, 0, SEEK_SET) == 0) {
        if (!planned) plans.clear();
        result = FitStreamReader(path, file, sink, n, std::move(plans)).Read();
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
