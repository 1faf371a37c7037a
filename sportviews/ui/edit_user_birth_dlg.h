// CEditUserBirthDlg: "Edit Birth...", the sport user's birth date, from which the maximum heart
// rate follows. OK stores the date and saves the sport store; Cancel stores nothing.
#pragma once

#include <QDialog>

class CSportUser;
class QDateEdit;
class QLabel;

class CEditUserBirthDlg : public QDialog {
    Q_OBJECT

  public:
    CEditUserBirthDlg(CSportUser* user, QWidget* parent = nullptr);

    void ReloadTexts();

  private:
    // The user's birth date, or 1 January 1980 for a user without one.
    void FillDate();
    void OnOK();

    CSportUser* m_user;
    QDateEdit* m_date;
    QLabel* m_label;
};
