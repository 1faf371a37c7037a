// CIconSelectorDlg: the icon picker of the placemark and destination dialogs; the icon list
// of the icon manager with OK and Cancel.
#pragma once

#include "app/ui/icon_list_dialog.h"

class CIconSelectorDlg : public IconListDialog {
    Q_OBJECT

  public:
    // The entry of the current icon name is selected when the list is filled.
    CIconSelectorDlg(const QString& currentIconName, IconPool& pool, QWidget* parent = nullptr);

    // kOk or kCancel.
    int DoModal();
    // After kOk: the selected entry's name, or the current name when none was selected.
    const QString& GetSelectedIconName() const { return m_iconName; }

  private:
    void OnOk();

    QString m_iconName;
};
