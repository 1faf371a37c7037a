/*
 * Runs the icon list as a picker: DoModal fills the list with the current name selected, and OnOk
 * stores the chosen name before it ends the dialog. Cancel leaves the stored name unchanged.
 */
#include "app/ui/icon_selector_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"

CIconSelectorDlg::CIconSelectorDlg(const QString& currentIconName, IconPool& pool, QWidget* parent)
    : IconListDialog(pool, parent), m_iconName(currentIconName) {
    QPushButton* ok = AddButton(kOk, LocalizedText(kStrOk));
    QPushButton* cancel = AddButton(kCancel, LocalizedText(kStrCancel));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CIconSelectorDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
}

int CIconSelectorDlg::DoModal() {
    FillList(m_iconName);
    return exec();
}

void CIconSelectorDlg::OnOk() {
    const QList<QListWidgetItem*> selected = List()->selectedItems();
    // The list allows several selected rows, but just the first one returned is taken.
    if (!selected.isEmpty()) m_iconName = selected.first()->text();
    done(kOk);
}
