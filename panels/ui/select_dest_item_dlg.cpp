/*
 * Shows the caller's destinations in a checkable grid and turns OK on or off by the number of
 * ticked rows. The ticks live in the grid alone, and the caller's result is read from there.
 */
#include "panels/ui/select_dest_item_dlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "panels/ui/dest_grid_list_wnd.h"

CSelectDestItemDlg::CSelectDestItemDlg(const std::vector<DestEntry*>& entries, QWidget* parent)
    : QDialog(parent), m_grid(new CDestGridListWnd(true, true, true, false, this)) {
    setWindowTitle(LocalizedText(kStrSelectFinderItems));
    setSizeGripEnabled(true);
    auto* label = new QLabel(LocalizedText(kStrSelectFinderItemsLabel), this);
    label->setObjectName(IdName(kCtlSelectFinderItemsLabel));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    // Found by object name, so it relies on OkCancelButtons giving its OK button the name of
    // kCtlOk; UpdateOkButton uses the pointer without a null check.
    m_ok = buttons->findChild<QPushButton*>(IdName(kCtlOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_grid, 1);
    layout->addWidget(line);
    layout->addWidget(buttons);
    resize(800, 420);
    m_grid->Fill(entries);
    // Must follow Fill, because the button state comes from the rows; an empty list leaves OK off.
    UpdateOkButton();
}

int CSelectDestItemDlg::GetCheckedEntries(std::vector<DestEntry*>& list) const {
    return m_grid->GetCheckedEntries(list);
}

void CSelectDestItemDlg::UpdateOkButton() {
    std::vector<DestEntry*> checked;
    m_ok->setEnabled(m_grid->GetCheckedEntries(checked) > 0);
}
