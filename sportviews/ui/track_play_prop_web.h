// CTrackPlayPropWeb: the page beside the graph tab's graph that shows the activity's values at
// the cursor: speed, pace, GPS and barometric altitude, distance, elapsed time, time of day and
// position. Reset writes the page afresh with placeholders (a page file of its own kind in the
// sport store's folder); every cursor sample then changes its cells in place through the page's
// UpdateTableValue, without writing a file or navigating.
#pragma once

#include <QString>
#include <string>

#include "sportviews/ui/sport_page_publisher.h"
#include "webmap/ui/web_browser.h"

struct CSportSample;

// The head every figure page shares: its style sheet and its UpdateTableValue, which parses the
// JSON object it is given and writes each non-empty member into the cell of the same id among
// the ids.
std::u16string InfoTablePageHead(const char16_t* const* ids, size_t count);

class CTrackPlayPropWeb : public CWebBrowser2 {
    Q_OBJECT

  public:
    explicit CTrackPlayPropWeb(QWidget* parent = nullptr);

    // Writes the page with placeholders and shows it; a page that cannot be written leaves the
    // one shown, and the user is told once until a page is written again.
    void Reset();
    // The sample's values (null: placeholders) into the shown page; a sample whose point has no
    // activity changes nothing.
    void UpdateValues(const CSportSample* sample);
    // The JSON object UpdateValues sends; empty when it sends nothing.
    static QString ValuesJson(const CSportSample* sample);
    // The page file last written; empty before.
    const std::u16string& GetPagePath() const { return m_pagePath; }

  private:
    std::u16string m_pagePath;
    SportPagePublisher m_publisher;
};
