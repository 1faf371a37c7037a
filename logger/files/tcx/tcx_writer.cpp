/*
 * Turns an ActivityDescription into TCX text. Both public functions take the same path: they look
 * for a sample worth writing before the target is opened, open a TcxDocument, write its head and
 * body, and end with Finish, which alone commits the file. The document's methods append to one
 * shared line buffer, and Emit tells the file that a piece of it is complete. Elements come out in
 * the order of the calls, so that order is the schema's and cannot be changed freely. A cancel
 * travels up as false and ends the run without a commit.
 */
#include "logger/files/tcx/tcx_writer.h"

#include <cerrno>
#include <cmath>
#include <string>

#include "base/markup_escapes.h"
#include "logger/files/activity_sports.h"
#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/values/time_value.h"

namespace {

namespace fp = fitprofile;

constexpr char16_t kKind[] = u"TCX";
// The longest names of a course and a course point that TCX holds.
constexpr size_t kCourseNameChars = 15;
constexpr size_t kCoursePointNameChars = 10;

// TCX knows three sports, so what is neither running nor a kind of cycling falls to Other. The
// result goes into an attribute unescaped and must stay plain ASCII without markup.
const char* SportName(int32_t sport) {
    switch (sport) {
        case fp::sport::kRunning:
            return "Running";
        case fp::sport::kCycling:
        case fp::sport::kEBiking:
            return "Biking";
        default:
            return "Other";
    }
}

// The four position triggers fold into Location. A trigger without a TCX counterpart becomes
// Manual, so a lap gets a TriggerMethod in any case.
const char* TriggerName(ActivityLapTrigger trigger) {
    switch (trigger) {
        case ActivityLapTrigger::kTime:
            return "Time";
        case ActivityLapTrigger::kDistance:
            return "Distance";
        case ActivityLapTrigger::kPositionStart:
        case ActivityLapTrigger::kPositionLap:
        case ActivityLapTrigger::kPositionWaypoint:
        case ActivityLapTrigger::kPositionMarked:
            return "Location";
        case ActivityLapTrigger::kHeartRate:
            return "HeartRate";
        default:
            return "Manual";
    }
}

// The four characters XML counts as white space. Others, such as a no-break space, stay in a name
// as ordinary characters.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// First half of a UTF-16 pair, D800 to DBFF; the second half is DC00 to DFFF. U+1F600, for
// example, is D83D DE00.
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// A name as TCX's tokens hold it: white space collapsed, at most maxChars characters (a pair
// of surrogates is one), the fallback for none. What XML cannot carry (controls, a surrogate
// without its pair) is left out first, so that a name of nothing else is none too: the schema
// wants at least one character.
std::u16string Token(const std::u16string& text, size_t maxChars, const std::u16string& fallback) {
    std::u16string out;
    size_t chars = 0;
    // The limit counts characters, not UTF-16 units, so a name of surrogate pairs may be up to
    // twice maxChars units long.
    for (size_t i = 0; i < text.size() && chars < maxChars; ++i) {
        const char16_t c = text[i];
        if (IsSpace(c)) {
            // A space is written only after something else, which drops leading white space and
            // makes one space of a run. It counts towards the limit, and a trailing one is cut
            // after the loop: "Viewpoint North" at 10 characters stops after the space and gives
            // "Viewpoint".
            if (!out.empty() && out.back() != u' ') {
                out.push_back(u' ');
                ++chars;
            }
            continue;
        }
        // The second half of a pair is stepped over together with its first, so a low surrogate
        // met here as c has no partner and is dropped like a lone high one.
        const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (quvoXmlCannotHold(c) || (IsHighSurrogate(c) && !pair) || IsLowSurrogate(c)) continue;
        out.push_back(c);
        if (pair) out.push_back(text[++i]);
        ++chars;
    }
    while (!out.empty() && out.back() == u' ') out.pop_back();
    return out.empty() ? fallback : out;
}

// The document as it is written, element by element.
class TcxDocument {
  public:
    // errno is read straight after the file is opened, so the caller must set it to 0 just before;
    // an opened file resets the stored error to 0.
    explicit TcxDocument(const char16_t* path)
        : m_file(path, wivFileText::kUtf8), m_line(m_file.Line()), m_opened(errno) {
        if (m_file.IsGood()) m_opened = 0;
    }

    bool Opened() const { return m_file.IsGood(); }
    int OpenError() const { return m_opened; }

    // The root declares both prefixes once for the whole document: the activity extension's for
    // the TPX and LX elements, and xsi for the xsi:type of Author and Creator.
    void Begin() {
        m_line.Ascii("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        m_line.Ascii("<TrainingCenterDatabase xmlns=\"")
            .Ascii("http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2")
            .Ascii("\" xmlns:")
            .Ascii(kTcxActivityExtensionPrefix)
            .Ascii("=\"")
            .Ascii(kTcxActivityExtensionNamespace)
            .Ascii("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n");
        Emit();
    }

    // The program as the document's author, and the end of the document; true when the file
    // was written whole and put in place.
    bool Finish() {
        m_line.Ascii("<Author xsi:type=\"Application_t\">\n<Name>")
            .Ascii(kActivityFileCreator)
            .Ascii("</Name>\n<Build>\n");
        // The version number holds major and minor in one integer: 305 would be written as major
        // 3, minor 5.
        Version(kActivityFileSoftwareVersion / 100, kActivityFileSoftwareVersion % 100);
        m_line.Ascii("</Build>\n<LangID>en</LangID>\n<PartNumber>000-00000-00</PartNumber>\n")
            .Ascii("</Author>\n</TrainingCenterDatabase>\n");
        Emit();
        return m_file.Commit();
    }

    // Also emits what Value, Text, Time and the like have left in the buffer, as those do not emit
    // by themselves.
    void Line(const char* text) {
        m_line.Ascii(text).Ascii("\n");
        Emit();
    }

    void Value(const char* tag, double value, int decimals) {
        m_line.Char(u'<').Ascii(tag).Char(u'>').Fixed(value, decimals);
        m_line.Ascii("</").Ascii(tag).Ascii(">\n");
    }

    // For text from the description, which needs XML escaping; Ascii is for the writer's own
    // markup and fixed words.
    void Text(const char* tag, const std::u16string& text) {
        m_line.Char(u'<').Ascii(tag).Char(u'>').XmlText(text.c_str());
        m_line.Ascii("</").Ascii(tag).Ascii(">\n");
    }

    void Time(const char* tag, int64_t seconds) {
        m_line.Char(u'<').Ascii(tag).Char(u'>');
        TimeText(seconds);
        m_line.Ascii("</").Ascii(tag).Ascii(">\n");
    }

    // Writes the bare time, so that it serves as an attribute (a Lap's StartTime) as well as
    // inside an element. The closing Z marks UTC: 2024-03-05T07:08:09Z.
    void TimeText(int64_t seconds) {
        wivTime t;
        t.TimeToFileTime(seconds, 0);
        const wivDateTime d = wivDateTime_FromFileTime(t.high, t.low, 0);
        m_line.Int(d.year, 4).Char(u'-').Int(d.month, 2).Char(u'-').Int(d.day, 2);
        m_line.Char(u'T').Int(d.hour, 2).Char(u':').Int(d.minute, 2).Char(u':').Int(d.second, 2);
        m_line.Char(u'Z');
    }

    // A heart rate element of the tag, where the beats are a value TCX holds (1 to 255).
    void HeartRate(const char* tag, bool has, double beats) {
        // Rounded before the range is tested: 0.4 becomes 0 and is left out, 255.4 becomes 255 and
        // is written. The negated test also turns away a NaN, which fails both comparisons.
        const double value = std::round(beats);
        if (!has || !(value >= 1 && value <= 255)) return;
        m_line.Char(u'<').Ascii(tag).Ascii("><Value>").Fixed(value, 0).Ascii("</Value></");
        m_line.Ascii(tag).Ascii(">\n");
    }

    // Unlike a heart rate, a cadence of 0 is a reading and is written; above 254 the element is
    // left out.
    void Cadence(bool has, double turns) {
        const double value = std::round(turns);
        if (has && value >= 0 && value <= 254) Value("Cadence", value, 0);
    }

    void Position(const char* tag, double lat, double lon) {
        // TCX's longitudes end before 180 degrees east, which is 180 west.
        if (lon >= 180) lon -= 360;
        // Eight decimals of a degree are about a millimetre on the ground.
        m_line.Char(u'<').Ascii(tag).Ascii("><LatitudeDegrees>").Fixed(lat, 8);
        m_line.Ascii("</LatitudeDegrees><LongitudeDegrees>").Fixed(lon, 8);
        m_line.Ascii("</LongitudeDegrees></").Ascii(tag).Ascii(">\n");
    }

    // The time is a parameter because a course's points take theirs from the course clock, not
    // from the sample. Values the sample does not hold are left out one by one; a sample without a
    // position still gives a Trackpoint.
    void Trackpoint(const ActivitySample& s, int64_t time) {
        m_line.Ascii("<Trackpoint>\n");
        Time("Time", time);
        if (HasPosition(s)) Position("Position", s.lat, s.lon);
        if (s.Holds(ActivitySample::kAltitude) && wivNumber_IsWritable(s.altitude))
            Value("AltitudeMeters", s.altitude, 3);
        if (s.Holds(ActivitySample::kDistance) && wivNumber_IsWritable(s.distance))
            Value("DistanceMeters", s.distance, 2);
        HeartRate("HeartRateBpm", s.Holds(ActivitySample::kHeartRate), s.heartRate);
        Cadence(s.Holds(ActivitySample::kCadence), s.cadence);
        const double watts = std::round(s.power);
        const bool speed =
            s.Holds(ActivitySample::kSpeed) && s.speed >= 0 && wivNumber_IsWritable(s.speed);
        const bool power = s.Holds(ActivitySample::kPower) && watts >= 0 && watts <= 65535;
        // Both values are judged before the wrapper is opened, so that no empty Extensions element
        // is written.
        if (speed || power) {
            m_line.Ascii("<Extensions><").Ascii(kTcxActivityExtensionPrefix).Ascii(":TPX>");
            if (speed) Extension("Speed", s.speed, 3);
            if (power) Extension("Watts", watts, 0);
            m_line.Ascii("</").Ascii(kTcxActivityExtensionPrefix).Ascii(":TPX></Extensions>\n");
        }
        m_line.Ascii("</Trackpoint>\n");
        Emit();
    }

    // The lap extension of the averages TCX's Lap has no element for.
    void LapExtension(const ActivityTotals& t) {
        // The totals have no flags for what they hold; the range tests decide instead, so a value
        // of -1 is left out while an average of 0 is written.
        const bool speed = t.avgSpeed >= 0 && wivNumber_IsWritable(t.avgSpeed);
        const double avg = std::round(t.avgPower);
        const double max = std::round(t.maxPower);
        const bool avgPower = avg >= 0 && avg <= 65535;
        const bool maxPower = max >= 0 && max <= 65535;
        if (!speed && !avgPower && !maxPower) return;
        m_line.Ascii("<Extensions><").Ascii(kTcxActivityExtensionPrefix).Ascii(":LX>");
        if (speed) Extension("AvgSpeed", t.avgSpeed, 3);
        if (avgPower) Extension("AvgWatts", avg, 0);
        if (maxPower) Extension("MaxWatts", max, 0);
        m_line.Ascii("</").Ascii(kTcxActivityExtensionPrefix).Ascii(":LX></Extensions>\n");
    }

    void Version(int major, int minor) {
        m_line.Ascii("<Version><VersionMajor>").Int(major).Ascii("</VersionMajor><VersionMinor>");
        m_line.Int(minor).Ascii("</VersionMinor></Version>\n");
    }

    // Gives callers the same buffer for markup that has no method of its own; they must follow it
    // with Emit or Line.
    wivUtf8Line_C& Out() { return m_line; }
    void Emit() { m_file.Emitted(); }

    // A NaN coordinate fails these comparisons and counts as no position. Static, so that a course
    // can be checked before any document is opened.
    static bool HasPosition(const ActivitySample& s) {
        return s.Holds(ActivitySample::kPosition) && std::fabs(s.lat) <= 90 &&
               std::fabs(s.lon) <= 180;
    }

  private:
    void Extension(const char* tag, double value, int decimals) {
        const char* const p = kTcxActivityExtensionPrefix;
        m_line.Char(u'<').Ascii(p).Char(u':').Ascii(tag).Char(u'>').Fixed(value, decimals);
        m_line.Ascii("</").Ascii(p).Char(u':').Ascii(tag).Char(u'>');
    }

    // The order of these members matters: m_line refers to the line of m_file, and m_opened takes
    // the errno that opening m_file left.
    wivExportFile_C m_file;
    wivUtf8Line_C& m_line;
    int m_opened;
};

ActivityWriteOutcome Finished(TcxDocument& doc, const char16_t* path) {
    // A successful call need not reset errno, so an older error would otherwise be reported as the
    // cause of a failed commit.
    errno = 0;
    if (!doc.Finish()) return ActivityWriteFailed(kKind, path, errno);
    return {};
}

// Walks the layout made from the activity: a session names a range of laps, a lap a range of
// samples, by index and with the end excluded. It keeps references, so the document and the
// activity must outlive it.
class ActivityWriter {
  public:
    ActivityWriter(TcxDocument& doc, const ActivityDescription& activity)
        : m_doc(doc), m_activity(activity), m_layout(activity) {}

    bool Write(const ActivityWriteProgress& progress) {
        // One step counter serves all laps, as they pass it indexes into the whole activity's
        // samples.
        ActivityProgressStep step(&progress, m_activity.samples.size());
        m_doc.Line("<Activities>");
        int64_t lastId = 0;
        for (const ActivityLayout::Session& s : m_layout.Sessions()) {
            m_doc.Out().Ascii("<Activity Sport=\"").Ascii(SportName(s.given.sport)).Ascii("\">\n");
            // Ids are the activities' keys: no two alike.
            const int64_t id = lastId != 0 && s.given.start <= lastId ? lastId + 1 : s.given.start;
            // Sessions starting at 100, 100 and 101 get the Ids 100, 101 and 102. Only the Id
            // moves; the laps keep their own start times.
            lastId = id;
            m_doc.Time("Id", id);
            for (size_t k = s.firstLap; k < s.firstLap + s.lapCount; ++k) {
                if (!Lap(m_layout.Laps()[k], step)) return false;
            }
            Creator();
            m_doc.Line("</Activity>");
        }
        m_doc.Line("</Activities>");
        return step.Done();
    }

  private:
    bool Lap(const ActivityLayout::Lap& lap, ActivityProgressStep& step) {
        const ActivityTotals& t = lap.totals;
        wivUtf8Line_C& out = m_doc.Out();
        out.Ascii("<Lap StartTime=\"");
        m_doc.TimeText(lap.start);
        out.Ascii("\">\n");
        // The schema requires time, distance and calories, so an unknown one is written as 0,
        // while the optional maximum speed is left out. With 0.0 as its first argument std::max
        // also gives 0 for a NaN.
        m_doc.Value("TotalTimeSeconds", std::max(0.0, t.timerTime), 3);
        m_doc.Value("DistanceMeters", std::max(0.0, t.distance), 2);
        if (t.maxSpeed >= 0) m_doc.Value("MaximumSpeed", t.maxSpeed, 3);
        m_doc.Value("Calories", t.calories >= 0 && t.calories <= 65535 ? std::round(t.calories) : 0,
                    0);
        // True stands for the missing flag; the range test inside leaves out a heart rate that is
        // not known.
        m_doc.HeartRate("AverageHeartRateBpm", true, t.avgHeartRate);
        m_doc.HeartRate("MaximumHeartRateBpm", true, t.maxHeartRate);
        out.Ascii("<Intensity>Active</Intensity>\n");
        m_doc.Cadence(true, t.avgCadence);
        out.Ascii("<TriggerMethod>").Ascii(TriggerName(lap.trigger)).Ascii("</TriggerMethod>\n");
        m_doc.Emit();
        // A Track is opened by the first timed sample that needs it, so a lap without any has no
        // Track. Of samples A, B, C and D with C ending a pause, A and B form one Track, C and D
        // the next; a mark on the lap's first timed sample closes nothing.
        bool trackOpen = false;
        for (size_t i = lap.firstSample; i < lap.endSample; ++i) {
            if (!step.At(i)) return false;
            const ActivitySample& s = m_activity.samples[i];
            if (!s.Holds(ActivitySample::kTime)) continue;
            if (trackOpen && s.Holds(ActivitySample::kEndsPause)) {
                m_doc.Line("</Track>");
                trackOpen = false;
            }
            if (!trackOpen) m_doc.Line("<Track>");
            trackOpen = true;
            m_doc.Trackpoint(s, s.time);
        }
        if (trackOpen) m_doc.Line("</Track>");
        m_doc.LapExtension(t);
        m_doc.Line("</Lap>");
        return true;
    }

    // The device that recorded the activity, where it has a name.
    void Creator() {
        const ActivityDevice& d = m_activity.device;
        if (d.productName.empty()) return;
        wivUtf8Line_C& out = m_doc.Out();
        out.Ascii("<Creator xsi:type=\"Device_t\">\n");
        // The name's own length as limit means no cut, as it has no more characters than units. A
        // name of white space alone becomes "Device".
        m_doc.Text("Name", Token(d.productName, d.productName.size(), u"Device"));
        // UnitId is held to 32 bits and ProductID to 16, both unsigned; a number outside its range
        // is written as 0.
        out.Ascii("<UnitId>")
            .Int(d.serialNumber >= 0 && d.serialNumber <= 0xFFFFFFFFLL ? d.serialNumber : 0);
        out.Ascii("</UnitId>\n<ProductID>")
            .Int(d.product >= 0 && d.product <= 0xFFFF ? d.product : 0);
        out.Ascii("</ProductID>\n");
        m_doc.Version(0, 0);
        out.Ascii("</Creator>\n");
        m_doc.Emit();
    }

    TcxDocument& m_doc;
    const ActivityDescription& m_activity;
    const ActivityLayout m_layout;
};

// Needs at least one sample with a position, since first and last are used unchecked;
// TcxWriter_WriteCourse makes sure of it with the same HasPosition test. With exactly one, both
// point to it, and the lap's time and distance are 0.
bool WriteCourse(TcxDocument& doc, const ActivityDescription& course,
                 const ActivityWriteProgress& progress, int64_t created) {
    const ActivityCourseClock clock(course, created);
    const ActivitySample* first = nullptr;
    const ActivitySample* last = nullptr;
    for (const ActivitySample& s : course.samples) {
        if (!TcxDocument::HasPosition(s)) continue;
        if (!first) first = &s;
        last = &s;
    }
    doc.Line("<Courses>\n<Course>");
    doc.Text("Name", Token(course.name, kCourseNameChars, u"Course"));
    doc.Line("<Lap>");
    doc.Value("TotalTimeSeconds", static_cast<double>(clock.TimeOf(*last) - clock.TimeOf(*first)),
              0);
    // The distance is the difference of the ends, as the first point need not stand at 0: from 500
    // to 12500 gives 12000. If either end has none, 0 is written.
    const bool measured =
        first->Holds(ActivitySample::kDistance) && last->Holds(ActivitySample::kDistance);
    doc.Value("DistanceMeters", measured ? last->distance - first->distance : 0, 2);
    doc.Position("BeginPosition", first->lat, first->lon);
    doc.Position("EndPosition", last->lat, last->lon);
    doc.Line("<Intensity>Active</Intensity>\n</Lap>\n<Track>");
    ActivityProgressStep step(&progress, course.samples.size());
    for (size_t i = 0; i < course.samples.size(); ++i) {
        if (!step.At(i)) return false;
        const ActivitySample& s = course.samples[i];
        if (TcxDocument::HasPosition(s)) doc.Trackpoint(s, clock.TimeOf(s));
    }
    doc.Line("</Track>");
    for (size_t i = 0; i < course.coursePoints.size(); ++i) {
        const ActivityCoursePoint& p = course.coursePoints[i];
        doc.Line("<CoursePoint>");
        // Counted from 1 by place in the list, named points included: an unnamed third point is
        // "Point 3".
        const std::string number = std::to_string(i + 1);
        doc.Text("Name", Token(p.name, kCoursePointNameChars,
                               u"Point " + std::u16string(number.begin(), number.end())));
        doc.Time("Time", clock.TimeOf(p));
        doc.Position("Position", p.lat, p.lon);
        doc.Out()
            .Ascii("<PointType>")
            .Ascii(ActivityCoursePointTypeName(p.type))
            .Ascii("</PointType>\n");
        doc.Line("</CoursePoint>");
    }
    doc.Line("</Course>\n</Courses>");
    return step.Done();
}

}  // namespace

ActivityWriteOutcome TcxWriter_WriteActivity(const char16_t* path,
                                             const ActivityDescription& activity,
                                             const ActivityWriteProgress& progress) {
    // Samples without a time give no Trackpoint, so without a timed one there is nothing to write,
    // and the target is not opened.
    bool timed = false;
    for (const ActivitySample& s : activity.samples)
        timed = timed || s.Holds(ActivitySample::kTime);
    if (!timed)
        return ActivityWriteNothing(kKind, path, u"the activity has no sample with a time.");
    errno = 0;
    TcxDocument doc(path);
    if (!doc.Opened()) return ActivityWriteFailed(kKind, path, doc.OpenError());
    doc.Begin();
    ActivityWriter writer(doc, activity);
    // Returning without Finish leaves the document uncommitted.
    if (!writer.Write(progress)) return ActivityWriteCancelled(kKind, path);
    return Finished(doc, path);
}

ActivityWriteOutcome TcxWriter_WriteCourse(const char16_t* path, const ActivityDescription& course,
                                           const ActivityWriteProgress& progress) {
    bool positioned = false;
    for (const ActivitySample& s : course.samples)
        positioned = positioned || TcxDocument::HasPosition(s);
    if (!positioned)
        return ActivityWriteNothing(kKind, path, u"the course has no point with a position.");
    // Worked out before errno is cleared, so that no error from it can pass for one of opening the
    // file.
    const int64_t created = ActivityCreatedTime(course);
    errno = 0;
    TcxDocument doc(path);
    if (!doc.Opened()) return ActivityWriteFailed(kKind, path, doc.OpenError());
    doc.Begin();
    if (!WriteCourse(doc, course, progress, created)) return ActivityWriteCancelled(kKind, path);
    return Finished(doc, path);
}
