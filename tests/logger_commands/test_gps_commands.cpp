// Reading and clearing the device log through the named commands: a memory logger on a
// pseudo-terminal into tracks of the project, the GPX files of a drive when no logger answers,
// declined dialogs, and clearing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/commands/gps_cmd_ui.h"
#include "logger/points/log_record.h"
#include "platform/time_zones.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc_listener.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/sqlite_connection.h"
#include "store/records/store_db.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/drive_file_texts.h"
#include "tests/logger/dump_writer.h"
#include "tests/logger/fit_builder.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/logger/logger_test_util.h"
#include "tests/logger/session_test_util.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace {

constexpr uint32_t k2010 = 1278231330;  // 2010-07-04 08:15:30 UTC
constexpr int kFixes = 10;

std::string Flash() {
    return dumptest::FiveSecondFlash(k2010, kFixes);
}

// The dialogs and boxes as a user would answer them.
struct ScriptedUi : GpsCmdUi_A {
    bool confirm = true;
    std::vector<std::u16string> files;
    std::vector<std::u16string> messages;
    std::vector<uint32_t> styles;
    std::vector<bool> fileDialogs;      // clear mode of each file dialog shown
    std::vector<std::u16string> notes;  // the note of each file dialog shown
    std::set<int64_t> readBefore;       // what the last file dialog was told was read before
    int dumpDialogs = 0;
    int memoryPrompts = 0;

    bool ChooseIndexTracks(std::vector<TrackIndexEntry>& entries) override {
        for (TrackIndexEntry& entry : entries) entry.selected = 1;
        return confirm;
    }
    bool ChooseDumpRecords(LogRecordBuf_C&, int32_t, const std::string&, int32_t) override {
        ++dumpDialogs;
        return confirm;
    }
    bool ChooseLogFiles(bool clearMode, const std::u16string& note,
                        const std::set<int64_t>& readBefore,
                        std::vector<std::u16string>& ticked) override {
        fileDialogs.push_back(clearMode);
        notes.push_back(note);
        this->readBefore = readBefore;
        ticked = files;
        return confirm;
    }
    int32_t ShowMessage(const std::u16string& text, uint32_t style) override {
        messages.push_back(text);
        styles.push_back(style);
        return 1;
    }
    bool AskClearFullMemory(int32_t) override {
        ++memoryPrompts;
        return false;
    }
    void Pause(int32_t) override {}
};

// Two zones, one of them with daylight time.
class TwoZones : public platform::TimeZoneSource {
  public:
    std::vector<std::u16string> ZoneIds() override { return {u"A/Plain", u"B/Summer"}; }
    bool Describe(const std::u16string& id, int, platform::TimeZoneInfo* info) override {
        *info = platform::TimeZoneInfo();
        info->bias = id == u"A/Plain" ? 180 : -60;
        if (id == u"B/Summer") {
            info->daylightBias = -60;
            info->daylightDate.month = 3;
            info->standardDate.month = 10;
        }
        return true;
    }
    std::u16string SystemZoneId() override { return u"A/Plain"; }
};

// Counts the LogChange events of the program bus while it lives.
struct LogChangeCount {
    void OnLogChange(const EvtLogChange&) { ++count; }
    int count = 0;
    CEventListener<&LogChangeCount::OnLogChange> events{this};
};

class GpsCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.File("program"));
        mgr().InitWorkspace(storetest::U16(dir.File("program")));
        ASSERT_EQ(mgr().SetWorkspacePath(storetest::U16(dir.File("ws"))), 0);
        mgr().SetDocument(&document);
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        ReloadStringTables();
        std::u16string name = u"Trip";
        int32_t result = -1;
        ASSERT_NE(mgr().CreateNewProject(name, result, false), nullptr);
        Opt_SetGPSAutoScan(false);
        Opt_SetGPSComPort(loggertest::kFakePort);
        SetGpsCmdUi(&ui);
        logChanges.emplace();
    }
    void TearDown() override {
        logChanges.reset();
        SetGpsCmdUi(nullptr);
        mgr().CloseActiveProject();
        mgr().SetDocument(nullptr);
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
    static CProjectMgr& mgr() { return CProjectMgr::g_PrjMgr(); }

    std::string TrackNames() {
        EXPECT_EQ(mgr().SaveActiveProject(), 0);
        return storetest::Sqlite3Tool(dir.File("ws/Trip/ulvouser.poi"),
                                      "SELECT fName FROM Line WHERE fZero = 0 "
                                      "ORDER BY fID;");
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        testsupport::WriteBytes(path, bytes);
        return path;
    }
    std::unique_ptr<FakeLoggerProcess> MemoryLogger(const std::vector<std::string>& more = {}) {
        auto fake = std::make_unique<FakeLoggerProcess>(loggertest::Concat(
            loggertest::Concat(
                loggertest::FamilyIdentity(3),
                {"--flash-image", WriteFile("flash", Flash()), "--flash-id", "C22016", "--firmware",
                 "X", "--record-count", "10", "--memory-used", "300", "--user-name", "Ann"}),
            more));
        fake->MapToPort(loggertest::kFakePort);
        return fake;
    }
    // A sport logger with one track of three fixes in its index.
    std::unique_ptr<FakeLoggerProcess> TrackIndexLogger(const std::vector<std::string>& more) {
        constexpr uint32_t kStart = 373471509;  // 2011-11-01 14:05:09 UTC
        std::string records;
        for (uint32_t i = 0; i < 3; ++i)
            records += sessiontest::TrackRecord(kStart + 60 * i, 46.0f + i, 7.0f, 500, 123);
        auto fake = std::make_unique<FakeLoggerProcess>(loggertest::Concat(
            loggertest::Concat(
                loggertest::FamilyIdentity(5),
                {"--track-count", "1", "--track-index",
                 WriteFile("index", sessiontest::IndexRecord{1, "Run", kStart, 0, 3, 300}.Bytes()),
                 "--track-records", WriteFile("records", records)}),
            more));
        fake->MapToPort(loggertest::kFakePort);
        return fake;
    }
    // mode, when given, is the track's activity ("running").
    std::string Gpx(const std::string& name, const std::string& time,
                    const std::string& mode = "") {
        const std::string extensions =
            mode.empty() ? "" : "<extensions><mode>" + mode + "</mode></extensions>";
        return WriteFile(
            name,
            gpxtest::Gpx("<trk>" + extensions + "<trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><time>" +
                         time + "</time></trkpt><trkpt lat=\"47.2\" lon=\"8.2\"><time>" +
                         time.substr(0, 15) + "5:00Z</time></trkpt></trkseg></trk>"));
    }

    // The fake loggers' time-outs, waited out by every fault, are short.
    loggertest::ShortSpans spans;
    testsupport::TempFolder dir;
    storetest::ModifiedDocument document;
    ScriptedUi ui;
    std::optional<LogChangeCount> logChanges;
};

const std::u16string kDone = u"Successfully read logged data.";
const std::u16string kReportHeading = u"What each file is, and what of it was kept:\n";
// The one box after a read of files with news: the success, then what the files held.
const std::u16string kDoneThenReport = kDone + u"\n\n" + kReportHeading;

TEST_F(GpsCommandsTest, MemoryLoggerBecomesTracksOfTheProject) {
    const auto fake = MemoryLogger();
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ReadLog();
    EXPECT_EQ(result->status, kCmdSuccess);
    EXPECT_EQ(ui.dumpDialogs, 1);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{kDone});
    EXPECT_EQ(logChanges->count, 1);
    EXPECT_EQ(TrackNames(), "Ann2010/07/04_08:15\n");
    EXPECT_EQ(Opt_GetGPSComPort(), loggertest::kFakePort);
}

TEST_F(GpsCommandsTest, DeclinedDumpDialogAddsNothing) {
    const auto fake = MemoryLogger();
    ui.confirm = false;
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ReadLog();
    EXPECT_EQ(result->status, kCmdSuccess);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(logChanges->count, 0);
    EXPECT_EQ(TrackNames(), "");
}

// Without a logger the GPX files ticked on the drive are read; one that is not GPX is named and
// the others still make tracks named by their files.
TEST_F(GpsCommandsTest, WithoutLoggerTheTickedFilesAreRead) {
    const std::string bad = WriteFile("broken.gpx", "not a track");
    SportLogFake sportLog;
    SetSportLogLink(&sportLog);
    WriteFile("Morning.tki", "calorie=350000\n");
    ui.files = {storetest::U16(Gpx("Morning.gpx", "2010-07-04T08:00:00Z", "running")),
                storetest::U16(bad), storetest::U16(Gpx("Evening.gpx", "2010-07-04T18:00:00Z"))};
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ReadLog();
    EXPECT_EQ(result->status, kCmdSuccess);
    EXPECT_EQ(ui.fileDialogs, std::vector<bool>{false});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind(kDoneThenReport, 0), 0u);
    EXPECT_NE(ui.messages[0].find(storetest::U16(bad)), std::u16string::npos);
    EXPECT_EQ(logChanges->count, 1);
    EXPECT_EQ(TrackNames(), "Morning\nEvening\n");
    // The sport log gets the running and calories of the first file; the second names neither.
    std::vector<int32_t> types;
    std::vector<double> calories;
    wivObjList lines;
    wivProjectDB_ListLines(mgr().GetActiveDB(), lines, nullptr, true);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        types.push_back(sportLog.GetSportType(sportLog.GetSportTrackOfLine(line)));
        calories.push_back(sportLog.GetCalories(line));
    }
    SetSportLogLink(nullptr);
    EXPECT_EQ(types, (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(calories, (std::vector<double>{350, 0}));
}

// A file that a logger left cut short, or one damaged amid its points, gives the track it
// completed, and the user hears which file ends early or is damaged and at which line, before
// the success.
TEST_F(GpsCommandsTest, AFileCutShortOrDamagedGivesWhatItCompletedAndIsNamed) {
    const std::string head =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"logger\">\n<trk>"
        "<trkseg>\n<trkpt lat=\"47.1\" lon=\"8.1\"><time>2010-07-04T09:00:00Z</time>"
        "</trkpt>\n<trkpt lat=\"47.2\" lon=\"8.2\"><time>2010-07-04T09:05:00Z</time>"
        "</trkpt>\n";
    const struct {
        const char* name;
        std::string tail;
        std::u16string said;
    } cases[] = {
        {"Cut", "<trkpt lat=\"47.3\" lon=\"8.3\"><ti",
         u"It ends early, at line 6; what it held before was kept."},
        {"Damaged",
         "<trkpt lat=\"47.3\" lon=\"8.3\"></time></trkpt>\n<trkpt lat=\"47.4\" lon=\"8.4\"/>"
         "</trkseg></trk></gpx>\n",
         u"It is damaged at line 6; what it held before was kept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const std::string path = WriteFile(std::string(c.name) + ".gpx", head + c.tail);
        ui.files = {storetest::U16(path)};
        EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], kDoneThenReport + storetest::U16(path) +
                                      u": a track log. Kept: 1 track of 2 points. " + c.said);
    }
    EXPECT_EQ(TrackNames(), "Cut\nDamaged\n");
    wivObjList lines;
    wivProjectDB_ListLines(mgr().GetActiveDB(), lines, nullptr, true);
    ASSERT_EQ(lines.GetCount(), 2);
    for (auto* pos = lines.GetHeadPosition(); pos;)
        EXPECT_EQ(wivLine_CountWayPoints(static_cast<wivLine_C*>(lines.GetNext(pos))), 2);
}

// A ticked FIT activity (known by its extension, whatever its case) goes the way of a GPX file:
// a track named by the file, of the session's sport, its course point a placemark, and before
// the success what was kept: the record without a position too, which no map shows. A FIT file that
// cannot be read (known by its content) leaves the project as it was, and the user hears why.
TEST_F(GpsCommandsTest, WithoutLoggerATickedFitFileIsReadAsAGpxFileIs) {
    SportLogFake sportLog;
    SetSportLogLink(&sportLog);
    const std::u16string fit =
        storetest::U16(WriteFile("Ridge.FIT", fittest::SmallCourse(false, 4)));
    ui.files = {fit};
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], kDoneThenReport + fit +
                                  u": an activity. Kept: 1 track of 4 points, 1 point of "
                                  u"interest. Without a position, which no map shows: 1 point.");
    EXPECT_EQ(TrackNames(), "Ridge\n");
    const std::string placemarks = "SELECT fName FROM POI WHERE fZero = 0 ORDER BY fID;";
    EXPECT_EQ(storetest::Sqlite3Tool(dir.File("ws/Trip/ulvouser.poi"), placemarks), "Summit\n");
    wivObjList lines;
    wivProjectDB_ListLines(mgr().GetActiveDB(), lines, nullptr, true);
    ASSERT_EQ(lines.GetCount(), 1);
    auto* line = static_cast<wivLine_C*>(lines.GetHeadPosition()->data);
    EXPECT_EQ(wivLine_CountWayPoints(line), 4);
    EXPECT_EQ(sportLog.GetSportType(sportLog.GetSportTrackOfLine(line)), 0);  // cycling
    SetSportLogLink(nullptr);

    const std::string before = storetest::Sqlite3Tool(dir.File("ws/Trip/ulvouser.poi"), ".dump");
    ui.messages.clear();
    const std::u16string broken =
        storetest::U16(WriteFile("Broken.dat", fittest::SmallCourse(true)));
    ui.files = {broken};
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdFailure);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind(kReportHeading + broken + u": could not be read.", 0), 0u);
    EXPECT_NE(ui.messages[0].find(u"FIT file " + broken + u" is no FIT file"),
              std::u16string::npos);
    EXPECT_EQ(TrackNames(), "Ridge\n");
    EXPECT_EQ(storetest::Sqlite3Tool(dir.File("ws/Trip/ulvouser.poi"), ".dump"), before);
}

// The project's lines by their names, each with what of tells of it.
template <class Of>
auto NamedLines(const Of& of) {
    std::vector<std::pair<std::string, decltype(of(nullptr))>> found;
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        found.emplace_back(platform::ToUtf8(wivLine_GetName(line)), of(line));
    }
    return found;
}

// Each track a file makes is an activity of its own sport in the sport log, as the program's
// sport types take the activities (GpxSportType): each session of a multisport FIT file (swim,
// transition, ride, transition, run), each activity of a TCX file, with positions or without
// (of a file whose rides have none, and of one made here: a ride, then a run).
TEST_F(GpsCommandsTest, EachTrackOfAFileIsAnActivityOfItsOwnSport) {
    SportLogFake sportLog;
    SetSportLogLink(&sportLog);
    const std::string sessions = devicefiles::DeviceFilesDir() + "/sessions";
    using drivetest::IsoTime;
    using drivetest::k2010;
    const auto activity = [](const char* sport, int64_t start) {
        return "<Activity Sport=\"" + std::string(sport) + "\"><Id>" + IsoTime(start) +
               "</Id><Lap StartTime=\"" + IsoTime(start) + "\"><Track>" +
               drivetest::Trackpoints(start, 4, 0) + "</Track></Lap></Activity>";
    };
    ui.files = {storetest::U16(sessions + "/multisport-triathlon.fit"),
                storetest::U16(sessions + "/multi-session.tcx"),
                storetest::U16(WriteFile(
                    "RideAndRun.tcx",
                    drivetest::Tcx("<Activities>" + activity("Biking", k2010) +
                                   activity("Running", k2010 + 3600) + "</Activities>")))};
    ASSERT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    const auto types = NamedLines([&sportLog](const wivLine_C* line) {
        return sportLog.GetSportType(sportLog.GetSportTrackOfLine(line));
    });
    SetSportLogLink(nullptr);
    // 0 cycling, 1 running, 7 others (a transition), 9 swimming.
    EXPECT_EQ(types, (std::vector<std::pair<std::string, int32_t>>{{"multisport-triathlon", 9},
                                                                   {"multisport-triathlon", 7},
                                                                   {"multisport-triathlon", 0},
                                                                   {"multisport-triathlon", 7},
                                                                   {"multisport-triathlon", 1},
                                                                   {"multi-session", 1},
                                                                   {"multi-session", 0},
                                                                   {"multi-session", 1},
                                                                   {"multi-session", 0},
                                                                   {"RideAndRun", 0},
                                                                   {"RideAndRun", 1}}));
}

// Each track a file makes carries the calories its device counted into the sport log, its
// session's own, so that its activity shows them and no estimate: each session of a FIT file
// (a road ride, the five sessions of a triathlon), the sum of the laps of each activity of a TCX
// file. A GPX log's calories (its side file) are the whole log's: its first track has them, its
// others none, so that they count once.
TEST_F(GpsCommandsTest, EachTrackCarriesTheCaloriesItsDeviceCounted) {
    SportLogFake sportLog;
    SetSportLogLink(&sportLog);
    const std::string sessions = devicefiles::DeviceFilesDir() + "/sessions";
    using drivetest::IsoTime;
    using drivetest::k2010;
    const auto lap = [](int64_t start, int calories) {
        return "<Lap StartTime=\"" + IsoTime(start) +
               "\"><TotalTimeSeconds>30</TotalTimeSeconds>"
               "<DistanceMeters>300</DistanceMeters><Calories>" +
               std::to_string(calories) +
               "</Calories><Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod>"
               "<Track>" +
               drivetest::Trackpoints(start, 4, 0) + "</Track></Lap>";
    };
    const std::string tcx = drivetest::Tcx(
        "<Activities><Activity Sport=\"Biking\"><Id>" + IsoTime(k2010) + "</Id>" + lap(k2010, 120) +
        lap(k2010 + 40, 180) + "</Activity><Activity Sport=\"Running\"><Id>" +
        IsoTime(k2010 + 3600) + "</Id>" + lap(k2010 + 3600, 250) + "</Activity></Activities>");
    const std::string track =
        "<trk><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><time>T</time></trkpt>"
        "<trkpt lat=\"47.2\" lon=\"8.2\"><time>T</time></trkpt></trkseg></trk>";
    std::string twoTracks = track + track;
    for (const char* time : {"2010-07-05T08:00:00Z", "2010-07-05T08:05:00Z", "2010-07-05T09:00:00Z",
                             "2010-07-05T09:05:00Z"})
        twoTracks.replace(twoTracks.find(">T<"), 3, std::string(">") + time + "<");
    WriteFile("TwoWalks.tki", "calorie=350000\n");
    ui.files = {storetest::U16(sessions + "/road-ride-laps-power.fit"),
                storetest::U16(sessions + "/multisport-triathlon.fit"),
                storetest::U16(WriteFile("RideAndRun.tcx", tcx)),
                storetest::U16(WriteFile("TwoWalks.gpx", gpxtest::Gpx(twoTracks)))};
    ASSERT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    const auto calories =
        NamedLines([&sportLog](const wivLine_C* line) { return sportLog.GetCalories(line); });
    SetSportLogLink(nullptr);
    EXPECT_EQ(calories, (std::vector<std::pair<std::string, double>>{{"road-ride-laps-power", 1156},
                                                                     {"multisport-triathlon", 913},
                                                                     {"multisport-triathlon", 49},
                                                                     {"multisport-triathlon", 3309},
                                                                     {"multisport-triathlon", 7},
                                                                     {"multisport-triathlon", 2508},
                                                                     {"RideAndRun", 300},
                                                                     {"RideAndRun", 250},
                                                                     {"TwoWalks", 350},
                                                                     {"TwoWalks", 0}}));
}

// The project's lines, each with the name of its type.
std::vector<std::pair<std::u16string, std::u16string>> ProjectLines() {
    std::vector<std::pair<std::u16string, std::u16string>> found;
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        found.emplace_back(wivLine_GetName(line), wivType_GetName(wivLine_GetType(line)));
    }
    return found;
}

// A course is a plan: each becomes a route of the route list through its track points, its
// course points the route's places (points of interest tied where the course passes them),
// never a track nor an activity of the sport log. A course is known by its FIT file type, by
// a TCX "Course", and by a device's course folder, whatever the file.
TEST_F(GpsCommandsTest, ACourseComesInAsARouteWithItsPlacesAndNeverAsAnActivity) {
    SportLogFake sportLog;
    SetSportLogLink(&sportLog);
    const std::string devices = devicefiles::DeviceFilesDir();
    const std::u16string thursday = storetest::U16(devices + "/course.tcx");
    const std::u16string readcp = storetest::U16(devices + "/gtrnctr-readcp.tcx");
    const std::u16string loop = storetest::U16(
        WriteFile("Loop.fit", drivetest::FitFile(6, drivetest::k2010, 4, true, 0, "Hill loop")));
    std::filesystem::create_directories(dir.File("watch/GARMIN/Courses"));
    const std::u16string plan = storetest::U16(
        WriteFile("watch/GARMIN/Courses/plan.gpx", drivetest::GpxTrack(drivetest::k2010, 3)));
    ui.files = {thursday, readcp, loop, plan};
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::u16string course = u": a course, a plan to follow. Kept as the route \"";
    EXPECT_EQ(ui.messages[0],
              kDoneThenReport + thursday + course +
                  u"ThursRide\", with 0 places. Left out: 3 records without a position.\n" +
                  readcp + course + u"Test CP Reading\", with 16 places.\n" + loop + course +
                  u"Hill loop\", with 1 place.\n" + plan + course + u"plan\", with 1 place.");
    EXPECT_EQ(logChanges->count, 1);

    EXPECT_EQ(ProjectLines(), (std::vector<std::pair<std::u16string, std::u16string>>{
                                  {u"ThursRide", u"TypeGpxRoute"},
                                  {u"Test CP Reading", u"TypeGpxRoute"},
                                  {u"Hill loop", u"TypeGpxRoute"},
                                  {u"plan", u"TypeGpxRoute"}}));
    wivObjList lines;
    wivProjectDB_ListLines(mgr().GetActiveDB(), lines, nullptr, true);
    std::vector<wivLine_C*> routes;
    for (auto* pos = lines.GetHeadPosition(); pos;)
        routes.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));
    ASSERT_EQ(routes.size(), 4u);
    const int points[] = {1202, 18, 4, 3};
    const size_t places[] = {0, 16, 1, 1};
    for (size_t i = 0; i < routes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sportLog.GetSportTrackOfLine(routes[i]), nullptr);
        EXPECT_EQ(wivLine_CountWayPoints(routes[i]), points[i]);
        wivObjList vps;
        wivLine_ListVPs(routes[i], vps);
        EXPECT_EQ(static_cast<size_t>(vps.GetCount()), places[i]);
        // Each place a point of interest of its name, tied to a waypoint of the route, in the
        // order the course passes them.
        double along = 0;
        for (auto* pos = vps.GetHeadPosition(); pos;) {
            auto* vp = static_cast<wivViewPoint_C*>(vps.GetNext(pos));
            ASSERT_NE(wivVP_GetPOI(vp), nullptr);
            EXPECT_EQ(std::u16string(wivObj_GetName(vp)), wivObj_GetName(wivVP_GetPOI(vp)));
            EXPECT_EQ(std::u16string(wivType_GetName(wivObj_GetType(wivVP_GetPOI(vp)))),
                      u"TypeGpxRoutePOI");
            EXPECT_EQ(wivVP_GetLine(vp), routes[i]);
            const double at = wivLine_GetDistanceTo(routes[i], wivVP_GetWayPoint(vp));
            EXPECT_GE(at, along);
            along = at;
        }
    }
    // The ride's course point at its last record is tied to the route's end; the 56.8 km of
    // the Thursday ride are its length.
    wivObjList loopPlaces;
    wivLine_ListVPs(routes[2], loopPlaces);
    auto* top = static_cast<wivViewPoint_C*>(loopPlaces.GetHeadPosition()->data);
    EXPECT_EQ(std::u16string(wivObj_GetName(top)), u"Top");
    EXPECT_EQ(wivVP_GetWayPoint(top), wivLine_GetLastWayPoint(routes[2]));
    EXPECT_NEAR(wivLine_GetLength(routes[0], true), 56.8, 0.2);
    SetSportLogLink(nullptr);
}

// After a read the user hears of every file what it is and what was kept: a file that holds no
// activity is named as what it is, an indoor ride or a pool swim as an activity without
// positions with its points (one point as one), a damaged file whose points were kept that they
// were, and a file that could not be read as such. The read is a success: files were read,
// though some held nothing to keep.
TEST_F(GpsCommandsTest, EachFileSaysWhatItIsAndWhatWasKept) {
    using drivetest::FitFile;
    using drivetest::k2010;
    const std::string sessions = devicefiles::DeviceFilesDir() + "/sessions";
    std::string damaged = FitFile(4, k2010 + 3600, 3);
    damaged.back() = static_cast<char>(damaged.back() ^ 0x55);
    const struct {
        std::u16string path;
        std::u16string said;
    } cases[] = {
        {storetest::U16(sessions + "/indoor-ride-power.fit"),
         u": an activity without positions. Kept: 1 track of 1798 points.\n"},
        {storetest::U16(sessions + "/pool-swim-lengths.fit"),
         u": an activity without positions. Kept: 1 track of 133 points.\n"},
        {storetest::U16(WriteFile("Trainer.fit", FitFile(4, k2010, 1, false))),
         u": an activity without positions. Kept: 1 track of 1 point.\n"},
        {storetest::U16(WriteFile("Settings.fit", FitFile(2, k2010, 0))),
         u": holds no activity: a settings file."},
        {storetest::U16(WriteFile("Workout.fit", FitFile(5, k2010, 0))),
         u": holds no activity: a workout."},
        {storetest::U16(WriteFile("Weight.fit", FitFile(9, k2010, 0))),
         u": holds no activity: a weight scale file."},
        {storetest::U16(WriteFile("Monitor.fit", FitFile(32, k2010, 0))),
         u": holds no activity: a monitoring file."},
        {storetest::U16(WriteFile("Odd.fit", FitFile(99, k2010, 0))),
         u": holds no activity: a FIT file of type 99."},
        {storetest::U16(WriteFile("Damaged.fit", damaged)),
         u": an activity. Kept: 1 track of 3 points. Its CRC does not match, so the file is "
         u"damaged; what was read of it was kept.\nFIT file "},
        {storetest::U16(Gpx("Morning.gpx", "2010-07-04T08:00:00Z")),
         u": a track log. Kept: 1 track of 2 points.\n"},
        {storetest::U16(WriteFile("broken.gpx", "not a track")), u": could not be read."},
    };
    ui.files.clear();
    for (const auto& c : cases) ui.files.push_back(c.path);
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::u16string& report = ui.messages[0];
    EXPECT_EQ(report.rfind(kDoneThenReport, 0), 0u);
    for (const auto& c : cases)
        EXPECT_NE(report.find(u"\n" + c.path + c.said), std::u16string::npos)
            << platform::ToUtf8(c.path);
    // Only the file that could not be read says so.
    const size_t notRead = report.find(u"could not be read");
    EXPECT_EQ(notRead, report.find(u"broken.gpx: could not be read") + 12);
    EXPECT_EQ(report.find(u"could not be read", notRead + 1), std::u16string::npos);
    EXPECT_EQ(TrackNames(), "indoor-ride-power\npool-swim-lengths\nTrainer\nDamaged\nMorning\n");
}

// Copies of one activity read together are that activity, read once, and the report says which
// file each is a copy of: a byte copy of a device's file, a file of the same device (its serial
// number) that starts at the same second, whatever else it holds, and a byte copy of a GPX log.
// Two devices that started at one second recorded two activities, and a log of other bytes that
// starts at the same second is another log: each of those is read.
TEST_F(GpsCommandsTest, ACopyOfAnActivityReadBesideItIsReadOnce) {
    using fittest::FitTime;
    SportLogFake sportLog;
    SetSportLogLink(&sportLog);
    // A ride of the records every 10 s from the start, written by the device of the serial.
    const auto ride = [](uint32_t serial, int records) {
        fittest::FitBuilder b;
        b.Define(0, 0,
                 {{0, 1, fittest::kEnum},
                  {1, 2, fittest::kUint16},
                  {2, 2, fittest::kUint16},
                  {3, 4, fittest::kUint32z},
                  {4, 4, fittest::kUint32}})
            .Data(0, {4, 1, 1561, serial, FitTime(drivetest::k2010)});
        b.Define(1, 20,
                 {{253, 4, fittest::kUint32}, {0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}});
        for (int i = 0; i < records; ++i)
            b.Data(1, {FitTime(drivetest::k2010 + 10 * i), fittest::Semicircles(47 + 0.001 * i),
                       fittest::Semicircles(8)});
        return b.File();
    };
    const std::string sessions = devicefiles::DeviceFilesDir() + "/sessions";
    const std::string original = sessions + "/road-ride-laps-power.fit";
    const std::string copied = dir.File("copy-of-the-ride.fit");
    std::filesystem::copy_file(original, copied);
    const std::string watch = WriteFile("Watch.fit", ride(3900111, 6));
    const std::string watchAgain = WriteFile("WatchSaved.fit", ride(3900111, 5));
    const std::string bike = WriteFile("BikeComputer.fit", ride(41001, 6));
    const std::string morning = Gpx("Morning.gpx", "2010-07-04T08:00:00Z");
    const std::string morningCopy = dir.File("MorningCopy.gpx");
    std::filesystem::copy_file(morning, morningCopy);
    const std::string other = Gpx("Other.gpx", "2010-07-04T08:00:00Z", "running");
    ui.files.clear();
    for (const std::string& path :
         {original, copied, watch, watchAgain, bike, morning, morningCopy, other})
        ui.files.push_back(storetest::U16(path));
    ASSERT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::u16string& report = ui.messages[0];
    const auto copy = [](const std::string& path, const std::string& of) {
        return u"\n" + storetest::U16(path) + u": the same activity as " + storetest::U16(of) +
               u" (the same device, the same start): read once.";
    };
    EXPECT_NE(report.find(copy(copied, original)), std::u16string::npos)
        << platform::ToUtf8(report);
    EXPECT_NE(report.find(copy(watchAgain, watch)), std::u16string::npos);
    EXPECT_NE(report.find(copy(morningCopy, morning)), std::u16string::npos);
    // Those three only.
    size_t copies = 0;
    for (size_t at = report.find(u"the same activity as"); at != std::u16string::npos;
         at = report.find(u"the same activity as", at + 1))
        ++copies;
    EXPECT_EQ(copies, 3u);
    // Not a warning: nothing was lost.
    EXPECT_EQ(ui.styles[0] & 0xF0u, uint32_t{kXmbIconAsterisk});
    EXPECT_EQ(TrackNames(), "road-ride-laps-power\nWatch\nBikeComputer\nMorning\nOther\n");
    // Each an activity of the sport log once.
    const auto activities = NamedLines([&sportLog](const wivLine_C* line) {
        return sportLog.GetSportTrackOfLine(line) != nullptr;
    });
    SetSportLogLink(nullptr);
    EXPECT_EQ(activities.size(), 5u);
    for (const auto& [name, isActivity] : activities) EXPECT_TRUE(isActivity) << name;
}

// A FIT file whose records mostly hold what no device records is damaged, whatever of it was
// kept: the report says so, where the damage lies, and is a warning.
TEST_F(GpsCommandsTest, AFileOfDamagedRecordsMakesTheReportAWarning) {
    using fittest::FitTime;
    using fittest::Semicircles;
    fittest::FitBuilder b;
    b.Define(0, 0, {{0, 1, fittest::kEnum}, {4, 4, fittest::kUint32}})
        .Data(0, {4, FitTime(drivetest::k2010)});
    b.Define(1, 20,
             {{253, 4, fittest::kUint32},
              {0, 4, fittest::kSint32},
              {1, 4, fittest::kSint32},
              {78, 4, fittest::kUint32}});
    for (int i = 0; i < 4; ++i)
        b.Data(1, {FitTime(drivetest::k2010 + i), Semicircles(47 + i * 0.001), Semicircles(8),
                   102505});
    ui.files = {storetest::U16(WriteFile("Heights.fit", b.File()))};
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(u"is damaged: 4 of the 4 records (from byte "),
              std::u16string::npos)
        << platform::ToUtf8(ui.messages[0]);
    EXPECT_EQ(ui.styles[0] & 0xF0u, uint32_t{kXmbIconExclamation});
}

// The file list hears which lines were read before: the starts of the project's tracks and of
// the sport log's activities.
TEST_F(GpsCommandsTest, TheFileListHearsWhatWasReadBefore) {
    SportLogFake sportLog;
    sportLog.activityStarts = {k2010 - 86400};
    SetSportLogLink(&sportLog);
    ui.files = {storetest::U16(Gpx("Morning.gpx", "2010-07-04T08:00:00Z"))};
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    EXPECT_EQ(ui.readBefore, (std::set<int64_t>{k2010 - 86400}));
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    EXPECT_EQ(ui.readBefore, (std::set<int64_t>{k2010 - 86400, 1278230400}));
    SetSportLogLink(nullptr);
}

// What a sport logger keeps of its wearer becomes the profile of the sport log's active user;
// a memory logger keeps none.
TEST_F(GpsCommandsTest, SportLoggerProfileReachesTheActiveUser) {
    const struct {
        const char* name;
        bool trackIndex;
        bool activeUser;
        SportUserProfile_S profile;
    } cases[] = {
        {"sport logger", true, true, {1975, 1, 1, 68.5, 1.72}},
        {"no active user", true, false, {}},
        {"memory logger", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SportLogFake sportLog;
        SetSportLogLink(&sportLog);
        CSportUser* user = sportLog.CreateUser(u"Ann", c.activeUser);
        const auto fake =
            c.trackIndex ? TrackIndexLogger({"--user-profile", "1975,6850,1720"}) : MemoryLogger();
        EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
        SetSportLogLink(nullptr);
        const SportUserProfile_S& got = SportLogFake::Profile(user);
        EXPECT_EQ(got.birthYear, c.profile.birthYear);
        EXPECT_EQ(got.birthMonth, c.profile.birthMonth);
        EXPECT_EQ(got.birthDay, c.profile.birthDay);
        EXPECT_DOUBLE_EQ(got.weightKg, c.profile.weightKg);
        EXPECT_DOUBLE_EQ(got.height, c.profile.height);
        EXPECT_EQ(sportLog.FindUsers().size(), 1u);
    }
}

// After a read the sport log shows its times in the display zone of the options.
TEST_F(GpsCommandsTest, SportLogTakesTheDisplayTimeZone) {
    TwoZones zones;
    platform::SetTimeZoneSource(&zones);
    const struct {
        const char* name;
        std::u16string option;
        int32_t daylightSaving;
        bool activeUser;
        std::u16string zoneSet;  // empty: none
        int32_t bias;
        int32_t daylightBias;
    } cases[] = {
        {"daylight zone", u"B/Summer", 1, true, u"B/Summer", -60, -60},
        {"plain zone without daylight time", u"A/Plain", 0, true, u"A/Plain", 180, 0},
        {"unknown zone", u"C/None", 1, true, u"", 0, 0},
        {"no active user", u"B/Summer", 1, false, u"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SportLogFake sportLog;
        SetSportLogLink(&sportLog);
        sportLog.CreateUser(u"Ann", c.activeUser);
        Opt_SetDispTimeZone(c.option);
        Opt_SetDaylightSaving(c.daylightSaving);
        ui.files = {storetest::U16(Gpx("Morning.gpx", "2010-07-04T08:00:00Z"))};
        EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
        SetSportLogLink(nullptr);
        const SportTimeZone_S& set = sportLog.TimeZone();
        EXPECT_EQ(set.name, c.zoneSet);
        EXPECT_EQ(set.zone.bias, c.bias);
        EXPECT_EQ(set.zone.daylightBias, c.daylightBias);
        EXPECT_EQ(set.daylightSaving, !c.zoneSet.empty() && c.daylightSaving == 1);
    }
    platform::SetTimeZoneSource(nullptr);
    Opt_SetDispTimeZone(u"");
    Opt_SetDaylightSaving(0);
}

// A file whose tracks or routes the project cannot take was not read, and its line says why:
// with no project open, nothing is read; where the project refuses a new line, nothing of the
// file is kept. Neither holds "nothing to keep", and a read of nothing but such
// files is a failure.
TEST_F(GpsCommandsTest, AFileTheProjectCannotTakeIsNotRead) {
    const std::u16string ride = storetest::U16(Gpx("Morning.gpx", "2010-07-04T08:00:00Z"));
    const std::u16string course =
        storetest::U16(WriteFile("Loop.tcx", drivetest::TcxCourse("Loop", drivetest::k2010, 3)));
    const struct {
        const char* name;
        bool closeProject;
        std::u16string said;
    } cases[] = {
        {"lines refused", false, u": not kept: the project could not store it."},
        {"no project", true, u": not read: no project is open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        if (c.closeProject) {
            mgr().CloseActiveProject();
        } else {
            // The types are there: the files are read, and only their tracks and routes refused.
            ASSERT_NE(FindOrCreateRouteTypeActive(), nullptr);
            ASSERT_NE(FindOrCreatePlaceMarkType(), nullptr);
            sqlite3* handle =
                mgr().GetActiveDB()->GetStore()->GetDB()->GetConnection()->GetHandle();
            ASSERT_EQ(sqlite3_exec(handle,
                                   "CREATE TEMP TRIGGER refuse BEFORE INSERT ON Line "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        ui.files = {ride, course};
        EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdFailure);
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{kReportHeading + ride + c.said + u"\n" +
                                                           course + c.said});
        EXPECT_EQ(logChanges->count, 0);
    }
}

TEST_F(GpsCommandsTest, NoFileReadIsAFailure) {
    ui.files = {storetest::U16(WriteFile("broken.gpx", "not a track"))};
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ReadLog();
    EXPECT_EQ(result->status, kCmdFailure);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(logChanges->count, 0);
}

TEST_F(GpsCommandsTest, LoggerThatClearsReportsTheEmptyMemory) {
    const auto fake = MemoryLogger();
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ClearLog();
    EXPECT_EQ(result->status, kCmdSuccess);
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{u"Data log storage is empty now!"});
}

// A logger that answered but did not erase keeps its log, and the drive's files are not offered.
TEST_F(GpsCommandsTest, FailedEraseIsReportedAndDeletesNothing) {
    const auto fake = MemoryLogger({"--fault", "hangup:PKWD839"});
    ui.files = {storetest::U16(Gpx("a.gpx", "2010-07-04T08:00:00Z"))};
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ClearLog();
    EXPECT_EQ(result->status, kCmdFailure);
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.gpx")));
}

// Without a logger the drive's files are offered instead, and only the ticked ones go.
TEST_F(GpsCommandsTest, WithoutLoggerClearingDeletesTheTickedFiles) {
    const std::string ticked = Gpx("a.gpx", "2010-07-04T08:00:00Z");
    const std::string kept = Gpx("b.gpx", "2010-07-04T08:00:00Z");
    ui.files = {storetest::U16(ticked)};
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ClearLog();
    EXPECT_EQ(result->status, kCmdSuccess);
    EXPECT_EQ(ui.fileDialogs, std::vector<bool>{true});
    EXPECT_FALSE(std::filesystem::exists(ticked));
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{u"Successfully clear log"});
}

const std::u16string kReadFailed = u"Failed to read data from GPS module!";
const std::u16string kNoLogger = u"Switch is not turned on or incompatible GPS device!";

// A memory logger that fails on the way shows the message of what failed, and nothing reaches
// the project; a refused memory read is not asked for again.
TEST_F(GpsCommandsTest, EachFailureShowsItsMessage) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::u16string message;
    } cases[] = {
        {"no records", {"--record-count", "0"}, u"No data in device."},
        {"unplugged during the download", {"--fault", "hangup:PMTK182,7"}, kReadFailed},
        {"memory read refused", {"--fault", "refuse:PMTK182,7"}, kReadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const auto fake = MemoryLogger(c.options);
        const cmdResult_S* result = gpsCmdObj_C::Instance()->ReadLog();
        EXPECT_EQ(result->status, kCmdFailure);
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{c.message});
        EXPECT_EQ(ui.dumpDialogs, 0);
        EXPECT_TRUE(ui.fileDialogs.empty());
        EXPECT_EQ(logChanges->count, 0);
        EXPECT_EQ(TrackNames(), "");
        const std::vector<std::string> received = fake->Received();
        EXPECT_LE(
            std::count_if(received.begin(), received.end(),
                          [](const std::string& body) { return body.rfind("PMTK182,7,", 0) == 0; }),
            1);
    }
}

// A failure of a track index logger and the message it gives.
struct TrackIndexFailure {
    const char* name;
    std::vector<std::string> options;
    std::u16string message;
};

void PrintTo(const TrackIndexFailure& c, std::ostream* os) {
    *os << c.name;
}

// Each failure a test of its own, as some wait for the link's time-outs.
class TrackIndexFailureTest : public GpsCommandsTest,
                              public testing::WithParamInterface<TrackIndexFailure> {};

// A logger with a track index that answered and then failed gives its failure and status 2; the
// drive's files are not offered for it, and nothing reaches the project.
TEST_P(TrackIndexFailureTest, TrackIndexLoggerFailuresAreReported) {
    const TrackIndexFailure& c = GetParam();
    ui.files = {storetest::U16(Gpx("a.gpx", "2010-07-04T08:00:00Z"))};
    const auto fake = TrackIndexLogger(c.options);
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ReadLog();
    EXPECT_EQ(result->status, kCmdFailure);
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{c.message});
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_EQ(logChanges->count, 0);
    EXPECT_EQ(TrackNames(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TrackIndexFailureTest,
    testing::Values(
        TrackIndexFailure{"IndexWithABadCrc", {"--fault", "bad-crc:PKWD702"}, kReadFailed},
        TrackIndexFailure{"IndexRequestAnsweredWithBadChecksums",
                          {"--fault", "bad-checksum:PKWD702"},
                          kReadFailed},
        TrackIndexFailure{"RecordsWithABadCrc", {"--fault", "bad-crc:PKWD703"}, kReadFailed},
        TrackIndexFailure{"RecordsBlockDropped", {"--fault", "drop:PKWD703"}, kReadFailed},
        TrackIndexFailure{"HangUpDuringTheDownload", {"--fault", "hangup:PKWD703"}, kReadFailed},
        TrackIndexFailure{"NoTracks", {"--track-count", "0"}, u"No data in device."}),
    [](const testing::TestParamInfo<TrackIndexFailure>& info) {
        return std::string(info.param.name);
    });

// Only when no logger answers are the drive's files offered, saying why; nothing chosen is no
// failure.
TEST_F(GpsCommandsTest, WithoutLoggerTheFilesAreOfferedSayingSo) {
    const struct {
        const char* name;
        std::vector<std::string> options;  // empty: nothing on the port
    } cases[] = {
        {"nothing on the port", {}},
        {"a device that stays silent", {"--fault", "silent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        ui.fileDialogs.clear();
        ui.notes.clear();
        const auto fake = c.options.empty() ? nullptr : MemoryLogger(c.options);
        const std::string port = "GTS_COM" + std::to_string(loggertest::kFakePort);
        if (!fake) setenv(port.c_str(), dir.File("no-such-port").c_str(), 1);
        const cmdResult_S* result = gpsCmdObj_C::Instance()->ReadLog();
        if (!fake) unsetenv(port.c_str());
        EXPECT_EQ(result->status, kCmdSuccess);
        EXPECT_EQ(ui.fileDialogs, std::vector<bool>{false});
        EXPECT_EQ(ui.notes, std::vector<std::u16string>{kNoLogger});
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(logChanges->count, 0);
    }
}

// The memory in use, and how often the clearing is offered then.
struct MemoryUse {
    const char* used;
    int prompts;
};

void PrintTo(const MemoryUse& c, std::ostream* os) {
    *os << c.used << " bytes";
}

// Each use a test of its own, as each reads most of the megabyte.
class NearlyFullMemoryTest : public GpsCommandsTest,
                             public testing::WithParamInterface<MemoryUse> {};

// The clearing is offered once more than 80 % of the record space is in use (a 1 MB flash of
// 16 sectors, each with a 512-byte header).
TEST_P(NearlyFullMemoryTest, NearlyFullMemoryOffersClearing) {
    const MemoryUse& c = GetParam();
    const std::string flash =
        WriteFile("flash-1mb", Flash() + std::string(0x100000 - Flash().size(), '\xFF'));
    const auto fake =
        MemoryLogger({"--flash-id", "C22014", "--flash-image", flash, "--memory-used", c.used});
    EXPECT_EQ(gpsCmdObj_C::Instance()->ReadLog()->status, kCmdSuccess);
    EXPECT_EQ(ui.memoryPrompts, c.prompts);
}

INSTANTIATE_TEST_SUITE_P(Used, NearlyFullMemoryTest,
                         testing::Values(MemoryUse{"849000", 0}, MemoryUse{"849368", 1}),
                         [](const testing::TestParamInfo<MemoryUse>& info) {
                             return std::string("Bytes") + info.param.used;
                         });

TEST_F(GpsCommandsTest, ProgressTextsTakeTheirValues) {
    EXPECT_EQ(GpsProgressText(112, 4096, 65536),
              u"Retrieve log data (4096 bytes read / total: 65536 bytes) ...");
    EXPECT_EQ(GpsProgressText(999, 0, 0), u"");
}

}  // namespace
