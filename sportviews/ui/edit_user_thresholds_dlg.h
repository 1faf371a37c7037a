// CEditUserThresholdsDlg: the sport user's dated thresholds (threshold power, threshold heart
// rate, maximum and resting heart rate), a row each: its kind, the date it holds from and its
// value; below them, as they are, those the user's devices gave ("from the device, date"), which
// hold where the user set none. OK keeps them with the user, counts the figures of the
// activities whose day's thresholds changed again, saves the sport log and tells the views;
// Cancel changes nothing. The maximum heart rate that holds where none is set is said below the
// table.
#pragma once

#include <QDialog>

#include "sport/figures/athlete_thresholds.h"

class CSportUser;
class QLabel;
class QPushButton;
class QTableWidget;

class CEditUserThresholdsDlg : public QDialog {
    Q_OBJECT

  public:
    CEditUserThresholdsDlg(CSportUser* user, QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_table; }
    // A row of the kind, date and value; the row's index.
    int AddRow(ThresholdKind kind, const CSportDate& from, double value);
    // The thresholds the rows give (rows with a value of 0 give none), with the devices'.
    CAthleteThresholds Thresholds() const;

  private:
    void AddDeviceRow(ThresholdKind kind, const DatedThreshold& given);
    void OnRemove();
    void OnOK();

    CSportUser* m_user;
    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
    QLabel* m_estimate;
};
