/*
 * Takes a track point's hidden neighbours off their line, then puts them back on undo and deletes
 * them again on redo. The line and the anchor are kept as undo references and looked up when a
 * step runs; the points are kept as snapshots. TakeHiddenNeighbours must run while the point is
 * still linked in its line, as it finds both runs by walking from it. Undo rebuilds from front to
 * back, each point made being the one the next is put after.
 */
#include "app/waypoint_undo.h"

#include "app/map_edit_events.h"
#include "store/objects/line.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_records.h"

namespace {

// The points from `from` up to `to` (not included) along the chain.
std::vector<wivWayPoint_C*> RunUpTo(wivWayPoint_C* from, const wivWayPoint_C* to) {
    std::vector<wivWayPoint_C*> run;
    // The limit ends the walk even if the chain loops without meeting `to`; a null `to` takes the
    // run to the end of the chain, a null `from` gives none.
    uint32_t limit = from ? wivWayPoint_ChainLimit(from) : 0;
    for (wivWayPoint_C* cur = from; cur && cur != to && limit-- > 0;
         cur = wivWayPoint_GetNext(cur, kLevelNone)) {
        run.push_back(cur);
    }
    return run;
}

// Snapshots of the points, which are then deleted.
std::vector<WayPointSnapshot_S> TakeAway(const std::vector<wivWayPoint_C*>& points) {
    std::vector<WayPointSnapshot_S> taken;
    taken.reserve(points.size());
    // All snapshots are taken before the first deletion, so each is read while the line still has
    // all its points.
    for (wivWayPoint_C* wp : points) taken.push_back(WayPointSnapshot_S::Of(wp));
    for (size_t i = 0; i < points.size(); ++i) {
        wivWayPoint_Delete(points[i]);
        // The record is deleted by now, so it is named by the snapshot's reference and not by the
        // pointer.
        g_UndoWayPoints.Deleted(taken[i].ref.get());
    }
    return taken;
}

}  // namespace

WayPointUndo_V::WayPointUndo_V(wivWayPoint_C* wp)
    : m_line(g_UndoLines.Record(wivWayPoint_GetLine(wp))), m_point(WayPointSnapshot_S::Of(wp)) {}

void WayPointUndo_V::TakeHiddenNeighbours(wivWayPoint_C* wp, int32_t level) {
    wivLine_C* line = wivWayPoint_GetLine(wp);
    if (!line) return;
    wivWayPoint_C* anchor = wivWayPoint_GetPrev(wp, level);
    m_anchor = g_UndoWayPoints.Record(anchor);
    // With A and B shown and the chain A h1 h2 wp h3 B, before is h1 h2 and after is h3. Both are
    // listed before either is deleted.
    const std::vector<wivWayPoint_C*> before = RunUpTo(
        anchor ? wivWayPoint_GetNext(anchor, kLevelNone) : wivLine_GetFirstWayPoint(line), wp);
    const std::vector<wivWayPoint_C*> after =
        RunUpTo(wivWayPoint_GetNext(wp, kLevelNone), wivWayPoint_GetNext(wp, level));
    m_before = TakeAway(before);
    m_after = TakeAway(after);
}

wivLine_C* WayPointUndo_V::CurrentLine() const {
    return static_cast<wivLine_C*>(g_UndoLines.Find(m_line.get()));
}

bool WayPointUndo_V::RecreateRun(wivLine_C* line, wivWayPoint_C*& after,
                                 const std::vector<WayPointSnapshot_S>& run) {
    for (const WayPointSnapshot_S& s : run) {
        // A failure leaves `after` null and the points already made on the line.
        after = s.Recreate(line, after);
        if (!after) return false;
    }
    return true;
}

bool WayPointUndo_V::RecreateBefore(wivLine_C* line, wivWayPoint_C*& last) const {
    last = nullptr;
    if (m_anchor) {
        // Without its anchor the run has no place on the line.
        last = FindWayPointOnLine(m_anchor.get(), line);
        if (!last) return false;
    }
    return RecreateRun(line, last, m_before);
}

void WayPointUndo_V::DeleteHidden(const wivLine_C* line) const {
    for (const WayPointSnapshot_S& s : m_before) s.Delete(line);
    for (const WayPointSnapshot_S& s : m_after) s.Delete(line);
}

void MoveWayPointUndo_C::Undo() {
    wivLine_C* line = CurrentLine();
    wivWayPoint_C* wp = m_point.UndoMove(line);
    if (!wp) return;
    wivWayPoint_C* last = nullptr;
    RecreateBefore(line, last);
    // The point stays on the line through a move, so this run follows wp itself and does not need
    // `last`.
    RecreateRun(line, wp, m_after);
    wivLine_ComputeLevels(line);
    FireDBModified(kUndoSender, kDBModWayPointMoved, line);
}

void MoveWayPointUndo_C::Redo() {
    wivLine_C* line = CurrentLine();
    if (!m_point.RedoMove(line)) return;
    DeleteHidden(line);
    wivLine_ComputeLevels(line);
    FireDBModified(kUndoSender, kDBModWayPointMoved, line);
}

void RemoveWayPointUndo_C::TakeAway(wivWayPoint_C* wp, int32_t level) {
    TakeHiddenNeighbours(wp, level);
    // The point goes last, because its neighbours are found through its links.
    wivWayPoint_Delete(wp);
    g_UndoWayPoints.Deleted(m_point.ref.get());
}

void RemoveWayPointUndo_C::Undo() {
    wivLine_C* line = CurrentLine();
    if (!line) return;
    wivWayPoint_C* last = nullptr;
    // Each stage needs the point made by the one before: a null `last` means the start of the
    // line, which is right only when there is neither anchor nor hidden point before.
    if (RecreateBefore(line, last)) {
        last = m_point.Recreate(line, last);
        if (last) RecreateRun(line, last, m_after);
    }
    FireDBModified(kUndoSender, kDBModEdited, nullptr);
}

void RemoveWayPointUndo_C::Redo() {
    wivLine_C* line = CurrentLine();
    // Checked first, so that the hidden points stay when the point itself is no longer there.
    if (!m_point.Current(line)) return;
    DeleteHidden(line);
    m_point.Delete(line);
    wivLine_ComputeLevels(line);
    FireDBModified(kUndoSender, kDBModWayPointsRemoved, line);
}
