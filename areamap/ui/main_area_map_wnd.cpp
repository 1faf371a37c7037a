/*
 * Coordinates the main map window: mouse, menu, button and program bus events arrive here and are
 * passed to helpers for picking, selection, sketching, editing, the balloon and the buttons.
 * Picking sets the grabbed point, selecting sets the mouse mode, and the mode decides the cursor
 * and how a drag goes on. Drawing has two layers: a kept frame, rendered without the hovered
 * object, and an overlay with the hover feedback and rubber lines. A change of project data or
 * hover object must therefore invalidate the frame, while a mere cursor move needs just a repaint.
 * Handlers that follow data changes prune deleted objects before repainting.
 */
#include "areamap/ui/main_area_map_wnd.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/app_link.h"
#include "app/app_options.h"
#include "app/bar_resources.h"
#include "app/debug_dump_file.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/tab_page_wnds.h"
#include "app/undo_manager.h"
#include "areamap/ui/area_map_cursors.h"
#include "areamap/ui/area_map_frame_link.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/map_viewport.h"

// The buttons report a click by id, and that id goes straight to RunCommand, so buttons and menu
// share one path.
CMainAreaMapWnd::CMainAreaMapWnd(QWidget* parent)
    : AreaMapWnd_V(parent), m_buttons(this, [this](int id) { RunCommand(id); }) {
    // Sets the first state directly; later changes ask for it through RequestButtonRefresh.
    RefreshButtons();
}

CMainAreaMapWnd::~CMainAreaMapWnd() = default;

FramePane_A* CMainAreaMapWnd::Create(CTabPageWnds*, QWidget* parent) {
    // The Qt parent owns the new window and deletes it.
    return new CMainAreaMapWnd(parent);
}

void CMainAreaMapWnd::Reset() {
    AreaMapWnd_V::Reset();
    // The selection and the single line filter belong to what was shown before, so they go with
    // it.
    m_selection.Reset();
    m_hasSingleLine = false;
    m_singleLineId = 0;
    RequestButtonRefresh();
}

bool CMainAreaMapWnd::LoadMapImage(const std::u16string& path, bool keepFailed) {
    const bool loaded = AreaMapWnd_V::LoadMapImage(path, keepFailed);
    // Asked for whether or not loading worked, since the zoom buttons depend on there being a
    // canvas, not on this result.
    RequestButtonRefresh();
    return loaded;
}

void CMainAreaMapWnd::CreateBlankImage() {
    AreaMapWnd_V::CreateBlankImage();
    RequestButtonRefresh();
}

void CMainAreaMapWnd::SetMapObject(wivMap_C* map) {
    AreaMapWnd_V::SetMapObject(map);
    RequestButtonRefresh();
}

// --- What is shown ------------------------------------------------------------------------------

const AppViewOptions& CMainAreaMapWnd::ViewOptions() const {
    // Static because a reference is returned. The defaults serve when the application object is
    // missing or of another type.
    static const AppViewOptions defaults;
    auto* app = dynamic_cast<CMorrowvaneApp*>(GetAppLink());
    return app ? app->Options().View() : defaults;
}

// Gathers a fresh snapshot at each call, so a changed option takes effect with the next one and no
// copy has to be kept in step.
AreaMapVisibility CMainAreaMapWnd::Visibility() const {
    const AppViewOptions& options = ViewOptions();
    AreaMapVisibility shown;
    shown.map = m_map;
    shown.showCalibPoint = options.showCalibPoint;
    shown.showExternalPOI = options.showExternalPOI;
    shown.hasSingleLine = m_hasSingleLine;
    shown.singleLineId = m_singleLineId;
    return shown;
}

void CMainAreaMapWnd::SetSingleLine(wivLine_C* line) {
    // The flag, not the id, says whether the filter is on; null switches it off and shows the
    // other lines again.
    m_hasSingleLine = line != nullptr;
    m_singleLineId = line ? line->m_ownId : 0;
    Invalidate();
}

// --- Drawing ------------------------------------------------------------------------------------

void CMainAreaMapWnd::RenderFrame(QPainter& dc, const QRect& rect) {
    // Rendered for the hover feedback while an object is under the mouse: the passes leave it
    // out. Drawing the feedback over this frame then gives what rendering the view with it
    // would, and moves over the same object render nothing again.
    m_painter.SetHoverDrawing(HoverObject() != nullptr);
    AreaMapWnd_V::RenderFrame(dc, rect);
    // Switched back at once, so that drawing through the same painter outside this frame does not
    // leave the hovered object out.
    m_painter.SetHoverDrawing(false);
}

void CMainAreaMapWnd::SetHover(const wivObject_C* object) {
    // The kept frame left the previous hover object out, or must leave this one out.
    if (m_selection.SetHover(object)) Invalidate();
}

void CMainAreaMapWnd::DrawOverlay(QPainter& dc) {
    // The order matters: the rubber lines come second and so lie on top of the hover feedback.
    m_painter.DrawHover(dc);
    m_sketchTool.DrawRubberLines(dc, m_mouseMode);
}

bool CMainAreaMapWnd::IsActivePage() const {
    // Looks for the nearest tab control above this window. If the window is not itself one of its
    // pages, indexOf gives -1 and it counts as active, as it does when there is no tab control.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<CTabPageWnds*>(up)) {
            const int page = tabs->indexOf(const_cast<CMainAreaMapWnd*>(this));
            return page < 0 || tabs->currentIndex() == page;
        }
    }
    return true;
}

void CMainAreaMapWnd::paintEvent(QPaintEvent* event) {
    // A hidden page has nothing to show, and while the editor is busy the objects may be half
    // changed, so painting then is skipped.
    if (!IsActivePage() || m_editor.IsBusy()) return;
    AreaMapWnd_V::paintEvent(event);
}

void CMainAreaMapWnd::OnViewPainted() {
    AreaMapFrame_FollowView(*m_viewport);
}

// --- Picking and selection ----------------------------------------------------------------------

wivObject_C* CMainAreaMapWnd::PickAt(int x, int y) {
    // Starts as null and is handed on even when nothing was hit, so a miss also lets go of the
    // point grabbed earlier.
    wivWayPoint_C* grabbed = nullptr;
    wivObject_C* object = m_picker.PickAt(x, y, &grabbed);
    m_selection.SetGrabbed(grabbed);
    return object;
}

// Clears the mouse mode along with the selection; left at kOverObject it would keep the object
// cursor over empty ground.
void CMainAreaMapWnd::Deselect() {
    HidePopups();
    m_selection.Clear();
    m_mouseMode = kIdle;
    Invalidate();
    RequestButtonRefresh();
}

// Null means deselect and counts as success. False is returned just for an object that is hidden
// at present, and the selection then stays as it was.
bool CMainAreaMapWnd::ShowObject(wivObject_C* object, bool control, bool shift, bool centre) {
    if (!object) {
        Deselect();
        return true;
    }
    if (!IsObjectShown(object)) return false;
    m_selection.Select(object, control, shift, ZoomLevel());
    RequestButtonRefresh();
    m_mouseMode = kOverObject;
    if (centre) {
        // Invalidates by itself, which is why the other branch has to do it separately.
        BringSelectionIntoView();
    } else {
        Invalidate();
    }
    return true;
}

void CMainAreaMapWnd::BringSelectionIntoView() {
    Invalidate();
    wivGeoPos pos;
    // An object without a position can be selected but not moved to, so just the repaint remains.
    if (!m_selection.HeadPosition(ZoomLevel(), &pos)) return;
    const AreaMapPointF p = GeoToScreenF(pos.lon, pos.lat);
    if (m_viewRect.contains(QPoint(int(p.x), int(p.y))) && std::fabs(p.x) < 1e6 &&
        std::fabs(p.y) < 1e6)
        return;
    // Reached when the position lies outside the view; an object already in sight does not make
    // the map jump. The zoom level is kept.
    SetViewAt(pos.lon, pos.lat, ZoomLevel());
}

void CMainAreaMapWnd::SelectAt(const QPoint& point, bool control, bool shift) {
    wivObject_C* object = PickAt(point.x(), point.y());
    // A click on open ground drops the selection.
    if (!object) return Deselect();
    // Not centred, because the object was clicked and is in sight. Selecting comes before the
    // events, so whoever receives them finds the new selection in place.
    ShowObject(object, control, shift, false);
    if (object->m_kind == kKindPOI) {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtObjectSelect{object, false});
    } else if (object->m_kind == kKindLine) {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtTrackSelect{object, false});
    }
    if (ViewOptions().showPOIInfoTip) ShowInfoPopup();
}

int CMainAreaMapWnd::SelectInRect(const QRect& rect) {
    // Replaces the selection with the track points the picker finds in the rectangle and returns
    // how many are selected then.
    m_selection.SelectAll(m_picker.PointsIn(rect));
    Invalidate();
    RequestButtonRefresh();
    return int(m_selection.Count());
}

void CMainAreaMapWnd::ShowInfoPopup() {
    m_balloon.Toggle(Head(), ViewOptions().showPOIInfoTip);
}

// --- Mouse, cursor and status -------------------------------------------------------------------

bool CMainAreaMapWnd::CursorPos(QPoint* point) const {
    const QPoint at = mapFromGlobal(QCursor::pos());
    // Outside the window the caller's point is left untouched, so it may be used only after true.
    if (!rect().contains(at)) return false;
    *point = at;
    return true;
}

void CMainAreaMapWnd::OnHover(int x, int y) {
    // While one of these modes runs, the mouse belongs to it: picking would overwrite the mouse
    // mode and the grabbed point it depends on. Adding, sketching and dragging still report the
    // position.
    const bool busy = m_areaSelect || m_areaZoom || m_panStarted || m_addPoint || m_routeSketch ||
                      m_objectDragging;
    if (AreaMapSelection::ActiveDB() && !Captured() && !busy) {
        wivObject_C* hover = PickAt(x, y);
        m_mouseMode = hover ? kOverObject : kIdle;
        SetHover(hover);
        // A line's label follows the cursor: only the feedback over the frame is painted again.
        if (hover && hover->m_kind == kKindLine) update();
        StatusText(x, y);
    } else if (m_addPoint || m_routeSketch || m_objectDragging) {
        StatusText(x, y);
    }
}

void CMainAreaMapWnd::leaveEvent(QEvent* event) {
    AreaMapWnd_V::leaveEvent(event);
    // No more moves arrive once the mouse is outside, so the feedback would otherwise stay on the
    // last object.
    SetHover(nullptr);
}

void CMainAreaMapWnd::StatusText(int x, int y) {
    // Without a canvas there is nothing to turn a pixel into a position.
    if (m_canvas.isNull()) return;
    AreaMapFrame_ShowPosition(ScreenToGeo(QPoint(x, y)));
}

void CMainAreaMapWnd::ShowModeHint() {
    if (m_routeSketch && m_addSubMode == kAddRouteSketch) AreaMapSketchTool::ShowHint();
}

void CMainAreaMapWnd::UpdateCursor() {
    if (m_canvas.isNull()) {
        unsetCursor();
        return;
    }
    setCursor(AreaMap_CursorShape(AreaMap_ModeCursor(m_mouseMode, m_addSubMode)));
}

void CMainAreaMapWnd::mousePressEvent(QMouseEvent* event) {
    // The base class goes first and does the general handling; the part below then refines the
    // mode for presses on an object.
    AreaMapWnd_V::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || m_canvas.isNull()) return;
    const bool modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Presses with Ctrl or Shift and those in the area modes are left to the base class.
    if (HoverObject() && !modifiers && !m_areaZoom && !m_areaSelect) {
        SelectAt(event->position().toPoint(), false, false);
        // SelectAt has just picked at this place, so the grabbed point is the one pressed now and
        // not one left from an earlier move.
        if (wivWayPoint_C* grabbed = GrabbedPoint()) {
            m_mouseMode = kPointDrag;
            m_pointDragPending = true;
            // While a point is dragged, the object under the cursor is the placemark it would be
            // dropped on, as the moves find it: the frame kept from here leaves that out, so a
            // drag over open ground paints only the rubber lines over it.
            const QPoint at = event->position().toPoint();
            SetHover(HitTest(at.x(), at.y()));
            Invalidate();
            // The sketch tool takes the point just when it is itself the head of the selection.
            if (Head() == grabbed) m_sketchTool.GrabPoint(grabbed);
            m_sketchTool.HideRubberLines();
        } else {
            m_mouseMode = kObjectPressed;
            m_objectDragging = false;
        }
    }
    UpdateCursor();
}

void CMainAreaMapWnd::mouseMoveEvent(QMouseEvent* event) {
    AreaMapWnd_V::mouseMoveEvent(event);
    // Comes after the base class, whose handling of the move may have changed the mode.
    UpdateCursor();
}

void CMainAreaMapWnd::mouseReleaseEvent(QMouseEvent* event) {
    // A press on an object selected it already; its release is no second click.
    const bool pressedObject = m_mouseMode == kObjectPressed && !m_objectDragging;
    if (pressedObject && event->button() == Qt::LeftButton && Captured()) {
        // The base class is skipped on this path, so the capture it would end must be ended here.
        m_captured = false;
        m_mouseMode = kIdle;
        update();
        return;
    }
    AreaMapWnd_V::mouseReleaseEvent(event);
    m_sketchTool.HideRubberLines();
    if (!m_canvas.isNull() && m_mouseMode == kIdle) setCursor(Qt::OpenHandCursor);
}

void CMainAreaMapWnd::hideEvent(QHideEvent* event) {
    AreaMapWnd_V::hideEvent(event);
    if (IsInfoPopupShown()) HidePopups();
}

void CMainAreaMapWnd::resizeEvent(QResizeEvent* event) {
    AreaMapWnd_V::resizeEvent(event);
    m_buttons.Layout(width());
    if (IsInfoPopupShown()) ShowInfoPopup();
}

void CMainAreaMapWnd::RequestButtonRefresh() {
    m_buttonRefresh.Request();
}

// Collects the state in one place and hands it over whole, so the button helper needs no access to
// the window.
void CMainAreaMapWnd::RefreshButtons() {
    AreaMapButtons::State state;
    state.canvas = !m_canvas.isNull();
    state.project = AreaMapSelection::ActiveDB() != nullptr;
    state.canUndo = UndoMgr_CanUndo();
    state.canRedo = UndoMgr_CanRedo();
    state.areaSelect = m_areaSelect;
    state.canRemove = CanDeleteSelectedObject();
    state.canEditProperties = CanEditProperties();
    m_buttons.Refresh(state);
}

// --- Commands -----------------------------------------------------------------------------------

bool CMainAreaMapWnd::IsCommandEnabled(int id) {
    // Serves the menu and RunCommand. Unknown ids are disabled, and the continue command picks
    // again at the context point while it is tested.
    const bool project = AreaMapSelection::ActiveDB() != nullptr;
    switch (id) {
        case kCmdSplitTrackHere:
        case kCmdDeletePoint:
            return CanSplitTrack();
        case kCmdDeleteSelected:
        case kButtonRemove:
            return CanDeleteSelectedObject();
        case kCmdObjectProperties:
        case kButtonProperty:
            return CanEditProperties();
        case kCmdAddRoute:
        case kCmdStartRouteHere:
            return project && m_map && !m_canvas.isNull();
        case kCmdContinueLine:
            return CanContinueLine();
        case kButtonZoomIn:
        case kButtonZoomOut:
            return !m_canvas.isNull();
        case kButtonUndo:
            return UndoMgr_CanUndo();
        case kButtonRedo:
            return UndoMgr_CanRedo();
        case kButtonAreaSelect:
            return project;
        default:
            return false;
    }
}

void CMainAreaMapWnd::RunCommand(int id) {
    // Checked again here, since an item may have been enabled for a state that has passed.
    if (!IsCommandEnabled(id)) return;
    // What the command does (a mode armed, an edit, the selection) may change the buttons.
    RequestButtonRefresh();
    switch (id) {
        case kCmdSplitTrackHere:
            return OnSplitTrack();
        case kCmdDeletePoint:
            return OnDeletePoint();
        case kCmdDeleteSelected:
        case kButtonRemove:
            return OnDeleteSelectedObject();
        case kCmdObjectProperties:
        case kButtonProperty:
            return OnProperties();
        case kCmdAddRoute:
        case kCmdStartRouteHere:
            return ToggleRouteSketch(id == kCmdStartRouteHere);
        case kCmdContinueLine:
            return OnContinueLine();
        case kButtonZoomIn:
            return ZoomIn();
        case kButtonZoomOut:
            return ZoomOut();
        case kButtonUndo:
            return m_editor.Undo();
        case kButtonRedo:
            return m_editor.Redo();
        case kButtonAreaSelect:
            ToggleAreaSelectMode();
            return UpdateCursor();
        default:
            return;
    }
}

void CMainAreaMapWnd::OnDeletePoint() {
    if (!CanSplitTrack()) return;
    // Picks again where the menu was opened, because the mouse has moved over the menu since; this
    // must happen before the editor takes over.
    OnHover(m_contextPoint.x(), m_contextPoint.y());
    m_editor.DeletePoint();
}

void CMainAreaMapWnd::ToggleAddPoiMode() {
    HidePopups();
    m_addPoint = !m_addPoint;
    m_addSubMode = kAddPoi;
    m_mouseMode = m_addPoint ? kAddPoint : kIdle;
    UpdateCursor();
}

// Shared by starting and continuing a sketch. Flag and mouse mode change together, as OnHover
// reads the one and the cursor the other.
void CMainAreaMapWnd::ToggleSketchMode() {
    m_routeSketch = !m_routeSketch;
    m_addSubMode = kAddRouteSketch;
    m_mouseMode = m_routeSketch ? kRouteSketch : kIdle;
}

void CMainAreaMapWnd::ToggleRouteSketch(bool startHere) {
    ToggleSketchMode();
    // The sketch is restarted when leaving the mode too, so points not yet committed are dropped.
    // Null means that it begins without a first point.
    m_sketchTool.Restart(startHere ? &m_contextPoint : nullptr);
    m_selection.Clear();
    RequestButtonRefresh();
    Invalidate();
    UpdateCursor();
}

bool CMainAreaMapWnd::CanContinueLine() {
    OnHover(m_contextPoint.x(), m_contextPoint.y());
    wivObject_C* head = Head();
    if (!head || head->m_kind != kKindLine) return false;
    // A direction of 0 means that the grabbed point is not an end of this line, so there is
    // nothing to continue from.
    return AreaMapSketchTool::EndDirection(static_cast<wivLine_C*>(head), GrabbedPoint()) != 0;
}

void CMainAreaMapWnd::OnContinueLine() {
    // Repeats the pick made for the enabled check, so that line and grabbed point both belong to
    // the place of the right click.
    OnHover(m_contextPoint.x(), m_contextPoint.y());
    wivObject_C* head = Head();
    if (!head || head->m_kind != kKindLine) return;
    ToggleSketchMode();
    if (!m_sketchTool.ContinueAt(static_cast<wivLine_C*>(head), GrabbedPoint())) return;
    // Let go after ContinueAt has used it as the starting end, not before.
    m_selection.SetGrabbed(nullptr);
    UpdateCursor();
}

void CMainAreaMapWnd::DragMove(const QPoint& point) {
    // The lines are hidden here just when the editor did move the point.
    if (m_editor.MoveGrabbedPoint(point)) m_sketchTool.HideRubberLines();
}

void CMainAreaMapWnd::TrackSketchMouse(int x, int y) {
    // False means there is nothing new to draw, which spares the hit test and the repaint.
    if (!m_sketchTool.MoveCursor(QPoint(x, y))) return;
    SetHover(HitTest(x, y));
    ShowModeHint();
    // The rubber lines are painted over the kept frame, which is rendered again only when the
    // placemark under the cursor changed.
    update();
}

void CMainAreaMapWnd::FinishSketch() {
    // A sketch without a line goes to PlacePoint and nothing is committed.
    if (!m_sketch.GetLine()) {
        PlacePoint(QPoint());
        return;
    }
    m_editor.CommitSketch(m_sketch);
    m_sketchTool.HideRubberLines();
}

void CMainAreaMapWnd::contextMenuEvent(QContextMenuEvent* event) {
    std::vector<MenuItemRes> items = LoadMenuResource(kMenuAreaMapContext);
    // Takes off an outer popup that wraps the whole menu, so that its items stand at the top
    // level.
    if (items.size() == 1 && items.front().popup) items = items.front().items;
    if (items.empty()) return;
    m_contextPoint = event->pos();
    // Has to come before the loop: the enabled state of the items depends on the object selected
    // here.
    SelectAt(m_contextPoint, false, false);
    QMenu menu(this);
    menu.setObjectName(QString::number(kMenuAreaMapContext));
    for (const MenuItemRes& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        // Nested submenus are left out; the menu stays flat.
        if (item.popup) continue;
        QAction* action = menu.addAction(QString::fromStdU16String(item.text));
        const int id = int(item.id);
        action->setObjectName(QString::number(id));
        action->setEnabled(IsCommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    menu.exec(event->globalPos());
}

// --- The program bus ----------------------------------------------------------------------------

void CMainAreaMapWnd::CenterOn(const wivGeoPos& pos, int level) {
    // A position that is infinite or not a number would spoil the view for later conversions, so
    // it is ignored.
    if (!std::isfinite(pos.lon) || !std::isfinite(pos.lat)) return;
    m_viewport->SetView(pos.lon, pos.lat, level, m_viewRect.width(), m_viewRect.height());
    Invalidate();
}

void CMainAreaMapWnd::PruneDeleted() {
    // Repaints just when something did fall out of the selection; callers that need a repaint in
    // any case ask for it themselves.
    if (m_selection.PruneDeleted()) Invalidate();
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
    // Selection, hover and grabbed point are three separate references to project objects, and
    // each has to be dropped.
    m_selection.Clear();
    SetHover(nullptr);
    m_selection.SetGrabbed(nullptr);
    Invalidate();
}

void CMainAreaMapWnd::ShowBoundObject(const CPhoto* photo) {
    // Photos without a bound object leave the view and the selection as they are.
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
    // Unlike a click, a selection from elsewhere is centred, since the object may lie outside the
    // view.
    if (m_map && select.object) ShowObject(select.object, false, false, true);
}

void CMainAreaMapWnd::OnTrackSelect(const EvtTrackSelect& select) {
    if (m_map && select.object) ShowObject(select.object, false, false, true);
}

// Works by kind and id, not by pointer, so it also serves when the object itself is already gone.
void CMainAreaMapWnd::Forget(uint8_t kind, uint32_t id) {
    if (m_selection.Forget(kind, id)) Invalidate();
    m_balloon.Forget(kind, id);
}

void CMainAreaMapWnd::OnDBModified(const EvtDBModified& change) {
    if (!m_map) return;
    switch (change.operation) {
        case kDBModEdited:
            // An edit that names no object may have touched anything, so the selection is not
            // kept.
            if (!change.object) m_selection.Clear();
            break;
        case kDBModLineRemoved:
            // A removal may be told by object, by id or by both, so the two are handled
            // independently; id 0 means none was given.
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
    // A track point without a position (an indoor ride's) moves the view nowhere.
    if (!IsValidLonLat(position.longitude, position.latitude)) return;
    const AreaMapPointF p = GeoToScreenF(position.longitude, position.latitude);
    // Clamped before the conversion, as a value beyond the int range has no defined result: 5e9
    // becomes 1000000, which still lies outside the view and so moves the map.
    if (!m_viewRect.contains(
            QPoint(int(std::clamp(p.x, -1e6, 1e6)), int(std::clamp(p.y, -1e6, 1e6)))))
        SetViewAt(position.longitude, position.latitude, ZoomLevel());
    if (position.wayPoint) {
        m_selection.SetGrabbed(position.wayPoint);
        // The point is grabbed while its whole line becomes the hover object, the same pairing a
        // mouse over the track gives.
        SetHover(wivWayPoint_GetLine(position.wayPoint));
        m_mouseMode = kOverObject;
    }
    Invalidate();
}

void CMainAreaMapWnd::OnZoomTo(const EvtZoomTo& zoom) {
    if (!m_map) return;
    wivGeoPos pos;
    wivGeoPos_Set(pos, zoom.longitude, zoom.latitude, kGeoNoValue);
    // Takes the level from the event, whereas following a position keeps the current one.
    CenterOn(pos, zoom.zoomLevel);
    // The sport maps moved this view: the web map follows it at the next paint.
    m_viewChanged = true;
}
