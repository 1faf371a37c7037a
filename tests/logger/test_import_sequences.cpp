// GPX imports one after another into one project, as a session makes them: random sequences of
// whole files, files cut short, files damaged part of the way (what came before kept) and
// imports cancelled part of the way (their tracks deleted again), with tracks, points and
// placemarks deleted and the project saved and reopened between them. After
// every step each track's chain holds exactly the points its file gave it, in the file's order
// (the file read whole into a buffer is the judge), and the index of links and related records
// finds what a walk over the records finds. The sequences that once failed, minimised, are cases
// of their own; some start from deleted rows as older builds left them after a file taken back,
// with a live track's chain ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/import/gpx_import.h"
#include "logger/import/log_project_objects.h"
#include "logger/points/log_point.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/values/time_value.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/store/store_test_util.h"
#include "tests/support/env_number.h"
#include "tests/support/test_files.h"

namespace {

// One step; its numbers shape the file or pick what is deleted when it runs, from what the
// project holds then, so that a sequence with steps left out still runs.
//   'W' a whole file, 'C' one cut short, 'F' one damaged part way (what came before it kept),
//   'X' a whole file whose import is cancelled as it begins one of its tracks,
//   'L' deletes a track, 'I' a placemark, 'P' a track point, 'O' saves and reopens the project;
//   'S' (table cases only) saves the project, writes the chain ends of a track into every
//   deleted line row, as older builds left such rows after a file taken back, and reopens it.
struct Step {
    char op = 'W';
    uint32_t a = 0, b = 0;
};

std::string Describe(const std::vector<Step>& steps) {
    std::string out = "{";
    for (const Step& s : steps) {
        if (out.size() > 1) out += ", ";
        out += "{'" + std::string(1, s.op) + "', " + std::to_string(s.a) + ", " +
               std::to_string(s.b) + "}";
    }
    return out + "}";
}

std::vector<Step> RandomSequence(uint64_t seed, int count) {
    std::mt19937 random(static_cast<uint32_t>(seed));
    // Imports most often, a damaged one and a cancelled one as often as a whole one.
    static const char kOps[] = "WWWCCFFFXXXLLIPPO";
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step step;
        step.op = kOps[random() % (sizeof kOps - 1)];
        step.a = random() % 1000;
        step.b = random() % 1000;
        steps.push_back(step);
    }
    return steps;
}

// The GPX text shaped by the number: one to three tracks of a few points, now and then one of
// more than a segment leaf holds, split into segments, with named points, waypoints between
// them, untimed first points and a route. number makes the positions and times its own.
std::string ShapedFile(uint32_t shape, uint32_t number) {
    std::mt19937 random(shape);
    std::string body;
    char text[400];
    const int tracks = 1 + static_cast<int>(random() % 3);
    const long base = 1278230400L + static_cast<long>(number) * 86400;  // 2010-07-04 on
    for (int t = 0; t < tracks; ++t) {
        if (random() % 2) {
            std::snprintf(text, sizeof text,
                          "<wpt lat=\"%.6f\" lon=\"8.5\"><name>Hut %d</name></wpt>\n",
                          20 + number * 0.01 + t * 0.001, t);
            body += text;
        }
        const int points = random() % 8 == 0 ? 500 + static_cast<int>(random() % 40)
                                             : 1 + static_cast<int>(random() % 30);
        const int named = 2 + static_cast<int>(random() % 9);
        const bool untimedFirst = random() % 4 == 0;
        const int split = random() % 3 == 0 ? points / 2 : -1;
        const bool route = random() % 6 == 0;
        body += route ? "<rte><name>Way</name>\n" : "<trk><name>Walk</name><trkseg>\n";
        for (int i = 0; i < points; ++i) {
            if (i == split && !route) body += "</trkseg><trkseg>\n";
            const long seconds = base + t * 7200 + i * 5;
            char when[80] = "";
            if (!(untimedFirst && i == 0)) {
                const time_t clock = static_cast<time_t>(seconds);
                tm utc{};
                gmtime_r(&clock, &utc);
                std::strftime(when, sizeof when, "<time>%Y-%m-%dT%H:%M:%SZ</time>", &utc);
            }
            std::snprintf(text, sizeof text,
                          "<%s lat=\"%.6f\" lon=\"%.6f\"><ele>%d</ele>%s%s</%s>\n",
                          route ? "rtept" : "trkpt", 40 + number * 0.01 + t * 0.002 + i * 1e-5,
                          7 + i * 1e-5, 400 + i, when, i % named == 1 ? "<name>Mark</name>" : "",
                          route ? "rtept" : "trkpt");
            body += text;
        }
        body += route ? "</rte>\n" : "</trkseg></trk>\n";
    }
    return gpxtest::Gpx(body);
}

// Where a file's body begins: after the opening tag of the root.
size_t BodyStart(const std::string& text) {
    return text.find('>', text.find("<gpx")) + 1;
}

// A point of a track as the chain or the file gives it.
struct Point {
    double lat = 0, lon = 0;
    int64_t seconds = 0;
    bool operator==(const Point& o) const {
        return lat == o.lat && lon == o.lon && seconds == o.seconds;
    }
};

std::string Show(const std::vector<Point>& points) {
    std::string out;
    for (size_t i = 0; i < points.size(); ++i) {
        char text[100];
        std::snprintf(text, sizeof text, "%s%zu:%.6f/%.6f@%lld", i ? " " : "", i, points[i].lat,
                      points[i].lon, static_cast<long long>(points[i].seconds));
        out += text;
    }
    return out;
}

// The tracks the whole-buffer road makes of the file: a track begins at its first point and at
// every point that carries an activity; waypoints make none. count receives the number of
// points, waypoints included.
std::vector<std::vector<Point>> TracksOfFile(const std::string& path, int32_t* count) {
    std::vector<std::vector<Point>> tracks;
    LogPointBuf_C points(false);
    if (GpxReader_Read(gpxtest::U16(path).c_str(), points) != kLoggerDone) return tracks;
    *count = points.GetCount();
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& p = points.GetAt(i);
        if (p.kind == LogPoint_S::kWayPoint) continue;
        if (tracks.empty() || p.activity != 0) tracks.emplace_back();
        tracks.back().push_back({p.lat, p.lon, p.time});
    }
    return tracks;
}

// The points along the line's chain, with the times of their logger records.
std::vector<Point> ChainOf(const wivLine_C* line) {
    std::vector<Point> points;
    wivLine_ForEachWayPoint(line, false, kLevelNone, [&](wivWayPoint_C* wp) {
        Point p{wp->fLatitude, wp->fLongitude, 0};
        uint32_t high = 0, low = 0;
        if (wivWayPoint_GetLogData(wp, &high, &low, nullptr)) {
            uint32_t milliseconds = 0;
            wivTime{high, low}.Time64_Split(&p.seconds, &milliseconds);
        }
        if (wp->fParentID != line->m_id) p.seconds = -1;  // shows as a wrong point
        points.push_back(p);
    });
    return points;
}

// What the index of the store answers, against a walk over every live record: the links of
// every start and end, the properties of every owner, the view points of every placemark.
std::string IndexFault(wivStore* store) {
    std::map<std::pair<int, uint64_t>, std::vector<const wivObject_C*>> starts, ends, related;
    for (int kind = 1; kind <= kKindCount; ++kind) {
        const int layout = wivStore_GetLayout(store, kind);
        for (wivObject_C* obj = wivStore_FirstObject(store, kind); obj;
             obj = wivStore_NextObject(store, obj)) {
            if (layout == kLayoutTag || layout == kLayoutVal) {
                const auto* tag = static_cast<const wivTag_C*>(obj);
                starts[{kind, uint64_t{tag->fStartType} << 32 | tag->fStartID}].push_back(obj);
                ends[{kind, uint64_t{tag->fEndType} << 32 | tag->fEndID}].push_back(obj);
            } else if (layout == kLayoutPropInt || layout == kLayoutPropDouble ||
                       layout == kLayoutPropText) {
                const auto* p = static_cast<const wivPropInt_C*>(obj);
                related[{kind, uint64_t{p->fObjType} << 32 | p->fObjID}].push_back(obj);
            } else if (layout == kLayoutVP) {
                const auto* vp = static_cast<const wivViewPoint_C*>(obj);
                related[{kind, uint64_t{kKindPOI} << 32 | vp->fPOIID}].push_back(obj);
            }
        }
    }
    std::string ids;
    auto same = [&ids](const wivLinkList& found, const std::vector<const wivObject_C*>& walked) {
        if (std::vector<const wivObject_C*>(found.begin(), found.end()) == walked) return true;
        ids = ": found";
        for (const wivObject_C* obj : found) ids += " " + std::to_string(obj->m_id);
        ids += ", walked";
        for (const wivObject_C* obj : walked) ids += " " + std::to_string(obj->m_id);
        return false;
    };
    for (const auto& [key, walked] : starts) {
        if (!same(store->FindLinks(key.first, int(key.second >> 32), uint32_t(key.second)), walked))
            return "links of kind " + std::to_string(key.first) + " from " +
                   std::to_string(key.second >> 32) + "/" + std::to_string(uint32_t(key.second)) +
                   ids;
    }
    for (const auto& [key, walked] : ends) {
        if (!same(store->FindLinksTo(key.first, int(key.second >> 32), uint32_t(key.second)),
                  walked))
            return "links of kind " + std::to_string(key.first) + " to " +
                   std::to_string(key.second >> 32) + "/" + std::to_string(uint32_t(key.second)) +
                   ids;
    }
    for (const auto& [key, walked] : related) {
        const wivLinkList found =
            key.first == kKindVP
                ? store->FindViewPointsOf(uint32_t(key.second))
                : store->FindProperties(key.first, int(key.second >> 32), uint32_t(key.second));
        if (!same(found, walked))
            return "records of kind " + std::to_string(key.first) + " of " +
                   std::to_string(key.second >> 32) + "/" + std::to_string(uint32_t(key.second)) +
                   ids;
    }
    return "";
}

// One project in a folder of its own, and the tracks each line should hold.
class Session {
  public:
    explicit Session(const std::string& folder)
        : m_gpx(folder + "/in.gpx"), m_path(folder + "/trip.ulvom") {
        std::remove(m_path.c_str());
    }

    std::string Open() {
        m_db = std::make_unique<wivProjectDB>();
        if (!wivProjectDB_Open(m_db.get(), storetest::U16(m_path).c_str()))
            return "the project did not open";
        m_lineType = FindOrCreateRouteType(m_db.get());
        return m_lineType ? "" : "no route type";
    }

    std::string Run(const Step& step) {
        wivStore* store = m_db->GetStore();
        switch (step.op) {
            case 'W':
            case 'C':
            case 'F':
            case 'X':
                return Import(step);
            case 'L': {
                if (m_tracks.empty()) return "";
                auto it = std::next(m_tracks.begin(), step.a % m_tracks.size());
                wivObjList lines;
                lines.AddTail(wivStore_FindObject(store, kKindLine, it->first));
                DeleteLines(lines);
                m_tracks.erase(it);
                return "";
            }
            case 'I': {
                const int live = storetest::LiveObjects(store, kKindPOI);
                if (live == 0) return "";
                int pick = static_cast<int>(step.a % static_cast<uint32_t>(live));
                for (wivObject_C* obj = wivStore_FirstObject(store, kKindPOI); obj;
                     obj = wivStore_NextObject(store, obj)) {
                    if (pick-- == 0) {
                        wivPOI_Delete(static_cast<wivPOI_C*>(obj));
                        break;
                    }
                }
                return "";
            }
            case 'P': {
                if (m_tracks.empty()) return "";
                auto it = std::next(m_tracks.begin(), step.a % m_tracks.size());
                std::vector<Point>& points = it->second;
                if (points.size() < 2) return "";
                const size_t at = step.b % points.size();
                auto* line =
                    static_cast<wivLine_C*>(wivStore_FindObject(store, kKindLine, it->first));
                wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
                for (size_t i = 0; i < at && wp; ++i) wp = wivWayPoint_GetNext(wp, kLevelNone);
                if (!wp) return "track point " + std::to_string(at) + " not found";
                wivWayPoint_Delete(wp);
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(at));
                return "";
            }
            case 'O':
                if (!wivProjectDB_Commit(m_db.get())) return "the save failed";
                m_db.reset();
                return Open();
            case 'S': {
                if (!wivProjectDB_Commit(m_db.get())) return "the save failed";
                std::string sql;
                if (!m_tracks.empty()) {
                    const std::string table =
                        storetest::Narrow(wivStore_GetTableName(store, kKindLine));
                    const std::string track = std::to_string(
                        std::next(m_tracks.begin(), step.a % m_tracks.size())->first);
                    for (const char* column : {"fStartID", "fEndID", "f1stWPID", "fLstWPID"}) {
                        sql += sql.empty() ? "UPDATE " + table + " SET " : ", ";
                        sql += std::string(column) + "=(SELECT " + column + " FROM " + table +
                               " WHERE fID=" + track + ")";
                    }
                    sql += " WHERE fZero<>0;";
                }
                m_db.reset();
                if (!sql.empty() && !storetest::RawExec(m_path, sql)) return "the rows stayed";
                return Open();
            }
        }
        return "unknown step";
    }

    // Every line of the project holds the points its file gave it, and no other line is there;
    // the index finds what the walk finds.
    std::string Check() {
        wivStore* store = m_db->GetStore();
        for (const auto& [id, points] : m_tracks) {
            const auto* line =
                static_cast<const wivLine_C*>(wivStore_FindObject(store, kKindLine, id));
            if (!line || line->m_deleted) return "line " + std::to_string(id) + " is gone";
            const std::vector<Point> chain = ChainOf(line);
            if (chain != points)
                return "line " + std::to_string(id) + " holds\n  " + Show(chain) +
                       "\n  instead of\n  " + Show(points);
            if (wivLine_CountWayPoints(line) != static_cast<int>(points.size()))
                return "line " + std::to_string(id) + " counts " +
                       std::to_string(wivLine_CountWayPoints(line)) + " points of " +
                       std::to_string(points.size());
            if (std::string fault = ViewPointFault(store, line); !fault.empty())
                return "line " + std::to_string(id) + ": " + fault;
        }
        const int lines = storetest::LiveObjects(store, kKindLine);
        if (lines != static_cast<int>(m_tracks.size()))
            return std::to_string(lines) + " lines instead of " + std::to_string(m_tracks.size());
        return IndexFault(store);
    }

  private:
    // The line's chain of view points holds exactly the live view points of the line, and ends
    // where the line says.
    static std::string ViewPointFault(wivStore* store, const wivLine_C* line) {
        int own = 0;
        for (wivObject_C* obj = wivStore_FirstObject(store, kKindVP); obj;
             obj = wivStore_NextObject(store, obj))
            own += static_cast<wivViewPoint_C*>(obj)->fParentID == line->m_id ? 1 : 0;
        int chained = 0;
        const wivViewPoint_C* last = nullptr;
        for (const wivViewPoint_C* vp = wivLine_GetFirstVP(line); vp && chained <= own;
             vp = wivVP_GetNext(vp)) {
            if (vp->fParentID != line->m_id)
                return "view point " + std::to_string(vp->m_id) + " of line " +
                       std::to_string(vp->fParentID) + " in its chain";
            ++chained;
            last = vp;
        }
        if (chained != own)
            return std::to_string(chained) + " view points chained of " + std::to_string(own);
        if ((last ? last->m_id : 0) != line->fEndID)
            return "the view point chain ends at " + std::to_string(last ? last->m_id : 0) +
                   ", the line says " + std::to_string(line->fEndID);
        return "";
    }

    std::string Import(const Step& step) {
        ++m_files;
        std::string text = ShapedFile(step.a, m_files);
        const size_t body = BodyStart(text);
        const size_t at = body + (text.rfind("</gpx>") - body) * step.b / 1000;
        if (step.op == 'C') text.resize(at);
        // An end tag that closes nothing, at the next point: the file is no well-formed XML
        // from there on.
        if (step.op == 'F') text.insert(text.find('<', at), "</wpt>");
        testsupport::WriteBytes(m_gpx, text);
        int32_t points = 0;
        const std::vector<std::vector<Point>> tracks = TracksOfFile(m_gpx, &points);

        LogPointsOptions options;
        options.target.db = m_db.get();
        options.target.lineType = m_lineType;
        options.keepUntimed = true;
        // Cancelled as it begins a track of the file, the first or a later one: the tracks it
        // made are deleted again (Check finds no line of it), those before it untouched.
        struct Cancel {
            size_t at = 0;
            size_t begun = 0;
        } cancel;
        const bool cancels = step.op == 'X' && !tracks.empty();
        if (cancels) {
            cancel.at = step.b % tracks.size();
            options.userData = &cancel;
            options.callback = [](int32_t, void* data, int32_t code, int32_t) {
                auto* c = static_cast<Cancel*>(data);
                return code != kProgressCreatingLine || c->begun++ < c->at;
            };
        }
        wivObjList lines, pois;
        std::vector<int32_t> activities;
        const LoggerResult result =
            LogFileImport_Read(gpxtest::U16(m_gpx).c_str(), options, lines, pois, activities);
        if (cancels) {
            if (result != kLogImportCancelled)
                return "a cancelled import gave " + std::to_string(result);
            return lines.GetCount() == 0 ? "" : "a cancelled import handed on its tracks";
        }
        if (result != (points == 0 ? kLogImportNothing : kLoggerDone))
            return "the import gave " + std::to_string(result);
        if (lines.GetCount() != static_cast<int>(tracks.size()))
            return std::to_string(lines.GetCount()) + " lines of " + std::to_string(tracks.size()) +
                   " tracks";
        size_t t = 0;
        for (wivObject_C* line : wivObjList_Records(lines)) m_tracks[line->m_id] = tracks[t++];
        return "";
    }

    const std::string m_gpx;
    const std::string m_path;
    std::unique_ptr<wivProjectDB> m_db;
    const wivType_C* m_lineType = nullptr;
    uint32_t m_files = 0;
    // The points each live line should hold, by line id.
    std::map<uint32_t, std::vector<Point>> m_tracks;
};

struct Outcome {
    std::string failure;
    size_t failedStep = 0;
};

// Runs the sequence on a new project in the folder, checking every step.
Outcome RunSequence(const std::string& folder, const std::vector<Step>& steps) {
    Outcome outcome;
    Session session(folder);
    if (std::string failed = session.Open(); !failed.empty()) {
        outcome.failure = "set-up: " + failed;
        return outcome;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string failed = session.Run(steps[i]);
        if (failed.empty()) failed = session.Check();
        if (!failed.empty()) {
            outcome.failure =
                "step " + std::to_string(i) + " " + Describe({steps[i]}) + ": " + failed;
            outcome.failedStep = i;
            return outcome;
        }
    }
    return outcome;
}

// The shortest sequence found that still fails, by leaving steps out one at a time.
std::vector<Step> Minimise(const std::string& folder, std::vector<Step> steps) {
    const Outcome outcome = RunSequence(folder, steps);
    if (outcome.failure.empty()) return steps;
    steps.resize(outcome.failedStep + 1);
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            if (!RunSequence(folder, fewer).failure.empty()) {
                steps = fewer;
                shorter = true;
                --i;
            }
        }
    }
    return steps;
}

}  // namespace

// Ten sequences in the normal run; scripts/import_soak.sh runs thousands. A failing
// sequence is minimised and printed as a case for the table below.
TEST(ImportSequences, RandomSequencesKeepEveryTrackInOrder) {
    const uint64_t count = testsupport::EnvNumber("GTS_IMPORT_SEQUENCES", 10);
    const uint64_t first = testsupport::EnvNumber("GTS_IMPORT_SEED", 1);
    const testsupport::MemoryFolder folder;
    int failures = 0;
    for (uint64_t seed = first; seed < first + count && failures < 3; ++seed) {
        const std::vector<Step> steps = RandomSequence(seed, 24);
        const Outcome outcome = RunSequence(folder.path(), steps);
        if (outcome.failure.empty()) continue;
        ++failures;
        const std::vector<Step> least = Minimise(folder.path(), steps);
        ADD_FAILURE() << "seed " << seed << ": " << outcome.failure
                      << "\n  minimised: " << Describe(least)
                      << ",\n  fails with: " << RunSequence(folder.path(), least).failure;
    }
}

// Sequences that once failed, minimised.
TEST(ImportSequences, SequencesThatOnceFailed) {
    const std::vector<Step> cases[] = {
        // A file taken back left its track in the project's segment tree, so the project's
        // bounds still took in its points.
        {{'F', 139, 124}},
        // A track taken back left the line record it had reused with its fields, chain ends
        // among them, in the row of the deleted line.
        {{'W', 525, 981}, {'L', 975, 614}, {'F', 884, 356}},
        // The next file to reuse that line appended its points to the waypoint the stale chain
        // end named, live in another track by then: that track's point went on into the new
        // track, whose first points were the other track's. Taken back, the import left the
        // other track's point linked to a waypoint that was gone.
        {{'W', 496, 291},
         {'L', 334, 475},
         {'L', 563, 999},
         {'F', 858, 990},
         {'L', 851, 119},
         {'W', 296, 98},
         {'F', 635, 171}},
        // The same across a reopen: the stale chain ends came back from the deleted row.
        {{'W', 885, 614},
         {'C', 908, 464},
         {'L', 695, 209},
         {'L', 79, 286},
         {'F', 827, 548},
         {'O', 659, 393},
         {'W', 394, 278}},
        // The placemark's view point, written again beside a deleted one still in the link
        // index, was found twice.
        {{'W', 148, 481},
         {'L', 117, 66},
         {'W', 515, 552},
         {'W', 228, 937},
         {'C', 602, 963},
         {'W', 342, 589},
         {'I', 977, 795},
         {'L', 579, 402},
         {'W', 890, 338}},
        // A project saved by an older build: the deleted line's row names the first and last
        // waypoint and view point of a live track. The track made from it began its chains at
        // that track's ends, whose last point and view point went on into the new track.
        {{'W', 885, 614}, {'W', 394, 278}, {'L', 0, 0}, {'S', 0, 0}, {'W', 296, 98}},
        // The same where the new track's first view point went on from that track's last.
        {{'W', 525, 981}, {'W', 496, 291}, {'L', 1, 0}, {'S', 0, 0}, {'W', 858, 990}},
        // Imports cancelled at their first and at a later track, amid a deleted line's reuse and
        // a reopen.
        {{'W', 525, 981},
         {'L', 975, 614},
         {'X', 884, 0},
         {'X', 884, 1},
         {'O', 0, 0},
         {'W', 496, 291}},
    };
    const testsupport::MemoryFolder folder;
    for (const std::vector<Step>& steps : cases) {
        SCOPED_TRACE(Describe(steps));
        EXPECT_EQ("", RunSequence(folder.path(), steps).failure);
    }
}
