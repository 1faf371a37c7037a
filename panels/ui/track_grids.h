// The working controls of the track list pane. CTrackObjGridListWnd lists the active project's
// tracks (routes left out), sorted by name: a check box that shows or hides the track on the
// web map, the name with a rename button, the colour (double-click chooses another) and the
// line width (a list of 1 to 8). CTrackPropGridWnd shows the focused track's name, times, trip
// time and length. CTrackSlider plays the focused track: positions 0 to 1000 over its time
// span, the point under the slider announced on the program bus.
#pragma once

#include <QSlider>
#include <cstdint>
#include <vector>

#include "app/view_events.h"
#include "panels/track_timeline.h"
#include "panels/ui/object_grid.h"
#include "photo/ui/prop_grid_wnd.h"
#include "store/projects/program_events.h"

class QLabel;
struct TrackStyleEdit;
struct wivLine_C;

// The rows of the track grid: the tracks with their check states, sorted by name; the order in
// which they were added (store order) is kept beside them for the maps.
class TrackGridModel : public CheckedRowsModel {
    Q_OBJECT

  public:
    // The report column's button opens the sport log's report of the track's activity.
    enum Column { kCheck = CheckedRowsModel::kCheck, kName, kColor, kWidth, kReport, kColumnCount };

    using CheckedRowsModel::CheckedRowsModel;

    // Lists the lines of the active project that are no routes; a track listed before keeps its
    // check state, a new one is checked.
    void Fill();
    void Clear();
    // Forgets the line's row (its record is going away).
    void RemoveTrack(const wivObject_C* line);
    wivLine_C* GetTrack(int row) const;
    // Per row in the order the rows were added: its line and whether it is checked.
    std::vector<EvtTrackDisplayCell> DisplayCells() const override;
    // Writes the colour (alpha 255) or width into the track's style (made when it has none), as
    // an edit of the undo history announced from the sender set.
    void SetColor(int row, const QColor& color);
    void SetWidth(int row, int width);
    void SetSender(int32_t sender) { m_sender = sender; }
    // The row's texts anew from the store.
    void Refresh(int row);

    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  protected:
    QVariant CellData(const QModelIndex& index, int role) const override;
    bool SetCellData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    void EditStyle(int row, const TrackStyleEdit& edit);

    std::vector<wivObject_C*> m_added;
    int32_t m_sender = 0;
};

class CTrackObjGridListWnd : public CheckedGridView {
    Q_OBJECT

  public:
    explicit CTrackObjGridListWnd(QWidget* parent = nullptr);

    void Fill();
    void Clear();
    wivLine_C* GetFocusedTrack() const;
    // The tracks of the selected rows, top to bottom; their count.
    int GetSelectedTracks(std::vector<wivLine_C*>& list) const;
    // Focuses and selects the track's row; null does nothing.
    void FocusTrack(const wivLine_C* line);
    // Asks for the track's new name (the rename button of its name cell).
    void OnRenameButton(int row);
    // Lets the user choose the row's colour.
    void ChooseColor(int row);
    // Where the rename button of the row's name cell is, in the viewport.
    QRect RenameButtonRect(int row) const;
    // Opens the report of the row's track; false when the sport log has none to show.
    bool OpenReport(int row);

    TrackGridModel* GetModel() const { return m_model; }

  protected:
    void OnCheckClick() override { FireDisplayToggle(); }
    void OnFocusedRelease(wivObject_C* object) override;
    bool OnCellButton(const QModelIndex& index, const QPoint& at) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    TrackGridModel* m_model;
};

// The focused track's properties: name, start, end, trip time and trip distance.
class CTrackPropGridWnd : public PropGridWnd {
    Q_OBJECT

  public:
    enum Row { kName = 0, kStart, kEnd, kTripTime, kTripDistance, kRowCount };

    explicit CTrackPropGridWnd(QWidget* parent = nullptr);
    // Null leaves the captions with empty values.
    void ShowTrack(wivLine_C* line);
};

class CTrackSlider : public QSlider {
    Q_OBJECT

  public:
    explicit CTrackSlider(QWidget* parent = nullptr);

    // A null track keeps nothing to play.
    void SetTrack(wivLine_C* line) { m_timeline.SetTrack(line); }
    const TrackTimeline& Timeline() const { return m_timeline; }
    int64_t GetElapsed() const { return m_timeline.GetElapsed(value()); }
    int TimeToPosition(int64_t time) const { return m_timeline.TimeToPosition(time); }
    // At the end the slider goes back to 0 and the result is false; else it moves on by step.
    bool Advance(int step);
    wivWayPoint_C* FindPointAtPosition() const;
    // Announces the point under the slider: the chosen point, then the position.
    void NotifyPosition();
    void SetTimeLabel(QLabel* label) { m_timeLabel = label; }
    void UpdateTimeLabel();
    // Moves the slider to the point's time when it lies within the track's span; no event.
    void OnPointSelected(wivWayPoint_C* wp);
    int32_t GetKey() const { return m_events.Get(); }

  private:
    void OnTrackPointSelect(const EvtTrackPointSelect& event);

    TrackTimeline m_timeline;
    QLabel* m_timeLabel = nullptr;
    CEventListener<&CTrackSlider::OnTrackPointSelect> m_events{this};
};
