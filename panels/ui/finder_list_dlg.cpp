/*
 * Builds the finder page from three buttons and a grid and fills in what the shared destination
 * pane leaves to its pages. The constructor lays the controls out and hands them to Start; the
 * other methods work on them through the base class's members. Writing passes the store's entries
 * to WriteFinderList, while properties opens a dialog for one placemark.
 */
#include "panels/ui/finder_list_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "panels/destination_db.h"
#include "panels/ui/dest_grid_list_wnd.h"
#include "panels/ui/finder_prog_dlg.h"
#include "panels/ui/finder_writer.h"
#include "panels/ui/pane_button.h"

CFinderListDlg::CFinderListDlg(QWidget* parent)
    : DestinationPane(u">>CEventTrigger::ProjectChange => CFinderListDlg\n", parent) {
    QPushButton* write = PaneButton(kCtlDestWrite, kIconWriteToDevice, this);
    QPushButton* properties = PaneButton(kCtlDestProperties, kIconProperties, this);
    QPushButton* remove = PaneButton(kCtlDestRemove, kIconRemove, this);
    auto* grid = new CDestGridListWnd(false, false, false, true, this);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(write);
    buttons->addStretch(1);
    buttons->addWidget(properties);
    buttons->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);
    Start(write, properties, remove, grid);
}

CFinderListDlg::~CFinderListDlg() = default;

void CFinderListDlg::SetTexts() {
    SetPaneButtonTip(m_write, LocalizedText(kStrWriteFinderList));
    SetPaneButtonTip(m_properties, LocalizedText(kStrFinderPropertiesTip));
    SetPaneButtonTip(m_remove, LocalizedText(kStrRemoveDestinations));
}

void CFinderListDlg::UpdateControls() {
    std::vector<DestEntry*> selected;
    // Only the count matters here; the list is filled because the call asks for one.
    m_remove->setEnabled(m_grid->GetSelectedEntries(selected) > 0);
}

void CFinderListDlg::OnWriteToDevice() {
    std::vector<DestEntry*> entries;
    // The entries come from the store with empty filter lists, not from the grid's selection.
    DestinationDB::Instance().FilterEntries(entries, {}, {}, -1);
    WriteFinderList(this, entries);
}

void CFinderListDlg::RunPropertyDialog(wivPOI_C* poi) {
    // The dialog lives on the stack and exec returns only once it is closed. Edit mode means that
    // closing it with an unchanged name announces nothing.
    CFinderProgDlg dialog(poi, CFinderProgDlg::kEditMode, nullptr);
    dialog.exec();
}
