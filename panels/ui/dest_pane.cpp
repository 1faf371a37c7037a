/*
 * Runs the behaviour common to destination pages: it fills the grid from the DestinationDB, keeps
 * one current destination and reacts to program events. Refresh is the centre, reached from
 * events, buttons and the moment a hidden page is shown; when it must wait, it leaves
 * m_refreshPending set for later. The current destination is held as an id in m_current, so it can
 * be found again after the rows are replaced. Derived pages supply their parts through virtual
 * calls and must call Start once their own controls exist.
 */
#include "panels/ui/dest_pane.h"

#include <QPushButton>
#include <vector>

#include "app/debug_dump_file.h"
#include "app/project_objects.h"
#include "panels/destination_db.h"
#include "panels/ui/dest_grid_list_wnd.h"
#include "panels/ui/dest_removal.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

DestinationPane::DestinationPane(const char16_t* traceLine, QWidget* parent)
    : QWidget(parent), m_traceLine(traceLine), m_page(this) {
    // Lets the page itself take the focus, which focusInEvent uses to catch up on a refresh.
    setFocusPolicy(Qt::StrongFocus);
}

DestinationPane::~DestinationPane() = default;

void DestinationPane::Start(QPushButton* write, QPushButton* properties, QPushButton* remove,
                            CDestGridListWnd* grid) {
    // The members are set first, because the refresh and the virtual calls below use them.
    m_write = write;
    m_properties = properties;
    m_remove = remove;
    m_grid = grid;
    connect(m_write, &QPushButton::clicked, this, [this] { OnWriteToDevice(); });
    connect(m_properties, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_grid, &CDestGridListWnd::SelectionChanged, this, [this] { UpdateControls(); });
    Refresh(false);
    SetTexts();
    UpdateControls();
}

wivPOI_C* DestinationPane::PoiOfId(uint32_t id) {
    return id ? static_cast<wivPOI_C*>(FindActiveObject(kKindPOI, id)) : nullptr;
}

void DestinationPane::SetTabContainer(CTabPageWnds* container) {
    m_page.SetContainer(container, [this] {
        if (m_refreshPending) Refresh(true);
    });
}

void DestinationPane::Reset() {
    // Cleared before the refresh, which would otherwise select the former destination again.
    m_current = 0;
    Refresh(true);
}

void DestinationPane::Refresh(bool force) {
    if (m_page.Defers(force)) {
        m_refreshPending = true;
        return;
    }
    // Covers both the preparation and the fill, so handlers triggered by them can tell that a
    // refresh is running. It ends before the selection is restored.
    m_refreshing = true;
    PrepareRefresh();
    std::vector<DestEntry*> entries;
    DestinationDB::Instance().ListEntries(entries);
    m_grid->Fill(entries);
    m_refreshing = false;
    SelectDestination(PoiOfId(m_current));
    m_refreshPending = false;
}

void DestinationPane::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_refreshPending) Refresh(true);
}

void DestinationPane::SelectDestination(wivObject_C* poi) {
    // An id is kept, not the pointer. UpdateControls comes last, as it reads the selection made in
    // the grid.
    m_current = poi ? poi->m_ownId : 0;
    m_grid->SelectByPoi(poi);
    ShowDestinationInfo(poi);
    UpdateControls();
}

void DestinationPane::OnProperties() {
    DestEntry* entry = m_grid->GetFocusedEntry();
    if (wivPOI_C* poi = entry ? entry->GetPoi() : nullptr) RunPropertyDialog(poi);
}

void DestinationPane::OnRemove() {
    std::vector<DestEntry*> selected;
    if (m_grid->GetSelectedEntries(selected) == 0) return;
    // Typed text is stored while the entries still exist.
    CommitPending();
    // Kept for a removal that does not go through: with 7 current and 7 and 9 selected, m_current
    // becomes 0 and returns to 7 when RemoveDestinations gives false.
    const uint32_t current = m_current;
    for (const DestEntry* entry : selected) {
        if (entry->GetPoiId() == m_current) m_current = 0;
    }
    // The command's announcements of each removal refresh nothing: the page refreshes once.
    m_removing = true;
    const bool removed = RemoveDestinations(this, selected);
    m_removing = false;
    if (!removed) {
        m_current = current;
        return;
    }
    Refresh(false);
}

void DestinationPane::OnProjectChange(const EvtProjectChange&) {
    CDebugDumpFile::Instance().WriteLine(m_traceLine);
    Refresh(false);
}

void DestinationPane::OnObjectSelect(const EvtObjectSelect& select) {
    wivObject_C* object = select.object;
    // A deselection is ignored, so the page keeps its current destination.
    if (!select.selected || !object || object->m_kind != kKindPOI) return;
    if (!DestinationDB::Instance().IsDestination(static_cast<wivPOI_C*>(object))) return;
    SelectDestination(object);
}

void DestinationPane::OnDestinationReload(const EvtDestinationReload&) {
    // The rebuild made new records: the rows must not keep the former ones, also while the
    // page waits to be shown.
    if (m_refreshing) return;
    // Cleared separately because the refresh after it may be deferred.
    m_grid->Clear(false);
    Refresh(false);
}

void DestinationPane::OnDBModified(const EvtDBModified& change) {
    if (m_removing) return;
    wivObject_C* object = change.object;
    if (change.operation == kDBModEdited || change.operation == kDBModPOIAdded) {
        if (!object || object->m_kind != kKindPOI ||
            !DestinationDB::Instance().IsDestination(static_cast<wivPOI_C*>(object)))
            return;
        Refresh(false);
        SelectDestination(object);
    } else if (change.operation == kDBModPOIRemoved) {
        // The removed placemark is known by its id; forgetting it keeps the refresh from looking
        // it up.
        if (change.deletedId == m_current) m_current = 0;
        Refresh(false);
    }
}
