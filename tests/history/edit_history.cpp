/*
 * Drives a real project and its sport log through sequences of edits, undos, redos, saves and
 * reopens, and checks after each step that the rows of both stores are the ones expected. A
 * Session writes a GPX log from a seed, imports it, and then keeps one snapshot of all rows per
 * place in the undo history; a step's outcome is compared with those snapshots and with the undo
 * manager's own counts. RunSequence plays steps in a new Session and stops at the first failure,
 * and Minimise replays shortened sequences to find a smaller failing one. The project manager,
 * undo manager and command object are shared by the whole process, so only one Session may be open
 * at a time. The statements that read the rows must be finalized before their store closes.
 */
#include "tests/history/edit_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "app/edit_undo.h"
#include "app/map_edits.h"
#include "app/program_resources.h"
#include "app/sport_log_link.h"
#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/import/points_to_project.h"
#include "logger/points/log_point.h"
#include "panels/gpx_routes.h"
#include "platform/utf16.h"
#include "sport/log/sport_db.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/sqlite_connection.h"
#include "store/records/store_db.h"
#include "tests/app/fixed_viewport.h"
#include "tests/store/store_test_util.h"

namespace history {

namespace {

using platform::FromUtf8;
using platform::ToUtf8;

// Every row of every table of the store's file as the store's own connection reads it (what is
// written but not yet committed included), table by table in name order, rows in id order. The
// statements are compiled once for as long as the connection stays open, and reset after each
// read (a reset statement holds no lock and blocks no commit, but it keeps the connection from
// closing): Forget finalizes them before anything closes the store.
class RowDump {
  public:
    RowDump() = default;
    // The object owns its compiled statements, so a copy would finalize the same ones a second
    // time.
    RowDump(const RowDump&) = delete;
    RowDump& operator=(const RowDump&) = delete;
    ~RowDump() { Forget(); }

    // Returns an empty text when there is no store or no open connection, so a project that is not
    // open compares as one without rows.
    std::string Rows(wivStore* store) {
        std::string out;
        if (!store || !store->GetDB() || !store->GetDB()->GetConnection()) return out;
        sqlite3* db = store->GetDB()->GetConnection()->GetHandle();
        if (!db) return out;
        // Another connection: the session let the statements of the last one go before it
        // closed it.
        if (db != m_db) {
            Forget();
            m_db = db;
        }
        // Should this fail to compile, m_list stays null, the loop below is skipped and the next
        // call tries again.
        if (!m_list) {
            sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name",
                               -1, &m_list, nullptr);
        }
        out.reserve(m_size);
        // The list's statement runs until the last table is read: it holds one read of the
        // file for all of them, where each statement alone would take its own lock.
        while (m_list && sqlite3_step(m_list) == SQLITE_ROW) {
            // The length is passed along with the pointer and the name is copied at once, because
            // SQLite's buffer is only good until the list's statement moves on.
            const std::string table(reinterpret_cast<const char*>(sqlite3_column_text(m_list, 0)),
                                    static_cast<size_t>(sqlite3_column_bytes(m_list, 0)));
            out += "## ";
            out += table;
            out += '\n';
            // A reference into the map: a table met for the first time gets a null entry here, and
            // the statement compiled below lands in the map through it.
            sqlite3_stmt*& rows = m_tables[table];
            if (!rows) {
                const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
                if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
                    // A table that cannot be read this way contributes its heading alone. The
                    // entry goes back to null, so the next dump tries to compile it again.
                    sqlite3_finalize(rows);
                    rows = nullptr;
                    continue;
                }
            }
            // Read the count with each row: a table altered since the statement was compiled
            // compiles it again, with the columns of now.
            while (sqlite3_step(rows) == SQLITE_ROW) {
                const int columns = sqlite3_column_count(rows);
                for (int c = 0; c < columns; ++c) {
                    AppendText(rows, c, out);
                    out += c + 1 < columns ? '|' : '\n';
                }
            }
            sqlite3_reset(rows);
        }
        if (m_list) sqlite3_reset(m_list);
        // The next dump reserves this one's size and an eighth more, so a slowly growing project
        // seldom reallocates: a dump of 8000 bytes reserves 9000 next time.
        m_size = out.size() + out.size() / 8;
        return out;
    }

    // Can be called again at once, as finalizing a null statement does nothing. Clearing m_db
    // makes the next Rows compile everything anew, even if the new connection happens to get the
    // address of the old one.
    void Forget() {
        for (auto& [table, rows] : m_tables) sqlite3_finalize(rows);
        m_tables.clear();
        sqlite3_finalize(m_list);
        m_list = nullptr;
        m_db = nullptr;
    }

  private:
    // The value as SQLite gives it as text ("NULL" for none); a whole number is written here,
    // as SQLite would, without a text made of it on the heap.
    static void AppendText(sqlite3_stmt* rows, int c, std::string& out) {
        if (sqlite3_column_type(rows, c) == SQLITE_INTEGER) {
            // The longest 64-bit number, the smallest negative one, takes 20 characters with its
            // sign, so to_chars cannot run out of room and its error code needs no look.
            char digits[24];
            const char* end =
                std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(rows, c)).ptr;
            out.append(digits, static_cast<size_t>(end - digits));
            return;
        }
        const unsigned char* text = sqlite3_column_text(rows, c);
        if (!text) {
            out += "NULL";
            return;
        }
        // The byte count is asked for after the text: the call for the text may convert the value,
        // and the count must be that of the converted form.
        out.append(reinterpret_cast<const char*>(text),
                   static_cast<size_t>(sqlite3_column_bytes(rows, c)));
    }

    // The connection the statements were compiled on, kept only to compare with; the store owns
    // it.
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_list = nullptr;
    size_t m_size = 0;
    std::map<std::string, sqlite3_stmt*> m_tables;
};

// What must stay the same through undo and redo: both stores' rows.
struct State {
    std::string project;
    std::string sport;
    bool operator==(const State& o) const { return project == o.project && sport == o.sport; }
};

// The first lines where two texts part, for a failure message.
std::string Difference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb, table;
    int line = 0;
    while (true) {
        // Both sides read a line before either is judged, so that they advance together and a side
        // that ends early shows as "<end>".
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        ++line;
        if (!moreA && !moreB) return "no difference";
        // The table named in the message is the last heading on the wanted side. A table found
        // only in the other text is therefore reported under the heading of the one before it,
        // with its own heading as the line got.
        if (moreA && la.rfind("## ", 0) == 0) table = la;
        if (!moreA || !moreB || la != lb) {
            return "at line " + std::to_string(line) + " (" + table + "): want '" +
                   (moreA ? la : "<end>") + "', got '" + (moreB ? lb : "<end>") + "'";
        }
    }
}

// Gives an empty text when the states agree. The project's rows are compared first, so if both
// stores differ the message speaks of the project only.
std::string Compare(const char* what, const State& want, const State& got) {
    // GTS_HISTORY_DUMPS names a folder for both sides of the last difference, whole.
    if (const char* dumps = std::getenv("GTS_HISTORY_DUMPS"); dumps && !(want == got)) {
        std::ofstream(std::string(dumps) + "/want.project") << want.project;
        std::ofstream(std::string(dumps) + "/got.project") << got.project;
        std::ofstream(std::string(dumps) + "/want.sport") << want.sport;
        std::ofstream(std::string(dumps) + "/got.sport") << got.sport;
    }
    if (want.project != got.project) {
        return std::string(what) + ": project rows differ " + Difference(want.project, got.project);
    }
    if (want.sport != got.sport)
        return std::string(what) + ": sport rows differ " + Difference(want.sport, got.sport);
    return "";
}

// A GPX file as loggers and sport devices write them: tracks whose points carry times, speeds
// and heights (some without), named points among them, and waypoints of their own. (The import
// adds pauses of the device's timer.)
std::string MakeGpx(std::mt19937_64& random) {
    // All that varies comes from the caller's generator, so a seed gives the same file each time.
    // Furnish goes on drawing from the same generator: one draw more or less here changes the
    // choices made there too.
    std::ostringstream gpx;
    // Seven significant digits, not decimals: a latitude such as 47.01234 keeps five decimals,
    // about a metre, and a longitude such as 8.012345 keeps six.
    gpx.precision(7);
    gpx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"history test\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    const int waypoints = 1 + static_cast<int>(random() % 3);
    for (int w = 0; w < waypoints; ++w) {
        gpx << "<wpt lat=\"" << 47.0 + 0.01 * w << "\" lon=\"" << 8.3 + 0.01 * w
            << "\"><ele>500</ele><name>Spot " << w << "</name></wpt>\n";
    }
    const int tracks = 2 + static_cast<int>(random() % 3);
    int64_t second = 1700000000;
    for (int t = 0; t < tracks; ++t) {
        gpx << "<trk><name>Ride " << t << "</name><trkseg>\n";
        // Between 8 and 47 points.
        const int points = 8 + static_cast<int>(random() % 40);
        double lat = 47.0 + 0.02 * t;
        double lon = 8.0 + 0.02 * t;
        for (int i = 0; i < points; ++i) {
            // The latitude is a running sum, so the jump of 0.05 degrees added below also moves
            // the points that follow it in the track.
            lat += 0.0004 * std::sin(0.3 * i + t) + 0.0001 * static_cast<double>(random() % 5);
            lon += 0.0005 + 0.0002 * static_cast<double>(random() % 3);
            // Now and then a point far off (a drift spike) or standing still.
            if (random() % 23 == 0) lat += 0.05;
            // About one point in eleven repeats the time of the point before it; the others come 5
            // to 24 seconds later. Time does not run backwards anywhere in the file.
            second += random() % 11 == 0 ? 0 : 5 + static_cast<int64_t>(random() % 20);
            const std::time_t at = static_cast<std::time_t>(second);
            // Broken down as UTC, which the Z at the end of the written time promises; local time
            // would make the file depend on the machine's zone.
            std::tm utc{};
            gmtime_r(&at, &utc);
            char time[32];
            std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
            gpx << "<trkpt lat=\"" << lat << "\" lon=\"" << lon << "\">";
            if (random() % 7 != 0)
                gpx << "<ele>" << 400 + static_cast<int>(random() % 300) << "</ele>";
            gpx << "<time>" << time << "</time>";
            if (random() % 9 == 0) gpx << "<name>Mark " << t << "-" << i << "</name>";
            gpx << "</trkpt>\n";
        }
        gpx << "</trkseg></trk>\n";
        // An hour between tracks keeps their time spans apart.
        second += 3600;
    }
    gpx << "</gpx>\n";
    return gpx.str();
}

std::vector<wivLine_C*> Lines(wivProjectDB* db, bool routes) {
    // Null as long as the project has no such type. The test below then takes no line for a route:
    // asking for routes gives an empty list, asking for tracks gives every line.
    const wivType_C* routeType = FindTypeIn(db, kKindPOI, u"TypeGpxRoute");
    wivObjList list;
    wivProjectDB_ListLines(db, list, nullptr, true);
    std::vector<wivLine_C*> lines;
    while (wivObject_C* obj = list.RemoveHead()) {
        auto* line = static_cast<wivLine_C*>(obj);
        if ((routeType && wivLine_GetType(line) == routeType) == routes) lines.push_back(line);
    }
    return lines;
}

std::vector<wivPOI_C*> Placemarks(wivProjectDB* db) {
    wivObjList list;
    wivProjectDB_ListPOIs(db, list, nullptr, wivGeoBox{});
    std::vector<wivPOI_C*> pois;
    while (wivObject_C* obj = list.RemoveHead()) pois.push_back(static_cast<wivPOI_C*>(obj));
    return pois;
}

std::vector<wivWayPoint_C*> Points(const wivLine_C* line) {
    std::vector<wivWayPoint_C*> points;
    // The limit ends the walk even if the links between points ran in a circle, so a broken chain
    // cannot hang the run.
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp && points.size() < 100000;
         wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        points.push_back(wp);
    }
    return points;
}

template <class T>
T* Pick(const std::vector<T*>& items, uint32_t n) {
    // The remainder makes any number valid for any list that has items: 437 on four items picks
    // item 1. A step thus still runs after earlier steps were left out, though it may then pick
    // another object.
    return items.empty() ? nullptr : items[n % items.size()];
}

// One sequence's workspace, project, sport log and the history the test expects.
class Session {
  public:
    // Only notes the folder. The work that can fail is in Open, which can return what went wrong.
    explicit Session(const std::string& folder) : m_folder(folder) {}
    ~Session() { Close(); }

    std::string Open(uint64_t seed) {
        // The folder is wiped whole, so that a replay finds nothing of the run before it; it must
        // hold nothing else of value.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "/program");
        CProjectMgr& projects = CProjectMgr::g_PrjMgr();
        projects.InitWorkspace(FromUtf8(m_folder + "/program"));
        if (projects.SetWorkspacePath(FromUtf8(m_folder + "/ws")) != 0) return "no workspace";
        projects.SetDocument(&m_document);
        if (m_sport.OpenWorkspace(FromUtf8(m_folder + "/ws")) != kSportOpenOk)
            return "no sport log";
        // This link and the viewport's point at members of this session and are set for the whole
        // process, so Close has to take them back before the members go.
        SetSportLogLink(&m_sport);
        EnsureCurrentUser(m_sport);
        SetMapViewportLink(&m_viewport);
        trackCmdObj_C::Instance()->RegisterCmdTable();
        std::u16string name = u"Trip";
        int32_t code = 0;
        if (!projects.CreateNewProject(name, code, false)) return "no project";
        // Nothing clears the history between here and the first step, so neither the import nor
        // Furnish may leave a step on it: the checks start from a count of zero.
        UndoMgr_ClearAll();
        std::mt19937_64 random(seed);
        const std::string file = m_folder + "/log.gpx";
        std::ofstream(file) << MakeGpx(random);
        if (!Import(file)) return "the log did not come in";
        Furnish(random);
        if (projects.SaveActiveProject() != 0 || !m_sport.Save()) return "no first save";
        // The snapshot follows the save, so the history starts from rows that are already written
        // out.
        m_states = {Now()};
        m_at = 0;
        m_undone = false;
        return "";
    }

    // What the step did against what the history says; empty when they agree.
    std::string Run(const Step& step) {
        switch (step.op) {
            // These four letters move through the history or the files; all others are edits, and
            // Edit reports a letter it does not know.
            case 'u':
                return Undo();
            case 'r':
                return Redo();
            case 's':
                return Save();
            case 'o':
                return Reopen();
            default:
                return Edit(step);
        }
    }

  private:
    wivProjectDB* Db() const { return CProjectMgr::g_PrjMgr().GetActiveDB(); }

    State Now() {
        // The two dumps belong to separate connections, each with its own RowDump and its own
        // compiled statements.
        return {m_projectRows.Rows(Db() ? Db()->GetStore() : nullptr),
                m_sportRows.Rows(m_sport.GetStore())};
    }

    bool Import(const std::string& file) {
        wivProjectDB* db = Db();
        LogPointBuf_C points(false);
        if (GpxReader_Read(FromUtf8(file).c_str(), points) != kLoggerDone) return false;
        // Pauses of a sport device's timer, which the removals and the drift correction hand on
        // to the next point: every seventh track point ends one.
        for (int32_t i = 0; i < points.GetCount(); ++i) {
            // The index runs over the whole buffer, so indexes 3, 10, 17 and so on are the
            // candidates, and one that falls on a waypoint gives no pause.
            LogPoint_S& point = points.GetAt(i);
            if (point.kind != LogPoint_S::kWayPoint && i % 7 == 3) point.pause = 1;
        }
        LogPointsOptions options;
        options.target.db = db;
        options.target.lineType = FindOrCreateRouteTypeActive();
        options.target.poiType = FindOrCreatePlaceMarkType();
        options.keepUntimed = true;
        wivObjList lines, pois;
        if (LoggerPointsToProject(options, std::move(points), lines, pois) != kLoggerDone)
            return false;
        std::vector<wivLine_C*> tracks;
        while (wivObject_C* line = lines.RemoveHead())
            tracks.push_back(static_cast<wivLine_C*>(line));
        m_sport.AddActivitiesFromTracks(tracks, {}, {});
        // An import without a track fails the set-up, as Furnish uses the first track without
        // asking whether there is one.
        return !tracks.empty();
    }

    // Routes through placemarks, and a track hanging from a view point.
    void Furnish(std::mt19937_64& random) {
        wivProjectDB* db = Db();
        std::vector<wivPOI_C*> pois = Placemarks(db);
        if (pois.size() >= 2) {
            std::vector<wivPOI_C*> stops;
            for (size_t i = 0; i < pois.size() && stops.size() < 4; i += 1 + random() % 2)
                stops.push_back(pois[i]);
            // Happens with exactly two placemarks and a first stride of 2, which passes over the
            // second; a route needs both.
            if (stops.size() < 2) stops = {pois[0], pois[1]};
            std::tm at{};
            at.tm_year = 120;
            // The day of the month counts from 1, unlike the month, so a zeroed tm would mean the
            // last day of the month before. The date is fixed to keep the clock out of the rows.
            at.tm_mday = 1;
            CreateRouteThroughPOIs(stops, at);
        }
        const std::vector<wivLine_C*> tracks = Lines(db, false);
        wivObjList vps;
        wivStore_QueryVPs(db->GetStore(), vps, kKindVP, tracks.front()->m_id, 0, 0, nullptr);
        if (tracks.size() >= 3 && vps.GetCount() > 0) {
            auto* vp = static_cast<wivViewPoint_C*>(vps.RemoveHead());
            // The last track now refers to a view point found under the first one, so edits to
            // either meet a link between tracks that undo has to bring back.
            wivObj_SetField(tracks.back(), &wivLine_C::fVPID, vp->m_id, true);
        }
    }

    // States before m_at are undo steps, states after it are redo steps: with three states and
    // m_at at 1, the manager must hold one of each.
    std::string CheckCounts() const {
        const int32_t undo = UndoMgr_C::Instance().CountSteps(true);
        const int32_t redo = UndoMgr_C::Instance().CountSteps(false);
        const size_t wantRedo = m_states.size() - 1 - m_at;
        if (undo != static_cast<int32_t>(m_at) || redo != static_cast<int32_t>(wantRedo)) {
            return "history holds " + std::to_string(undo) + " undo and " + std::to_string(redo) +
                   " redo steps, want " + std::to_string(m_at) + " and " + std::to_string(wantRedo);
        }
        return "";
    }

    std::string Edit(const Step& step) {
        wivProjectDB* db = Db();
        // Counted before and after the edit; the difference tells whether the edit made a step,
        // and more than one step is a failure.
        const uint64_t before = UndoMgr_C::Instance().CountPushes();
        m_viewport.zoom = static_cast<int32_t>(step.c % 19);
        trackCmdObj_C& track = *trackCmdObj_C::Instance();
        // The lists are read anew for each edit, as removals, undo and reopening change which
        // objects exist.
        const std::vector<wivLine_C*> tracks = Lines(db, false);
        const std::vector<wivLine_C*> routes = Lines(db, true);
        const std::vector<wivPOI_C*> pois = Placemarks(db);
        wivLine_C* line = Pick(tracks, step.a);
        // No edit leaves a track without points: it takes the track away instead. (A split
        // after the first point leaves a track of one.)
        for (const wivLine_C* track : tracks) {
            // The cases below rely on this when they take a remainder by the number of points. It
            // looks at what earlier steps left, so a track emptied by one step is reported at the
            // next edit.
            if (Points(track).empty()) {
                const char16_t* name = wivLine_GetName(track);
                return "track " + ToUtf8(name ? name : u"") + " has no points";
            }
        }
        switch (step.op) {
            case 'T':
            case 'R': {
                std::vector<wivObject_C*> list;
                // With nothing to pick the list stays empty, and the call must then change no row
                // and make no step.
                if (wivLine_C* chosen = Pick(step.op == 'T' ? tracks : routes, step.a))
                    list.push_back(chosen);
                track.RemoveObjects(list);
                break;
            }
            case 'P': {
                std::vector<wivObject_C*> list;
                const std::vector<wivWayPoint_C*> points =
                    line ? Points(line) : std::vector<wivWayPoint_C*>{};
                // One to three points, seven apart. With b at 500 and 20 points, 500 % 3 gives
                // three rounds and 500 / 3 = 166 gives points 6, 13 and 0. In a track of seven
                // points, or of one, the same point is listed repeatedly.
                for (uint32_t i = 0; i <= step.b % 3 && !points.empty(); ++i)
                    list.push_back(points[(step.b / 3 + 7 * i) % points.size()]);
                track.RemoveObjects(list);
                break;
            }
            case 'M': {
                std::vector<wivObject_C*> list;
                if (wivPOI_C* poi = Pick(pois, step.a)) list.push_back(poi);
                // With two or more placemarks, neighbouring numbers pick different ones, so this
                // adds a second placemark and not the first again.
                if (step.b % 2 && pois.size() > 1) list.push_back(Pick(pois, step.a + 1));
                track.RemoveObjects(list);
                break;
            }
            case 'X': {
                std::vector<wivObject_C*> list;
                if (wivPOI_C* poi = Pick(pois, step.b)) list.push_back(poi);
                if (line) {
                    const std::vector<wivWayPoint_C*> points = Points(line);
                    list.push_back(points[step.b % points.size()]);
                }
                // When there is only one track, this is the track whose point was just listed, so
                // a point and its own line go in one removal.
                if (wivLine_C* other = Pick(tracks, step.a + 1)) list.push_back(other);
                track.RemoveObjects(list);
                break;
            }
            case 'm': {
                if (!line) break;
                const std::vector<wivWayPoint_C*> points = Points(line);
                wivWayPoint_C* wp = points[step.b % points.size()];
                wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
                // Shifts the longitude by -0.002 to +0.002 degrees; a remainder of 2 leaves it as
                // it is, but the latitude always moves.
                pos.lon += 0.001 * static_cast<double>(step.b % 5) - 0.002;
                pos.lat += 0.001;
                pos.alt = step.b % 4 == 0 ? 0 : pos.alt + 10;
                track.MoveObject(wp, pos);
                break;
            }
            case 'n': {
                wivPOI_C* poi = Pick(pois, step.a);
                if (!poi) break;
                wivGeoPos pos = wivPOI_GetGeoPos(poi);
                pos.lon += 0.003;
                pos.lat -= 0.002 * static_cast<double>(step.b % 3);
                track.MoveObject(poi, pos);
                break;
            }
            case 'J': {
                // May start with a null when there are no tracks, which is why the merge below
                // asks for line first. The same track can also come twice: with three tracks, a at
                // 4 and b at 10 both pick track 1.
                std::vector<wivLine_C*> merged{line};
                if (wivLine_C* other = Pick(tracks, step.b)) merged.push_back(other);
                if (step.c % 3 == 0)
                    if (wivLine_C* third = Pick(tracks, step.b + 1)) merged.push_back(third);
                if (line) track.MergeTrack(merged);
                break;
            }
            case 'S': {
                if (!line) break;
                const std::vector<wivWayPoint_C*> points = Points(line);
                track.SplitTrack(points[step.b % points.size()]);
                break;
            }
            case 'D':
                if (line) track.CorrectDrift(line);
                break;
            case 'N': {
                if (!line) break;
                const uint32_t id = wivObj_GetId(line);
                // Only four names exist, so now and then a track is given the name it already has,
                // an edit that must leave no step.
                const std::u16string name = u"Name " + FromUtf8(std::to_string(step.b % 4));
                RunUndoableEdit(
                    [id, name](EditJournal_C& journal, int32_t sender) {
                        EditTrackName(journal, id, name, sender);
                    },
                    kAnonymousSender);
                break;
            }
            case 'C': {
                if (!line) break;
                const uint32_t id = wivObj_GetId(line);
                TrackStyleEdit edit;
                // With b at 500 the colour is set, red is 244 (500 less 256) and the width is 4;
                // an odd b changes the width without marking the colour as set.
                edit.hasColor = step.b % 2 == 0;
                edit.red = static_cast<uint8_t>(step.b);
                edit.width = static_cast<int32_t>(step.b % 8);
                RunUndoableEdit(
                    [id, edit](EditJournal_C& journal, int32_t sender) {
                        EditTrackStyle(journal, id, edit, sender);
                    },
                    kAnonymousSender);
                break;
            }
            case 'I': {
                // A placemark of the import's shared look gets an icon of its own.
                wivPOI_C* poi = Pick(pois, step.a);
                if (!poi) break;
                const uint32_t id = wivObj_GetId(poi);
                const std::u16string icon =
                    u"icon" + FromUtf8(std::to_string(step.b % 3)) + u".png";
                RunUndoableEdit(
                    [id, icon](EditJournal_C& journal, int32_t) {
                        auto* poi = journal.Find<wivPOI_C>(kKindPOI, id);
                        // The edit carries the id and looks the placemark up through the journal;
                        // if it is not found, nothing is written.
                        if (!poi) return;
                        wivVStyle_SetIconName(wivObj_GetOwnVStyle(wivObj_GetStore(poi), poi),
                                              icon.c_str());
                    },
                    kAnonymousSender);
                break;
            }
            default:
                return "unknown step";
        }
        const uint64_t after = UndoMgr_C::Instance().CountPushes();
        const State now = Now();
        if (after > before + 1) return "one edit made several steps";
        if (after == before + 1) {
            if (now == m_states[m_at]) return "an edit that changed no row made a step";
            // The first edit after an undo leaves a history of itself alone.
            if (m_undone) {
                // With states A, B, C, D and two undos, m_at stands at B. An edit giving E leaves
                // B and E with m_at at 1: one undo step and no redo.
                m_states = {m_states[m_at]};
                m_at = 0;
            }
            m_states.resize(m_at + 1);
            m_states.push_back(now);
            ++m_at;
            m_undone = false;
        } else if (!(now == m_states[m_at])) {
            // An edit that found nothing to do passes instead, and leaves the snapshots, the redo
            // steps and m_undone as they were.
            return "an edit changed the project without a step on the history";
        }
        return CheckCounts();
    }

    std::string Undo() {
        // The offer is checked both ways: undo must be offered when a step is expected and refused
        // when none is. With nothing to undo, the step passes without calling the manager.
        const bool can = m_at > 0;
        if (UndoMgr_CanUndo() != can) return "undo offered wrongly";
        if (!can) return "";
        if (UndoMgr_Undo()->status != 1) return "undo refused";
        --m_at;
        m_undone = true;
        const std::string diff = Compare("undo", m_states[m_at], Now());
        return diff.empty() ? CheckCounts() : diff;
    }

    std::string Redo() {
        const bool can = m_at + 1 < m_states.size();
        if (UndoMgr_CanRedo() != can) return "redo offered wrongly";
        if (!can) return "";
        if (UndoMgr_Redo()->status != 1) return "redo refused";
        // m_undone stays set, so an edit after undoing and redoing everything still starts a
        // history of its own.
        ++m_at;
        const std::string diff = Compare("redo", m_states[m_at], Now());
        return diff.empty() ? CheckCounts() : diff;
    }

    std::string Save() {
        if (CProjectMgr::g_PrjMgr().SaveActiveProject() != 0) return "project not saved";
        if (!m_sport.Save()) return "sport log not saved";
        // A save keeps the history, and writes what the rows hold.
        const std::string diff = Compare("save", m_states[m_at], Now());
        return diff.empty() ? CheckCounts() : diff;
    }

    std::string Reopen() {
        // Saving first means that closing drops no change, and Save also confirms that the rows
        // were right beforehand.
        if (std::string failed = Save(); !failed.empty()) return failed;
        const State saved = Now();
        CProjectMgr& projects = CProjectMgr::g_PrjMgr();
        // Only the project closes here, so its statements alone must go; the sport log stays open
        // and keeps its own.
        m_projectRows.Forget();
        projects.CloseActiveProject();
        int32_t code = 0;
        if (!projects.OpenProject(u"Trip", code)) return "project not opened";
        // As the program does when a project opens: its tracks find their activities.
        std::vector<wivLine_C*> lines = Lines(Db(), false);
        std::vector<wivLine_C*> routes = Lines(Db(), true);
        lines.insert(lines.end(), routes.begin(), routes.end());
        m_sport.BindActivitiesToTracks(lines);
        // Compared after the binding, so tying the activities to their tracks must not change a
        // row either.
        const std::string diff = Compare("opening the project", saved, Now());
        if (!diff.empty()) return diff;
        if (UndoMgr_CanUndo() || UndoMgr_CanRedo()) return "a history outlived its project";
        // The old snapshots go with the closed project's history, and the reopened state becomes
        // the first of a new one.
        m_states = {saved};
        m_at = 0;
        m_undone = false;
        return "";
    }

    void Close() {
        // Both dumps let go of their statements here, because their own destructors run only after
        // this body, when the stores are already closed. The destructor calls this after a failed
        // Open too, with the set-up only partly done.
        m_projectRows.Forget();
        m_sportRows.Forget();
        UndoMgr_ClearAll();
        CProjectMgr& projects = CProjectMgr::g_PrjMgr();
        projects.CloseActiveProject();
        projects.SetDocument(nullptr);
        SetSportLogLink(nullptr);
        SetMapViewportLink(nullptr);
        m_sport.Close();
    }

    std::string m_folder;
    storetest::ModifiedDocument m_document;
    CSportDB m_sport;
    // The zoom is set before each edit.
    FixedViewport m_viewport;
    RowDump m_projectRows;
    RowDump m_sportRows;
    // One snapshot for each place in the history, oldest first; m_at is the index of the present
    // one. After Open there is always at least one.
    std::vector<State> m_states;
    size_t m_at = 0;
    // Set by an undo and cleared by the next edit that makes a step, or by reopening; Edit then
    // drops the older snapshots.
    bool m_undone = false;
};

}  // namespace

// Written as a C++ initializer, such as {'T', 1, 2, 3}, so a reported sequence can be pasted into
// a test.
std::string Describe(const Step& step) {
    return std::string("{'") + step.op + "', " + std::to_string(step.a) + ", " +
           std::to_string(step.b) + ", " + std::to_string(step.c) + "}";
}

std::string Describe(const std::vector<Step>& steps) {
    std::string out = "{";
    for (size_t i = 0; i < steps.size(); ++i) out += (i ? ", " : "") + Describe(steps[i]);
    return out + "}";
}

std::vector<Step> RandomSequence(uint64_t seed, int count) {
    // Edits and undo/redo about as often; saves and reopens now and then.
    static const char kOps[] = "TRPPPMXmmnJSDNCIuuuuurrrso";
    // The start value is mixed from the seed, so the steps do not follow the same random numbers
    // as the log that Open builds from the bare seed.
    std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + 1);
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step step;
        // A letter is as likely as it is frequent in the list: of 26 letters 16 are edits, 5 undo,
        // 3 redo, 1 save and 1 reopen. The subtraction leaves out the string's closing zero.
        step.op = kOps[random() % (sizeof kOps - 1)];
        // All three numbers are drawn even for letters that do not use them, so a shorter sequence
        // of a seed is the beginning of a longer one.
        step.a = static_cast<uint32_t>(random() % 1000);
        step.b = static_cast<uint32_t>(random() % 1000);
        step.c = static_cast<uint32_t>(random() % 1000);
        steps.push_back(step);
    }
    return steps;
}

Outcome RunSequence(const std::string& folder, uint64_t seed, const std::vector<Step>& steps) {
    Outcome outcome;
    // Each call builds workspace, project and log from nothing and closes them on return, so the
    // result depends on the seed and the steps, not on earlier calls.
    Session session(folder);
    if (std::string failed = session.Open(seed); !failed.empty()) {
        outcome.failure = "set-up: " + failed;
        return outcome;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string failed = session.Run(steps[i]);
        if (!failed.empty()) {
            outcome.failure =
                "step " + std::to_string(i) + " " + Describe(steps[i]) + ": " + failed;
            outcome.failedStep = i;
            return outcome;
        }
    }
    return outcome;
}

std::vector<Step> Minimise(const std::string& folder, uint64_t seed, std::vector<Step> steps) {
    // What comes after the failing step plays no part.
    Outcome outcome = RunSequence(folder, seed, steps);
    if (outcome.failure.empty()) return steps;
    // A failure at step 6 keeps seven steps, the failing one included.
    steps.resize(outcome.failedStep + 1);
    // Passes repeat until one removes nothing, since dropping a late step can make an earlier one
    // dispensable. In the result no single step can be left out without the failure going away.
    // Every try is a full run with its own set-up, so long sequences take time.
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            // Any failure counts, not only the first one seen, so the shortened sequence may end
            // in a different message.
            if (!RunSequence(folder, seed, fewer).failure.empty()) {
                steps = fewer;
                shorter = true;
                // The next step has moved into place i, so the same index is tried again. At 0 the
                // unsigned index wraps round and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
    return steps;
}

}  // namespace history
