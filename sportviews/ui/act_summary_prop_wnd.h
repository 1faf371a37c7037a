// CActSummaryPropWnd: the browser window of an activity's summary tab. It shows the activity as
// the generated pages of an in-page tab bar (sportviews/act_summary_pages.h), each written as a
// page file of its kind into the sport store's folder and then shown. The page's commands reach
// it through the page bridge: a tab item asks the host for that tab, the edit buttons open the
// activity's properties, the user's birth date or weight. A change of the UI language or of the
// units on the sport bus writes the shown page again.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "app/sport_events.h"
#include "sportviews/act_summary_pages.h"
#include "sportviews/ui/sport_page_publisher.h"
#include "store/projects/event_trigger.h"
#include "webmap/ui/web_browser.h"

class CSportTrack;

// What holds the window: it decides which tab is shown.
class ActSummaryHost_A {
  public:
    virtual ~ActSummaryHost_A() = default;
    // The page asked for the tab (ActSummaryTab); a host shows it unless it is its current tab.
    virtual void SelectSummaryTab(int32_t tab) = 0;
};

class CActSummaryPropWnd : public CWebBrowser2 {
    Q_OBJECT

  public:
    // The host may be null: tab items then do nothing.
    explicit CActSummaryPropWnd(ActSummaryHost_A* host, QWidget* parent = nullptr);

    // Writes the page of the tab for the activity (null for none) in the units of the
    // DistanceUnit option and shows it. A tab number outside 0 to 6 writes nothing.
    void ShowTab(CSportTrack* activity, int32_t tab);

    // -1 before the first ShowTab.
    int32_t GetCurrentTab() const { return m_tab; }
    CSportTrack* GetCurrentActivity() const { return m_activity; }
    bool HasHeartRate() const { return CActSummaryPages::HasHeartRate(m_activity); }
    bool HasCadence() const { return CActSummaryPages::HasCadence(m_activity); }
    // The page file last shown; empty before the first.
    const std::u16string& GetPagePath() const { return m_pagePath; }

  private:
    // Writes the page as the next file of its kind and shows it. A page that cannot be written
    // leaves the page on display as it is, and the user is told once until a page is written
    // again.
    void PublishPage(const ActSummaryPage& page);
    void OnPageCommand(const QString& text);
    void OnLanguageChange(const SportEvtLanguageChange&);
    void OnUnitChange(const SportEvtUnitChange&);
    void ShowAgain();

    ActSummaryHost_A* m_host;
    int32_t m_tab = -1;
    CSportTrack* m_activity = nullptr;
    CActSummaryPages m_pages;
    std::u16string m_pagePath;
    SportPagePublisher m_publisher;
    CEventListener<&CActSummaryPropWnd::OnLanguageChange, &CActSummaryPropWnd::OnUnitChange>
        m_events{this, GetSportEventTrigger()};
};
