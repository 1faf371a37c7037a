// Importing a multisport FIT file with laps as Read Device Log does (LoggerSession::ImportFile:
// the reader, its points made into a track a session, its sessions and laps kept with their
// tracks, the project committed), against the import of the same points as a GPX file. The
// points are those of a ride a second apart along recorded positions, with height, heart rate,
// cadence and temperature, 36,000 of them by default (ten hours), written as:
// - GPX 1.1 with the published track point extension, one track, as sport devices write it;
// - FIT: a file_id message, the records (timestamp, position, enhanced_altitude, heart_rate,
//   cadence, temperature, power and the device's distance), and five sessions of a triathlon
//   (a swim of a tenth, a transition, a ride of half, a transition, a run of the rest), their
//   200 laps in all with the device's figures, each lap and session message after its records
//   as devices write them.
// Each import runs in a fresh process of this program (--child), so no run inherits another's
// heap.
//
// Verdict, on CPU time (other programs on a busy machine do not inflate it), judged by the best
// round, the least disturbed figure: the FIT import at most 1.0 times the GPX import. Beside it
// the spread of the rounds, the lowest and highest of the ratio taken round by round, and the
// table gives each file's spread of CPU time over its rounds.
//
// Then the Analysis view over the FIT file's activities, one a session, in this process: the
// activity page with its Laps tab shown, each activity chosen in its tree in turn, timed from the
// choice until the window has painted its laps table (a row a lap). Verdict, on the wall time a
// user waits, by the best round of the slowest activity: at most 0.5 s. Everything is written
// under $TMPDIR.
//
// Usage: bench_sport_sessions [points [rounds]]   (default 36000 5)
#include <QApplication>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sport_log_link.h"
#include "app/ui/desktop_program.h"
#include "app/ui/tab_page_wnds.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/fit_crc_file.h"
#include "bench/log_import_child.h"
#include "bench/long_track_project.h"
#include "bench/named_track_file.h"
#include "bench/process_memory.h"
#include "logger/files/any/log_file_reader.h"
#include "logger/files/fit/fit_profile.h"
#include "logger/session/logger_session.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sportviews/ui/activity_laps_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/values/geo_pos.h"
#include "tests/logger/fit_builder.h"

namespace {

using benchtiming::Spread;
using benchtiming::Timing;
using benchtiming::Verdict;
using logimportchild::Child;
using logimportchild::Imported;
using longtrack::U16;

namespace fp = fitprofile;

constexpr int kLaps = 200;

// The sessions of the triathlon: their sport and share of the points.
struct SessionPlan {
    int sport;
    double share;
};
const SessionPlan kSessions[] = {{5, 0.1}, {3, 0.01}, {2, 0.5}, {3, 0.01}, {1, 0.38}};
constexpr int kSessionCount = sizeof kSessions / sizeof kSessions[0];

// Where each session's points begin, and the last at n; each session's count of laps.
struct Layout {
    std::vector<uint32_t> starts;
    std::vector<int> laps;
};

Layout LayoutOf(uint32_t n) {
    Layout l;
    uint32_t at = 0;
    int laps = 0;
    for (int s = 0; s < kSessionCount; ++s) {
        l.starts.push_back(at);
        at += s + 1 == kSessionCount ? 0 : static_cast<uint32_t>(n * kSessions[s].share);
        const int count = s + 1 == kSessionCount
                              ? kLaps - laps
                              : std::max(1, static_cast<int>(kLaps * kSessions[s].share + 0.5));
        l.laps.push_back(count);
        laps += count;
    }
    l.starts.push_back(n);
    return l;
}

// The messages of the file, each written with the little-endian definition of its local type.
class FitWriter {
  public:
    FitWriter(std::string& out) : m_out(out) {}
    void Define(int local, uint16_t global, const std::vector<fittest::Field>& fields) {
        m_out += static_cast<char>(0x40 | local);
        m_out += '\0';
        m_out += '\0';
        fittest::PutLittle(m_out, global, 2);
        m_out += static_cast<char>(fields.size());
        for (const fittest::Field& f : fields)
            m_out += std::string{char(f.num), char(f.size), char(f.base)};
        m_fields[local] = fields;
    }
    void Data(int local, const std::vector<uint64_t>& values) {
        m_out += static_cast<char>(local);
        for (size_t i = 0; i < values.size(); ++i)
            fittest::PutLittle(m_out, values[i], m_fields[local][i].size);
    }

  private:
    std::string& m_out;
    std::vector<fittest::Field> m_fields[16];
};

// The FIT file of the triathlon; the messages are written twice, the first time to learn their
// size for the header.
bool WriteFit(const std::string& path, uint32_t n) {
    using fittest::Field;
    using fittest::kEnum;
    using fittest::kSint32;
    using fittest::kSint8;
    using fittest::kUint16;
    using fittest::kUint32;
    using fittest::kUint8;
    const Layout layout = LayoutOf(n);
    const std::vector<std::pair<double, double>> positions = longtrack::RecordedPositions(n);
    // The device's distance, metres along the positions.
    std::vector<double> distance(n, 0);
    for (uint32_t i = 1; i < n; ++i) {
        wivGeoPos a, b;
        wivGeoPos_Set(a, positions[i - 1].first, positions[i - 1].second, 0);
        wivGeoPos_Set(b, positions[i].first, positions[i].second, 0);
        distance[i] = distance[i - 1] + 1000 * wivGeoPos_DistanceKm(a, b);
    }
    const auto time = [](uint32_t i) { return fittest::FitTime(namedtrack::SportPointAt(i).time); };
    const auto write = [&](std::string& b, benchfit::CrcFile* out) {
        FitWriter w(b);
        w.Define(0, fp::kFileIdMessage, {{0, 1, kEnum}, {4, 4, kUint32}});
        w.Data(0, {4, time(0)});
        w.Define(1, fp::kRecord,
                 {{253, 4, kUint32},
                  {fp::record::kPositionLat, 4, kSint32},
                  {fp::record::kPositionLong, 4, kSint32},
                  {fp::record::kEnhancedAltitude, 4, kUint32},
                  {fp::record::kHeartRate, 1, kUint8},
                  {fp::record::kCadence, 1, kUint8},
                  {fp::record::kTemperature, 1, kSint8},
                  {fp::record::kPower, 2, kUint16},
                  {fp::record::kDistance, 4, kUint32}});
        const std::vector<Field> stretch = {{253, 4, kUint32},
                                            {fp::lap::kStartTime, 4, kUint32},
                                            {fp::lap::kTotalElapsedTime, 4, kUint32},
                                            {fp::lap::kTotalTimerTime, 4, kUint32},
                                            {fp::lap::kTotalDistance, 4, kUint32},
                                            {fp::lap::kTotalCalories, 2, kUint16},
                                            {fp::lap::kAvgSpeed, 2, kUint16},
                                            {fp::lap::kAvgHeartRate, 1, kUint8},
                                            {fp::lap::kMaxHeartRate, 1, kUint8},
                                            {fp::lap::kAvgPower, 2, kUint16},
                                            {fp::lap::kMaxPower, 2, kUint16},
                                            {fp::lap::kTotalAscent, 2, kUint16},
                                            {fp::lap::kLapTrigger, 1, kEnum},
                                            {fp::lap::kSport, 1, kEnum}};
        w.Define(2, fp::kLap, stretch);
        w.Define(3, fp::kSession,
                 {{253, 4, kUint32},
                  {fp::session::kStartTime, 4, kUint32},
                  {fp::session::kTotalElapsedTime, 4, kUint32},
                  {fp::session::kTotalTimerTime, 4, kUint32},
                  {fp::session::kTotalDistance, 4, kUint32},
                  {fp::session::kAvgHeartRate, 1, kUint8},
                  {fp::session::kAvgPower, 2, kUint16},
                  {fp::session::kSport, 1, kEnum}});
        // The figures of the records [from, to), as a device sums them.
        const auto figures = [&](uint32_t from, uint32_t to, int sport, bool lap) {
            uint64_t heart = 0, power = 0, maxHeart = 0, maxPower = 0;
            for (uint32_t i = from; i < to; ++i) {
                const namedtrack::SportPoint p = namedtrack::SportPointAt(i);
                heart += p.heartRate;
                power += p.power;
                maxHeart = std::max<uint64_t>(maxHeart, p.heartRate);
                maxPower = std::max<uint64_t>(maxPower, p.power);
            }
            const uint64_t count = std::max<uint32_t>(1, to - from);
            const uint64_t seconds = to - from;
            const double metres = distance[to - 1] - distance[from];
            if (lap)
                return std::vector<uint64_t>{time(to - 1),
                                             time(from),
                                             seconds * 1000,
                                             seconds * 1000,
                                             static_cast<uint64_t>(metres * 100),
                                             seconds / 6,
                                             static_cast<uint64_t>(metres / seconds * 1000),
                                             heart / count,
                                             maxHeart,
                                             power / count,
                                             maxPower,
                                             0,
                                             2,
                                             static_cast<uint64_t>(sport)};
            return std::vector<uint64_t>{time(to - 1),
                                         time(from),
                                         seconds * 1000,
                                         seconds * 1000,
                                         static_cast<uint64_t>(metres * 100),
                                         heart / count,
                                         power / count,
                                         static_cast<uint64_t>(sport)};
        };
        for (int s = 0; s < kSessionCount; ++s) {
            const uint32_t from = layout.starts[s], to = layout.starts[s + 1];
            const int laps = layout.laps[s];
            uint32_t lapStart = from;
            for (int l = 0; l < laps; ++l) {
                const uint32_t lapEnd =
                    from + static_cast<uint32_t>(uint64_t{to - from} * (l + 1) / laps);
                for (uint32_t i = lapStart; i < lapEnd; ++i) {
                    const namedtrack::SportPoint p = namedtrack::SportPointAt(i);
                    const auto [lon, lat] = positions[i];
                    w.Data(1, {time(i), fittest::Semicircles(lat), fittest::Semicircles(lon),
                               static_cast<uint64_t>((p.height + 500) * 5 + 0.5), p.heartRate,
                               p.cadence,
                               static_cast<uint64_t>(static_cast<int8_t>(p.temperature + 0.5)),
                               p.power, static_cast<uint64_t>(distance[i] * 100 + 0.5)});
                    if (out && b.size() >= 1 << 16) out->Flush();
                }
                w.Data(2, figures(lapStart, lapEnd, kSessions[s].sport, true));
                lapStart = lapEnd;
            }
            w.Data(3, figures(from, to, kSessions[s].sport, false));
        }
    };
    std::string sized;
    write(sized, nullptr);
    benchfit::CrcFile out(path);
    std::string& b = out.Block();
    std::string header;
    header += static_cast<char>(14);
    header += static_cast<char>(0x20);
    fittest::PutLittle(header, 2132, 2);
    fittest::PutLittle(header, sized.size(), 4);
    header += ".FIT";
    fittest::PutLittle(header, fittest::Crc16(header), 2);
    b += header;
    write(b, &out);
    return out.Close();
}

// The FIT file into a new project as Read Device Log imports it, timed: a time of -1 unless it
// made a track of each session, n points in all, and kept every session and lap.
Imported ImportSessions(const std::string& path, const std::string& project, uint32_t n) {
    return logimportchild::ImportChecked(
        path, project, [n](wivProjectDB&, const wivObjList& lines) {
            if (lines.GetCount() != kSessionCount) return false;
            int points = 0;
            size_t sessions = 0, laps = 0;
            for (auto* pos = lines.GetHeadPosition(); pos;) {
                const auto* line = static_cast<const wivLine_C*>(lines.GetNext(pos));
                points += wivLine_CountWayPoints(line);
                sessions += wivLine_ListLaps(line, kLapSession).size();
                laps += wivLine_ListLaps(line, kLapLap).size();
            }
            return points == static_cast<int>(n) && sessions == kSessionCount && laps == kLaps;
        });
}

// The Analysis view's part: the slowest activity's best wall time from its choice in the tree
// to the painted laps table, and each activity's; -1 when the view could not be made or a table
// missed a lap.
struct ViewTimes {
    double slowest = -1;
    std::vector<std::pair<std::string, Timing>> activities;
};

ViewTimes TimeAnalysisView(const std::string& fit, const std::string& folder, int rounds) {
    ViewTimes out;
    wivProjectDB db;
    LogImportTarget target;
    if (!wivProjectDB_Open(&db, U16(folder + "/view.ulvom").c_str()) ||
        !logimportchild::MakeTarget(db, target, nullptr))
        return out;
    LoggerSession session;
    wivObjList lines, pois;
    std::vector<int32_t> sports;
    if (session.ImportFile(U16(fit).c_str(), target, lines, pois, sports, false) != kLoggerDone ||
        sports.size() != static_cast<size_t>(lines.GetCount()))
        return out;
    CSportDB store;
    if (store.OpenWorkspace(U16(folder + "/ws")) != kSportOpenOk) return out;
    CSportUser* user = store.CreateUser(u"Ann", true);
    std::vector<CSportTrack*> activities;
    size_t i = 0;
    for (auto* pos = lines.GetHeadPosition(); pos; ++i) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        CSportTrack* activity =
            user ? user->AddActivity(line, u"Bench", sports[i], false) : nullptr;
        if (!activity) return out;
        activity->ComputeStatistics();
        activities.push_back(activity);
    }
    SetSportLogLink(&store);
    double slowest = 0;
    {
        QWidget pane;
        pane.setLayout(new QVBoxLayout);
        CActivityPageDlg page;
        page.CreateTabPages(&pane);
        pane.resize(1400, 800);
        page.resize(300, 800);
        page.show();
        pane.show();
        page.Tree()->Fill(nullptr);
        page.TabContainer()->setCurrentWidget(page.LapsPage());
        QApplication::processEvents();
        for (CSportTrack* activity : activities) {
            const size_t laps = activity->GetLaps(kLapLap).size();
            Timing best{1e30, 1e30};
            for (int r = 0; r < rounds; ++r) {
                // From another activity, so that each round chooses anew.
                page.Tree()->SelectActivity(activity == activities[0] ? activities[1]
                                                                      : activities[0]);
                QApplication::processEvents();
                const benchtiming::Stopwatch watch;
                page.Tree()->setCurrentItem(page.Tree()->ItemOf(activity));
                pane.repaint();
                QApplication::processEvents();
                const Timing t = watch.Stop();
                if (page.LapsPage()->Table()->topLevelItemCount() != static_cast<int>(laps)) {
                    SetSportLogLink(nullptr);
                    return out;
                }
                best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
            }
            char name[96];
            std::snprintf(name, sizeof name, "%zu laps, %d points", laps,
                          wivLine_CountWayPoints(activity->GetLineQuietly()));
            out.activities.push_back({name, best});
            slowest = std::max(slowest, best.wall);
        }
    }
    SetSportLogLink(nullptr);
    out.slowest = slowest;
    return out;
}

Timing Best(const std::vector<Timing>& times) {
    Timing best{1e30, 1e30};
    for (const Timing& t : times) best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "--child") {
        const uint32_t n = static_cast<uint32_t>(std::atol(args[3].c_str()));
        const Imported done = args[4] == "fit" ? ImportSessions(args[1], args[2], n)
                                               : logimportchild::Import(args[1], args[2], n, false);
        if (done.time.cpu < 0) return 1;
        logimportchild::Print(done);
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The view's web pages start their engine as the program does.
    CDesktopProgram program(argc, argv);
    const uint32_t n = args.size() > 0 ? static_cast<uint32_t>(std::atol(args[0].c_str())) : 36000u;
    const int rounds = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 5;
    if (n < 1000) return 1;
    const std::string folder = benchfolder::Make("bench-sport-sessions");
    if (folder.empty()) return 1;
    benchtiming::PrintLoad();
    const std::string gpx = folder + "/ride.gpx", fit = folder + "/triathlon.fit";
    const std::string project = folder + "/import.ulvom";
    bool ok =
        namedtrack::WriteTrackFile(gpx, n, namedtrack::Shape::kSport, namedtrack::Style::kDevice) &&
        WriteFit(fit, n);
    if (!ok) std::fprintf(stderr, "the files could not be written\n");
    struct Side {
        const char* name;
        std::string path;
        const char* kind;
        std::vector<Timing> times;
        double peak = 0;
    } sides[] = {{"GPX with the track point extension", gpx, "gpx", {}, 0},
                 {"FIT, 5 sessions and 200 laps", fit, "fit", {}, 0}};
    // Each round imports both files once, so a change in what else the machine runs falls on
    // both alike.
    for (int r = 0; r < rounds && ok; ++r) {
        for (Side& side : sides) {
            std::filesystem::remove(project);
            const Imported done =
                Child({"--child", side.path, project, std::to_string(n), side.kind});
            ok = done.time.cpu >= 0;
            if (!ok) {
                std::fprintf(stderr, "the import of the %s file failed\n", side.name);
                break;
            }
            side.times.push_back(done.time);
            side.peak = std::max(side.peak, done.peak);
        }
    }
    const ViewTimes view = ok ? TimeAnalysisView(fit, folder, rounds) : ViewTimes();
    if (ok && view.slowest < 0) std::fprintf(stderr, "the Analysis view could not be timed\n");
    std::filesystem::remove_all(folder);
    if (!ok || view.slowest < 0) return 1;
    std::printf("%u points a second apart, %d rounds\n", n, rounds);
    std::printf("  %-36s %8s %8s %8s %8s %8s %9s\n", "", "cpu min", "median", "spread", "wall min",
                "median", "us/point");
    for (const Side& side : sides) {
        const Timing best = Best(side.times);
        const Timing median = benchtiming::Median(side.times);
        double worst = 0;
        for (const Timing& t : side.times) worst = std::max(worst, t.cpu);
        std::printf("  %-36s %8.3f %8.3f %7.0f%% %8.3f %8.3f %9.2f\n", side.name, best.cpu,
                    median.cpu, 100 * (worst - best.cpu) / best.cpu, best.wall, median.wall,
                    best.cpu / n * 1e6);
    }
    std::printf("verdict\n");
    Spread ratio;
    for (int r = 0; r < rounds; ++r) ratio.Add(sides[1].times[r].cpu / sides[0].times[r].cpu);
    const bool met = Verdict("FIT with sessions and laps / GPX, cpu",
                             Best(sides[1].times).cpu / Best(sides[0].times).cpu, 1.0, &ratio);
    std::printf(
        "\nThe Analysis view, an activity chosen to its laps table painted (best round):\n");
    std::printf("  %-36s %8s %8s\n", "", "wall s", "cpu s");
    for (const auto& [name, time] : view.activities)
        std::printf("  %-36s %8.3f %8.3f\n", name.c_str(), time.wall, time.cpu);
    std::printf("verdict\n");
    const bool shown = Verdict("slowest activity to its laps table, wall s", view.slowest, 0.5);
    return met && shown ? 0 : 2;
}
