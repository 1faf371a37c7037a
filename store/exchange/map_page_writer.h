// What the store's map-page export asks of the map pane's page writer. The pane's writer (in
// the web map subsystem) implements MapPageWriter_A on its page data; the store only hands it
// the file to write to, the marker texts and the line entries, so it never depends on the pane.
#pragma once

#include <cstdint>

#include "store/exchange/export_text.h"

class wivExportFile_C;

// A line as the page writer receives it. Texts are owned by the caller for the call.
struct wivMapLineEntry {
    uint32_t id = 0;
    const char16_t* name = nullptr;    // as stored; written escaped
    const char16_t* points = nullptr;  // encoded points, safe inside a quoted string
    const char16_t* levels = nullptr;  // encoded levels, the same
    const char16_t* color = u"null";   // "#rrggbb", or "null" without a style
    int32_t width = 0;
    double distance = 0;  // km
    double minLat = 0;
    double minLon = 0;
    double maxLat = 0;
    double maxLon = 0;
    double startLat = -5000.0;
    double startLon = -5000.0;
    uint32_t timeHigh = 0;  // the line's start time, 0 and 0 for none (not written)
    uint32_t timeLow = 0;
};

// The page's line record of an entry: {'id':..,'name':"..",'num':"..",'lev':"..",'color':"..",
// 'width':..,'distance':..,'minLat':..,'minLon':..,'maxLat':..,'maxLon':..,'startLat':..,
// 'startLon':..,'marker':null,'startMarker':null}. With a path array (the array form) 'pathAry'
// and the array stand in place of 'num' and 'lev'. Appended to out.
void wivMapLine_FormatRecord(const wivMapLineEntry& entry, const char16_t* pathArray,
                             wivTextLine_C& out);

// The page goes into the export file as it is written (UTF-16LE with its mark): the store
// starts the file, and puts it in place once the page is complete.
class MapPageWriter_A {
  public:
    virtual ~MapPageWriter_A() = default;
    // The document type and the head (styles, map script, page globals from the page data)
    // into the file, which every later call writes to as well.
    virtual void BeginPage(wivExportFile_C& file) = 0;
    // "    gvoaMarkers = [" and CR LF; the count is not used.
    virtual void BeginMarkers(int count) = 0;
    // Grows the page's box to the position; "," and CR LF before every marker but the first,
    // then the marker text (a record of WritePOIMarkerJS).
    virtual void AddMarker(double longitude, double latitude, const char16_t* markerText) = 0;
    // "    ];" and CR LF.
    virtual void EndMarkers() = 0;
    // "    gvoaLines = [" and CR LF; the count is not used.
    virtual void BeginLines(int count) = 0;
    // Grows the page's box by the entry's box; "," before every line but the first, then the
    // line record (wivMapLine_FormatRecord without a path array).
    virtual void AddLine(const wivMapLineEntry& entry) = 0;
    // CR LF and "    ];" with CR LF.
    virtual void EndLines() = 0;
    // Closes the script, head, body and html.
    virtual void EndPage() = 0;
};
