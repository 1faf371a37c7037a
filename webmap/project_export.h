// The base of the project page exports: the export options, and the object lists the page
// shows with their time order. The HTML export writes the page from them.
#pragma once

#include <string>
#include <vector>

#include "store/records/store_db.h"

class wivPageMedia_A;
struct wivLine_C;
struct wivPOI_C;

// What a page is for, and where it and its media go.
struct HtmlExportTarget {
    // 2: an exported page; 3: the upload service's page. Selects the media references.
    int kind = 2;
    std::u16string pagePath;
    // Put in front of the media copies' names (the page's asset folder name).
    std::u16string assetRef;
    // Positions (not bounding boxes) move onto the China map.
    bool chinaMap = false;
    // The page entries of files attached to points of interest; null writes none.
    const wivPageMedia_A* media = nullptr;
};

class wivProjExport_C {
  public:
    // The lists and the options are the caller's and outlive the export; mediaFilter (may be
    // null) holds the file records whose entries may go onto the page.
    wivProjExport_C(const HtmlExportTarget& options, const wivObjList& lines,
                    const wivObjList& pois, const wivObjList* mediaFilter)
        : m_options(options), m_lines(lines), m_pois(pois), m_mediaFilter(mediaFilter) {}
    virtual ~wivProjExport_C() = default;
    wivProjExport_C(const wivProjExport_C&) = delete;
    wivProjExport_C& operator=(const wivProjExport_C&) = delete;

    // True when the page was written.
    virtual bool Export() = 0;

    // The points of interest and the lines of the lists (other kinds left out), earliest start
    // first; those without a time after the timed ones, in list order.
    const std::vector<wivPOI_C*>& GetSortedPOIs();
    const std::vector<wivLine_C*>& GetSortedLines();

  protected:
    const HtmlExportTarget& m_options;
    const wivObjList& m_lines;
    const wivObjList& m_pois;
    const wivObjList* m_mediaFilter;

  private:
    std::vector<wivPOI_C*> m_sortedPOIs;
    std::vector<wivLine_C*> m_sortedLines;
};
