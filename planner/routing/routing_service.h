// CRoutingService: routes legs on a thread of its own, through the routing helper
// (CRoutingProcess), so that whoever asks goes on while the engine works. A job is a list of
// legs under a key; a job handed in while another of the same key still waits takes its place
// (a waypoint being dragged asks again and again: only its last place counts). Each finished job
// goes to the callback, on the service's thread, with the legs in the order asked.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "planner/routing/routing_process.h"

struct RoutingJob {
    std::string key;
    // The asker's number of the job, handed back with its legs.
    long long sequence = 0;
    std::vector<RouteRequest> legs;
};

class CRoutingService {
  public:
    using Done = std::function<void(const RoutingJob& job, const std::vector<RouteLeg>& legs)>;

    CRoutingService(CRoutingProcess::Options options, Done done);
    // Drops the jobs that wait, breaks off the one under way, and ends the helper.
    ~CRoutingService();
    CRoutingService(const CRoutingService&) = delete;
    CRoutingService& operator=(const CRoutingService&) = delete;

    void Submit(RoutingJob job);
    // The options for the jobs from now on (another data folder): the helper starts anew.
    void SetOptions(CRoutingProcess::Options options);
    CRoutingProcess::Options GetOptions() const;
    // Blocks until no job waits or runs (for those who must see it done).
    void WaitIdle();

  private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<RoutingJob> m_jobs;
    CRoutingProcess::Options m_options;
    bool m_optionsChanged = false;
    bool m_busy = false;
    bool m_stopping = false;
    // Readable once the service ends: breaks off the leg under way.
    int m_interrupt = -1;
    Done m_done;
    std::thread m_thread;
};
