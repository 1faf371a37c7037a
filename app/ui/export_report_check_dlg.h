// CExportReportCheckDlg: asks which coordinates a report shows: WGS 84 (0), the user's datum (1)
// or both (2). "Export..." ends it with OK once a choice is made.
#pragma once

#include <QDialog>

class QRadioButton;

class CExportReportCheckDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CExportReportCheckDlg(QWidget* parent);

    // 0, 1 or 2 after OK; -1 while none is chosen.
    int GetChoice() const;
    QRadioButton* GetButton(int choice) const { return m_buttons[choice]; }

  private:
    void OnExport();

    QRadioButton* m_buttons[3];
};
