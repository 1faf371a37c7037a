// The editing side of the project area map window: the right-click menu, the on-map buttons and
// their refresh, the cursors of the mouse modes, the ends of the drags, deletion, splitting and
// the property dialogs. Every change of project data goes through the track command object,
// which records it, keeps undo and announces it; the window gathers objects and positions and
// repaints.
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "app/bar_resources.h"
#include "app/main_wnd_link.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/track_cmd_object.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/status_bar.h"
#include "app/ui/ui_prompts.h"
#include "app/undo_manager.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_popup_info_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "base/x_message_box_params.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/map_panels_link.h"

namespace {

constexpr uint32_t kStrEndLineHint = 79;  // "Double-click to end this line"

// The buttons in the order they are made, with their tips.
struct ButtonDef {
    // One number serves as command id, object name and icon resource, so a button made from this
    // table needs no further mapping.
    int id;
    uint32_t tip;
};
constexpr ButtonDef kButtonDefs[] = {
    {CMainAreaMapWnd::kButtonZoomIn, 335},     {CMainAreaMapWnd::kButtonZoomOut, 336},
    {CMainAreaMapWnd::kButtonUndo, 337},       {CMainAreaMapWnd::kButtonRedo, 338},
    {CMainAreaMapWnd::kButtonAreaSelect, 340}, {CMainAreaMapWnd::kButtonRemove, 339},
    {CMainAreaMapWnd::kButtonProperty, 134},
};
// The row at the top right, from right to left.
constexpr int kButtonRow[] = {CMainAreaMapWnd::kButtonProperty, CMainAreaMapWnd::kButtonRemove,
                              CMainAreaMapWnd::kButtonAreaSelect, CMainAreaMapWnd::kButtonRedo,
                              CMainAreaMapWnd::kButtonUndo};
// Sides and margins are in pixels; LayoutButtons derives both the step between neighbours and the
// place of the row from them.
constexpr int kButtonSide = 20;
constexpr int kButtonMargin = 5;

// The look of the program's cursors.
Qt::CursorShape CursorShapeOf(int resource) {
    switch (resource) {
        case 131:  // area zoom and area selection
        case 142:  // add a placemark
        case 222:  // add a calibration point
        case 237:  // sketch a route
            return Qt::CrossCursor;
        case 132:  // the map or an object in the hand
            return Qt::ClosedHandCursor;
        case 133:  // the hand let go
            return Qt::OpenHandCursor;
        case 135:  // over an object or a button
            return Qt::PointingHandCursor;
        // UpdateCursor passes 0 for modes without a cursor of their own, and that ends here as the
        // arrow.
        default:
            return Qt::ArrowCursor;
    }
}

QIcon IconOf(int id) {
    return QIcon(QString::fromStdString(IconResourcePath(uint32_t(id))));
}

// Shared by all windows of this class and not owned here. It is null until SetPanels is called,
// and OnProperties does nothing while it is.
MapPanelsLink_A* g_panels = nullptr;

}  // namespace

void CMainAreaMapWnd::SetPanels(MapPanelsLink_A* panels) {
    g_panels = panels;
}

// Raises m_busy while act changes project data. The flag is a plain bool and no counter, so calls
// must not be nested: the inner one would lower it while the outer change is still running.
template <class Act>
void CMainAreaMapWnd::RunBusy(Act act) {
    m_busy = true;
    act();
    m_busy = false;
}

// --- Buttons and cursors -------------------------------------------------------------------------

void CMainAreaMapWnd::CreateButtons() {
    for (const ButtonDef& def : kButtonDefs) {
        auto* button = new QToolButton(this);
        // The object name is the key by which Button() finds the button again, so it has to stay
        // the plain decimal id.
        button->setObjectName(QString::number(def.id));
        button->setAutoRaise(true);
        button->setFixedSize(kButtonSide, kButtonSide);
        const int iconSide = def.id == kButtonZoomIn || def.id == kButtonZoomOut ? 20 : 16;
        button->setIconSize(QSize(iconSide, iconSide));
        button->setIcon(IconOf(def.id));
        button->setCursor(CursorShapeOf(135));
        // A click leaves the keyboard focus where it was, so keys go on reaching the widget that
        // had them.
        button->setFocusPolicy(Qt::NoFocus);
        const int id = def.id;
        connect(button, &QToolButton::clicked, this, [this, id] { RunCommand(id); });
        m_buttons.push_back(button);
    }
    // The tips are set by looking the buttons up, so this must come after the loop. Being
    // separate, it can run again to replace the texts.
    SetButtonTips();
    m_buttonTimer = new QTimer(this);
    m_buttonTimer->setObjectName(QString::number(kButtonTimerId));
    m_buttonTimer->setInterval(kButtonTimerMs);
    connect(m_buttonTimer, &QTimer::timeout, this, &CMainAreaMapWnd::OnButtonTimer);
    // Called directly once, which gives the buttons their first state and also starts the timer.
    OnButtonTimer();
}

// Searches by object name and returns null for an id that has no button, such as a menu command.
QAbstractButton* CMainAreaMapWnd::Button(int id) const {
    for (QAbstractButton* button : m_buttons)
        if (button->objectName() == QString::number(id)) return button;
    return nullptr;
}

void CMainAreaMapWnd::SetButtonTips() {
    for (const ButtonDef& def : kButtonDefs) {
        if (QAbstractButton* button = Button(def.id)) button->setToolTip(LocalizedText(def.tip));
    }
}

// The zoom buttons stand in a column at the left. The others go leftwards from the right edge in
// steps of 21 pixels (5 / 5 + 20): in a window 300 wide they start at 275, 254, 233, 212 and 191,
// which leaves 5 pixels free at the right.
void CMainAreaMapWnd::LayoutButtons() {
    if (QAbstractButton* in = Button(kButtonZoomIn)) in->move(20, 20);
    if (QAbstractButton* out = Button(kButtonZoomOut)) out->move(20, 45);
    int left = width() - 25;
    for (int id : kButtonRow) {
        if (QAbstractButton* button = Button(id)) button->move(left, kButtonMargin);
        left -= kButtonMargin / 5 + kButtonSide;
    }
}

// Polls the state instead of being told of changes. The timer is stopped first and started again
// at the end, so the interval counts from the end of one refresh to the next.
void CMainAreaMapWnd::OnButtonTimer() {
    if (!m_buttonTimer) return;
    m_buttonTimer->stop();
    const bool project = ActiveDB() != nullptr;
    const bool canvas = !m_canvas.isNull();
    // The lookups from here on are not checked for null: they rely on CreateButtons having made
    // the whole table before it created the timer.
    Button(kButtonZoomIn)->setEnabled(canvas);
    Button(kButtonZoomOut)->setEnabled(canvas);
    Button(kButtonUndo)->setEnabled(UndoMgr_CanUndo());
    Button(kButtonRedo)->setEnabled(UndoMgr_CanRedo());
    QAbstractButton* area = Button(kButtonAreaSelect);
    area->setEnabled(project);
    const int icon = m_areaSelect ? kIconAreaSelectOn : kButtonAreaSelect;
    // The icon is loaded again only when it changes, not on each tick. On the first call the
    // property is unset and reads as 0, so the icon is set then.
    if (area->property("iconId").toInt() != icon) {
        area->setIcon(IconOf(icon));
        area->setProperty("iconId", icon);
    }
    Button(kButtonRemove)->setEnabled(CanDeleteSelectedObject());
    Button(kButtonProperty)->setEnabled(CanEditProperties());
    m_buttonTimer->start();
}

void CMainAreaMapWnd::UpdateCursor() {
    if (m_canvas.isNull()) {
        // Without a map picture the window has no cursor of its own and shows its parent's.
        unsetCursor();
        return;
    }
    int resource = 0;
    switch (m_mouseMode) {
        case kPanning:
        case kObjectPressed:
            resource = 132;
            break;
        case kAreaZoom:
        case kAreaSelect:
            resource = 131;
            break;
        case kAddPoint:
            // The three add modes keep separate resource numbers, although CursorShapeOf gives the
            // cross for each of them.
            resource = m_addSubMode == kAddPoi ? 142 : m_addSubMode == kAddCalibPoint ? 222 : 131;
            break;
        case kRouteSketch:
            resource = 237;
            break;
        case kPointDrag:
            resource = 132;
            break;
        case kOverObject:
            resource = 135;
            break;
        default:
            break;
    }
    setCursor(CursorShapeOf(resource));
}

void CMainAreaMapWnd::resizeEvent(QResizeEvent* event) {
    AreaMapWnd_V::resizeEvent(event);
    // The button row hangs on the right edge, so a new width moves it.
    LayoutButtons();
    if (IsInfoPopupShown()) ShowInfoPopup();
}

// --- Commands ------------------------------------------------------------------------------------

bool CMainAreaMapWnd::IsCommandEnabled(int id) {
    // Decides for menu items and buttons alike. It can't be const, because CanContinueLine picks
    // again under the context point. Ids it doesn't know count as disabled, which makes RunCommand
    // ignore them.
    const bool project = ActiveDB() != nullptr;
    switch (id) {
        case kCmdSplitTrackHere:
            return CanSplitTrack();
        case kCmdDeletePoint:
            return CanDeletePoint();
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
    // Asked again at the moment of running, since the state may have changed after the item or
    // button was last shown as enabled.
    if (!IsCommandEnabled(id)) return;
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
            return ToggleRouteSketch(false);
        case kCmdStartRouteHere:
            return ToggleRouteSketch(true);
        case kCmdContinueLine:
            return OnContinueLine();
        case kButtonZoomIn:
            return ZoomIn();
        case kButtonZoomOut:
            return ZoomOut();
        case kButtonUndo:
            // Undo and redo change project data too, so they run under the busy flag like the
            // edits, and the repaint follows after it is lowered.
            RunBusy([] { UndoMgr_Undo(); });
            return Invalidate();
        case kButtonRedo:
            RunBusy([] { UndoMgr_Redo(); });
            return Invalidate();
        case kButtonAreaSelect:
            ToggleAreaSelectMode();
            return UpdateCursor();
        default:
            return;
    }
}

bool CMainAreaMapWnd::CanSplitTrack() const {
    // Exactly one track point must be selected. Head() is asked as well because the kind in the
    // reference alone does not prove that there is still an object behind it.
    return m_selection.size() == 1 && m_selection.front().kind == kKindWP && Head();
}

void CMainAreaMapWnd::OnSplitTrack() {
    if (!CanSplitTrack()) return;
    // The cast holds because CanSplitTrack has just checked the kind.
    auto* wp = static_cast<wivWayPoint_C*>(Head());
    RunBusy([wp] { trackCmdObj_C::Instance()->SplitTrack(wp); });
    Invalidate();
}

bool CMainAreaMapWnd::CanDeletePoint() const {
    return CanSplitTrack();
}

void CMainAreaMapWnd::OnDeletePoint() {
    if (!CanDeletePoint()) return;
    // The mouse has since moved to the menu item, so the hover state is brought back to the place
    // of the right click before the selection is read.
    OnHover(m_contextPoint.x(), m_contextPoint.y());
    std::vector<wivObject_C*> objects = Selection();
    RunBusy([&objects] { trackCmdObj_C::Instance()->RemoveObjects(objects); });
    // The grabbed point may be the one just removed, so the reference is dropped before AfterEdit
    // looks at what is left.
    m_grabbed = Ref();
    AfterEdit();
}

bool CMainAreaMapWnd::CanDeleteSelectedObject() const {
    return ActiveDB() && !Selection().empty();
}

void CMainAreaMapWnd::OnDeleteSelectedObject() {
    std::vector<wivObject_C*> objects = Selection();
    if (!ActiveDB() || objects.empty()) return;
    // Track points go without a question, other kinds need an OK. The first object alone decides,
    // so a selection that begins with a track point is removed unasked.
    if (objects.front()->m_kind != kKindWP &&
        Prompts().Message(this, LocalizedText(kStrAskDeleteSelection),
                          kXmbOkCancel | kXmbIconQuestion) != kXmbIdOk)
        return;
    // The answer may have taken time: what was deleted meanwhile is no longer in the list.
    objects = Selection();
    RunBusy([&objects] { trackCmdObj_C::Instance()->RemoveObjects(objects); });
    AfterEdit();
}

void CMainAreaMapWnd::OnDeleteKey() {
    // Kind 0 marks an empty reference, that is, no track point is held.
    if (m_grabbed.kind != 0) {
        // The first Delete lets go of the track point; only a second one removes.
        m_grabbed = Ref();
        Invalidate();
        return;
    }
    OnDeleteSelectedObject();
}

bool CMainAreaMapWnd::CanEditProperties() const {
    wivObject_C* head = Head();
    // Properties exist here for placemarks alone, which is also what allows the cast in
    // OnProperties.
    return ActiveDB() && head && head->m_kind == kKindPOI;
}

void CMainAreaMapWnd::OnProperties() {
    if (!CanEditProperties() || !g_panels) return;
    g_panels->EditProperties(static_cast<wivPOI_C*>(Head()));
    // The dialog may have changed what the map draws of the placemark, such as its look.
    Invalidate();
}

// The same call switches the mode on and off. The mouse mode has to follow m_addPoint, or the
// cursor would show a mode that is no longer armed.
void CMainAreaMapWnd::ToggleAddPoiMode() {
    HidePopups();
    m_addPoint = !m_addPoint;
    m_addSubMode = kAddPoi;
    m_mouseMode = m_addPoint ? kAddPoint : kIdle;
    UpdateCursor();
}

// A second call leaves the mode and discards the points gathered so far: the sketch is cleared in
// both directions and nothing is committed here.
void CMainAreaMapWnd::ToggleRouteSketch(bool startHere) {
    m_routeSketch = !m_routeSketch;
    m_addSubMode = kAddRouteSketch;
    m_mouseMode = m_routeSketch ? kRouteSketch : kIdle;
    m_sketch.Clear();
    ClearSelection();
    // Must come after Clear(), which would otherwise take the first point away again.
    if (startHere) m_sketch.AddPoint({m_contextPoint.x(), m_contextPoint.y()}, nullptr);
    // No rubber line is drawn until the next mouse move gives it a cursor position.
    m_rubberShown = false;
    Invalidate();
    UpdateCursor();
}

bool CMainAreaMapWnd::CanContinueLine() {
    // The test has a side effect: it refreshes hover and grabbed point at the place of the right
    // click, because the mouse may be elsewhere by now.
    OnHover(m_contextPoint.x(), m_contextPoint.y());
    wivObject_C* head = Head();
    wivWayPoint_C* grabbed = GrabbedPoint();
    if (!head || head->m_kind != kKindLine || !grabbed) return false;
    auto* line = static_cast<wivLine_C*>(head);
    // Only the two ends can be continued; a point in the middle of the line leaves the command
    // disabled.
    return grabbed == wivLine_GetFirstWayPoint(line) || grabbed == wivLine_GetLastWayPoint(line);
}

void CMainAreaMapWnd::OnContinueLine() {
    OnHover(m_contextPoint.x(), m_contextPoint.y());
    wivObject_C* head = Head();
    if (!head || head->m_kind != kKindLine) return;
    auto* line = static_cast<wivLine_C*>(head);
    m_routeSketch = !m_routeSketch;
    m_addSubMode = kAddRouteSketch;
    m_mouseMode = m_routeSketch ? kRouteSketch : kIdle;
    wivWayPoint_C* grabbed = GrabbedPoint();
    int direction = 0;
    // The first point is tested before the last, so on a line where both are the same point the
    // new points are put in front.
    if (grabbed && grabbed == wivLine_GetFirstWayPoint(line)) {
        direction = RouteSketch::kPrepend;
    } else if (grabbed && grabbed == wivLine_GetLastWayPoint(line)) {
        direction = RouteSketch::kAppend;
    } else {
        return;
    }
    m_sketch.ContinueLine(line, nullptr, direction);
    // The point is let go here; a reference left behind would make the next Delete key merely
    // release it.
    m_grabbed = Ref();
    m_rubberShown = false;
    UpdateCursor();
}

// --- The ends of the drags -------------------------------------------------------------------

void CMainAreaMapWnd::DropObject(const QPoint& point) {
    wivObject_C* head = Head();
    if (!head) return;
    const wivGeoPos pos = ScreenToGeo(point);
    // The position is captured by reference, which is fine because RunBusy calls the lambda before
    // it returns.
    RunBusy([head, &pos] { trackCmdObj_C::Instance()->MoveObject(head, pos); });
    Invalidate();
}

void CMainAreaMapWnd::DragMove(const QPoint& point) {
    wivWayPoint_C* wp = GrabbedPoint();
    if (!wp) return;
    CWaitCursor wait;
    // Dropped on a placemark, the point takes the placemark's own position.
    wivObject_C* poi = HitTest(point.x(), point.y());
    // The cast relies on HitTest finding placemarks and nothing else. Taking over the stored
    // position, not the mouse's, makes both coincide exactly instead of to the nearest pixel.
    const wivGeoPos pos = poi ? wivPOI_GetGeoPos(static_cast<wivPOI_C*>(poi)) : ScreenToGeo(point);
    RunBusy([wp, &pos] { trackCmdObj_C::Instance()->MoveObject(wp, pos); });
    m_rubberShown = false;
    AfterEdit();
}

void CMainAreaMapWnd::FinishSketch() {
    // Without a line to write to, the sketch ends in PlacePoint, which makes nothing, so the
    // project stays unchanged.
    if (!m_sketch.GetLine()) {
        PlacePoint(QPoint());
        return;
    }
    CWaitCursor wait;
    RunBusy([this] { m_sketch.CommitToLine(); });
    m_rubberShown = false;
    AfterEdit();
}

bool CMainAreaMapWnd::PlacePoint(const QPoint&) {
    // No mode makes an object from a click in this window.
    return false;
}

void CMainAreaMapWnd::AfterEdit() {
    // Pruning comes first: the popup refresh below starts from Head(), which must not lead to an
    // object the edit removed.
    PruneDeleted();
    Invalidate();
    RefreshInfoPopup();
    CProjectMgr::g_PrjMgr().NotifyView(true);
}

void CMainAreaMapWnd::RefreshInfoPopup() {
    wivObject_C* head = Head();
    if (!head || !m_popup) return;
    // Read before Hide(), which changes the answer. The popup is then built anew by the object's
    // own handler, and the old state tells it whether to show it.
    const bool shown = m_popup->IsShown();
    if (shown) m_popup->Hide();
    if (auto hdl = wivObjHdlPtr(head)) hdl->ShowPopup(*this, shown);
}

// --- Rubber lines --------------------------------------------------------------------------------

void CMainAreaMapWnd::TrackSketchMouse(int x, int y) {
    const QPoint at(x, y);
    // Repeated events at one place cost nothing. After the lines were hidden the same place counts
    // as new, so they come back.
    if (m_rubberShown && at == m_rubberCursor) return;
    SetHover(RefOf(HitTest(x, y)));
    m_rubberCursor = at;
    m_rubberShown = true;
    ShowModeHint();
    // The rubber lines are painted over the kept frame, which is rendered again only when the
    // placemark under the cursor changed.
    update();
}

void CMainAreaMapWnd::ShowModeHint() {
    if (!m_routeSketch || m_addSubMode != kAddRouteSketch) return;
    // The cast gives null when there is no main window yet or it is of another type; the hint is
    // then left out.
    auto* frame = dynamic_cast<CMainFrame*>(GetMainWndIfCreated());
    CMyStatusBar* bar = frame ? frame->StatusBar() : nullptr;
    const QString hint = LocalizedText(kStrEndLineHint);
    // This runs on mouse moves, so the pane is written only when its text differs.
    if (bar && bar->PaneText(0) != hint) bar->SetPaneText(0, hint);
}

void CMainAreaMapWnd::DrawRubberLines(QPainter& dc) {
    if (!m_rubberShown || (m_mouseMode != kRouteSketch && m_mouseMode != kPointDrag)) return;
    const SketchPoint cursor{m_rubberCursor.x(), m_rubberCursor.y()};
    const std::vector<RouteSketch::Segment> segments = m_sketch.RubberSegments(cursor);
    if (segments.empty()) return;
    // Blue is for a new sketch, which has no line yet. When a line is continued or changed, its
    // style's colour replaces it; the alpha is read but not used, so the dots are opaque.
    QColor colour(0, 0, 255);
    if (wivLine_C* line = m_sketch.GetLine()) {
        uint8_t r = 0, g = 0, b = 255, a = 255;
        if (wivVStyle_C* style = wivLine_GetVStyle(line)) wivVStyle_GetColor(style, &r, &g, &b, &a);
        colour = QColor(r, g, b);
    }
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(colour, 3, Qt::DotLine));
    for (const RouteSketch::Segment& s : segments)
        dc.drawLine(QPoint(s.from.x, s.from.y), QPoint(s.to.x, s.to.y));
    // Restored before the marker is drawn, so that the dotted pen does not carry over to it.
    dc.restore();
    if (m_sketch.GetMode() == RouteSketch::kMovePoint && m_sketch.GetLine())
        DrawVertexMarker(dc, AreaMapPointF{double(cursor.x), double(cursor.y)}, true, false);
}

// --- The right-click menu ------------------------------------------------------------------------

void CMainAreaMapWnd::contextMenuEvent(QContextMenuEvent* event) {
    std::vector<MenuItemRes> items = LoadMenuResource(kMenuContext);
    // A resource may wrap the whole menu in one popup; that outer level is taken off so its items
    // appear directly.
    if (items.size() == 1 && items.front().popup) items = items.front().items;
    if (items.empty()) return;
    // Kept for the commands, which run when the mouse is already over the menu. Start here,
    // continue and delete point all work from this place.
    m_contextPoint = event->pos();
    // The selection must be made before the items are added, because IsCommandEnabled judges them
    // by it.
    SelectAt(m_contextPoint, false, false);
    QMenu menu(this);
    menu.setObjectName(QString::number(kMenuContext));
    for (const MenuItemRes& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (item.popup) continue;
        QAction* action = menu.addAction(QString::fromStdU16String(item.text));
        const int id = int(item.id);
        action->setObjectName(QString::number(id));
        action->setEnabled(IsCommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    // Blocks until the menu closes, so the menu can live on the stack; a chosen command runs
    // through its triggered signal before this returns.
    menu.exec(event->globalPos());
}
