// AreaMapEditor: the changes the project area map window makes to the project: splitting a track,
// deleting the selection or one track point, the properties of a placemark, moving an object or
// a track point at the end of a drag, writing a route sketch into its line, undo and redo.
// Every change goes through the track command object, which records it, keeps undo and
// announces it; the editor gathers the objects and positions from the window's selection and
// has the window repaint. While a command started here runs, the window paints nothing.
#pragma once

#include <cstddef>

class AreaMapSelection;
struct wivObject_C;
class CMainAreaMapWnd;
class MapPanelsLink_A;
class QPoint;
class RouteSketch;

class AreaMapEditor {
  public:
    AreaMapEditor(CMainAreaMapWnd& wnd, AreaMapSelection& selection)
        : m_wnd(wnd), m_selection(selection) {}

    // The panels whose dialogs show a placemark's or a destination's properties; the program
    // sets them once (null: Properties shows nothing).
    static void SetPanels(MapPanelsLink_A* panels);
    bool IsBusy() const { return m_busy; }

    // Exactly one object selected, a track point.
    bool CanSplitTrack() const;
    void SplitTrack();
    // Removes the one selected track point; the grab goes with it.
    void DeletePoint();
    bool CanDeleteSelection() const;
    // Asks first, unless the head is a track point.
    void DeleteSelection();
    // The first Delete lets go of a grabbed track point; only the next one removes.
    void DeleteKey();
    // The head is a placemark.
    bool CanEditProperties() const;
    void EditProperties();
    // The end of an object drag: the head moves to the window point.
    void MoveHead(const QPoint& point);
    // The end of a point drag: the grabbed point moves to the window point, or onto the
    // placemark there. False without a grabbed point.
    bool MoveGrabbedPoint(const QPoint& point);
    // The sketch goes into the line it continues.
    void CommitSketch(RouteSketch& sketch);
    void Undo();
    void Redo();

  private:
    template <class Act>
    void RunBusy(Act act);
    // Repaint, the balloon on the head, the project marked modified.
    void AfterEdit();
    // Whether the move of the object may go on: a track point that would take more than a
    // few hidden points with it asks the user first.
    bool ConfirmPointsTaken(wivObject_C* obj);
    // A move takes up to this many hidden points without asking.
    static constexpr size_t kQuietlyTakenPoints = 5;

    CMainAreaMapWnd& m_wnd;
    AreaMapSelection& m_selection;
    bool m_busy = false;
};
