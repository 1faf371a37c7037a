// CPlannerMainFrame: the planner's main window. The project tree docks at the left; the client
// area holds the map pane above and the route profile and the itinerary below, each in a tab
// container; the menu bar carries the planner's commands and the status bar a message pane and
// the location pane. The commands ask for files, drive the logger and hand the work to the plan
// operations (planner/plan_exchange.h, planner/plan_course.h, planner/plan_sync.h) and the
// project command.
#pragma once

#include <QMainWindow>
#include <map>
#include <string>
#include <vector>

#include "app/bar_resources.h"
#include "logger/files/any/activity_export.h"
#include "planner/planner_events.h"
#include "store/projects/program_events.h"

class CKalvermontApp;
class CPlanProject;
class CPlanMapView;
class CTabPageWnds;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;

class CPlannerMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    // Builds the whole window; the UI language is chosen first (the tracker's DisplayLanguage,
    // else the user's language, which is then stored as DisplayLanguage).
    explicit CPlannerMainFrame(CKalvermontApp& app);
    ~CPlannerMainFrame() override;

    // "Pellamoor Planner", with "*" after it while the workspace is modified.
    void UpdateTitle();
    // Enables the commands that depend on the state: Save Workspace while modified; the exports,
    // Sync To Device and Send Course to Device while a plan is active.
    void UpdateCommands();
    // Rebuilds the menu and the texts after a language change.
    void ResetLocalizedResources();

    // The heights of the map row and the lower row of a client area h pixels high: 450 and 150
    // below 601, else five sixths for the map, the lower row at least 175 (the itinerary's head,
    // header and three rows).
    static std::pair<int, int> RowHeights(int clientHeight);
    // Gives the splitter's rows their heights for the present client height.
    void ApplyRowHeights();

    // The menu command of the id (its object name is the id).
    QAction* Action(int id) const;

    CPlanMapView* MapView() const { return m_mapView; }
    QWidget* ProjectTreePane() const { return m_treePane; }
    QWidget* GraphPane() const { return m_graphPane; }
    QWidget* ItineraryPane() const { return m_itineraryPane; }
    CTabPageWnds* LowerTabs() const { return m_lowerTabs; }
    CTabPageWnds* ClientTabs() const { return m_clientTabs; }
    QSplitter* Splitter() const { return m_splitter; }

    // The commands.
    void OnSaveWorkspace();
    void OnImportGpx();
    void OnImportKml();
    void OnExportGpx();
    void OnExportKml();
    // The active plan's routes as FIT or TCX courses, a file each (one chosen in a save dialog,
    // several in a folder), or as FIT courses into the connected sport device's folder for new
    // files, saying where and what.
    void OnExportCourses(ActivityFileFormat format);
    void OnSendCourseToDevice();
    void OnSyncToDevice();
    void OnReadFromDevice();
    void OnOptions();
    void OnAbout();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void ChooseLanguage();
    void CreateClientArea();
    void CreateMenuAndStatusBar();
    void CreateProjectTreeBar();
    void CreateMenus(const std::vector<MenuItemRes>& items, QMenu* menu);
    void RetextMenus(const std::vector<MenuItemRes>& items, QWidget* menu);
    void ReloadTexts();
    void OnCommand(int id);
    void Import(bool kml);
    void Export(bool kml);
    // Writes the plan's routes as courses to the paths under the plan operations' progress.
    ActivityBatchOutcome WriteCourses(CPlanProject* plan, const std::vector<std::u16string>& paths,
                                      ActivityFileFormat format);

    void OnProjectChange(const EvtProjectChange& event);
    void OnActivePlanChange(const EvtActivePlanChange& event);

    CKalvermontApp& m_app;
    CTabPageWnds* m_clientTabs = nullptr;
    QSplitter* m_splitter = nullptr;
    CTabPageWnds* m_upperTabs = nullptr;
    CTabPageWnds* m_lowerTabs = nullptr;
    CTabPageWnds* m_treeTabs = nullptr;
    QDockWidget* m_treeBar = nullptr;
    CPlanMapView* m_mapView = nullptr;
    QWidget* m_treePane = nullptr;
    QWidget* m_graphPane = nullptr;
    QWidget* m_itineraryPane = nullptr;
    QLabel* m_locationPane = nullptr;
    std::map<int, QAction*> m_actions;
    bool m_rowsSet = false;
    CEventListener<&CPlannerMainFrame::OnProjectChange, &CPlannerMainFrame::OnActivePlanChange>
        m_events{this};
};

// The message of a logger or sync result: 1, 2, 3, 10, 13, 14 and 19 have one; others show
// nothing.
void ShowDeviceResultMessage(QWidget* owner, int code);
