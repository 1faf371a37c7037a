// CMainAreaMapWnd: the project's area map window. It wires the parts that do the work to the
// view's mouse handling, its commands and the program bus:
//   the selection, hover object and grabbed point     AreaMapSelection (areamap/)
//   which objects are shown                           AreaMapVisibility (areamap/)
//   drawing the objects through their presenters      AreaMapObjectPainter
//   the object under a point                          AreaMapObjectPicker
//   the edits of the project                          AreaMapEditor
//   the route sketch as it is drawn                   AreaMapSketchTool
//   the buttons on the map, the cursors               AreaMapButtons, area_map_cursors.h
//     (brought up to date on what changes them: the project, a log read, the map and its
//     picture, the selection here or in another pane, an edit, the undo history, a command of
//     the window; never by polling)
//   the balloon of the current object                 AreaMapBalloon
//   the status bar and the web map                    area_map_frame_link.h
// Other panes follow its selection through the program bus, and it follows theirs.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

#include "app/photo_events.h"
#include "app/resource_ids.h"
#include "app/undo_manager.h"
#include "app/view_events.h"
#include "areamap/area_map_selection.h"
#include "areamap/area_map_visibility.h"
#include "areamap/ui/area_map_balloon.h"
#include "areamap/ui/area_map_buttons.h"
#include "areamap/ui/area_map_editor.h"
#include "areamap/ui/area_map_object_painter.h"
#include "areamap/ui/area_map_object_picker.h"
#include "areamap/ui/area_map_sketch_tool.h"
#include "areamap/ui/area_map_view.h"
#include "base/ui/posted_pass.h"
#include "store/projects/program_events.h"

class CObjPopupInfoWnd;
class MapPanelsLink_A;
class QAbstractButton;
struct AppViewOptions;
struct wivLine_C;
struct wivObject_C;
struct wivWayPoint_C;

class CMainAreaMapWnd : public AreaMapWnd_V {
    Q_OBJECT

  public:
    // Label colours.
    static constexpr QRgb kLabelColour = 0xFF000080;
    static constexpr QRgb kHoverColour = 0xFF800000;
    static constexpr QRgb kHaloColour = 0xFFFFFFFF;

    // The commands of the right-click menu, by the window's names for those callers use
    // (app/resource_ids.h numbers them).
    static constexpr int kCmdSplitTrackHere = ::kCmdSplitTrackAtPoint;
    static constexpr int kCmdDeletePoint = ::kCmdDeletePoint;
    static constexpr int kCmdDeleteSelected = ::kCmdDeleteSelected;
    static constexpr int kCmdObjectProperties = ::kCmdObjectProperties;
    static constexpr int kButtonZoomIn = AreaMapButtons::kZoomIn;
    static constexpr int kButtonZoomOut = AreaMapButtons::kZoomOut;
    static constexpr int kButtonUndo = AreaMapButtons::kUndo;
    static constexpr int kButtonRedo = AreaMapButtons::kRedo;
    static constexpr int kButtonAreaSelect = AreaMapButtons::kAreaSelect;
    static constexpr int kButtonRemove = AreaMapButtons::kRemove;
    static constexpr int kButtonProperty = AreaMapButtons::kProperty;
    // Add sub-modes.
    enum { kAddPoi = 1, kAddRouteSketch = 2, kAddCalibPoint = 3 };

    explicit CMainAreaMapWnd(QWidget* parent);
    ~CMainAreaMapWnd() override;

    // The panels whose dialogs show a placemark's or a destination's properties; the program
    // sets them once (null: Properties shows nothing).
    static void SetPanels(MapPanelsLink_A* panels) { AreaMapEditor::SetPanels(panels); }

    // The editing commands. Each does nothing when its state says it cannot be chosen.
    bool IsCommandEnabled(int id);
    // Runs the command of the menu or a button.
    void RunCommand(int id);
    bool CanSplitTrack() const override { return m_editor.CanSplitTrack(); }
    void OnSplitTrack() override { m_editor.SplitTrack(); }
    bool CanDeleteSelectedObject() const override { return m_editor.CanDeleteSelection(); }
    void OnDeleteSelectedObject() override { m_editor.DeleteSelection(); }
    bool CanEditProperties() const override { return m_editor.CanEditProperties(); }
    void OnProperties() override { m_editor.EditProperties(); }
    void ToggleAddPoiMode() override;
    // The on-map buttons by id; null for another id.
    QAbstractButton* Button(int id) const { return m_buttons.Button(id); }
    // The buttons' tips in the UI language.
    void SetButtonTips() { m_buttons.SetTips(); }
    // The buttons brought up to date now: Zoom In and Zoom Out follow the picture, Undo and Redo
    // the undo history, Remove and Property the selection, Area Selection the project and its
    // mode.
    void RefreshButtons();
    // RefreshButtons once the events under way are done; one pass however many ask for it.
    void RequestButtonRefresh();

    // The picture and the map, as the base sets them; the buttons follow.
    void Reset() override;
    bool LoadMapImage(const std::u16string& path, bool keepFailed) override;
    void CreateBlankImage() override;
    void SetMapObject(wivMap_C* map) override;

    // The factory of the main window's area map panes.
    static FramePane_A* Create(CTabPageWnds* container, QWidget* parent);

    void AfterViewChange() override { update(); }
    void UpdateStatus() override {}

    // The area map shows the position at the level (the web map moved).
    void CenterOn(const wivGeoPos& pos, int level) override;
    // Only this line and no placemark (report windows); null shows everything.
    void SetSingleLine(wivLine_C* line);

    // What the window shows now, by its map, its single line and the view options.
    AreaMapVisibility Visibility() const;
    bool IsObjectShown(const wivObject_C* object) const { return Visibility().IsShown(object); }
    // The object at the window point: a placemark or calibration point before a line, a track
    // point of a line instead of the line (it becomes the grabbed point). Null when none is
    // within 4 pixels.
    wivObject_C* PickAt(int x, int y);
    // The nearest shown placemark within 8 pixels.
    wivObject_C* HitTest(int x, int y) { return m_picker.HitTest(x, y); }
    // Selects the object (null clears): shift selects the track points between the current
    // one and it, control adds or removes it. False for an object this window hides.
    bool ShowObject(wivObject_C* object, bool control, bool shift, bool centre);
    void BringSelectionIntoView();

    // What the presenters ask for: the outlined labels and the placemarks a line refers to.
    void DrawOutlinedText(QPainter& dc, const QPointF& pos, const std::u16string& text,
                          int fontIndex, const QColor& colour, const QColor& halo) {
        m_painter.DrawOutlinedText(dc, pos, text, fontIndex, colour, halo);
    }
    // Where DrawOutlinedText draws the text, its halo included.
    QRectF OutlinedTextRect(const QPointF& pos, const std::u16string& text, int fontIndex) const {
        return m_painter.OutlinedTextRect(pos, text, fontIndex);
    }
    void DrawLinkedObject(QPainter& dc, wivObject_C* object, bool withLabel, bool emphasised) {
        m_painter.DrawLinkedObject(dc, object, withLabel, emphasised);
    }
    const QFont& LabelFont(int index) const { return m_painter.LabelFont(index); }

    // What the presenters and tests read.
    std::vector<wivObject_C*> Selection() const { return m_selection.Objects(); }
    wivObject_C* Head() const { return m_selection.Head(); }
    wivObject_C* HoverObject() const { return m_selection.Hover(); }
    wivWayPoint_C* GrabbedPoint() const { return m_selection.Grabbed(); }
    const AppViewOptions& ViewOptions() const;
    // Where the cursor is, in window pixels; false when it is outside the window.
    bool CursorPos(QPoint* point) const;
    // The balloon of the current object.
    CObjPopupInfoWnd* Popup() { return m_balloon.Popup(); }
    bool IsInfoPopupShown() const { return m_balloon.IsShown(); }
    void ShowInfoPopup();
    void HidePopups() override { m_balloon.Hide(); }
    void RefreshInfoPopup() { m_balloon.Refresh(Head()); }
    // Paints (and sends the view to the web map) only as the selected page of its tab container.
    bool IsActivePage() const;
    // The status bar's coordinate pane.
    void StatusText(int x, int y);

  protected:
    void OnHover(int x, int y) override;
    void SelectAt(const QPoint& point, bool control, bool shift) override;
    int SelectInRect(const QRect& rect) override;
    void DrawObjects(QPainter& painter, const QRect& rect) override {
        m_painter.DrawObjects(painter, rect);
    }
    void DrawSketchLine(QPainter& painter, const QRect&) override {
        m_painter.DrawSketchLine(painter);
    }
    void RenderFrame(QPainter& painter, const QRect& rect) override;
    void DrawOverlay(QPainter& painter) override;
    void OnViewPainted() override;
    void AfterAreaZoom() override { update(); }

    void OnDeleteKey() override { m_editor.DeleteKey(); }
    void DropObject(const QPoint& point) override { m_editor.MoveHead(point); }
    void DragMove(const QPoint& point) override;
    // No mode makes an object from a click in this window.
    bool PlacePoint(const QPoint&) override { return false; }
    void TrackSketchMouse(int x, int y) override;
    wivObject_C* SketchHitTest(int x, int y) override { return HitTest(x, y); }
    void FinishSketch() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // The object under the mouse; a change renders the kept frame again.
    void SetHover(const wivObject_C* object);
    void PruneDeleted();
    // The selection emptied and nothing pressed (a click on empty map).
    void Deselect();
    // The status bar's hint while a route is sketched.
    void ShowModeHint();
    // The cursor of the mouse mode.
    void UpdateCursor();
    void OnDeletePoint();
    bool CanContinueLine();
    void OnContinueLine();
    // Route sketch armed or disarmed.
    void ToggleSketchMode();
    // Arms or disarms the route sketch (with the context point as its first point).
    void ToggleRouteSketch(bool startHere);

    // The program bus.
    void OnProjectChange(const EvtProjectChange&) { Repaint(); }
    void OnProjectClose(const EvtProjectClose&);
    void OnLogChange(const EvtLogChange&) { Repaint(); }
    // The object bound to the current photo, or to the photo chosen, is selected and shown.
    void OnPhotoChange(const EvtPhotoChange&);
    void OnPhotoSelect(const EvtPhotoSelect& select);
    void ShowBoundObject(const CPhoto* photo);
    void OnUnitChange(const EvtUnitChange&) { Repaint(); }
    void OnDestinationFileImport(const EvtDestinationFileImport&) { Repaint(); }
    void OnObjectSelect(const EvtObjectSelect& select);
    void OnTrackSelect(const EvtTrackSelect& select);
    void OnDBModified(const EvtDBModified& change);
    // Forgets what goes with the deleted object (a line's track points with it).
    void Forget(uint8_t kind, uint32_t id);
    void OnPositionChange(const EvtPositionChange& position);
    void OnZoomTo(const EvtZoomTo& zoom);
    void Repaint();
    // An event that may change what the buttons show.
    template <class Event>
    void OnButtonStateChange(const Event&) {
        RequestButtonRefresh();
    }

    AreaMapSelection m_selection;
    AreaMapObjectPainter m_painter{*this};
    AreaMapObjectPicker m_picker{*this};
    AreaMapEditor m_editor{*this, m_selection};
    AreaMapSketchTool m_sketchTool{m_sketch};
    AreaMapButtons m_buttons;
    AreaMapBalloon m_balloon{*this};
    bool m_hasSingleLine = false;
    uint32_t m_singleLineId = 0;
    int m_addSubMode = 0;
    QPoint m_contextPoint;
    CEventListener<&CMainAreaMapWnd::OnProjectChange, &CMainAreaMapWnd::OnProjectClose,
                   &CMainAreaMapWnd::OnLogChange, &CMainAreaMapWnd::OnPhotoChange,
                   &CMainAreaMapWnd::OnPhotoSelect, &CMainAreaMapWnd::OnUnitChange,
                   &CMainAreaMapWnd::OnDestinationFileImport, &CMainAreaMapWnd::OnObjectSelect,
                   &CMainAreaMapWnd::OnTrackSelect, &CMainAreaMapWnd::OnDBModified,
                   &CMainAreaMapWnd::OnPositionChange, &CMainAreaMapWnd::OnZoomTo>
        m_events{this};
    // What the buttons follow on the bus, its own selections included.
    CEventListener<&CMainAreaMapWnd::OnButtonStateChange<EvtProjectChange>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtProjectClose>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtLogChange>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtPhotoChange>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtPhotoSelect>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtObjectSelect>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtTrackSelect>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtDBModified>,
                   &CMainAreaMapWnd::OnButtonStateChange<EvtUndoChange>>
        m_buttonEvents{this};
    PostedPass m_buttonRefresh{this, [this] { RefreshButtons(); }};
};
