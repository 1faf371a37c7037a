// The real files of sport devices imported as Read Device Log imports them (LoggerSession::
// ImportFile into a project), every file of any folder judged by readers that are not ours: each
// format's own reading (the FIT format maker's decoder; a plain read of a TCX file's elements by
// the rules the reader states) judges the values, and gpsbabel, where it reads the file, the
// positions. Each point the project keeps is judged for its time, position, height, heart rate,
// cadence, power and temperature, and the placemarks for the course points (the format's own
// reading) and saved locations (their positions, by gpsbabel, where the format's own reading
// gives no placemark). The points are judged over the whole file in their order, whatever tracks
// they are split into. The files go in parts of about one length, each a test of its own; each
// file is told in a line of its own, every difference of every file of a part is listed, and one
// verdict given at the end. A missing folder or judge fails the test, and so does a file a judge
// cannot read, or where points stored lie beyond where the judge stopped reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf_convert.h"
#include "logger/files/any/log_file_reader.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/points/log_point.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/logger/project_import.h"
#include "tests/support/format_decoders.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using gpxtest::U16;
using testsupport::DecodedFile;
using testsupport::DecodedFileId;

// The kinds of file the import reads, by extension without case, with gpsbabel's name of their
// format.
struct Kind {
    const char* extension;
    const char* format;
    bool fit;
};
const Kind kKinds[] = {
    {".fit", "garmin_fit", true},
    {".tcx", "gtrnctr", false},
};

constexpr double kDegrees = 1e-7;  // below the resolution of every format's positions
constexpr double kMetres = 0.01;   // below the resolution of every format's heights

// A point the project keeps, with its time in seconds since 1970 (0 for none); one without a
// position keeps the store's no-value marker in both coordinates.
struct StoredPoint {
    int64_t time = 0;
    double lat = 0, lon = 0, alt = kGeoNoValue;
    bool Placed() const { return IsValidLonLat(lon, lat); }
    double heartRate = 0, cadence = 0, power = 0, temperature = 0;
};

struct Placemark {
    std::u16string name;
    double lat = 0, lon = 0;
};

// What the import made of a file in a project of its own.
struct Imported {
    LoggerResult result = kLoggerNoData;
    LogFileNotes notes;
    int tracks = 0;
    std::vector<StoredPoint> points;
    std::vector<Placemark> placemarks;
};

Imported Import(const std::string& file, const std::string& project) {
    ProjectImport made(file, project);
    EXPECT_TRUE(made.opened && made.saved) << project;
    Imported out;
    out.result = made.result;
    out.notes = made.notes;
    for (auto* pos = made.lines.GetHeadPosition(); pos;) {
        const auto* line = static_cast<const wivLine_C*>(made.lines.GetNext(pos));
        ++out.tracks;
        for (const TrackSample& sample : ListTrackSamples(line)) {
            StoredPoint p;
            p.time = SampleSeconds(sample);
            p.lat = sample.pos.lat;
            p.lon = sample.pos.lon;
            p.alt = sample.pos.alt;
            p.heartRate = wivWayPoint_GetSensor(sample.waypoint, kSensorBPM);
            p.cadence = wivWayPoint_GetSensor(sample.waypoint, kSensorRPM);
            p.power = wivWayPoint_GetSensor(sample.waypoint, kSensorPower);
            p.temperature = wivWayPoint_GetSensor(sample.waypoint, kSensorTemperature);
            out.points.push_back(p);
        }
    }
    for (auto* pos = made.pois.GetHeadPosition(); pos;) {
        const auto* poi = static_cast<const wivPOI_C*>(made.pois.GetNext(pos));
        out.placemarks.push_back({poi->fName ? poi->fName : u"", poi->fRealLati, poi->fRealLong});
    }
    return out;
}

// A point of the file as a judge reads it. A value it does not give is none (the project keeps
// 0, or no height); cadence is judged within the judge's own resolution. A record without a
// position on the globe is a point without one.
struct JudgedPoint {
    double time = 0;
    // Its time lies more than a year off the time the file was made, where most lie near it: a
    // device's clock that jumped, no time of the activity (the import leaves it out and says so).
    bool offTheirYear = false;
    bool placed = true;
    double lat = 0, lon = 0;
    std::optional<double> alt, heartRate, cadence, power, temperature;
};

struct Judgement {
    std::string judge;
    std::vector<JudgedPoint> points;
    std::vector<Placemark> placemarks;
    // Whether the judge reads placemarks of the file's kind (their positions only: placesOnly),
    // the values of the points beside their positions, and records without a position at all.
    bool judgesPlacemarks = true;
    bool placesOnly = false;
    bool judgesValues = true;
    bool judgesUnplaced = true;
    // The judge stopped at damage: points of ours past its last are beyond its reach.
    bool stoppedEarly = false;
};

// Marks the points whose times lie more than a year off the time the file was made, where most
// of them lie within a year of it.
void MarkOffTheirYear(Judgement& j, const std::optional<DecodedFileId>& id) {
    if (!id || !id->timeCreated) return;
    constexpr double kYear = 366 * 86400.0;
    size_t near = 0;
    for (JudgedPoint& p : j.points) {
        p.offTheirYear = std::fabs(p.time - *id->timeCreated) > kYear;
        near += !p.offTheirYear;
    }
    if (near * 2 <= j.points.size()) {
        for (JudgedPoint& p : j.points) p.offTheirYear = false;
    }
}

// The differences found, by file and kind, each kind with its first examples.
class Differences {
  public:
    void Add(const std::string& file, const std::string& kind, const std::string& example) {
        Entry& e = m_entries[{file, kind}];
        if (e.count++ < kExamples) e.examples.push_back(example);
    }
    bool Empty() const { return m_entries.empty(); }
    int CountFor(const std::string& file) const {
        int n = 0;
        for (const auto& [key, e] : m_entries)
            if (key.first == file) n += e.count;
        return n;
    }
    std::string Text() const {
        std::string text;
        for (const auto& [key, e] : m_entries) {
            text += key.first + ": " + key.second + " (" + std::to_string(e.count) + ")\n";
            for (const std::string& example : e.examples) text += "    " + example + "\n";
        }
        return text;
    }

  private:
    static constexpr int kExamples = 5;
    struct Entry {
        int count = 0;
        std::vector<std::string> examples;
    };
    std::map<std::pair<std::string, std::string>, Entry> m_entries;
};

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

bool OnTheGlobe(double lat, double lon) {
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 &&
           std::fabs(lon) <= 180;
}

// gpsbabel's reading of the file as GPX; nullopt when it refuses the file, or could not be
// started (started false).
std::optional<Judgement> GpsbabelReading(const std::string& file, const char* format,
                                         const std::string& gpx, bool* started) {
    const int status = testsupport::RunTool(
        {"gpsbabel", "-i", format, "-f", file, "-o", "gpx,garminextensions", "-F", gpx});
    *started = status >= 0;
    if (status != 0) return std::nullopt;
    LogPointBuf_C theirs(false);
    if (GpxReader_Read(U16(gpx).c_str(), theirs) != kLoggerDone) return std::nullopt;
    // gpsbabel judges positions only: where it and the format's own reading part on a value
    // (heights of the FIT format's enhanced altitude, a chest strap's heart rates, cadence's
    // fraction), the format's reading is the format's; it leaves out records without a position.
    Judgement j;
    j.judge = "gpsbabel";
    j.placesOnly = true;
    j.judgesValues = false;
    j.judgesUnplaced = false;
    for (int32_t i = 0; i < theirs.GetCount(); ++i) {
        const LogPoint_S& p = theirs.GetAt(i);
        if (p.kind == LogPoint_S::kWayPoint) {
            const std::u16string name = p.name ? p.name.get() : u"";
            if (name.rfind(u"LAP", 0) != 0) j.placemarks.push_back({name, p.lat, p.lon});
            continue;
        }
        JudgedPoint e;
        e.time = static_cast<double>(p.time);
        e.lat = p.lat;
        e.lon = p.lon;
        j.points.push_back(e);
    }
    return j;
}

// The format's own reading: every record with a time is a point, positioned or not; one without
// a position on the globe (none, or exactly 0,0, where devices put a missing fix) is a point
// without one.
Judgement FormatReading(const DecodedFile& decoded, bool fit) {
    Judgement j;
    j.judge = fit ? "the FIT decoder" : "the plain TCX read";
    j.stoppedEarly = !decoded.errors.empty() || !decoded.limits.empty();
    for (const testsupport::DecodedRecord& r : decoded.records) {
        if (!r.time) continue;
        JudgedPoint e;
        e.time = *r.time;
        e.placed = r.lat && r.lon && OnTheGlobe(*r.lat, *r.lon) && !(*r.lat == 0 && *r.lon == 0);
        if (e.placed) {
            e.lat = *r.lat;
            e.lon = *r.lon;
        }
        e.alt = r.altitude;
        e.heartRate = r.heartRate;
        e.cadence = r.cadence;
        e.power = r.power;
        e.temperature = r.temperature;
        j.points.push_back(e);
    }
    for (const testsupport::DecodedCoursePoint& c : decoded.coursePoints) {
        if (c.lat && c.lon) j.placemarks.push_back({c.name, *c.lat, *c.lon});
    }
    return j;
}

// Judges a value the project keeps against the judge's; none is 0 in the project.
void JudgeValue(const char* what, double ours, const std::optional<double>& theirs,
                double tolerance, const std::string& file, const std::string& judge,
                const std::string& where, Differences& out) {
    const double expected = theirs ? *theirs : 0;
    if (std::fabs(ours - expected) <= tolerance) return;
    out.Add(file, std::string(what) + " differs from " + judge + "'s",
            where + Format(": %.6g here, %.6g in the file", ours, expected));
}

// Judges the values of a point the project keeps beside its position.
void JudgeValues(const StoredPoint& a, const JudgedPoint& e, const std::string& file,
                 const std::string& judge, const std::string& where, Differences& out) {
    if (!e.alt) {
        if (a.alt != kGeoNoValue)
            out.Add(file, "a height is stored where " + judge + " reads none",
                    where + Format(": %.2f m", a.alt));
    } else {
        JudgeValue("the height", a.alt, e.alt, kMetres, file, judge, where, out);
    }
    JudgeValue("the heart rate", a.heartRate, e.heartRate, 1e-6, file, judge, where, out);
    JudgeValue("the cadence", a.cadence, e.cadence, 1e-3, file, judge, where, out);
    JudgeValue("the power", a.power, e.power, 1e-6, file, judge, where, out);
    JudgeValue("the temperature", a.temperature, e.temperature, 1e-6, file, judge, where, out);
}

// The points of the whole file in their order against the judge's: each of the judge's points
// must be stored with its values, and no point stored that the judge does not read. A point
// whose time goes back behind the point before it may be left out where the import says so.
// Returns the number of points judged.
int JudgePoints(const Imported& ours, const Judgement& j, const std::string& file,
                Differences& out) {
    std::vector<StoredPoint> judged;
    if (!j.judgesUnplaced) {
        for (const StoredPoint& p : ours.points)
            if (p.Placed()) judged.push_back(p);
    }
    const std::vector<StoredPoint>& a = j.judgesUnplaced ? ours.points : judged;
    const std::vector<JudgedPoint>& b = j.points;
    size_t i = 0, k = 0;
    int count = 0;
    double last = -1e18;
    while (i < a.size() || k < b.size()) {
        if (k < b.size() && b[k].offTheirYear) {
            if (ours.notes.messages.empty())
                out.Add(file, "a time off the file's year is left out without a word",
                        Format("its point %.0f at %.0f", double(k), b[k].time));
            ++k;
            continue;
        }
        if (k == b.size()) {
            if (j.stoppedEarly) {
                // Beyond the judge's reach: told, not passed.
                out.Add(file, "points are stored past where " + j.judge + " stopped reading",
                        Format("%.0f points from point %.0f at %.0f", double(a.size() - i),
                               double(i), double(a[i].time)));
                break;
            }
            out.Add(file, "a point is stored that " + j.judge + " does not read",
                    Format("point %.0f at %.0f", double(i), double(a[i].time)));
            ++i;
            continue;
        }
        const JudgedPoint& e = b[k];
        const int64_t expectedTime = static_cast<int64_t>(std::floor(e.time));
        if (i < a.size() && a[i].time == expectedTime) {
            const std::string where = Format("point %.0f at %.0f", double(i), double(a[i].time));
            if (a[i].Placed() != e.placed) {
                out.Add(file,
                        e.placed ? "a position " + j.judge + " reads is not stored"
                                 : "a position is stored where " + j.judge + " reads none",
                        where + Format(": %.9f,%.9f here", a[i].lat, a[i].lon));
            } else if (e.placed && (std::fabs(a[i].lat - e.lat) > kDegrees ||
                                    std::fabs(a[i].lon - e.lon) > kDegrees)) {
                out.Add(file, "the position differs from " + j.judge + "'s",
                        where + Format(": %.9f,%.9f here", a[i].lat, a[i].lon) +
                            Format(", %.9f,%.9f in the file", e.lat, e.lon));
            }
            if (j.judgesValues) JudgeValues(a[i], e, file, j.judge, where, out);
            last = e.time;
            ++i;
            ++k;
            ++count;
        } else if (e.time < last && !ours.notes.messages.empty()) {
            ++k;  // its time goes back: left out, and said
        } else if (i < a.size() && a[i].time < expectedTime) {
            out.Add(file, "a point is stored that " + j.judge + " does not read",
                    Format("point %.0f at %.0f", double(i), double(a[i].time)));
            ++i;
        } else {
            out.Add(file, "a point " + j.judge + " reads is not stored",
                    Format("its point %.0f at %.0f", double(k), e.time) +
                        Format(", %.7f,%.7f", e.lat, e.lon));
            ++k;
        }
    }
    return count;
}

std::string Utf8(const std::u16string& text) {
    return quvoUtf16ToUtf8String(text.c_str());
}

void JudgePlacemarks(const Imported& ours, const Judgement& j, const std::string& file,
                     Differences& out) {
    if (!j.judgesPlacemarks) return;
    const size_t n = std::max(ours.placemarks.size(), j.placemarks.size());
    for (size_t i = 0; i < n; ++i) {
        if (i >= ours.placemarks.size()) {
            out.Add(file, "a placemark " + j.judge + " reads is not stored",
                    "\"" + Utf8(j.placemarks[i].name) + "\"");
        } else if (i >= j.placemarks.size()) {
            out.Add(file, "a placemark is stored that " + j.judge + " does not read",
                    "\"" + Utf8(ours.placemarks[i].name) + "\"");
        } else {
            const Placemark& a = ours.placemarks[i];
            const Placemark& b = j.placemarks[i];
            if ((!j.placesOnly && a.name != b.name) || std::fabs(a.lat - b.lat) > kDegrees ||
                std::fabs(a.lon - b.lon) > kDegrees)
                out.Add(file, "a placemark differs from " + j.judge + "'s",
                        "\"" + Utf8(a.name) + Format("\" %.9f,%.9f here, ", a.lat, a.lon) + "\"" +
                            Utf8(b.name) + Format("\" %.9f,%.9f in the file", b.lat, b.lon));
        }
    }
}

// The kind of the file by its extension, without case; null for another.
const Kind* KindOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Kind& kind : kKinds)
        if (extension == kind.extension) return &kind;
    return nullptr;
}

// Imports the file into a project of the folder and judges what the project keeps; adds what
// differs and returns the file's line of the summary.
std::string JudgeFile(const std::filesystem::path& path, const std::string& name, const Kind& kind,
                      const std::string& folder, Differences& differences,
                      testsupport::Keep keep = testsupport::Keep::kNo) {
    const Imported ours = Import(path.string(), folder + "/project.ulvom");
    const DecodedFile decoded = kind.fit ? testsupport::DecodeFitFile(path.string(), keep)
                                         : testsupport::DecodeTcxFile(path.string(), keep);
    if (!decoded.problem.empty()) {
        differences.Add(name, "no judge of the format", decoded.problem);
        return name + ": not judged\n";
    }
    // A file the judge reads nothing of before it stops is not judged: told, not passed.
    if (!decoded.errors.empty() && decoded.records.empty() && decoded.sessions.empty() &&
        decoded.laps.empty() && decoded.coursePoints.empty()) {
        differences.Add(name, "the judge of the format cannot read it", decoded.errors.front());
        return name + ": not judged: " + decoded.errors.front() + "\n";
    }
    Judgement format = FormatReading(decoded, kind.fit);
    MarkOffTheirYear(format, decoded.fileId);
    bool started = false;
    std::optional<Judgement> gpsbabel =
        GpsbabelReading(path.string(), kind.format, folder + "/gpsbabel.gpx", &started);
    if (!started)
        differences.Add(name, "gpsbabel could not be started", "scripts/setup.sh installs it");
    if (gpsbabel) MarkOffTheirYear(*gpsbabel, decoded.fileId);
    // gpsbabel judges the files it reads. A file it refuses, or of which it reads nothing where
    // the format's reading finds points or placemarks, is a loss of gpsbabel's: the format's
    // reading judges it alone.
    std::string judges;
    if (!gpsbabel) {
        judges = " (gpsbabel refuses it)";
    } else if (gpsbabel->points.empty() && gpsbabel->placemarks.empty() &&
               (!format.points.empty() || !format.placemarks.empty())) {
        judges = " (gpsbabel reads nothing)";
        gpsbabel.reset();
    }
    int judged = 0;
    Judgement own = format;
    std::string note;
    if (gpsbabel) {
        judged = JudgePoints(ours, *gpsbabel, name, differences);
        judges = " and gpsbabel (positions)";
        // The placemarks are the format's own reading's to judge, where it gives any: where it
        // gives none but gpsbabel reads some (saved locations, which the FIT decoder does not
        // read), gpsbabel judges their positions.
        gpsbabel->judgesPlacemarks = own.placemarks.empty() && !gpsbabel->placemarks.empty();
        own.judgesPlacemarks = !gpsbabel->judgesPlacemarks;
        JudgePlacemarks(ours, *gpsbabel, name, differences);
        if (gpsbabel->judgesPlacemarks)
            note = "placemarks " + own.judge + " reads none of: gpsbabel judges their positions";
    }
    judged = std::max(judged, JudgePoints(ours, own, name, differences));
    JudgePlacemarks(ours, own, name, differences);
    for (const std::string& stop : decoded.errors) judges += " (the reading stopped: " + stop + ")";
    for (const std::string& stop : decoded.limits) judges += " (the reading stopped: " + stop + ")";

    // What the import must say: a file that fails the decoder's check of its sizes and CRCs,
    // damage the format's reading stopped at.
    if (ours.notes.messages.empty()) {
        if (kind.fit && !decoded.integrity)
            differences.Add(name, "a file that fails the decoder's check is read without a word",
                            "");
        if (!decoded.errors.empty())
            differences.Add(name, "damage is passed without a word", decoded.errors.front());
    }
    // Points or placemarks made are a done import.
    if ((!ours.points.empty() || !ours.placemarks.empty()) && ours.result != kLoggerDone)
        differences.Add(name, "points were made, but the import did not end as done",
                        "result " + std::to_string(ours.result));

    return name + ": " + std::to_string(ours.points.size()) + " points in " +
           std::to_string(ours.tracks) + " tracks, " + std::to_string(ours.placemarks.size()) +
           " placemarks; " + std::to_string(judged) + " points judged by " + own.judge + judges +
           "; " + std::to_string(differences.CountFor(name)) + " differences" +
           (note.empty() ? "" : "; " + note) + "\n";
}

// The FIT and TCX files of the folder and its sub-folders, in the order of their paths.
std::vector<std::filesystem::path> DeviceFiles(const std::string& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && KindOf(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The files go in parts by their size, which the work of their import and judges follows.
constexpr int kParts = 4;

class DeviceFileImports : public testing::TestWithParam<int> {};

TEST_P(DeviceFileImports, EveryFileAgreesWithItsJudges) {
    const std::string dir = devicefiles::DeviceFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(dir))
        << "no folder of device files at " << dir << " (set DEVICE_FILES_DIR)";
    std::vector<std::pair<uintmax_t, std::filesystem::path>> bySize;
    for (const std::filesystem::path& file : DeviceFiles(dir))
        bySize.emplace_back(std::filesystem::file_size(file), file);
    ASSERT_FALSE(bySize.empty()) << "no FIT or TCX file in " << dir;
    std::vector<std::filesystem::path> files =
        devicefiles::ItemsOfPart(std::move(bySize), kParts, static_cast<size_t>(GetParam()));
    std::sort(files.begin(), files.end());
    if (files.empty()) std::printf("no file of the folder falls to part %d\n", GetParam());

    testsupport::TempFolder out;
    Differences differences;
    std::string summary;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string folder = out.File(std::to_string(i));
        std::filesystem::create_directory(folder);
        const std::string name = std::filesystem::relative(files[i], dir).string();
        summary += JudgeFile(files[i], name, *KindOf(files[i]), folder, differences,
                             testsupport::Keep::kShared);
    }
    std::printf("%s", summary.c_str());
    EXPECT_TRUE(differences.Empty()) << differences.Text();
}

INSTANTIATE_TEST_SUITE_P(Part, DeviceFileImports, testing::Range(0, kParts));

// A device's file cut short, as a device that stopped mid-write leaves it: gpsbabel refuses it,
// and the format's own reading judges it in gpsbabel's place, by the records before the cut.
TEST(DeviceFiles, AFileGpsbabelRefusesIsJudgedByTheFormatsOwnReading) {
    const std::string dir = devicefiles::DeviceFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(dir))
        << "no folder of device files at " << dir << " (set DEVICE_FILES_DIR)";
    testsupport::TempFolder out;
    Differences differences;
    for (const Kind& kind : kKinds) {
        // The kind's first file of some length, cut at two thirds of it.
        std::filesystem::path chosen;
        for (const std::filesystem::path& file : DeviceFiles(dir))
            if (chosen.empty() && KindOf(file) == &kind && file_size(file) > 10000) chosen = file;
        ASSERT_FALSE(chosen.empty()) << "no " << kind.extension << " file of 10 KB in " << dir;
        const std::string bytes = testsupport::ReadBytes(chosen.string());
        const std::string cut = out.File(std::string("cut") + kind.extension);
        ASSERT_TRUE(testsupport::WriteBytes(cut, bytes.substr(0, bytes.size() * 2 / 3)));
        const std::string folder = out.File(kind.format);
        std::filesystem::create_directory(folder);
        const std::string summary = JudgeFile(cut, cut, kind, folder, differences);
        EXPECT_NE(summary.find("(gpsbabel refuses it)"), std::string::npos) << summary;
        EXPECT_EQ(summary.find("; 0 points judged"), std::string::npos) << summary;
    }
    EXPECT_TRUE(differences.Empty()) << differences.Text();
}

// The judge itself: the FIT decoder's reading of two real files gives the figures the files hold
// by their own summary (the folder's README), so that what the tests judge by is read whole.
TEST(DeviceFiles, TheFitDecoderGivesTheFiguresOfTheFiles) {
    const struct {
        const char* file;
        size_t records, laps, lengths;
        double timerTime, distance;
        std::optional<double> avgHeartRate, avgPower;
    } kFiles[] = {
        {"sessions/pool-swim-lengths.fit", 133, 58, 133, 3889.846, 2425, std::nullopt,
         std::nullopt},
        {"sessions/road-ride-laps-power.fit", 7259, 5, 0, 7252.3, 54304.86, 134, 179},
    };
    for (const auto& f : kFiles) {
        const std::string path = devicefiles::DeviceFilesDir() + "/" + f.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << "no " << path << " (set DEVICE_FILES_DIR)";
        SCOPED_TRACE(f.file);
        const DecodedFile d = testsupport::DecodeFitFile(path, testsupport::Keep::kShared);
        ASSERT_EQ(d.problem, "");
        EXPECT_TRUE(d.isFit);
        EXPECT_TRUE(d.integrity);
        EXPECT_TRUE(d.errors.empty() && d.limits.empty());
        ASSERT_TRUE(d.fileId && d.fileId->type);
        EXPECT_EQ(*d.fileId->type, 4);  // an activity
        EXPECT_EQ(d.records.size(), f.records);
        EXPECT_EQ(d.laps.size(), f.laps);
        EXPECT_EQ(d.lengths.size(), f.lengths);
        ASSERT_EQ(d.sessions.size(), 1u);
        const testsupport::DecodedSpan& session = d.sessions[0];
        ASSERT_TRUE(session.timerTime && session.distance);
        EXPECT_NEAR(*session.timerTime, f.timerTime, 1e-6);
        EXPECT_NEAR(*session.distance, f.distance, 1e-6);
        EXPECT_EQ(session.avgHeartRate, f.avgHeartRate);
        EXPECT_EQ(session.avgPower, f.avgPower);
    }
}

}  // namespace
