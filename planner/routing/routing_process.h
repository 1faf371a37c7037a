// CRoutingProcess: the planner's side of its routing helper (helper/main.cpp): starts the
// helper over a data folder, sends it one leg at a time and reads its answer, each within a time
// limit. A helper that ends or whose answer cannot be read tells of routing data it cannot use,
// a helper that cannot be started of a planner not installed whole: either lasts, and no helper
// is started again, until Reset names the data anew. A helper that does not answer in time is killed, and the next leg starts another.
//
// One thread uses an object at a time.
#pragma once

#include <string>

#include "planner/routing/route_leg.h"
#include "planner/routing/routing_engine.h"
#include "planner/routing/routing_protocol.h"
#include "platform/child_process.h"

class CRoutingProcess {
  public:
    struct Options {
        // The helper program.
        std::string helper;
        // The routing data folder; empty: none named.
        std::string dataFolder;
        std::string profilesFile = CRoutingEngine::kInstalledProfiles;
        // For the helper's start, and for each leg.
        int timeLimitMs = 30000;
    };

    CRoutingProcess() = default;
    explicit CRoutingProcess(Options options) : m_options(std::move(options)) {}
    // Ends the helper.
    ~CRoutingProcess() = default;
    CRoutingProcess(const CRoutingProcess&) = delete;
    CRoutingProcess& operator=(const CRoutingProcess&) = delete;

    // Ends the helper and takes the options for the next leg: a lasting failure is forgotten.
    void Reset(Options options);
    const Options& GetOptions() const { return m_options; }

    RouteLeg Route(const RouteRequest& request);
    // A descriptor that, once readable, ends the leg under way at once (platform::ChildProcess).
    void SetInterrupt(int fd) { m_child.SetInterrupt(fd); }

    // How often a helper was started, for those who must show that it was not.
    int GetStartCount() const { return m_starts; }

  private:
    bool Start();
    RouteLeg Failed(RouteFailure failure) const;

    Options m_options;
    platform::ChildProcess m_child;
    RouteFailure m_lasting = RouteFailure::kNone;
    int m_starts = 0;
};

// The helper beside the running program ("Kalvermont_routing" in its folder), unless another
// was named.
std::string RoutingHelperPath();
void SetRoutingHelperPath(const std::string& path);
