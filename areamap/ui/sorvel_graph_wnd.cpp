/*
 * Follows one project line: bus handlers pick the line or mark the model stale, and the costly
 * rebuild waits for DrawContent, which does it only when the model is dirty. Choices travel both
 * ways: the combo and a set cursor are announced under this chart's key, while a selection made
 * elsewhere arrives in OnTrackSelect.
 */
#include "areamap/ui/sorvel_graph_wnd.h"

#include <QComboBox>

#include "app/main_wnd_link.h"
#include "app/project_objects.h"
#include "areamap/photo_graph_rebuild.h"
#include "store/objects/object_list.h"
#include "store/objects/waypoint.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/unit_formatter.h"

wivLine_C* FirstProjectLine() {
    wivObjList lines;
    ListProjectLines(lines);
    return static_cast<wivLine_C*>(wivObjList_GetHead(lines));
}

CSorvelGraphWnd::CSorvelGraphWnd(int64_t distanceUnit, QWidget* parent)
    : CGraphWnd(distanceUnit, parent) {}

void CSorvelGraphWnd::SelectTrackFromCombo() {
    QComboBox* combo = TrackCombo();
    wivLine_C* line = nullptr;
    // The entry's data must have been stored from a wivLine_C*, since the cast back from void*
    // checks nothing.
    if (combo && combo->currentIndex() >= 0)
        line = static_cast<wivLine_C*>(combo->currentData().value<void*>());
    CEventTrigger::Instance().Fire(m_events.Get(), EvtTrackSelect{line, line != nullptr});
    SetTrack(line, false);
}

void CSorvelGraphWnd::DrawContent() {
    if (!Model().IsDirty()) return;
    CWaitCursor wait;
    RebuildPhotoGraph(Model());
}

void CSorvelGraphWnd::OnCursorSet(wivWayPoint_C* waypoint, int) {
    AnnounceGraphCursor(m_events.Get(), waypoint);
}

// Without an open project the present track stays; a project without lines passes null to
// SetTrack.
void CSorvelGraphWnd::ShowFirstLine() {
    if (!ActiveProjectDB()) return;
    SetTrack(FirstProjectLine(), true);
}

void CSorvelGraphWnd::OnProjectChange(const EvtProjectChange&) {
    ShowFirstLine();
}

// The closed project's lines are gone: none may stay shown.
void CSorvelGraphWnd::OnProjectClose(const EvtProjectClose&) {
    SetTrack(nullptr, true);
}

void CSorvelGraphWnd::OnLogChange(const EvtLogChange&) {
    ShowFirstLine();
}

void CSorvelGraphWnd::OnPhotoChange(const EvtPhotoChange&) {
    MarkDirty();
    update();
}

// The kind is tested before the downcast, because a selection can carry objects other than lines;
// those show no track.
void CSorvelGraphWnd::OnTrackSelect(const EvtTrackSelect& select) {
    wivObject_C* object = select.object;
    SetTrack(object && object->m_kind == kKindLine ? static_cast<wivLine_C*>(object) : nullptr,
             true);
    update();
}

void CSorvelGraphWnd::OnDBModified(const EvtDBModified& change) {
    // The track is dropped before the model is marked, so the next rebuild does not start from a
    // removed line.
    if (change.operation == kDBModLineRemoved) SetTrack(nullptr, true);
    MarkDirty();
    // An edit and its undo show at once, not at whatever paints the chart next.
    update();
}

void CSorvelGraphWnd::OnUnitChange(const EvtUnitChange& change) {
    GetUnitFormatter().m_nDistanceUnit = change.distanceUnit;
    SetDistanceUnit(change.distanceUnit);
    update();
}
