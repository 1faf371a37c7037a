// The track editor's map pages: one area-map window per map of the project (the global map
// and the raster maps), the newest of them shown in the track editor's page of the map tabs,
// and what the map commands act on: the window shown. The project document owns them; its
// views in the framework's sense are these windows and the frame's own area-map window, which
// the page shows while no project is loaded.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "app/resource_ids.h"

class AreaMapWnd_A;
class CMainFrame;
struct wivMap_C;

class CTrackEditorPages {
  public:
    // The id of the first area-map window the document adds; each next one counts on.
    static constexpr int kFirstViewId = kCtlFirstAreaMapView;
    // The map tabs' page of the track editor.
    static constexpr int kTrackEditorPage = 1;

    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    // Makes the map's window and shows it in the track editor's page in place of the one shown
    // so far, keeping the map tabs' selected page. With loadImage it shows the map's picture
    // (a blank ground for the global map) fitted to the window. Null without a frame or when
    // no window could be made.
    AreaMapWnd_A* AddMapPage(wivMap_C* map, bool loadImage);
    // Deletes the maps' windows; the frame's own window is shown in the page again, reset.
    void RemoveMapPages();
    // The window the track editor shows, null when none.
    AreaMapWnd_A* GetActiveMapWnd() const;
    // Brings the status of the window shown up to date.
    void ActivateMapWnd();
    // Loads the window's picture when it has none, and fits it into the selected page.
    void ShowMapWindow(AreaMapWnd_A* wnd);
    // The map's window; null when it has none.
    AreaMapWnd_A* MapWindowOf(const wivMap_C* map) const;
    // How many views the document has: the frame's own and the maps' windows.
    int ViewCount() const { return 1 + static_cast<int>(m_views.size()); }

    // The insert-map dialog: a picture the user chooses becomes a map of the active project,
    // shown at once. False when nothing was added (cancelled, or error 4 shown).
    bool InsertMap();

  private:
    AreaMapWnd_A* FrameView() const;
    void LoadImage(AreaMapWnd_A* wnd);

    CMainFrame* m_frame = nullptr;
    // The windows added, in order.
    std::vector<AreaMapWnd_A*> m_views;
    std::map<const wivMap_C*, AreaMapWnd_A*> m_mapWnds;
    // The insert-map dialog's filter last chosen.
    int m_filterIndex = 0;
};
