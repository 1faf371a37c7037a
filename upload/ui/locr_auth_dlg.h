// The dialog in which the user types a Locr user name and password: the program checks them
// with Locr before it stores the account and makes it the active one.
#pragma once

#include <QDialog>

#include "app/web_accounts.h"
#include "upload/service_result.h"

class QLineEdit;
class QPushButton;

// The message of a failed Locr request's outcome; empty for outcomes that have none.
QString LocrErrorText(ServiceStatus status);

class CLocrAuthDlg : public QDialog {
  public:
    enum { kIdOk = 1, kIdCancel = 2 };

    explicit CLocrAuthDlg(QWidget* parent = nullptr);

    // kIdOk once Locr accepted the account and it was stored; kIdCancel when the user cancels.
    int DoModal();
    // OK: both texts needed; the account is checked with Locr, the dialog staying open with the
    // typed texts when the check fails.
    void OnOK();
    // The account Locr accepted, as typed (also when the secret service could not keep its
    // password); empty texts before.
    const CLocrAuth_C& Account() const { return m_account; }

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

  private:
    QLineEdit* m_name;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    CLocrAuth_C m_account;
};
