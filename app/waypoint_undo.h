// The undo steps of a moved and of a removed track point. Either edit also takes away the points
// hidden between the point and its neighbours that show at the zoom level of the edit, so that
// the line runs straight from neighbour to neighbour as the user saw it; the step keeps them
// with the neighbour before them (the anchor) to put them back in their order.
#pragma once

#include <cstdint>
#include <vector>

#include "app/map_snapshots.h"
#include "app/undo_object.h"

class WayPointUndo_V : public UndoObj_V {
  public:
    // Records the anchor (the previous point shown at the level), then records and deletes the
    // hidden points before the point and after it, up to the next point shown.
    void TakeHiddenNeighbours(wivWayPoint_C* wp, int32_t level);

  protected:
    explicit WayPointUndo_V(wivWayPoint_C* wp);

    wivLine_C* CurrentLine() const;
    // Makes the points again in their order, the first after `after` (at the start of the line
    // without one); after ends as the last point made. False when one could not be made.
    static bool RecreateRun(wivLine_C* line, wivWayPoint_C*& after,
                            const std::vector<WayPointSnapshot_S>& run);
    // Makes the hidden points before the point again after the anchor; last ends as the point
    // the moved or removed one follows. False when the anchor is gone or a point could not be
    // made.
    bool RecreateBefore(wivLine_C* line, wivWayPoint_C*& last) const;
    void DeleteHidden(const wivLine_C* line) const;

    UndoRef m_line;
    WayPointSnapshot_S m_point;
    // Null when the point was the line's first.
    UndoRef m_anchor;
    std::vector<WayPointSnapshot_S> m_before;
    std::vector<WayPointSnapshot_S> m_after;
};

class MoveWayPointUndo_C : public WayPointUndo_V {
  public:
    // Records the point and its line before the move.
    explicit MoveWayPointUndo_C(wivWayPoint_C* wp) : WayPointUndo_V(wp) {}
    void Undo() override;
    void Redo() override;
};

class RemoveWayPointUndo_C : public WayPointUndo_V {
  public:
    explicit RemoveWayPointUndo_C(wivWayPoint_C* wp) : WayPointUndo_V(wp) {}
    // The removal itself: the hidden neighbours at the level, then the point.
    void TakeAway(wivWayPoint_C* wp, int32_t level);
    void Undo() override;
    void Redo() override;
};
