// CTagSelectorDlg: the tags in use, each added to a tags field with a click. The destination
// dialog keeps one as a tool window under itself while its tags field has the focus; a list
// may run one modally on its own tags field.
#pragma once

#include <QDialog>

#include "app/resource_ids.h"

class QLineEdit;
class QListWidget;

class CTagSelectorDlg : public QDialog {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kCloseId = kCtlTagSelectorClose;
    // The target is the caller's and must outlive the selector. The list is filled now.
    CTagSelectorDlg(QLineEdit* target, QWidget* parent);

    QListWidget* List() const { return m_list; }

  private:
    // Appends the selected tags that the target's text does not hold yet.
    void OnListClick();

    QLineEdit* m_target;
    QListWidget* m_list;
};
