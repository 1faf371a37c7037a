/*
 * Draws the project's objects in layers: lines, then point labels, point symbols and clusters,
 * then the selection with its head last. DrawObjects reads the view's box, visibility, head and
 * hover object once and hands them to the passes, so that all of them agree. The presenters from
 * wivObjHdlPtr do the drawing and can call back for outlined text and linked placemarks. DrawHover
 * is a separate step on top, and SetHoverDrawing must be set before DrawObjects for the hovered
 * object to be left out there.
 */
#include "areamap/ui/area_map_object_painter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <vector>

#include "areamap/area_map_selection.h"
#include "areamap/placemark_clusters.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

QColor LabelColour() {
    return QColor::fromRgb(CMainAreaMapWnd::kLabelColour);
}

}  // namespace

// Each font is made from the one before by 6/5, 7/6 and 8/7, which comes to 1.2, 1.4 and 1.6 times
// the first. A 10 pixel font gives 12, 14 and 16; in pixels the division drops fractions, so 12
// gives 14, 16 and 18.
AreaMapObjectPainter::AreaMapObjectPainter(CMainAreaMapWnd& wnd) : m_wnd(wnd) {
    m_fonts[0] = QApplication::font();
    const QFont::Weight weights[4] = {QFont::Normal, QFont::Light, QFont::Medium, QFont::Black};
    for (int i = 1; i < 4; ++i) {
        QFont next = m_fonts[size_t(i) - 1];
        // A font sized in points reports a pixel size of -1 and is scaled in points instead.
        if (next.pixelSize() > 0) {
            next.setPixelSize(next.pixelSize() * (i + 5) / (i + 4));
        } else {
            next.setPointSizeF(next.pointSizeF() * (i + 5) / (i + 4));
        }
        next.setWeight(weights[i]);
        m_fonts[size_t(i)] = next;
    }
}

void AreaMapObjectPainter::DrawOutlinedText(QPainter& dc, const QPointF& pos,
                                            const std::u16string& text, int fontIndex,
                                            const QColor& colour, const QColor& halo) {
    if (text.empty()) return;
    const int index = std::clamp(fontIndex, 0, 3);
    dc.save();
    dc.setFont(m_fonts[size_t(index)]);
    // Laid out once for its nine draws: shaping the text is most of the cost of a label, and a
    // track may bring thousands of them into view.
    QStaticText shown(QString::fromStdU16String(text));
    // By default QStaticText guesses the format, and a name with tags in it would be shown as rich
    // text.
    shown.setTextFormat(Qt::PlainText);
    // Needs the font set above: a layout prepared for another font or transform would be made
    // again at the first draw.
    shown.prepare(dc.transform(), dc.font());
    const QPointF topLeft(pos.x() + index, pos.y() + index);
    static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                           {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    // Eight copies, each one pixel off in another direction, form the halo; the text itself must
    // come last to lie over them.
    dc.setPen(halo);
    for (const auto& offset : kOffsets)
        dc.drawStaticText(topLeft + QPointF(offset[0], offset[1]), shown);
    dc.setPen(colour);
    dc.drawStaticText(topLeft, shown);
    dc.restore();
}

// Has to follow DrawOutlinedText in its shift by the font index and its one-pixel halo. With index
// 2, position (100, 50) and a text of 40 by 15, the box starts at (102, 52) and grows to (101, 51)
// with a size of 42 by 17.
QRectF AreaMapObjectPainter::OutlinedTextRect(const QPointF& pos, const std::u16string& text,
                                              int fontIndex) const {
    if (text.empty()) return {};
    const int index = std::clamp(fontIndex, 0, 3);
    const QFontMetrics metrics(m_fonts[size_t(index)]);
    const QRectF box(
        pos + QPointF(index, index),
        QSizeF(metrics.horizontalAdvance(QString::fromStdU16String(text)), metrics.height()));
    return box.adjusted(-1, -1, 1, 1);
}

// Emphasis wins over withLabel: the label is then drawn in any case, in the largest font and over
// the symbol. Otherwise the label comes first and the symbol covers it.
void AreaMapObjectPainter::DrawLinkedObject(QPainter& dc, wivObject_C* object, bool withLabel,
                                            bool emphasised) {
    std::unique_ptr<wivObjHdl_V> hdl = wivObjHdlPtr(object);
    if (!hdl) return;
    if (emphasised) {
        hdl->DrawShape(m_wnd, dc, QPoint(), false, false);
        hdl->DrawLabel(m_wnd, dc, QPoint(), 3, LabelColour());
        return;
    }
    if (withLabel) hdl->DrawLabel(m_wnd, dc, QPoint(), 2, LabelColour());
    hdl->DrawShape(m_wnd, dc, QPoint(), false, false);
}

void AreaMapObjectPainter::DrawObjects(QPainter& dc, const QRect& rect) {
    if (!m_wnd.GetMapObject() || !AreaMapSelection::ActiveDB()) return;
    const wivGeoBox box = m_wnd.ScreenRectToGeoBox(rect);
    const AreaMapVisibility shown = m_wnd.Visibility();
    const wivObject_C* head = m_wnd.Head();
    // Null unless hover drawing is on, and then the passes leave nothing out.
    const wivObject_C* leftOut = m_hoverDrawing ? m_wnd.HoverObject() : nullptr;
    dc.setBackgroundMode(Qt::TransparentMode);
    DrawLines(dc, box, shown, head, leftOut);
    DrawPoints(dc, box, shown, head, leftOut);
    DrawSelection(dc, shown);
    // The hover feedback, the last of the passes, is drawn over the kept frame (DrawHover):
    // the frame leaves the hovered object out, so the feedback stands in for its drawing.
}

void AreaMapObjectPainter::DrawLines(QPainter& dc, const wivGeoBox& box,
                                     const AreaMapVisibility& shown, const wivObject_C* head,
                                     const wivObject_C* leftOut) {
    // The filter starts empty and admits lines only; the points have their own query, so that they
    // can be drawn after every line.
    ObjKindFilter lines;
    lines.Init(0);
    lines.Set(kKindLine);
    wivObjList lineList;
    wivProjectDB_QueryObjects(AreaMapSelection::ActiveDB(), lineList, nullptr, box, lines, nullptr,
                              m_wnd.ZoomLevel());
    for (auto* pos = lineList.GetHeadPosition(); pos;) {
        wivObject_C* line = lineList.GetNext(pos);
        if (!shown.DrawsShape(line, head, leftOut)) continue;
        if (auto hdl = wivObjHdlPtr(line)) hdl->DrawShape(m_wnd, dc, QPoint(), false, false);
    }
}

void AreaMapObjectPainter::DrawPoints(QPainter& dc, const wivGeoBox& box,
                                      const AreaMapVisibility& shown, const wivObject_C* head,
                                      const wivObject_C* leftOut) {
    ObjKindFilter points;
    points.Init(0);
    points.Set(kKindPOI);
    if (shown.showCalibPoint) points.Set(kKindCP);
    wivObjList pointList;
    wivProjectDB_QueryObjects(AreaMapSelection::ActiveDB(), pointList, nullptr, box, points,
                              nullptr, m_wnd.ZoomLevel());
    // Placemarks that lie on each other are one cluster; the others are drawn one by one.
    std::vector<wivObject_C*> alone;
    // Clusters refer to placemarks by their index here, so Add takes the size just before the
    // push: the first placemark is 0. Calibration points and placemarks without a screen position
    // go to alone and are never clustered.
    std::vector<wivObject_C*> placemarks;
    PlacemarkClusters clusters(kPlacemarkClusterRadius);
    for (auto* pos = pointList.GetHeadPosition(); pos;) {
        wivObject_C* object = pointList.GetNext(pos);
        if (!shown.DrawsShape(object, head, leftOut)) continue;
        AreaMapPointF at;
        if (object->m_kind == kKindPOI && wivPOIHdl_C(object).ScreenPos(m_wnd, at)) {
            clusters.Add(at.x, at.y, placemarks.size());
            placemarks.push_back(object);
        } else {
            alone.push_back(object);
        }
    }
    // If placemarks 0 and 1 lie together and 2 apart, the clusters hold {0, 1} and {2}: 2 joins
    // alone and is drawn as usual, while 0 and 1 become one cluster mark with the count 2 and no
    // labels.
    for (const PlacemarkClusters::Cluster& cluster : clusters.Clusters()) {
        if (cluster.items.size() == 1) alone.push_back(placemarks[cluster.items.front()]);
    }
    // Labels first, so that every symbol lies over every label.
    for (wivObject_C* object : alone) {
        if (!shown.DrawsLabel(object, head, leftOut)) continue;
        if (auto hdl = wivObjHdlPtr(object)) hdl->DrawLabel(m_wnd, dc, QPoint(), 2, LabelColour());
    }
    // No second DrawsShape test is needed: only objects that passed it are in alone.
    for (wivObject_C* object : alone) {
        if (auto hdl = wivObjHdlPtr(object)) hdl->DrawShape(m_wnd, dc, QPoint(), false, false);
    }
    for (const PlacemarkClusters::Cluster& cluster : clusters.Clusters()) {
        if (cluster.items.size() > 1)
            DrawPlacemarkCluster(dc, {cluster.x, cluster.y}, cluster.items.size());
    }
}

void AreaMapObjectPainter::DrawSelection(QPainter& dc, const AreaMapVisibility& shown) {
    const std::vector<wivObject_C*> selected = m_wnd.Selection();
    // The head is at index 0, so the loop starts at 1 and leaves it for the end, above the others.
    // Only the head is drawn with the drag offset; the rest of the selection stays in place.
    for (size_t i = 1; i < selected.size(); ++i) {
        if (auto hdl = wivObjHdlPtr(selected[i])) hdl->DrawShape(m_wnd, dc, QPoint(), true, false);
    }
    wivObject_C* head = selected.empty() ? nullptr : selected.front();
    if (!head || !shown.IsShown(head)) return;
    // No line is drawn as the current object while a track point is dragged.
    if (head->m_kind == kKindLine && m_wnd.MouseModeNow() == AreaMapWnd_V::kPointDrag) return;
    const QPoint offset = m_wnd.ObjectDragOffset();
    if (auto hdl = wivObjHdlPtr(head)) {
        hdl->DrawShape(m_wnd, dc, offset, true, true);
        // The head's label is left out for lines and track points; DrawHover brings it when the
        // mouse is over them.
        if (head->m_kind != kKindLine && head->m_kind != kKindWP)
            hdl->DrawLabel(m_wnd, dc, offset, 3, LabelColour());
    }
}

void AreaMapObjectPainter::DrawSketchLine(QPainter& dc) {
    const RouteSketch& sketch = m_wnd.Sketch();
    if (!m_wnd.GetMapObject() || sketch.IsEmpty()) return;
    wivLine_C* line = sketch.GetLine();
    if (!line) return;
    if (auto hdl = wivObjHdlPtr(line)) hdl->DrawShape(m_wnd, dc, QPoint(), false, true);
}

void AreaMapObjectPainter::DrawHover(QPainter& dc) {
    wivObject_C* hover = m_wnd.HoverObject();
    if (!hover || !m_wnd.IsObjectShown(hover)) return;
    std::unique_ptr<wivObjHdl_V> hdl = wivObjHdlPtr(hover);
    if (!hdl) return;
    const QColor colour = QColor::fromRgb(CMainAreaMapWnd::kHoverColour);
    const bool isHead = hover == m_wnd.Head();
    // The head is already in the kept frame, since DrawSelection does not leave it out. A hovered
    // head placemark therefore gets nothing more, a head line only its label, and a head track
    // point both shape and label, as does any object that is not the head.
    if (!isHead || hover->m_kind == kKindWP) {
        hdl->DrawShape(m_wnd, dc, QPoint(), false, false);
        hdl->DrawLabel(m_wnd, dc, QPoint(), 3, colour);
    } else if (hover->m_kind == kKindLine) {
        hdl->DrawLabel(m_wnd, dc, QPoint(), 3, colour);
    }
}
