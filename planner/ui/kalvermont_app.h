// CKalvermontApp: the planner program. Its start-up throws away the window profile of the last
// run, opens the command record of its workspace, opens (or, the first time, creates) the
// project "plannerPrj", loads its plans into the panes of the main window; its exit asks to save
// a modified workspace. It keeps the modified flag that the window's title shows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/folder_lock.h"

class CKalvermontApp;
class CPlannerMainFrame;
class QWidget;

// What the main window is made of besides its map pane: the panes of the project tree, the
// route profile and the itinerary, and the Options dialog and the About box. A pane left empty
// leaves its page empty; a dialog left empty does nothing.
struct PlannerParts {
    std::function<QWidget*(QWidget* parent)> projectTree;
    std::function<QWidget*(QWidget* parent)> graph;
    std::function<QWidget*(QWidget* parent)> itinerary;
    std::function<void(CPlannerMainFrame& frame)> options;
    std::function<void(CPlannerMainFrame& frame)> about;
    // Run in order once the main window shows, before the project opens.
    std::vector<std::function<void(CKalvermontApp&)>> frameSetups;
};

class CKalvermontApp {
  public:
    explicit CKalvermontApp(PlannerParts parts);
    ~CKalvermontApp();
    CKalvermontApp(const CKalvermontApp&) = delete;
    CKalvermontApp& operator=(const CKalvermontApp&) = delete;

    // The start-up; false when the program ends at once (a message said why: another planner
    // holds the workspace, or the project did not open). The arguments are ignored.
    bool InitInstance(int argc, char** argv);
    // Closes what start-up opened; the exit code: 1 after a start-up that failed, else 0.
    int ExitInstance();

    // Asks "Save changes?" while the workspace is modified: true when the window may close
    // (No, or Yes with a save that succeeded), false to keep it open.
    bool SaveAllModified();

    // The flag and the window's title.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }

    CPlannerMainFrame* MainFrame() const { return m_frame; }
    const PlannerParts& Parts() const { return m_parts; }

  private:
    void InitCommandLog();
    void InitProjectManager();

    PlannerParts m_parts;
    bool m_modified = false;
    bool m_startFailed = false;
    platform::FolderLock m_workspaceLock;
    CPlannerMainFrame* m_frame = nullptr;
};

// The planner's message box of a project manager's result code about "plannerPrj", in the
// planner's texts; nothing for 0 and codes the manager does not have.
void ShowPlannerPrjError(int code, QWidget* owner);
