// The dialog that walks the user through granting the program write access to a Flickr account
// in the web browser: the first press asks Flickr for a frob and opens its authorisation page,
// the second fetches the token, stores the account as the active one and opens the user's map
// page, the third closes the dialog.
#pragma once

#include <QDialog>
#include <string>

#include "app/web_accounts.h"
#include "upload/service_result.h"

class QLabel;
class QPushButton;

class CFlickrAuthDlg : public QDialog {
  public:
    enum { kIdOk = 1, kIdCancel = 2, kFailed = -1 };

    explicit CFlickrAuthDlg(QWidget* parent = nullptr);

    // kIdOk only after all three steps; kIdCancel when the user cancels; kFailed after a failed
    // request (its message shown).
    int DoModal();
    // The press of the Continue / Complete button.
    void OnOK();
    // The account Flickr authorised, as stored (also when the secret service could not keep its
    // token); empty texts before.
    const CFlickrAuth_C& Account() const { return m_account; }

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QString Text() const;
    QString Note() const;

  private:
    // Shows the message of a failed request and ends the dialog.
    void Fail(ServiceStatus status);
    void AskForAccess();
    void FetchToken();

    QLabel* m_text;
    QLabel* m_note;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    // The frob of the first step, which the second asks the token for.
    std::u16string m_frob;
    CFlickrAuth_C m_account;
    bool m_frobDone = false;
    bool m_tokenDone = false;
};
