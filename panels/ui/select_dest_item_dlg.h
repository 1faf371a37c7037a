// CSelectDestItemDlg: the destinations offered for an export or a device write, each ticked at
// first; after OK the caller takes the ticked ones (GetCheckedEntries of the grid).
#pragma once

#include <QDialog>
#include <vector>

class CDestGridListWnd;
class DestEntry;
class QPushButton;

class CSelectDestItemDlg : public QDialog {
    Q_OBJECT

  public:
    // The list is the caller's and stays valid while the dialog runs.
    CSelectDestItemDlg(const std::vector<DestEntry*>& entries, QWidget* parent);

    CDestGridListWnd* Grid() const { return m_grid; }
    QPushButton* OkButton() const { return m_ok; }
    // The ticked destinations in row order; their count.
    int GetCheckedEntries(std::vector<DestEntry*>& list) const;
    // OK is on exactly when a row is ticked; the dialog sets it once when it opens.
    void UpdateOkButton();

  private:
    CDestGridListWnd* m_grid;
    QPushButton* m_ok;
};
