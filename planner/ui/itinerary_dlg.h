// The itinerary pane: the schedule of one route of the active plan as an editable grid on a page
// that the view writes into the workspace and shows in its browser. The page asks for the
// itinerary, reports the user's edits (written into the route's schedule and announced on the
// program bus) and the row the user selects (announced as the selection of its stop). The view
// follows the route the user last selected elsewhere; while the pane is hidden, rewrites only
// mark the view dirty, and the page is written when the pane is next shown, painted or focused.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "store/projects/program_events.h"
#include "webmap/page_command_table.h"
#include "webmap/ui/web_browser.h"

class CPlaceMark;
class CPlanRoute;
class quvoJsonValue_C;

class CItineraryWebWnd : public CWebBrowser2 {
    Q_OBJECT

  public:
    explicit CItineraryWebWnd(QWidget* parent = nullptr);
    ~CItineraryWebWnd() override;
    CItineraryWebWnd(const CItineraryWebWnd&) = delete;
    CItineraryWebWnd& operator=(const CItineraryWebWnd&) = delete;

    // Shows the route (none: an empty grid) with the placemark to select; while the view is
    // hidden only remembers them and marks the view dirty.
    void WriteItineraryPage(CPlaceMark* placeMark, CPlanRoute* route);
    // Selects the placemark's row on the page when it is on the shown route.
    void AppSelectNode(CPlaceMark* placeMark);
    // Writes the page of the current route when the view is dirty.
    void RefreshIfDirty();

    // Runs a command text of the page ("cmd:name:{json}"); true when a handler took it.
    bool DispatchPageCommand(const QString& text);

    bool IsDirty() const { return m_dirty; }
    // The shown route and selected placemark; null once they are gone from the plan.
    CPlanRoute* GetCurrentRoute() const;
    CPlaceMark* GetSelectedPlacemark() const;
    // The address of the last page loaded.
    QString GetCurrentUrl() const { return m_currentUrl; }
    // The file of the last page written; empty before the first.
    std::u16string GetPagePath() const { return m_pagePath; }
    int GetListenerId() const { return m_events.Get(); }

  private:
    void SetCurrent(CPlaceMark* placeMark, CPlanRoute* route);
    void NoteSelection(CPlaceMark* placeMark, CPlanRoute* route);
    void FireModified(wivObject_C* object);

    // The bus.
    void OnProjectChange(const EvtProjectChange& event);
    void OnActivePlanChange(const EvtActivePlanChange& event);
    void OnObjectSelect(const EvtObjectSelect& event);
    void OnTrackSelect(const EvtTrackSelect& event);
    void OnDBModified(const EvtDBModified& event);
    void OnLanguageChange(const EvtLanguageChange& event);

    // The page's commands.
    void BuildCommandTable();
    bool OnUserInitItinerary(const quvoJsonValue_C& arg);
    bool OnUserUpdateItinerary(const quvoJsonValue_C& arg);
    bool OnUserQuerySelPlacemark(const quvoJsonValue_C& arg);
    bool OnUserSelPlansection(const quvoJsonValue_C& arg);

    bool m_dirty = true;
    // Kept by store id: a route or placemark removed meanwhile is found no more.
    uint32_t m_routeLineId = 0;
    uint32_t m_selectedPoiId = 0;
    QString m_currentUrl;
    std::u16string m_pagePath;
    bool m_echoGuard = false;
    // The last selection heard (by store id) and the bus's chain it came in. The panes answer
    // an added, removed or changed object with a selection of their own inside its announcement,
    // which the view may hear before or after the announcement itself: the selection holds
    // either way.
    uint64_t m_selectionChain = 0;
    uint32_t m_selectionRouteId = 0;
    uint32_t m_selectionPoiId = 0;
    PageCommandTable m_commands;
    CEventListener<&CItineraryWebWnd::OnProjectChange, &CItineraryWebWnd::OnActivePlanChange,
                   &CItineraryWebWnd::OnObjectSelect, &CItineraryWebWnd::OnTrackSelect,
                   &CItineraryWebWnd::OnDBModified, &CItineraryWebWnd::OnLanguageChange>
        m_events{this};
};

// The pane that holds the view, filling it; it writes a dirty view's page when shown, painted or
// focused.
class CItineraryDlg : public QWidget {
    Q_OBJECT

  public:
    explicit CItineraryDlg(QWidget* parent = nullptr);
    ~CItineraryDlg() override;
    CItineraryDlg(const CItineraryDlg&) = delete;
    CItineraryDlg& operator=(const CItineraryDlg&) = delete;

    CItineraryWebWnd* GetView() const { return m_view; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    CItineraryWebWnd* m_view;
};
