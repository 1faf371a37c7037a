// The choice of the statistics table's columns to export: a check box for each column but the
// count, all checked at every opening. OK exports the table's rows with the checked columns;
// Cancel exports nothing.
#pragma once

#include <QDialog>

#include "sport/log/sport_totals.h"

class CSportStatTableWnd;
class QCheckBox;
class QGroupBox;
class QPushButton;

class CStatExportFiledDlg : public QDialog {
    Q_OBJECT

  public:
    // table may be null: OK then only closes the dialog.
    CStatExportFiledDlg(CSportStatTableWnd* table, QWidget* parent);

    // The texts in the user's language.
    void ReloadTexts();
    QCheckBox* Field(int k) const { return m_fields[k]; }

  private:
    void OnOK();

    QGroupBox* m_group;
    QCheckBox* m_fields[kSportExportFieldCount];
    QPushButton* m_ok;
    QPushButton* m_cancel;
    CSportStatTableWnd* m_table;
};
