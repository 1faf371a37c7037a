/*
 * Gathers the points of the projects' tracks from their SQLite databases and serves them as one
 * heat index per filter. Refresh copies the settings and project records under m_mutex, reads
 * changed databases with only m_reading held, then takes m_mutex again to update m_tracks and the
 * cached indexes. IndexOf finds or builds the index of a filter together with a stamp, and
 * HeatLibrary_Layer makes a map layer and its renderer from the two. An index once handed out
 * stays as it is: additions replace the cached pointer, not what it points to.
 */
#include "webmap/heat_library.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/civil_days.h"
#include "platform/sqlite_statement.h"
#include "platform/utf16.h"
#include "webmap/tiles/tile_address.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDatabaseName[] = "ulvouser.poi";
// The type of the lines that are planned routes (a GPX file's), not trips; the tracks' own type
// is named "Route".
constexpr char kRouteType[] = "TypeGpxRoute";
constexpr int kBusyWaitMs = 2000;

// Folds one value into a running hash. The result depends on the order of the calls, so signatures
// compare equal only when their fields are mixed in the same order; unsigned overflow just wraps.
uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// "YYYY-MM-DD" of a file time (100 ns units since 1601, UTC); empty for none.
std::string DayOfFileTime(uint64_t ticks) {
    constexpr int64_t kUnixEpochSeconds = 11644473600LL;
    if (ticks == 0) return {};
    const int64_t seconds = static_cast<int64_t>(ticks / 10000000) - kUnixEpochSeconds;
    // Rounds down to the earlier day before 1970 too, where plain division would round towards
    // zero: -1 second gives -((1 + 86399) / 86400) = day -1, which is 1969-12-31.
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const platform::CivilDate date = platform::CivilFromDays(days);
    // A very large tick count can reach years beyond 9999; four-digit years keep the texts in date
    // order when Takes compares them as strings.
    if (date.year < 1601 || date.year > 9999) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year), date.month,
                  date.day);
    return text;
}

// What tells that a database changed: its file's and its log's length and time.
std::string FileStamp(const std::string& path) {
    std::string stamp;
    // The log counts because SQLite can put commits there and leave the main file untouched until
    // a checkpoint. A file that does not exist adds nothing, so its coming or going changes the
    // stamp as well.
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat info {};
        if (stat(file.c_str(), &info) != 0) continue;
        stamp += std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                 std::to_string(info.st_mtim.tv_nsec) + ";";
    }
    return stamp;
}

// Holds its own share of one index, so a layer already handed out goes on drawing the same points
// after Refresh has replaced or dropped the cached one.
class HeatRenderer : public OverlayRenderer_A {
  public:
    explicit HeatRenderer(std::shared_ptr<const HeatIndex> index) : m_index(std::move(index)) {}
    bool Render(int z, int x, int y, OverlayPixels* pixels) override {
        return m_index->Render(z, x, y, pixels);
    }
    bool CountAt(double latitude, double longitude, int zoom, int64_t* count) override {
        *count = static_cast<int64_t>(m_index->CountAt(latitude, longitude, zoom));
        return true;
    }

  private:
    std::shared_ptr<const HeatIndex> m_index;
};

}  // namespace

HeatLibrary& HeatLibrary::Instance() {
    // Never deleted, so that a thread still running while the program ends does not find the
    // library destroyed.
    static HeatLibrary* library = new HeatLibrary;
    return *library;
}

void HeatLibrary::SetProjects(const std::string& folder, const std::u16string& openProject,
                              const std::string& openDatabase) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_folder = folder;
    m_openProject = openProject;
    m_openDatabase = openDatabase;
}

void HeatLibrary::SetActivities(ActivityFacts facts,
                                std::vector<std::pair<int, std::u16string>> sports) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Setting equal facts again keeps the cached indexes, which are costly to build.
    if (facts != m_facts) {
        m_facts = std::move(facts);
        for (auto& [key, track] : m_tracks) {
            const auto found = m_facts.find(key);
            // A track that has left the sport log falls back to sport -1 and no day, and is then
            // filtered by its logged day.
            track.facts = found == m_facts.end() ? HeatTrackFacts{} : found->second;
        }
        // What the filters take may have changed: they are made anew when next asked for.
        m_cached.clear();
    }
    m_sports = std::move(sports);
}

std::vector<std::pair<int, std::u16string>> HeatLibrary::Sports() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_sports;
}

// Works in up to three passes: points per line, the lines with their signatures, then the points
// themselves. The last is skipped when every signature matches the known one. On failure nothing
// is added to changed, but present may already hold some ids, so the caller must disregard it.
bool HeatLibrary::ReadDatabase(const std::string& path, const std::map<uint32_t, uint64_t>& known,
                               std::vector<ReadTrack>* changed, std::set<uint32_t>* present) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can leave a connection behind even when it fails, and that must be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    bool ok = true;
    // How many points each line has, in one pass over the points.
    std::map<uint32_t, int64_t> counts;
    {
        platform::SqliteStatement count(db,
                                        "SELECT fParentID, COUNT(*) FROM WP WHERE fZero = 0 "
                                        "GROUP BY fParentID");
        ok = count.Prepared();
        while (ok && count.Row()) {
            counts[static_cast<uint32_t>(sqlite3_column_int64(count.Get(), 0))] =
                sqlite3_column_int64(count.Get(), 1);
        }
    }
    // The tracks with what tells them changed: their ends and how many points they have.
    std::map<uint32_t, ReadTrack> tracks;
    if (ok) {
        // The left joins keep lines without a type or a log. Such lines also need the IS NULL
        // test, because comparing NULL with <> is not true and would drop them.
        platform::SqliteStatement lines(
            db,
            "SELECT l.fID, l.f1stWPID, l.fLstWPID, g.fGPSTime1, g.fGPSTime2 "
            "FROM Line l LEFT JOIN TypeD t ON t.fID = l.fTypeID AND t.fZero = 0 "
            "LEFT JOIN WP f ON f.fID = l.f1stWPID LEFT JOIN GPSLog g ON g.fID = f.fGPSLogID "
            "WHERE l.fZero = 0 AND l.fIsGroup = 0 AND (t.fName IS NULL OR t.fName <> ?)");
        lines.Text(1, kRouteType);
        ok = lines.Prepared();
        while (ok && lines.Row()) {
            sqlite3_stmt* st = lines.Get();
            const auto id = static_cast<uint32_t>(sqlite3_column_int64(st, 0));
            // A line without points gets a count of 0 here. The signature covers the count and
            // then the ids of the first and last point.
            uint64_t signature = Mix(0, static_cast<uint64_t>(counts[id]));
            for (int c : {1, 2}) signature = Mix(signature, uint64_t(sqlite3_column_int64(st, c)));
            // Noted before the signature is compared, since Refresh takes a line missing from this
            // set as deleted; unchanged lines must be in it too.
            present->insert(id);
            const auto was = known.find(id);
            if (was != known.end() && was->second == signature) continue;
            ReadTrack& track = tracks[id];
            track.line = id;
            track.signature = signature;
            // Both words are cut to 32 bits before they are joined, as a low word stored as -1
            // would otherwise fill the high word with ones. NULL reads as 0, so a line without a
            // log gets ticks 0 and an empty day.
            const uint64_t high = static_cast<uint32_t>(sqlite3_column_int64(st, 3));
            const uint64_t low = static_cast<uint32_t>(sqlite3_column_int64(st, 4));
            track.day = DayOfFileTime(high << 32 | low);
        }
    }
    if (ok && !tracks.empty()) {
        platform::SqliteStatement points(db,
                                         "SELECT fParentID, fLatitude, fLongitude FROM WP "
                                         "WHERE fZero = 0");
        ok = points.Prepared();
        auto track = tracks.end();
        while (ok && points.Row()) {
            sqlite3_stmt* st = points.Get();
            const auto parent = static_cast<uint32_t>(sqlite3_column_int64(st, 0));
            // The map is searched again only when the parent changes, so a run of one line's
            // points costs one lookup. Rows in any other order still land in the right track.
            if (track == tracks.end() || track->first != parent) track = tracks.find(parent);
            if (track == tracks.end()) continue;
            uint64_t code = 0;
            // Points without a position hold none the map could show.
            if (sqlite3_column_type(st, 1) != SQLITE_NULL &&
                HeatCode(sqlite3_column_double(st, 1), sqlite3_column_double(st, 2), &code))
                track->second.codes.push_back(code);
        }
    }
    sqlite3_close(db);
    if (!ok) return false;
    for (auto& [id, track] : tracks) changed->push_back(std::move(track));
    return true;
}

bool HeatLibrary::Refresh() {
    // Held to the end and always taken before m_mutex. Only Refresh writes m_projects, so the copy
    // made below cannot be outdated when it is written back.
    std::lock_guard<std::mutex> reading(m_reading);
    std::string folder, openDatabase;
    std::u16string openProject;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        folder = m_folder;
        openProject = m_openProject;
        openDatabase = m_openDatabase;
    }
    // The projects and their databases.
    std::map<std::u16string, std::string> databases;
    std::error_code ec;
    if (!folder.empty()) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '_' || name[0] == '.' || !it->is_directory(ec)) continue;
            const std::string path = (it->path() / kDatabaseName).string();
            if (fs::is_regular_file(path, ec)) databases[platform::FromUtf8(name)] = path;
        }
    }
    // Set after the folder scan, so that the open project's working copy takes the place of the
    // database found in the folder.
    if (!openProject.empty() && !openDatabase.empty()) databases[openProject] = openDatabase;

    std::map<std::u16string, Project> projects;
    std::map<TrackKey, ReadTrack> read;
    std::set<TrackKey> gone;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        projects = m_projects;
    }
    bool changed = false;
    for (auto it = projects.begin(); it != projects.end();) {
        if (databases.count(it->first)) {
            ++it;
            continue;
        }
        for (const auto& [line, signature] : it->second.lines) gone.insert({it->first, line});
        it = projects.erase(it);
        changed = true;
    }
    for (const auto& [name, path] : databases) {
        Project& project = projects[name];
        // Taken before the read, so a write that happens meanwhile makes the next Refresh read
        // again. With the path in it, a switch between working copy and saved database counts as a
        // change, and a new project's empty stamp never matches.
        const std::string stamp = path + "|" + FileStamp(path);
        if (stamp == project.stamp) continue;
        std::vector<ReadTrack> tracks;
        std::set<uint32_t> present;
        // After a failed read the old stamp and lines stay, so the project keeps its tracks and
        // the next Refresh tries again.
        if (!ReadDatabase(path, project.lines, &tracks, &present)) continue;
        project.stamp = stamp;
        for (auto line = project.lines.begin(); line != project.lines.end();) {
            if (present.count(line->first)) {
                ++line;
                continue;
            }
            gone.insert({name, line->first});
            line = project.lines.erase(line);
            changed = true;
        }
        for (ReadTrack& track : tracks) {
            // A changed line is listed both as gone and as read: its old points must leave the
            // cached indexes before the new ones are added.
            if (project.lines.count(track.line)) gone.insert({name, track.line});
            project.lines[track.line] = track.signature;
            read[{name, track.line}] = std::move(track);
            changed = true;
        }
    }

    std::lock_guard<std::mutex> hold(m_mutex);
    // Stored even when no track changed, so that the new stamps spare the next call from reading
    // the same files.
    m_projects = std::move(projects);
    const bool first = !m_refreshed;
    m_refreshed = true;
    // The first call returns true even when it found nothing.
    if (!changed) return first;
    // Removal has to come before the additions below, or a changed track would be erased together
    // with its new points.
    for (const TrackKey& key : gone) m_tracks.erase(key);
    // A filter whose tracks went or changed is made anew when next asked for; one that only
    // gains tracks takes them as a part of its own.
    for (auto cached = m_cached.begin(); cached != m_cached.end();) {
        // HeatIndex can add points but not take any out, so an index holding a lost track has to
        // be dropped whole.
        bool lost = false;
        for (const TrackKey& key : gone) lost = lost || cached->tracks.count(key) > 0;
        cached = lost ? m_cached.erase(cached) : cached + 1;
    }
    std::vector<TrackKey> added;
    for (auto& [key, track] : read) {
        Track& kept = m_tracks[key];
        kept.loggedDay = track.day;
        kept.signature = track.signature;
        kept.codes = std::move(track.codes);
        const auto found = m_facts.find(key);
        kept.facts = found == m_facts.end() ? HeatTrackFacts{} : found->second;
        added.push_back(key);
    }
    for (Cached& cached : m_cached) {
        std::vector<uint64_t> codes;
        for (const TrackKey& key : added) {
            const Track& track = m_tracks[key];
            if (!Takes(cached.filter, key, track)) continue;
            codes.insert(codes.end(), track.codes.begin(), track.codes.end());
            cached.tracks.insert(key);
            cached.digest += Digest(key, track.signature);
        }
        // Add gives a new index that shares the existing parts, so only the added codes are new
        // work for it. A filter that took no new points keeps its index.
        if (!codes.empty()) cached.index = cached.index->Add(std::move(codes));
    }
    return true;
}

// A negative filter sport takes every sport. The sport log's day goes before the logged one, and
// both ends of the span are included: up to "2024-05-31" still takes that day. A track without any
// day passes only when no span is set.
bool HeatLibrary::Takes(const HeatFilter& filter, const TrackKey&, const Track& track) const {
    if (filter.sport >= 0 && track.facts.sport != filter.sport) return false;
    const std::string& day = track.facts.day.empty() ? track.loggedDay : track.facts.day;
    if ((!filter.from.empty() || !filter.to.empty()) && day.empty()) return false;
    if (!filter.from.empty() && day < filter.from) return false;
    if (!filter.to.empty() && day > filter.to) return false;
    return true;
}

// Callers add these up, and a sum does not depend on order, so an index extended by Refresh has
// the same digest as one built anew from the same tracks.
uint64_t HeatLibrary::Digest(const TrackKey& key, uint64_t signature) {
    uint64_t hash = Mix(signature, key.second);
    for (char16_t c : key.first) hash = Mix(hash, c);
    return hash;
}

std::string HeatLibrary::StampOf(const Cached& cached) const {
    MapOverlayChoice choice;
    choice.heat = cached.filter;
    return MapOverlayChoice_Text(choice) + "|" + std::to_string(cached.digest) + "|" +
           std::to_string(cached.index->PointCount());
}

// Builds under m_mutex, so two maps asking for the same new filter share one index, while other
// callers wait. The stamp is left untouched when the result is null.
std::shared_ptr<const HeatIndex> HeatLibrary::IndexOf(const HeatFilter& filter,
                                                      std::string* stamp) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Without any track there is no heatmap to offer; with some, a filter that takes none
    // still has its layer, whose trips the user may choose again.
    if (!m_refreshed || m_tracks.empty()) return nullptr;
    for (const Cached& cached : m_cached) {
        if (!(cached.filter == filter)) continue;
        *stamp = StampOf(cached);
        return cached.index;
    }
    Cached made;
    made.filter = filter;
    std::vector<uint64_t> codes;
    for (const auto& [key, track] : m_tracks) {
        if (!Takes(filter, key, track)) continue;
        codes.insert(codes.end(), track.codes.begin(), track.codes.end());
        made.tracks.insert(key);
        made.digest += Digest(key, track.signature);
    }
    made.index = HeatIndex().Add(std::move(codes));
    *stamp = StampOf(made);
    m_cached.push_back(made);
    return made.index;
}

bool HeatLibrary_Layer(const HeatFilter& filter, OverlayLayer* layer,
                       std::shared_ptr<OverlayRenderer_A>* renderer) {
    HeatLibrary& library = HeatLibrary::Instance();
    std::string stamp;
    std::shared_ptr<const HeatIndex> index = library.IndexOf(filter, &stamp);
    if (!index) return false;
    layer->kind = OverlayKind::kHeat;
    // The id is made from the stamp, which changes with the tracks, so the layer's identity
    // follows its contents.
    layer->id = TileLayerWord('m', stamp);
    layer->minZoom = 0;
    layer->maxZoom = kHeatDeepestZoom;
    layer->sports = library.Sports();
    *renderer = std::make_shared<HeatRenderer>(std::move(index));
    return true;
}
