// The trips the heatmap counts: every track of the workspace's projects, its points read from
// the project's database (never from the files they came from), with what the sport log says of
// those that are activities (their sport and day). A project is read again only when its
// database changed, and then only its lines that came or changed: a new import adds its tracks
// to each heatmap as a part of their own, without building the heatmap anew.
//
// The indexes are made per filter (a sport, a span of days) when a map first asks for one, and
// kept; what Refresh finds new is added to them. Safe from any thread; Refresh reads the
// databases and may take seconds for a large workspace, so the program runs it off the window.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "webmap/heat_index.h"
#include "webmap/map_overlays.h"

// What the sport log says of a track that is an activity: its sport and the day it began
// ("YYYY-MM-DD").
struct HeatTrackFacts {
    int sport = -1;
    std::string day;
    bool operator==(const HeatTrackFacts& o) const { return sport == o.sport && day == o.day; }
    bool operator!=(const HeatTrackFacts& o) const { return !(*this == o); }
};

class HeatLibrary {
  public:
    using TrackKey = std::pair<std::u16string, uint32_t>;  // project name, line id
    using ActivityFacts = std::map<TrackKey, HeatTrackFacts>;

    static HeatLibrary& Instance();

    // The folder of the projects (a folder each, named as the project, holding its database
    // "ulvouser.poi"), and the database read for one of them instead (the open project's working
    // copy; empty names none). Projects whose names start with '_' are the program's own.
    void SetProjects(const std::string& folder, const std::u16string& openProject,
                     const std::string& openDatabase);
    // The activities' facts, and the sports a heatmap may be chosen by (type, name).
    void SetActivities(ActivityFacts facts, std::vector<std::pair<int, std::u16string>> sports);

    // Reads what changed since the last call; true when the tracks changed.
    bool Refresh();

    // The heatmap of the tracks the filter takes, and a text that changes whenever its tracks
    // do; null before the first Refresh and while there is no track at all.
    std::shared_ptr<const HeatIndex> IndexOf(const HeatFilter& filter, std::string* stamp);
    std::vector<std::pair<int, std::u16string>> Sports();

    // The codes of the points of each track of a project's database (routes and groups left
    // out), with the day each began by its first point's logged time; false when the database
    // cannot be read.
    struct ReadTrack {
        uint32_t line = 0;
        uint64_t signature = 0;
        std::string day;
        std::vector<uint64_t> codes;
    };
    static bool ReadDatabase(const std::string& path, const std::map<uint32_t, uint64_t>& known,
                             std::vector<ReadTrack>* changed, std::set<uint32_t>* present);

  private:
    struct Track {
        HeatTrackFacts facts;
        std::string loggedDay;
        uint64_t signature = 0;
        std::vector<uint64_t> codes;
    };
    struct Project {
        std::string stamp;
        std::map<uint32_t, uint64_t> lines;
    };
    struct Cached {
        HeatFilter filter;
        std::shared_ptr<const HeatIndex> index;
        std::set<TrackKey> tracks;
        uint64_t digest = 0;
    };
    bool Takes(const HeatFilter& filter, const TrackKey& key, const Track& track) const;
    static uint64_t Digest(const TrackKey& key, uint64_t signature);
    std::string StampOf(const Cached& cached) const;

    std::mutex m_mutex;
    // One Refresh at a time reads the databases.
    std::mutex m_reading;
    std::string m_folder;
    std::u16string m_openProject;
    std::string m_openDatabase;
    ActivityFacts m_facts;
    std::vector<std::pair<int, std::u16string>> m_sports;
    std::map<std::u16string, Project> m_projects;
    std::map<TrackKey, Track> m_tracks;
    std::vector<Cached> m_cached;
    bool m_refreshed = false;
};

// The heatmap layer of the library's tracks for the filter and its renderer, for the maps'
// overlays (MapOverlays::SetHeatSource); false without tracks.
bool HeatLibrary_Layer(const HeatFilter& filter, OverlayLayer* layer,
                       std::shared_ptr<OverlayRenderer_A>* renderer);
