// CEditCategoryDlg: the names of the five destination categories of the open project, and
// "Set As Default", which also keeps them as the categories of new projects. The five names are
// all checked before any is stored: a refused one leaves every name as it was.
#pragma once

#include <QDialog>
#include <string>

#include "app/resource_ids.h"

class QLineEdit;
class QPushButton;

class CEditCategoryDlg : public QDialog {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kSetAsDefaultId = kCtlCategorySetAsDefault;
    static constexpr int kEditCount = 5;
    static constexpr size_t kMaxNameLength = 15;

    explicit CEditCategoryDlg(QWidget* parent);

    // 1 to 15 characters, each below U+0100.
    static bool IsValidCategoryName(const std::u16string& text);
    // Stores the five names when all are valid; otherwise shows message 301 with the first
    // refused name selected and stores none. Whether it stored them.
    bool ApplyNames();
    void OnSetAsDefault();

    QLineEdit* Edit(int index) const { return m_edits[index]; }
    QPushButton* CancelButton() const { return m_cancel; }

  private:
    void OnOK();

    QLineEdit* m_edits[kEditCount];
    QPushButton* m_cancel;
};
