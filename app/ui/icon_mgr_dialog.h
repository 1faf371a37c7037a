// CIconMgrDlg: the icon manager, where the user imports, renames and deletes the program's
// icons.
#pragma once

#include "app/ui/icon_list_dialog.h"

class CIconMgrDlg : public IconListDialog {
    Q_OBJECT

  public:
    explicit CIconMgrDlg(IconPool& pool, QWidget* parent = nullptr);

    // The next DoModal runs the import first: when that is cancelled, the dialog is not shown.
    void SetImportFirst(bool on) { m_importFirst = on; }
    // kCancel when an import run first was cancelled; otherwise 8, the close button's id.
    int DoModal();

  private:
    bool m_importFirst = false;
};
