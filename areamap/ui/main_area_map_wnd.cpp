#include "areamap/ui/main_area_map_wnd.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>
#include <algorithm>

#include "app/app_link.h"
#include "app/app_options.h"
#include "app/debug_dump_file.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/status_bar.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/ui/obj_popup_info_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/map_viewport.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace {

bool IsPointLike(const wivObject_C* object) {
    return object && (object->m_kind == kKindPOI || object->m_kind == kKindCP);
}

// Earlier in time (first time word, then the second).
bool Earlier(const wivWayPoint_C* a, const wivWayPoint_C* b) {
    uint32_t ah = 0, al = 0, bh = 0, bl = 0;
    double speed = 0;
    wivWayPoint_GetLogData(a, &ah, &al, &speed);
    wivWayPoint_GetLogData(b, &bh, &bl, &speed);
    return ah != bh ? ah < bh : al < bl;
}

CMainFrame* MainFrame() {
    return dynamic_cast<CMainFrame*>(GetMainWndIfCreated());
}

}  // namespace

CMainAreaMapWnd::CMainAreaMapWnd(QWidget* parent) : AreaMapWnd_V(parent) {
    QFont font = QApplication::font();
    m_fonts[0] = font;
    const QFont::Weight weights[4] = {QFont::Normal, QFont::Light, QFont::Medium, QFont::Black};
    for (int i = 1; i < 4; ++i) {
        QFont next = m_fonts[size_t(i) - 1];
        if (next.pixelSize() > 0) {
            next.setPixelSize(next.pixelSize() * (i + 5) / (i + 4));
        } else {
            next.setPointSizeF(next.pointSizeF() * (i + 5) / (i + 4));
        }
        next.setWeight(weights[i]);
        m_fonts[size_t(i)] = next;
    }
    CreateButtons();
}

CObjPopupInfoWnd* CMainAreaMapWnd::Popup() {
    if (!m_popup) m_popup = new CObjPopupInfoWnd(this);
    return m_popup;
}

CMainAreaMapWnd::~CMainAreaMapWnd() {
    delete m_popup;
}

FramePane_A* CMainAreaMapWnd::Create(CTabPageWnds*, QWidget* parent) {
    return new CMainAreaMapWnd(parent);
}

void CMainAreaMapWnd::Reset() {
    AreaMapWnd_V::Reset();
    m_selection.clear();
    m_hover = Ref();
    m_grabbed = Ref();
    m_hoverDrawing = false;
    m_hasSingleLine = false;
    m_singleLine = Ref();
}

// --- References ---------------------------------------------------------------------------------

CMainAreaMapWnd::Ref CMainAreaMapWnd::RefOf(const wivObject_C* object) {
    Ref ref;
    if (!object) return ref;
    ref.kind = object->m_kind;
    ref.id = object->m_ownId;
    if (object->m_kind == kKindWP)
        ref.lineId = static_cast<const wivWayPoint_C*>(object)->fParentID;
    return ref;
}

wivProjectDB* CMainAreaMapWnd::ActiveDB() const {
    return CProjectMgr::g_PrjMgr().GetActiveDB();
}

wivObject_C* CMainAreaMapWnd::Resolve(const Ref& ref) const {
    wivProjectDB* db = ActiveDB();
    if (!db || ref.kind == 0) return nullptr;
    wivObject_C* object = wivProjectDB_FindObject(db, ref.kind, ref.id);
    return object && !object->m_deleted ? object : nullptr;
}

std::vector<wivObject_C*> CMainAreaMapWnd::Selection() const {
    std::vector<wivObject_C*> out;
    for (const Ref& ref : m_selection) {
        if (wivObject_C* object = Resolve(ref)) out.push_back(object);
    }
    return out;
}

wivObject_C* CMainAreaMapWnd::Head() const {
    return m_selection.empty() ? nullptr : Resolve(m_selection.front());
}

wivObject_C* CMainAreaMapWnd::HoverObject() const {
    return Resolve(m_hover);
}

wivWayPoint_C* CMainAreaMapWnd::GrabbedPoint() const {
    return static_cast<wivWayPoint_C*>(Resolve(m_grabbed));
}

void CMainAreaMapWnd::ClearSelection() {
    m_selection.clear();
}

void CMainAreaMapWnd::Forget(uint8_t kind, uint32_t id) {
    auto gone = [kind, id](const Ref& ref) {
        return (ref.kind == kind && ref.id == id) ||
               (kind == kKindLine && ref.kind == kKindWP && ref.lineId == id);
    };
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), gone),
                      m_selection.end());
    if (gone(m_hover)) m_hover = Ref();
    if (gone(m_grabbed)) m_grabbed = Ref();
    if (m_popup && m_popup->Object() && gone(RefOf(m_popup->Object()))) m_popup->Hide();
}

void CMainAreaMapWnd::PruneDeleted() {
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [this](const Ref& ref) { return !Resolve(ref); }),
                      m_selection.end());
    if (!Resolve(m_hover)) m_hover = Ref();
    if (!Resolve(m_grabbed)) m_grabbed = Ref();
}

const AppViewOptions& CMainAreaMapWnd::ViewOptions() const {
    static const AppViewOptions defaults;
    auto* app = dynamic_cast<CMorrowvaneApp*>(GetAppLink());
    return app ? app->Options().View() : defaults;
}

// --- What is shown ------------------------------------------------------------------------------

void CMainAreaMapWnd::SetSingleLine(wivLine_C* line) {
    m_hasSingleLine = line != nullptr;
    m_singleLine = RefOf(line);
    Invalidate();
}

bool CMainAreaMapWnd::IsObjectShown(const wivObject_C* object) const {
    if (!object) return false;
    switch (object->m_kind) {
        case kKindCP:
            return ViewOptions().showCalibPoint &&
                   wivCP_GetMap(static_cast<const wivCalibPoint_C*>(object)) == m_map;
        case kKindPOI:
            if (m_hasSingleLine) return false;
            if (ViewOptions().showExternalPOI) return true;
            return wivObj_GetMapOrFirst(object) == m_map;
        case kKindLine:
            return !m_hasSingleLine || RefOf(object) == m_singleLine;
        case kKindVP:
            return false;
        default:
            return true;
    }
}

bool CMainAreaMapWnd::PassesShapeFilter(wivObject_C* object) const {
    if (!object || object == Head()) return false;
    if (m_hoverDrawing && object == HoverObject()) return false;
    if (!IsObjectShown(object)) return false;
    if (object->m_kind == kKindPOI) {
        wivObjList vps;
        if (wivPOI_CollectVPs(static_cast<wivPOI_C*>(object), vps) > 0) return false;
    }
    return true;
}

bool CMainAreaMapWnd::PassesLabelFilter(wivObject_C* object) const {
    return PassesShapeFilter(object) && object->m_kind != kKindCP && object->m_kind != kKindLine;
}

// --- Drawing ------------------------------------------------------------------------------------

void CMainAreaMapWnd::DrawOutlinedText(QPainter& dc, const QPointF& pos, const std::u16string& text,
                                       int fontIndex, const QColor& colour, const QColor& halo) {
    if (text.empty()) return;
    const int index = std::clamp(fontIndex, 0, 3);
    dc.save();
    dc.setFont(m_fonts[size_t(index)]);
    // Laid out once for its nine draws: shaping the text is most of the cost of a label, and a
    // track may bring thousands of them into view.
    QStaticText shown(QString::fromStdU16String(text));
    shown.setTextFormat(Qt::PlainText);
    shown.prepare(dc.transform(), dc.font());
    const QPointF topLeft(pos.x() + index, pos.y() + index);
    static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                           {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    dc.setPen(halo);
    for (const auto& offset : kOffsets)
        dc.drawStaticText(topLeft + QPointF(offset[0], offset[1]), shown);
    dc.setPen(colour);
    dc.drawStaticText(topLeft, shown);
    dc.restore();
}

QRectF CMainAreaMapWnd::OutlinedTextRect(const QPointF& pos, const std::u16string& text,
                                         int fontIndex) const {
    if (text.empty()) return {};
    const int index = std::clamp(fontIndex, 0, 3);
    const QFontMetrics metrics(m_fonts[size_t(index)]);
    const QRectF box(
        pos + QPointF(index, index),
        QSizeF(metrics.horizontalAdvance(QString::fromStdU16String(text)), metrics.height()));
    return box.adjusted(-1, -1, 1, 1);
}

void CMainAreaMapWnd::DrawLinkedObject(QPainter& dc, wivObject_C* object, bool withLabel,
                                       bool emphasised) {
    std::unique_ptr<wivObjHdl_V> hdl = wivObjHdlPtr(object);
    if (!hdl) return;
    const QColor label = QColor::fromRgb(kLabelColour);
    if (emphasised) {
        hdl->DrawShape(*this, dc, QPoint(), false, false);
        hdl->DrawLabel(*this, dc, QPoint(), 3, label);
        return;
    }
    if (withLabel) hdl->DrawLabel(*this, dc, QPoint(), 2, label);
    hdl->DrawShape(*this, dc, QPoint(), false, false);
}

void CMainAreaMapWnd::DrawObjects(QPainter& dc, const QRect& rect) {
    wivProjectDB* db = ActiveDB();
    if (!m_map || !db) return;
    const wivGeoBox box = ScreenRectToGeoBox(rect);
    const int level = ZoomLevel();
    const QColor label = QColor::fromRgb(kLabelColour);
    dc.setBackgroundMode(Qt::TransparentMode);

    ObjKindFilter lines;
    lines.Init(0);
    lines.Set(kKindLine);
    wivObjList lineList;
    wivProjectDB_QueryObjects(db, lineList, nullptr, box, lines, nullptr, level);
    for (auto* pos = lineList.GetHeadPosition(); pos;) {
        wivObject_C* line = lineList.GetNext(pos);
        if (!PassesShapeFilter(line)) continue;
        if (auto hdl = wivObjHdlPtr(line)) hdl->DrawShape(*this, dc, QPoint(), false, false);
    }

    ObjKindFilter points;
    points.Init(0);
    points.Set(kKindPOI);
    if (ViewOptions().showCalibPoint) points.Set(kKindCP);
    wivObjList pointList;
    wivProjectDB_QueryObjects(db, pointList, nullptr, box, points, nullptr, level);
    // Labels first, so that every symbol lies over every label.
    for (auto* pos = pointList.GetHeadPosition(); pos;) {
        wivObject_C* object = pointList.GetNext(pos);
        if (!PassesLabelFilter(object)) continue;
        if (auto hdl = wivObjHdlPtr(object)) hdl->DrawLabel(*this, dc, QPoint(), 2, label);
    }
    for (auto* pos = pointList.GetHeadPosition(); pos;) {
        wivObject_C* object = pointList.GetNext(pos);
        if (!PassesShapeFilter(object)) continue;
        if (auto hdl = wivObjHdlPtr(object)) hdl->DrawShape(*this, dc, QPoint(), false, false);
    }

    const std::vector<wivObject_C*> selected = Selection();
    for (size_t i = 1; i < selected.size(); ++i) {
        if (auto hdl = wivObjHdlPtr(selected[i])) hdl->DrawShape(*this, dc, QPoint(), true, false);
    }
    wivObject_C* head = selected.empty() ? nullptr : selected.front();
    if (head && IsObjectShown(head) && !(head->m_kind == kKindLine && m_mouseMode == kPointDrag)) {
        const QPoint offset = m_objectDragging ? m_dragOffset : QPoint();
        if (auto hdl = wivObjHdlPtr(head)) {
            hdl->DrawShape(*this, dc, offset, true, true);
            if (head->m_kind != kKindLine && head->m_kind != kKindWP)
                hdl->DrawLabel(*this, dc, offset, 3, label);
        }
    }
}

void CMainAreaMapWnd::DrawHover(QPainter& dc) {
    wivObject_C* hover = HoverObject();
    if (!hover || !IsObjectShown(hover)) return;
    std::unique_ptr<wivObjHdl_V> hdl = wivObjHdlPtr(hover);
    if (!hdl) return;
    const QColor colour = QColor::fromRgb(kHoverColour);
    const bool isHead = hover == Head();
    if (!isHead || hover->m_kind == kKindWP) {
        hdl->DrawShape(*this, dc, QPoint(), false, false);
        hdl->DrawLabel(*this, dc, QPoint(), 3, colour);
    } else if (hover->m_kind == kKindLine) {
        hdl->DrawLabel(*this, dc, QPoint(), 3, colour);
    }
}

void CMainAreaMapWnd::DrawOverlay(QPainter& dc) {
    // The hover feedback over the kept frame: what the frame shows of the hover object stays
    // under it.
    m_hoverDrawing = true;
    DrawHover(dc);
    m_hoverDrawing = false;
    DrawRubberLines(dc);
}

bool CMainAreaMapWnd::IsActivePage() const {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<CTabPageWnds*>(up)) {
            const int page = tabs->indexOf(const_cast<CMainAreaMapWnd*>(this));
            return page < 0 || tabs->currentIndex() == page;
        }
    }
    return true;
}

void CMainAreaMapWnd::paintEvent(QPaintEvent* event) {
    if (!IsActivePage() || m_busy) return;
    AreaMapWnd_V::paintEvent(event);
}

void CMainAreaMapWnd::OnViewPainted() {
    CMainFrame* frame = MainFrame();
    auto* pane =
        frame ? dynamic_cast<CGoogleMapPane*>(frame->Pane(FramePaneKind::kWebMap)) : nullptr;
    if (pane && pane->View())
        pane->View()->CallWndZoomTo(m_viewport->GetCenterLon(), m_viewport->GetCenterLat(),
                                    m_viewport->GetZoomLevel(), false);
}

// --- Picking ------------------------------------------------------------------------------------

wivObject_C* CMainAreaMapWnd::PickAt(int x, int y) {
    const QRect rect(QPoint(x - kPickHalf, y - kPickHalf),
                     QPoint(x + kPickHalf - 1, y + kPickHalf - 1));
    const QPoint point(x, y);
    m_grabbed = Ref();
    wivProjectDB* db = ActiveDB();
    if (!m_map || !db) return nullptr;
    ObjKindFilter kinds;
    kinds.Init(0);
    kinds.Set(kKindPOI);
    if (ViewOptions().showCalibPoint) kinds.Set(kKindCP);
    kinds.Set(kKindLine);
    wivObjList list;
    wivProjectDB_QueryObjects(db, list, nullptr, ScreenRectToGeoBox(rect), kinds, nullptr,
                              ZoomLevel());
    wivObject_C* head = Head();
    double headLine = -1;
    if (head && head->m_kind == kKindLine) {
        if (auto hdl = wivObjHdlPtr(head)) headLine = hdl->HitDistance(*this, rect, point);
    }
    const bool lineKeepsClick = headLine >= 0 && headLine < kPickHalf;
    wivObject_C* best = nullptr;
    double bestDistance = -1;
    for (auto* pos = list.GetHeadPosition(); pos;) {
        wivObject_C* object = list.GetNext(pos);
        if (!IsObjectShown(object)) continue;
        std::unique_ptr<wivObjHdl_V> hdl = wivObjHdlPtr(object);
        if (!hdl && object->m_kind != kKindCP) continue;
        const double d = hdl ? hdl->HitDistance(*this, rect, point) : -1;
        if (d < 0 || d > kPickHalf) continue;
        if (IsPointLike(object) && lineKeepsClick) continue;
        const bool pointOverLine = IsPointLike(object) && best && best->m_kind == kKindLine;
        if (!best || d < bestDistance || pointOverLine) {
            best = object;
            bestDistance = d;
        }
    }
    if (best && best->m_kind == kKindLine) {
        wivLineHdl_C line(best);
        if (wivWayPoint_C* wp = line.PickVertex(*this, rect, point)) {
            m_grabbed = RefOf(wp);
            return wp;
        }
    }
    return best;
}

wivObject_C* CMainAreaMapWnd::HitTest(int x, int y) {
    const QRect rect(QPoint(x - kHitTestHalf, y - kHitTestHalf),
                     QPoint(x + kHitTestHalf - 1, y + kHitTestHalf - 1));
    wivProjectDB* db = ActiveDB();
    if (!m_map || !db) return nullptr;
    ObjKindFilter kinds;
    kinds.Init(0);
    kinds.Set(kKindPOI);
    wivObjList list;
    wivProjectDB_QueryObjects(db, list, nullptr, ScreenRectToGeoBox(rect), kinds, nullptr,
                              ZoomLevel());
    wivObject_C* best = nullptr;
    double bestDistance = -1;
    for (auto* pos = list.GetHeadPosition(); pos;) {
        wivObject_C* object = list.GetNext(pos);
        if (!IsObjectShown(object)) continue;
        wivPOIHdl_C hdl(object);
        const double d = hdl.HitDistance(*this, rect, QPoint(x, y));
        if (d < 0 || d > kHitTestHalf) continue;
        if (!best || d < bestDistance) {
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

// --- Selection ----------------------------------------------------------------------------------

bool CMainAreaMapWnd::ShowObject(wivObject_C* object, bool control, bool shift, bool centre) {
    if (!object) {
        HidePopups();
        ClearSelection();
        m_mouseMode = kIdle;
        Invalidate();
        return true;
    }
    if (!IsObjectShown(object)) return false;
    wivObject_C* head = Head();
    const Ref ref = RefOf(object);
    const bool headIsPoint = head && head->m_kind == kKindWP;
    const bool objectIsPoint = object->m_kind == kKindWP;
    if (shift) {
        auto* a = static_cast<wivWayPoint_C*>(head);
        auto* b = static_cast<wivWayPoint_C*>(object);
        if (headIsPoint && objectIsPoint && a->fParentID == b->fParentID) {
            ClearSelection();
            m_selection.push_back(ref);
            wivWayPoint_C* from = Earlier(a, b) ? a : b;
            wivWayPoint_C* to = from == a ? b : a;
            const int level = ZoomLevel();
            int steps = 0;
            for (wivWayPoint_C* wp = from; wp && steps < 10000000; ++steps) {
                if (wp != object) m_selection.push_back(RefOf(wp));
                if (wp == to) break;
                wp = wivWayPoint_GetNext(wp, level);
            }
        } else {
            ClearSelection();
            m_selection.push_back(ref);
        }
    } else if (control) {
        if ((headIsPoint && objectIsPoint &&
             static_cast<wivWayPoint_C*>(head)->fParentID !=
                 static_cast<wivWayPoint_C*>(object)->fParentID) ||
            (head && headIsPoint != objectIsPoint)) {
            ClearSelection();
            m_selection.push_back(ref);
        } else {
            const auto found = std::find(m_selection.begin(), m_selection.end(), ref);
            if (found != m_selection.end()) {
                m_selection.erase(found);
            } else {
                m_selection.insert(m_selection.begin(), ref);
            }
        }
    } else {
        ClearSelection();
        m_selection.push_back(ref);
    }
    m_mouseMode = kOverObject;
    if (centre) {
        BringSelectionIntoView();
    } else {
        Invalidate();
    }
    return true;
}

void CMainAreaMapWnd::BringSelectionIntoView() {
    wivObject_C* head = Head();
    Invalidate();
    if (!head) return;
    wivGeoPos pos;
    if (head->m_kind == kKindPOI) {
        pos = wivPOI_GetGeoPos(static_cast<wivPOI_C*>(head));
    } else if (head->m_kind == kKindCP) {
        pos = wivCP_GetGeoPos(static_cast<wivCalibPoint_C*>(head));
    } else if (head->m_kind == kKindWP) {
        pos = wivWayPoint_GetGeoPos(static_cast<wivWayPoint_C*>(head));
    } else if (head->m_kind == kKindLine) {
        wivObjList points;
        if (wivLine_ListWayPoints(static_cast<wivLine_C*>(head), points, false, ZoomLevel()) < 2)
            return;
        auto* at = points.GetHeadPosition();
        const wivGeoPos a = wivWayPoint_GetGeoPos(static_cast<wivWayPoint_C*>(points.GetNext(at)));
        const wivGeoPos b = wivWayPoint_GetGeoPos(static_cast<wivWayPoint_C*>(points.GetNext(at)));
        wivGeoPos_Set(pos, (a.lon + b.lon) / 2, (a.lat + b.lat) / 2, kGeoNoValue);
    } else {
        return;
    }
    if (!std::isfinite(pos.lon) || !std::isfinite(pos.lat) || !IsValidLonLat(pos.lon, pos.lat))
        return;
    const AreaMapPointF p = GeoToScreenF(pos.lon, pos.lat);
    if (m_viewRect.contains(QPoint(int(p.x), int(p.y))) && std::fabs(p.x) < 1e6 &&
        std::fabs(p.y) < 1e6)
        return;
    SetViewAt(pos.lon, pos.lat, ZoomLevel());
}

void CMainAreaMapWnd::SelectAt(const QPoint& point, bool control, bool shift) {
    wivObject_C* object = PickAt(point.x(), point.y());
    if (!object) {
        HidePopups();
        ClearSelection();
        m_mouseMode = kIdle;
        Invalidate();
        return;
    }
    ShowObject(object, control, shift, false);
    if (object->m_kind == kKindPOI) {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtObjectSelect{object, false});
    } else if (object->m_kind == kKindLine) {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtTrackSelect{object, false});
    }
    if (ViewOptions().showPOIInfoTip) ShowInfoPopup();
}

int CMainAreaMapWnd::SelectInRect(const QRect& rect) {
    ClearSelection();
    wivProjectDB* db = ActiveDB();
    if (db && m_map) {
        ObjKindFilter kinds;
        kinds.Init(0);
        kinds.Set(kKindPOI);
        kinds.Set(kKindWP);
        wivObjList list;
        wivProjectDB_QueryObjects(db, list, nullptr, ScreenRectToGeoBox(rect), kinds, nullptr,
                                  ZoomLevel());
        for (auto* pos = list.GetHeadPosition(); pos;)
            m_selection.push_back(RefOf(list.GetNext(pos)));
    }
    Invalidate();
    return int(m_selection.size());
}

// --- Popups -------------------------------------------------------------------------------------

bool CMainAreaMapWnd::IsInfoPopupShown() const {
    return m_popup && m_popup->IsShown();
}

void CMainAreaMapWnd::ShowInfoPopup() {
    wivObject_C* head = Head();
    if (!m_popup) return;
    if (head && m_popup->Object() == head && m_popup->IsShown()) {
        m_popup->Hide();
        return;
    }
    if (!head) return;
    if (auto hdl = wivObjHdlPtr(head)) hdl->ShowPopup(*this, ViewOptions().showPOIInfoTip);
}

void CMainAreaMapWnd::HidePopups() {
    if (m_popup) m_popup->Hide();
}

// --- Mouse and status ---------------------------------------------------------------------------

bool CMainAreaMapWnd::CursorPos(QPoint* point) const {
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (!rect().contains(at)) return false;
    *point = at;
    return true;
}

void CMainAreaMapWnd::OnHover(int x, int y) {
    const bool busy = m_areaSelect || m_areaZoom || m_panStarted || m_addPoint || m_routeSketch ||
                      m_objectDragging;
    if (ActiveDB() && !Captured() && !busy) {
        const Ref before = m_hover;
        wivObject_C* hover = PickAt(x, y);
        m_hover = RefOf(hover);
        m_mouseMode = hover ? kOverObject : kIdle;
        // The frame is kept; only a change of the hover object repaints the feedback over it
        // (a track point's label follows the point, a line's the cursor).
        if (!(before == m_hover) || (hover && hover->m_kind == kKindLine)) update();
        StatusText(x, y);
    } else if (m_addPoint || m_routeSketch || m_objectDragging) {
        StatusText(x, y);
    }
}

void CMainAreaMapWnd::leaveEvent(QEvent* event) {
    AreaMapWnd_V::leaveEvent(event);
    if (m_hover.kind != 0) {
        m_hover = Ref();
        update();
    }
}

void CMainAreaMapWnd::StatusText(int x, int y) {
    CMainFrame* frame = MainFrame();
    CMyStatusBar* bar = frame ? frame->StatusBar() : nullptr;
    if (!bar || m_canvas.isNull()) return;
    const int pane = bar->CommandToIndex(kPaneLocationInfo);
    if (pane < 0) return;
    const wivGeoPos pos = ScreenToGeo(QPoint(x, y));
    std::u16string latitude, longitude;
    LoadLocalizedString(kStrLatitudeLabel, latitude);
    LoadLocalizedString(kStrLongitudeLabel, longitude);
    const QString text = QString::fromStdU16String(
        AreaMap_StatusText(pos.lat, pos.lon, g_LatLongUnit, latitude, longitude));
    if (bar->PaneText(pane) == text) return;
    bar->SetPaneText(pane, text);
    bar->repaint();
}

void CMainAreaMapWnd::mousePressEvent(QMouseEvent* event) {
    AreaMapWnd_V::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || m_canvas.isNull()) return;
    const bool modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (HoverObject() && !modifiers && !m_areaZoom && !m_areaSelect) {
        SelectAt(event->position().toPoint(), false, false);
        if (wivWayPoint_C* grabbed = GrabbedPoint()) {
            m_mouseMode = kPointDrag;
            m_pointDragPending = true;
            Invalidate();
            // The rubber lines run from the cursor to the point's neighbours.
            if (Head() == grabbed) m_sketch.ContinueLine(wivWayPoint_GetLine(grabbed), grabbed, 0);
            m_rubberShown = false;
        } else {
            m_mouseMode = kObjectPressed;
            m_objectDragging = false;
        }
    }
    UpdateCursor();
}

void CMainAreaMapWnd::mouseMoveEvent(QMouseEvent* event) {
    AreaMapWnd_V::mouseMoveEvent(event);
    UpdateCursor();
}

void CMainAreaMapWnd::mouseReleaseEvent(QMouseEvent* event) {
    // A press on an object selected it already; its release is no second click.
    const bool pressedObject = m_mouseMode == kObjectPressed && !m_objectDragging;
    if (pressedObject && event->button() == Qt::LeftButton && Captured()) {
        m_captured = false;
        m_mouseMode = kIdle;
        update();
        return;
    }
    AreaMapWnd_V::mouseReleaseEvent(event);
    m_rubberShown = false;
    if (!m_canvas.isNull() && m_mouseMode == kIdle) setCursor(Qt::OpenHandCursor);
}

void CMainAreaMapWnd::hideEvent(QHideEvent* event) {
    AreaMapWnd_V::hideEvent(event);
    if (IsInfoPopupShown()) m_popup->Hide();
}

// --- Views of other panes -----------------------------------------------------------------------

void CMainAreaMapWnd::CenterOn(const wivGeoPos& pos, int level) {
    if (!std::isfinite(pos.lon) || !std::isfinite(pos.lat)) return;
    m_viewport->SetView(pos.lon, pos.lat, level, m_viewRect.width(), m_viewRect.height());
    Invalidate();
}

void CMainAreaMapWnd::Repaint() {
    if (!m_map) return;
    CDebugDumpFile::Instance().WriteLine(
        u">>CEventTrigger::ProjectChange/LogChange/UnitChange/DestinationFileImport => "
        u"CMainAreaMapWnd\n");
    PruneDeleted();
    Invalidate();
}

void CMainAreaMapWnd::OnProjectClose(const EvtProjectClose&) {
    HidePopups();
    ClearSelection();
    m_hover = Ref();
    m_grabbed = Ref();
    Invalidate();
}

void CMainAreaMapWnd::ShowBoundObject(const CPhoto* photo) {
    if (!m_map || !photo) return;
    if (wivObject_C* object = photo->GetBoundObject()) ShowObject(object, false, false, true);
}

void CMainAreaMapWnd::OnPhotoChange(const EvtPhotoChange&) {
    ShowBoundObject(CPhotoManager::Instance().GetCurPhoto());
}

void CMainAreaMapWnd::OnPhotoSelect(const EvtPhotoSelect& select) {
    ShowBoundObject(select.photo);
}

void CMainAreaMapWnd::OnObjectSelect(const EvtObjectSelect& select) {
    if (m_map && select.object) ShowObject(select.object, false, false, true);
}

void CMainAreaMapWnd::OnTrackSelect(const EvtTrackSelect& select) {
    if (m_map && select.object) ShowObject(select.object, false, false, true);
}

void CMainAreaMapWnd::OnDBModified(const EvtDBModified& change) {
    if (!m_map) return;
    switch (change.operation) {
        case kDBModEdited:
            if (!change.object) ClearSelection();
            break;
        case kDBModLineRemoved:
            if (change.object) Forget(kKindLine, change.object->m_ownId);
            if (change.deletedId) Forget(kKindLine, change.deletedId);
            break;
        case kDBModPOIRemoved:
            if (change.object) Forget(change.object->m_kind, change.object->m_ownId);
            if (change.deletedId) Forget(kKindPOI, change.deletedId);
            break;
        default:
            break;
    }
    PruneDeleted();
    Invalidate();
}

void CMainAreaMapWnd::OnPositionChange(const EvtPositionChange& position) {
    if (!m_map) return;
    if (!std::isfinite(position.longitude) || !std::isfinite(position.latitude)) return;
    const AreaMapPointF p = GeoToScreenF(position.longitude, position.latitude);
    if (!m_viewRect.contains(
            QPoint(int(std::clamp(p.x, -1e6, 1e6)), int(std::clamp(p.y, -1e6, 1e6)))))
        SetViewAt(position.longitude, position.latitude, ZoomLevel());
    if (position.wayPoint) {
        m_grabbed = RefOf(position.wayPoint);
        m_hover = RefOf(wivWayPoint_GetLine(position.wayPoint));
        m_mouseMode = kOverObject;
    }
    Invalidate();
}

void CMainAreaMapWnd::OnZoomTo(const EvtZoomTo& zoom) {
    if (!m_map) return;
    wivGeoPos pos;
    wivGeoPos_Set(pos, zoom.longitude, zoom.latitude, kGeoNoValue);
    CenterOn(pos, zoom.zoomLevel);
    // The sport maps moved this view: the web map follows it at the next paint.
    m_viewChanged = true;
}
