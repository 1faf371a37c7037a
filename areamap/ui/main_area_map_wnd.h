// CMainAreaMapWnd: the project's area map window. It draws the project's lines, track points and
// placemarks over the raster maps through the presenters, picks and selects objects (other panes
// follow through the program bus, and it follows theirs), gives hover feedback, writes the
// cursor's position to the status bar, and keeps the web map on its view.
//
// The selection, the hover object and the grabbed track point are kept by kind and id and looked
// up in the open project when used: an object deleted meanwhile is simply gone, never read after
// it was freed.
#pragma once

#include <QFont>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/photo_events.h"
#include "areamap/ui/area_map_view.h"
#include "store/projects/program_events.h"

class CObjPopupInfoWnd;
class MapPanelsLink_A;
class QAbstractButton;
class QMenu;
class QTimer;
class wivObjHdl_V;
struct AppViewOptions;
struct wivLine_C;
struct wivObject_C;
struct wivProjectDB;
struct wivWayPoint_C;

class CMainAreaMapWnd : public AreaMapWnd_V {
    Q_OBJECT

  public:
    // Label colours.
    static constexpr QRgb kLabelColour = 0xFF000080;
    static constexpr QRgb kHoverColour = 0xFF800000;
    static constexpr QRgb kHaloColour = 0xFFFFFFFF;
    // Pick rectangles: half their side.
    static constexpr int kPickHalf = 4;
    static constexpr int kHitTestHalf = 8;

    // The right-click menu and the commands of the window (the menu's, the sketch commands the
    // program offers on no menu, and the on-map buttons').
    static constexpr int kMenuContext = 167;
    static constexpr int kCmdSplitTrackHere = 33021;
    static constexpr int kCmdDeletePoint = 32961;
    static constexpr int kCmdDeleteSelected = 32956;
    static constexpr int kCmdObjectProperties = 32849;
    static constexpr int kCmdAddRoute = 32955;
    static constexpr int kCmdStartRouteHere = 32958;
    static constexpr int kCmdContinueLine = 32960;
    static constexpr int kButtonZoomIn = 144;
    static constexpr int kButtonZoomOut = 133;
    static constexpr int kButtonUndo = 333;
    static constexpr int kButtonRedo = 332;
    static constexpr int kButtonAreaSelect = 336;
    static constexpr int kButtonRemove = 334;
    static constexpr int kButtonProperty = 315;
    // The area selection button's icon while the mode is armed.
    static constexpr int kIconAreaSelectOn = 337;
    // The timer that brings the buttons up to date, and its period.
    static constexpr int kButtonTimerId = 556;
    static constexpr int kButtonTimerMs = 500;
    // Add sub-modes.
    enum { kAddPoi = 1, kAddRouteSketch = 2, kAddCalibPoint = 3 };

    explicit CMainAreaMapWnd(QWidget* parent);
    ~CMainAreaMapWnd() override;

    // The panels whose dialogs show a placemark's or a destination's properties; the program
    // sets them once (null: Properties shows nothing).
    static void SetPanels(MapPanelsLink_A* panels);

    // The editing commands. Each does nothing when its state says it cannot be chosen.
    bool IsCommandEnabled(int id);
    // Runs the command of the menu or a button.
    void RunCommand(int id);
    bool CanSplitTrack() const override;
    void OnSplitTrack() override;
    bool CanDeleteSelectedObject() const override;
    void OnDeleteSelectedObject() override;
    bool CanEditProperties() const override;
    void OnProperties() override;
    void ToggleAddPoiMode() override;
    // The on-map buttons by id; null for another id.
    QAbstractButton* Button(int id) const;
    // The buttons' tips in the UI language.
    void SetButtonTips();
    // The refresh of the buttons (the timer's tick): Undo and Redo follow the undo history,
    // Remove and Property the selection, Area Selection its mode.
    void OnButtonTimer();
    QTimer* ButtonTimer() const { return m_buttonTimer; }
    int AddSubMode() const { return m_addSubMode; }

    // The factory of the main window's area map panes.
    static FramePane_A* Create(CTabPageWnds* container, QWidget* parent);

    void Reset() override;
    void AfterViewChange() override { update(); }
    void UpdateStatus() override {}

    // The area map shows the position at the level (the web map moved).
    void CenterOn(const wivGeoPos& pos, int level) override;
    // Only this line and no placemark (report windows); null shows everything.
    void SetSingleLine(wivLine_C* line);

    bool IsObjectShown(const wivObject_C* object) const;
    // The object at the window point: a placemark or calibration point before a line, a track
    // point of a line instead of the line (it becomes the grabbed point). Null when none is
    // within 4 pixels.
    wivObject_C* PickAt(int x, int y);
    // The nearest shown placemark within 8 pixels.
    wivObject_C* HitTest(int x, int y);
    // Selects the object (null clears): shift selects the track points between the current
    // one and it, control adds or removes it. False for an object this window hides.
    bool ShowObject(wivObject_C* object, bool control, bool shift, bool centre);
    void BringSelectionIntoView();

    // The label text with a one-pixel halo, its top-left corner at the position moved by the
    // font index.
    void DrawOutlinedText(QPainter& dc, const QPointF& pos, const std::u16string& text,
                          int fontIndex, const QColor& colour, const QColor& halo);
    // Where DrawOutlinedText draws the text, its halo included.
    QRectF OutlinedTextRect(const QPointF& pos, const std::u16string& text, int fontIndex) const;
    // A placemark a line refers to, drawn by the line.
    void DrawLinkedObject(QPainter& dc, wivObject_C* object, bool withLabel, bool emphasised);
    const QFont& LabelFont(int index) const { return m_fonts[std::clamp(index, 0, 3)]; }

    // What the presenters and tests read.
    std::vector<wivObject_C*> Selection() const;
    wivObject_C* Head() const;
    wivObject_C* HoverObject() const;
    wivWayPoint_C* GrabbedPoint() const;
    bool IsHoverDrawing() const { return m_hoverDrawing; }
    const AppViewOptions& ViewOptions() const;
    // Where the cursor is, in window pixels; false when it is outside the window.
    bool CursorPos(QPoint* point) const;
    // The balloon, made on first use (its browser is not made for windows that show none).
    CObjPopupInfoWnd* Popup();
    bool IsInfoPopupShown() const;
    void ShowInfoPopup();
    void HidePopups() override;
    // Paints (and sends the view to the web map) only as the selected page of its tab container.
    bool IsActivePage() const;
    // The status bar's coordinate pane.
    void StatusText(int x, int y);

  protected:
    void OnHover(int x, int y) override;
    void SelectAt(const QPoint& point, bool control, bool shift) override;
    int SelectInRect(const QRect& rect) override;
    void DrawObjects(QPainter& painter, const QRect& rect) override;
    void DrawOverlay(QPainter& painter) override;
    void OnViewPainted() override;
    void AfterAreaZoom() override { update(); }

    void OnDeleteKey() override;
    void DropObject(const QPoint& point) override;
    void DragMove(const QPoint& point) override;
    bool PlacePoint(const QPoint& point) override;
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
    struct Ref {
        uint8_t kind = 0;
        uint32_t id = 0;
        uint32_t lineId = 0;  // a track point's line
        bool operator==(const Ref& other) const { return kind == other.kind && id == other.id; }
    };
    static Ref RefOf(const wivObject_C* object);
    wivObject_C* Resolve(const Ref& ref) const;
    wivProjectDB* ActiveDB() const;
    void ClearSelection();
    // Forgets what belongs to the deleted object (a line's track points with it).
    void Forget(uint8_t kind, uint32_t id);
    void PruneDeleted();
    bool PassesShapeFilter(wivObject_C* object) const;
    bool PassesLabelFilter(wivObject_C* object) const;
    void DrawHover(QPainter& painter);
    void DrawRubberLines(QPainter& painter);
    // The status bar's hint while a route is sketched.
    void ShowModeHint();
    void CreateButtons();
    void LayoutButtons();
    // The cursor of the mouse mode.
    void UpdateCursor();
    bool CanDeletePoint() const;
    void OnDeletePoint();
    bool CanContinueLine();
    void OnContinueLine();
    // Arms or disarms the route sketch (with the context point as its first point).
    void ToggleRouteSketch(bool startHere);
    // After an edit of this window: repaint, the balloon on the object, the document modified.
    void AfterEdit();
    void RefreshInfoPopup();
    // A track command run from this window: no paint meanwhile.
    template <class Act>
    void RunBusy(Act act);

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
    void OnPositionChange(const EvtPositionChange& position);
    void OnZoomTo(const EvtZoomTo& zoom);
    void Repaint();

    std::vector<Ref> m_selection;  // head first
    Ref m_hover;
    Ref m_grabbed;
    Ref m_singleLine;
    bool m_hasSingleLine = false;
    bool m_hoverDrawing = false;
    std::array<QFont, 4> m_fonts;
    CObjPopupInfoWnd* m_popup = nullptr;
    bool m_busy = false;
    int m_addSubMode = 0;
    QPoint m_contextPoint;
    // The cursor of the rubber lines; shown while a sketch or a point drag follows the mouse.
    QPoint m_rubberCursor;
    bool m_rubberShown = false;
    std::vector<QAbstractButton*> m_buttons;
    QTimer* m_buttonTimer = nullptr;
    CEventListener<&CMainAreaMapWnd::OnProjectChange, &CMainAreaMapWnd::OnProjectClose,
                   &CMainAreaMapWnd::OnLogChange, &CMainAreaMapWnd::OnPhotoChange,
                   &CMainAreaMapWnd::OnPhotoSelect, &CMainAreaMapWnd::OnUnitChange,
                   &CMainAreaMapWnd::OnDestinationFileImport, &CMainAreaMapWnd::OnObjectSelect,
                   &CMainAreaMapWnd::OnTrackSelect, &CMainAreaMapWnd::OnDBModified,
                   &CMainAreaMapWnd::OnPositionChange, &CMainAreaMapWnd::OnZoomTo>
        m_events{this};
};
