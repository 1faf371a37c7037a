/*
 * Passes the area map's cursor position, hint and view to the main frame. Each call looks the
 * frame and its pane up afresh and keeps no pointer, so calls may come before the frame exists or
 * after a pane is gone.
 */
#include "areamap/ui/area_map_frame_link.h"

#include <string>

#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/main_frame.h"
#include "app/ui/status_bar.h"
#include "areamap/area_map_geometry.h"
#include "webmap/map_viewport.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace {

// Null while there is no main window, and also when the main window is not a CMainFrame; callers
// test for it.
CMyStatusBar* StatusBar() {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainWndIfCreated());
    return frame ? frame->StatusBar() : nullptr;
}

}  // namespace

void AreaMapFrame_ShowPosition(const wivGeoPos& pos) {
    CMyStatusBar* bar = StatusBar();
    if (!bar) return;
    const int pane = bar->CommandToIndex(kPaneLocationInfo);
    // A negative index means that the bar has no coordinate pane.
    if (pane < 0) return;
    std::u16string latitude, longitude;
    LoadLocalizedString(kStrLatitudeLabel, latitude);
    LoadLocalizedString(kStrLongitudeLabel, longitude);
    const QString text = QString::fromStdU16String(
        AreaMap_StatusText(pos.lat, pos.lon, g_LatLongUnit, latitude, longitude));
    if (bar->PaneText(pane) == text) return;
    bar->SetPaneText(pane, text);
    // repaint() draws at once, where update() would wait for the event loop, so the figures keep
    // up with a moving mouse.
    bar->repaint();
}

void AreaMapFrame_ShowHint(const QString& hint) {
    CMyStatusBar* bar = StatusBar();
    if (bar && bar->PaneText(0) != hint) bar->SetPaneText(0, hint);
}

void AreaMapFrame_FollowView(const MapViewport& viewport) {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainWndIfCreated());
    auto* pane =
        frame ? dynamic_cast<CGoogleMapPane*>(frame->Pane(FramePaneKind::kWebMap)) : nullptr;
    // The pane can exist without its view, so both are tested.
    if (pane && pane->View())
        pane->View()->CallWndZoomTo(viewport.GetCenterLon(), viewport.GetCenterLat(),
                                    viewport.GetZoomLevel(), false);
}
