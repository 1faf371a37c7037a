// The presenters of the area map: one small object a project object for the duration of one
// operation, by kind: a point of interest (9), a track point (10) or a line (11). Each draws the
// object's shape or label, measures its distance to a point, and the line's picks one of its
// track points. They ask the window for pixel positions, the outlined text and the objects a
// line refers to.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "areamap/area_map_geometry.h"

class CMainAreaMapWnd;
class QPainter;
struct wivLine_C;
struct wivMap_C;
struct wivObject_C;
struct wivWayPoint_C;

class wivObjHdl_V {
  public:
    explicit wivObjHdl_V(wivObject_C* object) : m_object(object) {}
    virtual ~wivObjHdl_V() = default;

    virtual std::u16string GetName() const = 0;
    virtual wivMap_C* GetMap() const = 0;
    virtual bool DrawLabel(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, int fontIndex,
                           const QColor& colour) = 0;
    // selected: the object is selected; current: it is the head of the selection.
    virtual bool DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, bool selected,
                           bool current) = 0;
    // Pixels from the point, or -1 when the object is not in the rectangle.
    virtual double HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) = 0;
    // The object's info page in the balloon; shown only when showing, else only bound.
    virtual void ShowPopup(CMainAreaMapWnd& wnd, bool showing) { (void)wnd, (void)showing; }

    wivObject_C* Object() const { return m_object; }

  protected:
    wivObject_C* m_object;
};

class wivPOIHdl_C : public wivObjHdl_V {
  public:
    using wivObjHdl_V::wivObjHdl_V;
    std::u16string GetName() const override;
    wivMap_C* GetMap() const override;
    std::u16string GetIconName() const;
    bool DrawLabel(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, int fontIndex,
                   const QColor& colour) override;
    bool DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, bool selected,
                   bool current) override;
    double HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) override;
    void ShowPopup(CMainAreaMapWnd& wnd, bool showing) override;
    // Whether its icon or its label in the font of the index meets the rectangle.
    bool Meets(const CMainAreaMapWnd& wnd, const QRect& rect, int fontIndex) const;
    // Where the window shows it; false for a position it cannot show.
    bool ScreenPos(const CMainAreaMapWnd& wnd, AreaMapPointF& at) const;

  private:
    // Not on the window's own raster map: POIs of a raster map are not drawn on its page.
    bool IsShown(const CMainAreaMapWnd& wnd) const;
};

class wivWayPointHdl_C : public wivObjHdl_V {
  public:
    using wivObjHdl_V::wivObjHdl_V;
    // The lines of the point's label under its line's name: local date and time, elapsed time
    // (when the line has a start), speed, GPS and barometric altitude; none without a log.
    static std::vector<std::u16string> LogLines(const wivWayPoint_C* wp);
    std::u16string GetName() const override;
    wivMap_C* GetMap() const override;
    bool DrawLabel(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, int fontIndex,
                   const QColor& colour) override;
    bool DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, bool selected,
                   bool current) override;
    double HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) override;
};

// A calibration point of a raster map: a ringed cross at its position, picked like a
// placemark, with no label and no balloon.
class wivCalibPointHdl_C : public wivObjHdl_V {
  public:
    static constexpr QRgb kCalibPointColour = 0xFFA000A0;
    using wivObjHdl_V::wivObjHdl_V;
    std::u16string GetName() const override;
    wivMap_C* GetMap() const override;
    bool DrawLabel(CMainAreaMapWnd&, QPainter&, const QPoint&, int, const QColor&) override {
        return false;
    }
    bool DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, bool selected,
                   bool current) override;
    double HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) override;
};

class wivLineHdl_C : public wivObjHdl_V {
  public:
    using wivObjHdl_V::wivObjHdl_V;
    std::u16string GetName() const override;
    wivMap_C* GetMap() const override;
    bool DrawLabel(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, int fontIndex,
                   const QColor& colour) override;
    bool DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, bool selected,
                   bool current) override;
    double HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) override;
    void ShowPopup(CMainAreaMapWnd& wnd, bool showing) override;
    // Draws the line's points visible at the view's level, and the placemarks it refers to;
    // with vertices, a marker on every point. False when nothing of it is in the window.
    bool DrawPolyline(CMainAreaMapWnd& wnd, QPainter& dc, const QColor& colour, int width,
                      int pattern, bool vertices);
    // The line's track point visible at the view's level nearest the point, within the
    // rectangle's width; null when there is none.
    wivWayPoint_C* PickVertex(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point);

  private:
    wivLine_C* Line() const;
};

// The presenter of the object's kind (placemark, track point, line, calibration point); null for
// other kinds.
std::unique_ptr<wivObjHdl_V> wivObjHdlPtr(wivObject_C* object);

// The square marker of a track point: filled when selected, a small one in the middle of a
// leg when middle.
void DrawVertexMarker(QPainter& dc, const AreaMapPointF& at, bool selected, bool middle);

// Placemarks whose icons lie closer than this many pixels are drawn as one cluster
// (PlacemarkClusters): the named points of a long track seen whole are a few marks, not a
// hundred thousand icons and labels on top of each other.
constexpr double kPlacemarkClusterRadius = 24;
constexpr QRgb kPlacemarkClusterColour = 0xFF1F4FD8;
// A cluster of count placemarks at the position of its first one: a round mark with the number.
void DrawPlacemarkCluster(QPainter& dc, const AreaMapPointF& at, size_t count);
