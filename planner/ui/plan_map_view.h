// CPlanMapView: the planner's map pane. It shows the active plan on the planner map page, a
// page file of the program's own (one for Simplified Chinese, one for every other language),
// and runs the page's commands: the page reports what the user does (places, drags, draws,
// edits, removes), the view asks through the property dialogs or a confirmation where the
// change needs it, makes the change with the plan edits (plan_map_edits.h), draws the result on
// the page and announces it on the program bus. Changes that other panes announce reach the
// page as calls of its functions.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "planner/planner_events.h"
#include "store/projects/program_events.h"
#include "webmap/page_command_table.h"

class CPlaceMark;
class CPlanProject;
class CPlanRoute;
class CRoadRouter;
class CWebBrowser2;
class quvoJsonValue_C;
struct RouteLeg;
struct RoutingJob;

class CPlanMapView : public QWidget {
    Q_OBJECT

  public:
    explicit CPlanMapView(QWidget* parent = nullptr);
    ~CPlanMapView() override;
    CPlanMapView(const CPlanMapView&) = delete;
    CPlanMapView& operator=(const CPlanMapView&) = delete;

    // Shows the page of the UI language; on a page already shown only asks it to reload its data.
    void LoadMapPage();
    // Shows the blank page (no project open).
    void ShowBlank();

    // The project tree's and the main frame's operations.
    void StartPlaceMarker();
    void StartLine();
    void EditLine(CPlanRoute* route);
    void RemovePlacemark(CPlaceMark* placeMark);
    void RemoveLine(CPlanRoute* route);
    void EditPlacemarkProperties(CPlaceMark* placeMark);
    void EditLineProperties(CPlanRoute* route);

    // Runs a command text of the page ("cmd:name:{json}"); true when a handler took it.
    bool DispatchPageCommand(const QString& text);

    CWebBrowser2* GetBrowser() const { return m_browser; }
    CRoadRouter* GetRouter() const { return m_router; }
    bool IsPageLoaded() const { return m_pageLoaded; }
    int GetListenerId() const { return m_events.Get(); }
    // The status text the last mouse move or debug message asked for.
    QString GetStatusText() const { return m_statusText; }
    // The map type the page reported last, for the whole run ("NormalMap" at start).
    static QString GetLastMapType();

  signals:
    // The location pane's text.
    void statusText(const QString& text);

  private:
    // Program to page.
    void Call(const char* function, const std::vector<std::u16string>& args = {});
    void AppAddPlacemark(CPlaceMark* placeMark);
    void AppUpdatePlacemark(CPlaceMark* placeMark);
    void AppAddRouteLine(CPlanRoute* route);
    void AppUpdateRouteLine(CPlanRoute* route);
    // The arguments of those two: RoutePageArgs, and for a route along roads its legs that
    // follow no road with their messages.
    std::vector<std::u16string> RouteArgs(const CPlanRoute* route) const;

    // The bus.
    void OnObjectSelect(const EvtObjectSelect& event);
    void OnTrackSelect(const EvtTrackSelect& event);
    void OnDBModified(const EvtDBModified& event);
    void OnPositionChange(const EvtPositionChange& event);
    void OnLanguageChange(const EvtLanguageChange& event);
    void OnProjectChange(const EvtProjectChange& event);
    void OnActivePlanChange(const EvtActivePlanChange& event);
    void OnRoutingChange(const EvtRoutingChange& event);
    void Fire(DBModifiedOp operation, wivObject_C* object, uint32_t deletedId = 0);

    // The page's commands.
    void BuildCommandTable();
    bool OnMapMouseMove(const quvoJsonValue_C& arg);
    bool OnUserSelectObj(const quvoJsonValue_C& arg);
    bool OnUserAddPlacemark(const quvoJsonValue_C& arg);
    bool OnUserEditPlacemark(const quvoJsonValue_C& arg);
    bool OnUserMovePlacemark(const quvoJsonValue_C& arg);
    bool OnUserRemovePlacemark(const quvoJsonValue_C& arg);
    bool OnUserAddLine(const quvoJsonValue_C& arg);
    bool OnUserUpdateLine(const quvoJsonValue_C& arg);
    bool OnUserEditLine(const quvoJsonValue_C& arg);
    bool OnUserRemoveLine(const quvoJsonValue_C& arg);
    bool OnUserAddRoute(const quvoJsonValue_C& arg);
    bool OnUserUpdateRoute(const quvoJsonValue_C& arg);
    bool OnInitGMap(const quvoJsonValue_C& arg);
    bool OnMapTypeChanged(const quvoJsonValue_C& arg);
    bool OnReloadPage(const quvoJsonValue_C& arg);
    bool OnShowDebugMessage(const quvoJsonValue_C& arg);
    // Routes along roads: the page's question, the router's answer, the choice on the map.
    bool OnRouteAlongRoads(const quvoJsonValue_C& arg);
    void OnRouted(const RoutingJob& job, const std::vector<RouteLeg>& legs);
    void AppSetRouting();
    // The profile, routed speed and legs without a road that a route of the number of
    // waypoints, handed over by the page, carries.
    void KeepRouting(CPlanRoute* route, const quvoJsonValue_C& arg, size_t waypoints);
    // The route of the line with the "Id" member (kind 11); null when there is none.
    CPlanRoute* RouteOfId(const quvoJsonValue_C& arg) const;
    CPlaceMark* PlaceMarkOfId(const quvoJsonValue_C& arg) const;
    void SetStatus(const QString& text);

    CWebBrowser2* m_browser;
    CRoadRouter* m_router;
    bool m_pageLoaded = false;
    QString m_statusText;
    PageCommandTable m_commands;
    CEventListener<&CPlanMapView::OnObjectSelect, &CPlanMapView::OnTrackSelect,
                   &CPlanMapView::OnDBModified, &CPlanMapView::OnPositionChange,
                   &CPlanMapView::OnLanguageChange, &CPlanMapView::OnProjectChange,
                   &CPlanMapView::OnActivePlanChange, &CPlanMapView::OnRoutingChange>
        m_events{this};
};
