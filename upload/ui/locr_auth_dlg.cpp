/*
 * Lets the user type a Locr account, has Locr check it and keeps it among the stored accounts.
 * DoModal runs the dialog, and OnOK does the work: it reads both fields, asks Locr, and only after
 * a success merges the account into the stored list, makes it the active one and closes. An empty
 * field or a failed check brings a message and leaves the dialog open.
 */
#include "upload/ui/locr_auth_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/options_accounts.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "upload/locr_client.h"

// Outcomes outside the four cases give an empty text, which CUploadLocrWizard::ErrorText takes as
// nothing to show.
QString LocrErrorText(ServiceStatus status) {
    switch (status) {
        case ServiceStatus::kRefused:
            return QStringLiteral("ERROR");
        case ServiceStatus::kNoReply:
            return QStringLiteral("SERVER NO RESPONSE");
        case ServiceStatus::kNoFile:
            return QStringLiteral("OPEN FILE FAILED");
        case ServiceStatus::kInvalidAccount:
            return LocalizedText(422);
        default:
            return QString();
    }
}

CLocrAuthDlg::CLocrAuthDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LocalizedText(376));
    m_name = new QLineEdit(this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_ok = new QPushButton(LocalizedText(61195), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(LocalizedText(61196), this);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(LocalizedText(57), this), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(new QLabel(LocalizedText(379), this), 1, 0);
    fields->addWidget(m_password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    setSizeGripEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(kIdCancel); });
}

int CLocrAuthDlg::DoModal() {
    const int result = exec();
    // Escape and the window's close button end exec with QDialog::Rejected, which is 0, so that is
    // mapped to kIdCancel; the values given to done, 1 and 2, pass through unchanged.
    return result == QDialog::Rejected ? kIdCancel : result;
}

void CLocrAuthDlg::OnOK() {
    CLocrAuth_C account;
    account.username = m_name->text().toStdU16String();
    account.password = m_password->text().toStdU16String();
    if (account.username.empty() || account.password.empty()) {
        Prompts().Message(this, LocalizedText(377), kXmbOk);
        return;
    }
    // Declared outside the block so that the result outlives the client, which is gone before a
    // message box waits for the user.
    ServiceResult checked;
    {
        LocrClient client(account);
        checked = Locr_GetAccount(client);
    }
    if (!checked.Done()) {
        Prompts().Message(this, LocrErrorText(checked.status), kXmbOk | kXmbIconHand);
        return;
    }
    // The stored list is read only after the check, so a refused account leaves it untouched.
    std::u16string active;
    CLocrAuthList accounts = Opt_GetLocrAccounts(active);
    // Adding a stored name again replaces its record: one name, one password.
    PutAccount(accounts, account);
    Opt_SetLocrAccounts(accounts, account.username);
    m_account = account;
    done(kIdOk);
}
