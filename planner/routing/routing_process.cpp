/*
 * Keeps one helper process running from leg to leg and exchanges one line each way per leg. Route
 * starts a helper when none is running, and Start waits for its "ready" before any request is
 * sent. Both record failures that will not pass in m_lasting, from which Route then answers
 * without touching a process.
 */
#include "planner/routing/routing_process.h"

#include <unistd.h>

#include <mutex>

namespace {

// An answer holds the path of a leg: a million points at most (routing_protocol.cpp).
constexpr size_t kLongestLine = 64 * 1024 * 1024;

// Built on first use, so it is ready even for callers that run during static initialization.
std::mutex& HelperMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& NamedHelper() {
    static std::string path;
    return path;
}

std::string BesideProgram(const char* name) {
    char buffer[4096];
    // readlink adds no closing 0, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return name;
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    // "/opt/app/planner" gives "/opt/app/" plus the name.
    return path.substr(0, slash + 1) + name;
}

}  // namespace

std::string RoutingHelperPath() {
    std::lock_guard<std::mutex> lock(HelperMutex());
    return NamedHelper().empty() ? BesideProgram("Kalvermont_routing") : NamedHelper();
}

void SetRoutingHelperPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(HelperMutex());
    NamedHelper() = path;
}

void CRoutingProcess::Reset(Options options) {
    m_child.Stop(0);
    m_options = std::move(options);
    m_lasting = RouteFailure::kNone;
}

RouteLeg CRoutingProcess::Failed(RouteFailure failure) const {
    RouteLeg leg;
    leg.failure = failure;
    return leg;
}

bool CRoutingProcess::Start() {
    if (m_options.dataFolder.empty()) {
        m_lasting = RouteFailure::kNoData;
        return false;
    }
    // Counts attempts, including those that fail below.
    ++m_starts;
    if (!m_child.Start({m_options.helper, m_options.dataFolder, m_options.profilesFile}, {})) {
        m_lasting = RouteFailure::kNoEngine;
        return false;
    }
    std::string line;
    const long long deadline = platform::MonotonicMs() + m_options.timeLimitMs;
    RouteLeg first;
    if (m_child.ReadLine(&line, deadline, kLongestLine) && line == "ready") return true;
    // A helper that says why it cannot route is believed; one that ends or hangs while it loads
    // the data has met data it cannot read.
    const bool said = ReadRoutingAnswer(line, &first) && first.failure != RouteFailure::kNone;
    // "fail bad-profiles" is passed on as it is; silence or any other line becomes kBadData.
    m_lasting = said ? first.failure : RouteFailure::kBadData;
    m_child.Stop(0);
    return false;
}

RouteLeg CRoutingProcess::Route(const RouteRequest& request) {
    if (m_lasting != RouteFailure::kNone) return Failed(m_lasting);
    if (m_child.Exit(false, 0) >= 0 || !m_child.Started()) {
        if (!Start()) return Failed(m_lasting);
    }
    // Set after Start, so loading the data does not use up the leg's time.
    const long long deadline = platform::MonotonicMs() + m_options.timeLimitMs;
    std::string line;
    RouteLeg leg;
    if (m_child.Write(RoutingRequestLine(request) + "\n", deadline) &&
        m_child.ReadLine(&line, deadline, kLongestLine) && ReadRoutingAnswer(line, &leg)) {
        // A readable failure such as no-road also returns here: it concerns this leg alone and the
        // helper stays.
        return leg;
    }
    // Taken before Stop, so the time spent stopping cannot pass for a timeout.
    const bool timedOut = platform::MonotonicMs() >= deadline;
    // A helper left running could deliver its late answer to the next request.
    m_child.Stop(0);
    if (timedOut) return Failed(RouteFailure::kTimeout);
    m_lasting = RouteFailure::kBadData;
    return Failed(m_lasting);
}
