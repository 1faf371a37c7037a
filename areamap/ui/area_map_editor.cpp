/*
 * Turns the window's selection, grabbed track point and mouse positions into commands on the
 * project. An edit checks its precondition, asks the user where much would be lost, runs the
 * command under the busy flag and only then has the window repaint. The selection is shared with
 * the window, so edits that may delete objects prune it before anything reads it again.
 */
#include "areamap/ui/area_map_editor.h"

#include <vector>

#include "app/main_wnd_link.h"
#include "app/map_edits.h"
#include "app/resource_ids.h"
#include "app/track_cmd_object.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "app/undo_manager.h"
#include "areamap/area_map_selection.h"
#include "areamap/route_sketch.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "base/x_message_box_params.h"
#include "store/objects/poi.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/map_panels_link.h"

namespace {

// One pointer shared by all editors and not owned here; it must stay valid until SetPanels
// replaces it.
MapPanelsLink_A* g_panels = nullptr;

}  // namespace

void AreaMapEditor::SetPanels(MapPanelsLink_A* panels) {
    g_panels = panels;
}

// The flag is a plain bool, not a count: a nested call would clear it while the outer command
// still runs. Callers invalidate after this returns, when the window paints again.
template <class Act>
void AreaMapEditor::RunBusy(Act act) {
    m_busy = true;
    act();
    m_busy = false;
}

void AreaMapEditor::AfterEdit() {
    // Pruned first, so that the repaint and the popup do not meet objects the edit has deleted.
    m_selection.PruneDeleted();
    m_wnd.Invalidate();
    m_wnd.RefreshInfoPopup();
    CProjectMgr::g_PrjMgr().NotifyView(true);
}

bool AreaMapEditor::CanSplitTrack() const {
    return m_selection.IsSinglePoint();
}

void AreaMapEditor::SplitTrack() {
    if (!CanSplitTrack()) return;
    // The cast holds only because CanSplitTrack has found a single track point.
    auto* wp = static_cast<wivWayPoint_C*>(m_selection.Head());
    RunBusy([wp] { trackCmdObj_C::Instance()->SplitTrack(wp); });
    m_wnd.Invalidate();
}

// Hands over the whole selection without a question or a check, so the caller makes sure that it
// is the one track point meant.
void AreaMapEditor::DeletePoint() {
    std::vector<wivObject_C*> objects = m_selection.Objects();
    RunBusy([&objects] { trackCmdObj_C::Instance()->RemoveObjects(objects); });
    m_selection.SetGrabbed(nullptr);
    AfterEdit();
}

bool AreaMapEditor::CanDeleteSelection() const {
    return AreaMapSelection::ActiveDB() && !m_selection.Objects().empty();
}

void AreaMapEditor::DeleteSelection() {
    std::vector<wivObject_C*> objects = m_selection.Objects();
    if (!AreaMapSelection::ActiveDB() || objects.empty()) return;
    if (objects.front()->m_kind != kKindWP &&
        Prompts().Message(&m_wnd, LocalizedText(kStrAskDeleteSelection),
                          kXmbOkCancel | kXmbIconQuestion) != kXmbIdOk)
        return;
    // The answer may have taken time: what was deleted meanwhile is no longer in the list.
    objects = m_selection.Objects();
    RunBusy([&objects] { trackCmdObj_C::Instance()->RemoveObjects(objects); });
    AfterEdit();
}

void AreaMapEditor::DeleteKey() {
    if (m_selection.HasGrabbed()) {
        m_selection.SetGrabbed(nullptr);
        m_wnd.Invalidate();
        return;
    }
    DeleteSelection();
}

bool AreaMapEditor::CanEditProperties() const {
    wivObject_C* head = m_selection.Head();
    return AreaMapSelection::ActiveDB() && head && head->m_kind == kKindPOI;
}

void AreaMapEditor::EditProperties() {
    // The check also guards the cast below, which is valid for a placemark only. The head alone
    // decides; other selected objects do not matter.
    if (!CanEditProperties() || !g_panels) return;
    g_panels->EditProperties(static_cast<wivPOI_C*>(m_selection.Head()));
    m_wnd.Invalidate();
}

bool AreaMapEditor::ConfirmPointsTaken(wivObject_C* obj) {
    if (!obj || obj->m_kind != kKindWP) return true;
    // At a coarse zoom the move takes the points the map hides next to the point: the user
    // hears how many before they go.
    const size_t taken =
        HiddenNeighbours(static_cast<wivWayPoint_C*>(obj), trackCmdObj_C::CurrentEditLevel())
            .size();
    // With five hidden points the move goes on silently; with six the question appears.
    if (taken <= kQuietlyTakenPoints) return true;
    const QString text = QString::asprintf(
        "Moving this point also removes the %zu track points hidden next to it at this zoom. "
        "Move it anyway?\n(Zoom in to move it alone.)",
        taken);
    return Prompts().Message(&m_wnd, text, kXmbYesNo | kXmbIconQuestion) == kXmbIdYes;
}

void AreaMapEditor::MoveHead(const QPoint& point) {
    wivObject_C* head = m_selection.Head();
    if (!head || !ConfirmPointsTaken(head)) return;
    const wivGeoPos pos = m_wnd.ScreenToGeo(point);
    RunBusy([head, &pos] { trackCmdObj_C::Instance()->MoveObject(head, pos); });
    m_wnd.Invalidate();
}

bool AreaMapEditor::MoveGrabbedPoint(const QPoint& point) {
    wivWayPoint_C* wp = m_selection.Grabbed();
    if (!wp) return false;
    // A refusal still returns true: the drag is dealt with and the point stays where it was. False
    // is kept for having no grabbed point.
    if (!ConfirmPointsTaken(wp)) return true;
    CWaitCursor wait;
    // Dropped on a placemark, the point takes the placemark's own position.
    wivObject_C* poi = m_wnd.HitTest(point.x(), point.y());
    // The cast relies on HitTest returning placemarks and nothing else.
    const wivGeoPos pos =
        poi ? wivPOI_GetGeoPos(static_cast<wivPOI_C*>(poi)) : m_wnd.ScreenToGeo(point);
    RunBusy([wp, &pos] { trackCmdObj_C::Instance()->MoveObject(wp, pos); });
    AfterEdit();
    return true;
}

void AreaMapEditor::CommitSketch(RouteSketch& sketch) {
    CWaitCursor wait;
    RunBusy([&sketch] { sketch.CommitToLine(); });
    AfterEdit();
}

void AreaMapEditor::Undo() {
    RunBusy([] { UndoMgr_Undo(); });
    m_wnd.Invalidate();
}

void AreaMapEditor::Redo() {
    RunBusy([] { UndoMgr_Redo(); });
    m_wnd.Invalidate();
}
