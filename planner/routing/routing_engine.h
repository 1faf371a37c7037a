// CRoutingEngine: the routing library (Routino) over one routing data folder, made by its
// planetsplitter, with the profiles of its profiles file. It finds the road path of a leg for a
// profile, the shortest or the quickest.
//
// The library keeps its profiles, its options and its last error in globals and trusts its data
// files: a file cut short or damaged can crash it or make it run on for ever, and a missing one
// ends the program. So there is at most one engine in a process (a second Open fails while one
// is open), every call comes from one thread, and the planner runs the engine in a helper
// process of its own (helper/main.cpp, through CRoutingProcess) whose end it survives. Open
// checks first that the files are whole (their sizes as their headers give them), sparing the
// library files cut short or of another layout.
#pragma once

#include <string>

#include "planner/routing/route_leg.h"

struct _Routino_Database;
struct _Routino_Profile;
struct _Routino_Translation;

class CRoutingEngine {
  public:
    enum class OpenResult {
        kOk,
        // The folder holds none of the data files (nothing made yet).
        kNoData,
        // Some of the files are missing or empty, the library cannot load them, or their headers
        // disagree with what they hold.
        kBadData,
        // The profiles file cannot be read, or lacks a profile the planner offers.
        kBadProfiles,
        // Another engine of this process is open.
        kBusy,
    };

    CRoutingEngine() = default;
    ~CRoutingEngine();
    CRoutingEngine(const CRoutingEngine&) = delete;
    CRoutingEngine& operator=(const CRoutingEngine&) = delete;

    // The data files planetsplitter writes into a folder.
    static constexpr const char* kDataFiles[] = {"nodes.mem", "segments.mem", "ways.mem",
                                                 "relations.mem"};
    // The profiles file the library's package installs.
    static constexpr const char* kInstalledProfiles = "/usr/share/routino/profiles.xml";
    // Whether the folder holds every data file, none of them empty (not that they are sound).
    static bool HasData(const std::string& folder);

    // Loads the data of the folder and the planner's profiles from the profiles file.
    OpenResult Open(const std::string& folder, const std::string& profilesFile);
    bool IsOpen() const { return m_database != nullptr; }
    void Close();

    // The road path from one point to the other for the profile (kRoutingProfiles), the
    // quickest or the shortest.
    RouteLeg Route(const std::string& profile, bool quickest, RoutePoint from, RoutePoint to);

  private:
    _Routino_Profile* ProfileOf(const std::string& name) const;

    _Routino_Database* m_database = nullptr;
    _Routino_Translation* m_translation = nullptr;
    // By the order of kRoutingProfiles; the hiking profile is our own allocation.
    _Routino_Profile* m_profiles[4] = {};
    bool m_ownsLibrary = false;
};
