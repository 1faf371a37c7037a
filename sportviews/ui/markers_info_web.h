// CMarkersInfoWeb: the page beside the graph tab's map with the figures of the activity graph's
// two markers: each marker's time of day, distance, speed and elevation, and between them the
// grade, average and vertical speed, distance, time and elevation change. Reset writes the page
// afresh with placeholders; a marker change or a language change then changes its cells in place
// through the page's UpdateTableValue, without writing a file or navigating. Each time the page
// loads or its cells change it tells how wide it must be to show its tables whole.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "app/sport_events.h"
#include "sportviews/ui/sport_page_publisher.h"
#include "store/projects/event_trigger.h"
#include "webmap/map_marker_range.h"
#include "webmap/ui/web_browser.h"

class CMarkersInfoWeb : public CWebBrowser2 {
    Q_OBJECT

  public:
    explicit CMarkersInfoWeb(QWidget* parent = nullptr);
    ~CMarkersInfoWeb() override;

    // Forgets the figures and writes the page with placeholders; a page that cannot be written
    // leaves the one shown, and the user is told once until a page is written again.
    void Reset();
    // Sends the labels and the figures (placeholders without valid ones) to the shown page.
    void UpdateValues();
    // The JSON object UpdateValues sends: the figures when valid, else placeholders.
    static QString ValuesJson(const MarkerRangeInfo_S& range, bool valid);
    const std::u16string& GetPagePath() const { return m_pagePath; }

  signals:
    // The width, in the page's pixels, that shows the tables whole beside its margins and
    // scroll bar.
    void widthNeeded(int pixels);

  private:
    // Measures the tables once the calls made so far have run.
    void MeasureWidth();
    void OnMarkersChanged(const SportEvtMarkersChanged& markers);
    void OnLanguageChange(const SportEvtLanguageChange&) { UpdateValues(); }

    bool m_valid = false;
    MarkerRangeInfo_S m_range;
    std::u16string m_pagePath;
    SportPagePublisher m_publisher;
    // False once this page is gone: a measure may answer while the engine's page goes after it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    CEventListener<&CMarkersInfoWeb::OnMarkersChanged, &CMarkersInfoWeb::OnLanguageChange> m_events{
        this, GetSportEventTrigger()};
};
