// An area-map window as the document and the frame use it: one map of the project (the
// global map or a raster map) in the track editor's page. The window itself belongs to the
// area map, which hands its factory in as the frame's FramePaneKind::kAreaMap pane.
#pragma once

#include <QRect>
#include <string>

#include "app/ui/frame_panes.h"
#include "store/values/geo_pos.h"

class QPainter;
struct wivMap_C;

class AreaMapWnd_A : public FramePane_A {
  public:
    // Null shows no map.
    virtual void SetMapObject(wivMap_C* map) = 0;
    virtual wivMap_C* GetMapObject() const = 0;
    // False, and no picture, for a file that cannot be read as one; the user is told once a
    // path ("Can't open image - %s!"). With keepFailed, the path that failed last is not tried
    // again (false at once).
    virtual bool LoadMapImage(const std::u16string& path, bool keepFailed) = 0;
    // A blank picture over the map's extent: the ground under the global map's objects.
    virtual void CreateBlankImage() = 0;
    // Takes the extent of the objects on the map.
    virtual void FitToData() = 0;
    // Where the picture is drawn; null: the whole window.
    virtual void SetViewRect(const QRect* rect) = 0;
    // The whole picture in the view.
    virtual void FitToWindow() = 0;
    // One zoom level in.
    virtual void ZoomIn() = 0;
    // The view changed: the status and the zoom buttons follow.
    virtual void AfterViewChange() = 0;
    virtual void UpdateStatus() = 0;
    virtual void ToggleAddPoiMode() = 0;
    // Shows the position at the zoom level: the web map's view, followed here.
    virtual void CenterOn(const wivGeoPos& pos, int level) = 0;
    virtual void ToggleAreaZoom() = 0;
    virtual bool HasImage() const = 0;
    virtual bool IsAddPoiMode() const = 0;
    virtual bool IsAreaZoomMode() const = 0;
    // Draws the view as the window shows it on a printer's page (the page rectangle in the
    // painter's pixels), fitted to the page; false, and nothing drawn, without a picture.
    virtual bool PrintPage(QPainter& painter, const QRect& page) = 0;

    // The commands on the map's selection that the frame's Track menu runs on the window shown:
    // split the track at the selected point, remove the selection, the properties of the
    // selected placemark. Each does nothing when it cannot be chosen.
    virtual bool CanSplitTrack() const = 0;
    virtual void OnSplitTrack() = 0;
    virtual bool CanDeleteSelectedObject() const = 0;
    virtual void OnDeleteSelectedObject() = 0;
    virtual bool CanEditProperties() const = 0;
    virtual void OnProperties() = 0;
    // Hides the window's info popup and tip window.
    virtual void HidePopups() {}
    // Draws the view anew at the next paint.
    virtual void Redraw() = 0;
};
