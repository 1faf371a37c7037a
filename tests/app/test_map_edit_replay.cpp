// A session of map edits recorded by the program and played back by it on a copy of the
// project it started from ends in the same project, as the sqlite3 tool reads the two files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "tests/store/store_test_util.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

using storetest::U16;
using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::TempFolder;

namespace {

wivGeoPos Pos(double lon, double lat, double alt) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

// A logged track: a point a second, every sixth one far off the line so that it shows at the
// session's zoom while the small wiggles between are hidden.
void AddTrack(wivProjectDB* db, const char16_t* name, int n, double lon0, uint32_t start) {
    wivLine_C* line = wivLine_Create(db, name, FindOrCreateRouteType(db), nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
        const double lat =
            47.0 + (i % 6 == 0 ? 0.02 * (i % 12 == 0 ? 1 : -1) : 0.0003 * std::sin(i));
        wivLogValues log;
        log.timeHigh = 30000000;
        log.timeLow = start + 10000000u * uint32_t(i);
        log.speed = 4.0 + 0.5 * i;
        wivNewWayPoint wp{line, wivPoint{}, Pos(lon0 + 0.001 * i, lat, 500 + i)};
        wp.order = i + 1;
        wivWayPoint_CreateWithLog(db, wp, nullptr, log);
    }
    wivLine_SetStartTime(line, 30000000, start);
    wivLine_ComputeLevels(line);
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(db->GetStore(), line);
    wivVStyle_SetColor(style, 200, 40, int(n), 255);
    wivVStyle_SetWidth(style, 3);
}

// The project "Start" of the workspace folder/ws, saved.
void MakeStartProject(const std::string& folder) {
    CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
    std::filesystem::create_directories(folder + "/program");
    mgr.InitWorkspace(U16(folder + "/program"));
    ASSERT_EQ(0, mgr.SetWorkspacePath(U16(folder + "/ws")));
    storetest::ModifiedDocument document;
    mgr.SetDocument(&document);
    std::u16string name = u"Start";
    int32_t result = 0;
    ASSERT_NE(nullptr, mgr.CreateNewProject(name, result, false));
    wivProjectDB* db = mgr.GetActiveDB();
    AddTrack(db, u"A", 30, 8.0, 1000000);
    AddTrack(db, u"B", 8, 8.1, 900000000);
    AddTrack(db, u"C", 2, 8.2, 1500000000);
    const double places[][2] = {{8.01, 47.01}, {8.02, 47.02}, {8.03, 47.03}};
    const char16_t* names[] = {u"P1", u"P2", u"P3"};
    for (int i = 0; i < 3; ++i) {
        wivPOI_C* poi = wivPOI_Create(db, names[i], FindOrCreatePlaceMarkType(), wivPoint{},
                                      Pos(places[i][0], places[i][1], 300), nullptr, 0);
        wivVStyle_SetIconName(wivObj_EnsureOwnVStyle(db->GetStore(), poi), u"flag.png");
    }
    EXPECT_EQ(0, mgr.SaveActiveProject());
    mgr.CloseActiveProject();
    mgr.SetDocument(nullptr);
}

int RunHost(const std::vector<std::string>& switches) {
    std::vector<std::string> args = {testsupport::BuildFile(APP_SCRIPT_HOST)};
    args.insert(args.end(), switches.begin(), switches.end());
    std::string out;
    const int status = RunTool(args, &out);
    EXPECT_EQ("", out);
    return status;
}

std::string Dump(const std::string& folder) {
    std::string out;
    RunTool({"sqlite3", folder + "/ws/Start/ulvouser.poi", ".dump"}, &out);
    return out;
}

// The command names of the record file, in order.
std::vector<std::string> CommandNames(const std::string& bytes) {
    std::vector<std::string> names;
    std::string name;
    bool inName = true;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char c = bytes[i];
        if (c == '\n') {
            inName = true;
            name.clear();
        } else if (inName && c == '(') {
            names.push_back(name);
            inName = false;
        } else if (inName && c != '\r') {
            name += c;
        }
    }
    return names;
}

}  // namespace

TEST(MapEditReplay, RecordedSessionPlaysBackToTheSameProject) {
    TempFolder tmp;
    const std::string start = tmp.File("start");
    MakeStartProject(start);
    const std::string before = Dump(start);
    ASSERT_NE(std::string::npos, before.find("CREATE TABLE")) << before;
    for (const char* run : {"run1", "run2"}) {
        std::filesystem::create_directories(tmp.File(run) + "/program");
        std::filesystem::copy(start + "/ws", tmp.File(run) + "/ws",
                              std::filesystem::copy_options::recursive);
    }
    const std::string session = tmp.File("session.cmd");
    ASSERT_EQ(0, RunHost({"-workspace:" + tmp.File("run1"), "-project:Start", "-zoom:12",
                          "-session", "-log:" + session}));
    const std::string replayed = tmp.File("replayed.cmd");
    ASSERT_EQ(0, RunHost({"-workspace:" + tmp.File("run2"), "-project:Start", "-zoom:12",
                          "-play:" + session, "-log:" + replayed}));

    const std::vector<std::string> expected = {
        "moveObject",   "moveObject", "removeObject",   "removeObject", "undo",
        "redo",         "undo",       "objectProperty", "removeObject", "undo",
        "removeObject", "undo",       "splitTrack",     "mergeTrack",   "moveObject",
        "undo",         "redo",       "removeObject"};
    EXPECT_EQ(expected, CommandNames(ReadBytes(session)));
    EXPECT_EQ(ReadBytes(session), ReadBytes(replayed)) << "the replay runs the same commands";
    const std::string after = Dump(tmp.File("run1"));
    EXPECT_NE(before, after);
    EXPECT_EQ(after, Dump(tmp.File("run2")));

    // What the session left, as the tool reads it: P1 renamed, P2 removed in the end with the
    // second point of A and the hidden points around it; A cut after its fourth point and its
    // second part merged with B under B's name; C removed twice and brought back.
    std::string pois;
    RunTool({"sqlite3", tmp.File("run2") + "/ws/Start/ulvouser.poi",
             "SELECT fName FROM POI WHERE fZero = 0 ORDER BY fName;"},
            &pois);
    EXPECT_EQ("P3\nSummit\n", pois);
    std::string lines;
    RunTool({"sqlite3", tmp.File("run2") + "/ws/Start/ulvouser.poi",
             "SELECT Line.fName, count(WP.fID) FROM Line JOIN WP ON WP.fParentID = Line.fID "
             "WHERE Line.fZero = 0 AND WP.fZero = 0 GROUP BY Line.fID ORDER BY Line.fName;"},
            &lines);
    EXPECT_EQ("A|2\nB|31\nC|2\n", lines);
}
