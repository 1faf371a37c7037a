// The tracker started in the test's own process, its web map left out unless asked for: most
// tests look at the projects and commands, not at the page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/morrowvane_app.h"
#include "program/tracker_program.h"

class TrackerInProcess {
  public:
    TrackerInProcess() = default;
    ~TrackerInProcess() { Stop(); }
    TrackerInProcess(const TrackerInProcess&) = delete;
    TrackerInProcess& operator=(const TrackerInProcess&) = delete;

    // Runs the start-up with the command-line words given after the program name (with the web
    // map only when asked); false when the start-up failed.
    bool Start(std::vector<std::string> args, bool withWebMap = false) {
        m_platform = std::make_unique<TrackerPlatform>();
        TrackerParts parts = ProgramParts();
        if (!withWebMap) parts.panes.erase(FramePaneKind::kWebMap);
        m_app = std::make_unique<CMorrowvaneApp>(std::move(parts));
        args.insert(args.begin(), "Dravensor_daze");
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        return m_app->InitInstance(static_cast<int>(argv.size()), argv.data());
    }
    // The exit steps; nothing when the tracker is not running.
    void Stop() {
        if (!m_app) return;
        m_app->ExitInstance();
        m_app.reset();
        m_platform.reset();
    }
    CMorrowvaneApp& App() { return *m_app; }

  private:
    std::unique_ptr<TrackerPlatform> m_platform;
    std::unique_ptr<CMorrowvaneApp> m_app;
};
