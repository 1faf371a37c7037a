// The main window as the command layer sees it. The window itself belongs to the user
// interface: its frame implements this interface and announces itself once its window exists,
// and withdraws before the window goes. Until then commands run without touching any window.
#pragma once

#include <cstdint>
#include <memory>

#include "app/progress_runner.h"

// The pages of the panel tabs beside the map, in their order.
enum PanelTabPage : int32_t {
    kPanelTrackList = 0,
    kPanelSpeedAltitude = 1,
    kPanelPhotoView = 2,
    kPanelPhotoList = 3,
    kPanelMediaList = 4,
};

class MainWndLink_A {
  public:
    virtual ~MainWndLink_A();
    // Shows the busy cursor until the matching EndWaitCursor; calls may nest.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Writes the open project's map page anew and shows it, where the window has a map page;
    // newRegion when the option of the map region has just changed.
    virtual void WriteMapPage(bool newRegion = false) { (void)newRegion; }
    // Loads the menus, the bars' texts and the pane titles again in the UI language, which the
    // caller has just changed.
    virtual void ResetLocalizedResources() {}
    // A progress dialog of the window for a long command, not started yet; null when the window
    // shows none.
    virtual std::unique_ptr<ProgressRunner_A> CreateProgress() { return nullptr; }
    // Brings a page of the panel tabs to the front (PanelTabPage).
    virtual void SelectPanelTab(int32_t /*page*/) {}
    // Serves the window's events until its views on display have drawn what the project holds
    // now (the web map's page reports that it has), at most maxMs; at once where none of them is
    // drawing.
    virtual void WaitUntilDrawn(int32_t /*maxMs*/) {}
    // Shows the About box over the window until the user closes it.
    virtual void ShowAboutBox() {}
};

// Null withdraws the window.
void SetMainWndLink(MainWndLink_A* wnd);
// The main window when it exists, else null.
MainWndLink_A* GetMainWndIfCreated();

// The busy cursor for the life of the object, when there is a main window to show it.
class CWaitCursor {
  public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

  private:
    MainWndLink_A* m_wnd;
};
