/*
 * Runs routing jobs one at a time on a worker thread. Submit puts them in a queue, and Run takes
 * them from the front, routes their legs through a CRoutingProcess that only this thread touches,
 * and calls m_done. The mutex guards the queue, options and flags, but is free during routing and
 * the callback, so the callback may call Submit.
 */
#include "planner/routing/routing_service.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

CRoutingService::CRoutingService(CRoutingProcess::Options options, Done done)
    : m_options(std::move(options)), m_done(std::move(done)) {
    // Made before the thread starts, because Run hands it to the process at once.
    m_interrupt = eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { Run(); });
}

CRoutingService::~CRoutingService() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    const uint64_t one = 1;
    if (m_interrupt >= 0 && write(m_interrupt, &one, sizeof one) < 0) {
        // Without it the leg under way ends at its time limit.
    }
    m_wake.notify_all();
    m_thread.join();
    // Closed only after the join, since the worker uses the descriptor until then.
    if (m_interrupt >= 0) close(m_interrupt);
}

void CRoutingService::Submit(RoutingJob job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto same = std::find_if(m_jobs.begin(), m_jobs.end(),
                                 [&](const RoutingJob& waiting) { return waiting.key == job.key; });
        // The newer job keeps the old one's place: with A, B waiting, a new A gives A, B. A job
        // already running has left the queue, so its successor is appended.
        if (same != m_jobs.end()) {
            *same = std::move(job);
        } else {
            m_jobs.push_back(std::move(job));
        }
    }
    m_wake.notify_all();
}

void CRoutingService::SetOptions(CRoutingProcess::Options options) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options = std::move(options);
    m_optionsChanged = true;
}

CRoutingProcess::Options CRoutingService::GetOptions() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options;
}

void CRoutingService::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Calling this from the callback would block for good, as m_busy stays set until the callback
    // returns.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void CRoutingService::Run() {
    CRoutingProcess process;
    process.SetInterrupt(m_interrupt);
    bool first = true;
    for (;;) {
        RoutingJob job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_busy = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            if (m_optionsChanged || first) {
                process.Reset(m_options);
                m_optionsChanged = false;
                first = false;
            }
        }
        std::vector<RouteLeg> legs;
        legs.reserve(job.legs.size());
        for (const RouteRequest& request : job.legs) legs.push_back(process.Route(request));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Legs broken off by the destructor are not reported.
            if (m_stopping) return;
        }
        m_done(job, legs);
    }
}
