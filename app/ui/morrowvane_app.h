// CMorrowvaneApp: the tracker's application object. It runs the start-up in a fixed order,
// each step announced in the debug trace: the command line, the run marker, the workspace and
// the sport log, the options, the command tables, the main window with its panes, the splash,
// the sport user, the first project and the start-up script. Its exit (through the exitProg
// command) saves the options and removes the run marker. It also bridges the program bus and
// the sport bus.
//
// What the other parts of the program add (command objects, panes, menu handlers, the sport
// log, the photo library, the maps' shared viewport, the destinations) comes in through
// TrackerParts, which the program fills.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_event_bridge.h"
#include "app/app_link.h"
#include "app/app_options.h"
#include "app/cmd_tables.h"
#include "app/icon_image_pool.h"
#include "app/run_marker.h"
#include "app/start_args.h"
#include "app/ui/frame_panes.h"

class CInitSplashScreenWnd;
class CMainFrame;
class CMorrowvaneApp;
class CmyPOIDoc;
class DestinationLink_A;
class MapViewportLink_A;
class PhotoLibraryLink_A;
class SportLogLink_A;

struct TrackerParts {
    // The command objects in the order their tables are registered.
    std::vector<cmdObjAccessor> commandObjects;
    // The main window's panes; a kind without a factory gets a titled page.
    FramePaneFactories panes;
    // Run once the main window and the document exist, in order, with the application: they
    // plug in the menu and tool-bar handlers.
    std::vector<std::function<void(CMorrowvaneApp&)>> frameSetups;
    // The sport log, the photo library, the maps' shared viewport and the destinations; the
    // caller keeps them alive.
    SportLogLink_A* sportLog = nullptr;
    PhotoLibraryLink_A* photoLibrary = nullptr;
    MapViewportLink_A* mapViewport = nullptr;
    DestinationLink_A* destinations = nullptr;
};

class CMorrowvaneApp : public AppLink_A {
  public:
    // Registers the bus bridges.
    explicit CMorrowvaneApp(TrackerParts parts);
    ~CMorrowvaneApp() override;
    CMorrowvaneApp(const CMorrowvaneApp&) = delete;
    CMorrowvaneApp& operator=(const CMorrowvaneApp&) = delete;

    // The start-up; false ends the program (ExitInstance still runs).
    bool InitInstance(int argc, char** argv);
    // Runs exitProg unless the exit steps ran already; the program's exit code.
    int ExitInstance();
    // The exit steps, once: options saved, run marker removed, main window closed, a playing
    // script stopped. The exit code.
    int ShutDown() override;
    // The exit steps ran, or the main window was closed already: the program must not wait
    // for the user any more.
    bool IsEnding() const { return m_shutDown || m_frameClosed; }
    // Closes the main window when it is open, saving its state; the program ends without the
    // save question.
    void CloseMainFrame();

    CAppOptions& Options() { return m_options; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    CmyPOIDoc* Document() const { return m_document.get(); }
    IconPool& SystemIcons() { return m_iconPoolListHdl; }

  private:
    void ProcessRegressCmdArgs(int argc, char** argv);
    void PrepareRunMarker();
    void RemoveRunMarker();
    // Saves the sport log when it changed; a failed save is told to the user.
    void SaveSportLog();
    void InitPrjMgr();
    void LoadPhotoOptions();
    bool ProcessShellCommand();
    void CloseSplash();

    TrackerParts m_parts;
    IconPool m_iconPoolListHdl;
    CAppEventBridge m_bridge;
    CAppOptions m_options;
    CRunMarker m_fileRunMarker;
    CStartArgs m_args;
    std::unique_ptr<CmyPOIDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CInitSplashScreenWnd> m_splash;
    int m_exitCode = 0;
    bool m_shutDown = false;
    bool m_frameClosed = false;
};
