// AreaMapObjectPainter: how the project area map window draws the project's objects. The window
// draws no symbol itself: each object is drawn by the presenter of its kind, in passes that put
// every label under every symbol, the selection over them and the current object last; the
// hover feedback is painted over the kept frame, which leaves the hovered object out. The
// presenters in turn ask for the outlined labels and for the placemarks a line refers to.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRectF>
#include <algorithm>
#include <array>
#include <string>

#include "areamap/area_map_visibility.h"

class CMainAreaMapWnd;
class QColor;
class QPainter;
class QPointF;
class QRect;
struct wivGeoBox;
struct wivObject_C;

class AreaMapObjectPainter {
  public:
    // The label fonts are made here: the application's font, then three steps larger.
    explicit AreaMapObjectPainter(CMainAreaMapWnd& wnd);

    // The objects of the window's map in the rectangle, in their passes.
    void DrawObjects(QPainter& dc, const QRect& rect);
    // The line a route sketch continues; nothing for a new route.
    void DrawSketchLine(QPainter& dc);
    // The feedback on the object under the mouse.
    void DrawHover(QPainter& dc);
    // While set, the passes leave the hover object out (its feedback stands in for it).
    void SetHoverDrawing(bool on) { m_hoverDrawing = on; }

    // The label text with a one-pixel halo, its top-left corner at the position moved by the
    // font index.
    void DrawOutlinedText(QPainter& dc, const QPointF& pos, const std::u16string& text,
                          int fontIndex, const QColor& colour, const QColor& halo);
    // Where DrawOutlinedText draws the text, its halo included.
    QRectF OutlinedTextRect(const QPointF& pos, const std::u16string& text, int fontIndex) const;
    const QFont& LabelFont(int index) const { return m_fonts[size_t(std::clamp(index, 0, 3))]; }
    // A placemark a line refers to, drawn by the line.
    void DrawLinkedObject(QPainter& dc, wivObject_C* object, bool withLabel, bool emphasised);

  private:
    void DrawLines(QPainter& dc, const wivGeoBox& box, const AreaMapVisibility& shown,
                   const wivObject_C* head, const wivObject_C* leftOut);
    void DrawPoints(QPainter& dc, const wivGeoBox& box, const AreaMapVisibility& shown,
                    const wivObject_C* head, const wivObject_C* leftOut);
    void DrawSelection(QPainter& dc, const AreaMapVisibility& shown);

    CMainAreaMapWnd& m_wnd;
    std::array<QFont, 4> m_fonts;
    bool m_hoverDrawing = false;
};
