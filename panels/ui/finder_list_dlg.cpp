#include "panels/ui/finder_list_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/debug_dump_file.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "panels/destination_db.h"
#include "panels/ui/dest_grid_list_wnd.h"
#include "panels/ui/dest_removal.h"
#include "panels/ui/finder_prog_dlg.h"
#include "panels/ui/finder_writer.h"
#include "panels/ui/pane_button.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

CFinderListDlg::CFinderListDlg(QWidget* parent)
    : QWidget(parent),
      m_write(PaneButton(kWriteId, 319, this)),
      m_properties(PaneButton(kPropertiesId, 315, this)),
      m_remove(PaneButton(kRemoveId, 334, this)),
      m_grid(new CDestGridListWnd(false, false, false, true, this)),
      m_page(this) {
    setFocusPolicy(Qt::StrongFocus);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_write);
    buttons->addStretch(1);
    buttons->addWidget(m_properties);
    buttons->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    connect(m_write, &QPushButton::clicked, this, [this] { OnWriteToDevice(); });
    connect(m_properties, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_grid, &CDestGridListWnd::SelectionChanged, this, [this] { UpdateControls(); });
    Refresh(false);
    SetTexts();
    UpdateControls();
}

CFinderListDlg::~CFinderListDlg() = default;

FramePaneFactory CFinderListDlg::Factory() {
    return [](CTabPageWnds* container, QWidget* parent) -> FramePane_A* {
        auto* pane = new CFinderListDlg(parent);
        pane->SetTabContainer(container);
        return pane;
    };
}

void CFinderListDlg::SetTabContainer(CTabPageWnds* container) {
    m_page.SetContainer(container, [this] {
        if (m_refreshPending) Refresh(true);
    });
}

void CFinderListDlg::SetTexts() {
    SetPaneButtonTip(m_write, LocalizedText(kStrWriteFinderList));
    SetPaneButtonTip(m_properties, LocalizedText(kStrFinderPropertiesTip));
    SetPaneButtonTip(m_remove, LocalizedText(kStrRemoveDestinations));
}

void CFinderListDlg::Reset() {
    m_current = 0;
    Refresh(true);
}

void CFinderListDlg::Refresh(bool force) {
    if (m_page.Defers(force)) {
        m_refreshPending = true;
        return;
    }
    std::vector<DestEntry*> entries;
    m_refreshing = true;
    DestinationDB::Instance().ListEntries(entries);
    m_grid->Fill(entries);
    m_refreshing = false;
    SelectDestination(m_current ? FindActiveObject(kKindPOI, m_current) : nullptr);
    m_refreshPending = false;
}

void CFinderListDlg::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_refreshPending) Refresh(true);
}

void CFinderListDlg::SelectDestination(wivObject_C* poi) {
    m_current = poi ? poi->m_ownId : 0;
    m_grid->SelectByPoi(poi);
    UpdateControls();
}

void CFinderListDlg::UpdateControls() {
    std::vector<DestEntry*> selected;
    m_remove->setEnabled(m_grid->GetSelectedEntries(selected) > 0);
}

void CFinderListDlg::OnWriteToDevice() {
    std::vector<DestEntry*> entries;
    DestinationDB::Instance().FilterEntries(entries, {}, {}, -1);
    WriteFinderList(this, entries);
}

void CFinderListDlg::OnProperties() {
    DestEntry* entry = m_grid->GetFocusedEntry();
    wivPOI_C* poi = entry ? entry->GetPoi() : nullptr;
    if (!poi) return;
    CFinderProgDlg dialog(poi, CFinderProgDlg::kEditMode, nullptr);
    dialog.exec();
}

void CFinderListDlg::OnRemove() {
    std::vector<DestEntry*> selected;
    m_grid->GetSelectedEntries(selected);
    const uint32_t current = m_current;
    for (const DestEntry* entry : selected) {
        if (entry->GetPoiId() == m_current) m_current = 0;
    }
    m_removing = true;
    const bool removed = RemoveDestinations(this, selected);
    m_removing = false;
    if (!removed) {
        m_current = current;
        return;
    }
    Refresh(false);
}

void CFinderListDlg::OnProjectChange(const EvtProjectChange&) {
    CDebugDumpFile::Instance().WriteLine(u">>CEventTrigger::ProjectChange => CFinderListDlg\n");
    Refresh(false);
}

void CFinderListDlg::OnObjectSelect(const EvtObjectSelect& select) {
    wivObject_C* object = select.object;
    if (!select.selected || !object || object->m_kind != kKindPOI) return;
    if (!DestinationDB::Instance().IsDestination(static_cast<wivPOI_C*>(object))) return;
    SelectDestination(object);
}

void CFinderListDlg::OnDestinationReload(const EvtDestinationReload&) {
    // The rebuild made new records: the rows must not keep the former ones, also while the
    // page waits to be shown.
    if (m_refreshing) return;
    m_grid->Clear(false);
    Refresh(false);
}

void CFinderListDlg::OnDBModified(const EvtDBModified& change) {
    if (m_removing) return;
    wivObject_C* object = change.object;
    if (change.operation == kDBModEdited || change.operation == kDBModPOIAdded) {
        if (!object || object->m_kind != kKindPOI ||
            !DestinationDB::Instance().IsDestination(static_cast<wivPOI_C*>(object)))
            return;
        Refresh(false);
        SelectDestination(object);
    } else if (change.operation == kDBModPOIRemoved) {
        if (change.deletedId == m_current) m_current = 0;
        Refresh(false);
    }
}
