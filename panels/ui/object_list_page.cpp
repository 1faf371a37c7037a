/*
 * Keeps a list page of one object kind in step with the project: events lead to Refresh, which
 * calls Fill or, while the deferral holds it back, just marks the fill as pending. The container's
 * callback or the page's getting the focus makes up a pending fill. Where listed objects may be
 * gone, LetGo comes before any refresh.
 */
#include "panels/ui/object_list_page.h"

#include <QVBoxLayout>

#include "app/debug_dump_file.h"
#include "app/project_objects.h"
#include "app/track_cmd_object.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

CObjectListPage::CObjectListPage(int kind, const char16_t* traceLine, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_traceLine(traceLine), m_deferral(this) {
    setFocusPolicy(Qt::StrongFocus);
}

CObjectListPage::~CObjectListPage() = default;

void CObjectListPage::SetContainer(CTabPageWnds* container) {
    m_deferral.SetContainer(container, [this] {
        if (m_pending) Refresh(true);
    });
}

void CObjectListPage::Refresh(bool force) {
    if (m_deferral.Defers(force)) {
        // Any number of requests put off collapse into this one flag, and a single fill later
        // answers them all.
        m_pending = true;
        return;
    }
    // Cleared before the fill, so that a request put off while Fill runs is not lost.
    m_pending = false;
    Fill();
}

void CObjectListPage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_pending) Refresh(true);
}

void CObjectListPage::LayOut(QWidget* grid, QWidget* propLabel, QWidget* propGrid,
                             QLayout* buttons) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addWidget(propLabel);
    layout->addWidget(propGrid);
    layout->addLayout(buttons);
}

bool CObjectListPage::RemoveAfterAsking(std::vector<wivObject_C*> objects, const QString& question,
                                        const std::function<void()>& beforeRemoval) {
    if (objects.empty()) return false;
    if (Prompts().Message(this, question, kXmbYesNo | kXmbIconQuestion) != kXmbIdYes) return false;
    // The empty selection goes out while the objects still exist, so listeners can drop them
    // before the removal.
    CEventTrigger::Instance().Fire(GetKey(), EvtTrackSelect{nullptr, true});
    if (beforeRemoval) beforeRemoval();
    // While this is set, OnDBModified ignores the changes the removal reports. The page does not
    // refill itself here; the true result tells the caller that the rows are out of date.
    m_deleting = true;
    trackCmdObj_C::Instance()->RemoveObjects(objects);
    m_deleting = false;
    return true;
}

void CObjectListPage::RefreshAndShowFirst() {
    Refresh();
    if (m_kind != kKindLine) return;
    wivObjList lines;
    // Without an active project the list stays empty, its head is null and nothing is shown.
    if (wivProjectDB* db = ActiveProjectDB()) wivProjectDB_ListLines(db, lines, nullptr, true);
    if (auto* first = lines.GetHeadPosition()) ShowIfKind(static_cast<wivObject_C*>(first->data));
}

void CObjectListPage::ShowIfKind(wivObject_C* object) {
    if (object && wivObj_GetKindSafe(object) == m_kind) ShowObject(object);
}

void CObjectListPage::RefreshAndShow(wivObject_C* object) {
    Refresh();
    ShowIfKind(object);
}

// --- Events ----------------------------------------------------------------------------------

void CObjectListPage::OnProjectChange(const EvtProjectChange&) {
    // The last project's objects are gone: they go at once, also while the page waits.
    LetGo();
    OnLogChange({});
}

void CObjectListPage::OnProjectClose(const EvtProjectClose&) {
    LetGo();
    // Only marks the fill as due; the rows come back with the next refresh that is let through.
    m_pending = true;
}

void CObjectListPage::OnLogChange(const EvtLogChange&) {
    CDebugDumpFile::Instance().WriteLine(m_traceLine);
    RefreshAndShowFirst();
}

void CObjectListPage::OnUnitChange(const EvtUnitChange&) {
    Refresh();
}

void CObjectListPage::OnDisplayTimeChange(const EvtDisplayTimeChange&) {
    Refresh();
}

void CObjectListPage::OnDBModified(const EvtDBModified& event) {
    if (m_deleting) return;
    const bool pois = m_kind == kKindPOI;
    // Each page answers to its own kind: a POI page passes over kDBModLineRemoved, and a line page
    // over kDBModPOIRemoved.
    if (event.operation == (pois ? kDBModPOIRemoved : kDBModLineRemoved)) {
        // The rows and the property grid may hold the object that went.
        LetGo();
        // This refresh may be put off, which is why LetGo could not be left to it: the rows would
        // keep the removed object until then.
        Refresh();
    } else if (event.operation == (pois ? kDBModPOIAdded : kDBModLineAdded) ||
               (event.operation == kDBModEdited &&
                (!event.object || wivObj_GetKindSafe(event.object) == m_kind))) {
        // No object: anything may have changed (an undo put rows back).
        Refresh();
    }
}
