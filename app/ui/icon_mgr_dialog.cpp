/*
 * Runs the icon list as a manager with a Close button, on request starting with an import whose
 * cancellation ends DoModal before the list is filled or shown.
 */
#include "app/ui/icon_mgr_dialog.h"

#include <QPushButton>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"

namespace {}  // namespace

CIconMgrDlg::CIconMgrDlg(IconPool& pool, QWidget* parent) : IconListDialog(pool, parent) {
    QPushButton* close = AddButton(kCtlClose, LocalizedText(kStrClose));
    connect(close, &QPushButton::clicked, this, [this] { done(kCtlClose); });
}

int CIconMgrDlg::DoModal() {
    if (m_importFirst) {
        // Cleared before the import runs, so the request holds for one DoModal even when the user
        // cancels.
        m_importFirst = false;
        if (Import() == kCancel) return kCancel;
    }
    FillList();
    return exec();
}
