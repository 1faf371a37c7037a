/*
 * One button drives the whole authorisation with Flickr: OnOK looks at m_frobDone, then at
 * m_tokenDone, and runs the first step not yet done. A step sets its flag once its requests have
 * succeeded and relabels the dialog for the next press. m_frob carries the answer of the first
 * step into the second, where it is exchanged for the account with its token. A failed request
 * goes to Fail, which ends the dialog, so a step gets no second try while the dialog is open.
 */
#include "upload/ui/flickr_auth_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/options_accounts.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "platform/desktop_open.h"
#include "upload/flickr_client.h"

namespace {

void OpenInBrowser(const std::u16string& address) {
    if (!address.empty()) platform::OpenWithDesktop(address);
}

}  // namespace

CFlickrAuthDlg::CFlickrAuthDlg(QWidget* parent) : QDialog(parent) {
    RefreshActiveMapWnd();
    setWindowTitle(LocalizedText(175));
    m_text =
        new QLabel(LocalizedText(176).replace(QStringLiteral("%s"), CMainFrame::AppName()), this);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    m_text->setWordWrap(true);
    m_note = new QLabel(QStringLiteral(" "), this);
    m_note->setWordWrap(true);
    m_ok = new QPushButton(LocalizedText(253), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(LocalizedText(61196), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_note);
    layout->addStretch();
    layout->addLayout(buttons);
    setSizeGripEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(kIdCancel); });
}

// Escape or the window's close button makes exec return QDialog::Rejected, which is 0. It is
// mapped to kIdCancel, so these ways out give 2 just as the Cancel button does.
int CFlickrAuthDlg::DoModal() {
    const int result = exec();
    return result == QDialog::Rejected ? kIdCancel : result;
}

QString CFlickrAuthDlg::Text() const {
    return m_text->text();
}

QString CFlickrAuthDlg::Note() const {
    return m_note->text();
}

// Statuses other than these two end the dialog with kFailed but without a message.
void CFlickrAuthDlg::Fail(ServiceStatus status) {
    if (status == ServiceStatus::kRefused || status == ServiceStatus::kNoReply)
        Prompts().Message(this, LocalizedText(status == ServiceStatus::kRefused ? 217 : 218),
                          kXmbOk | kXmbIconHand);
    done(kFailed);
}

void CFlickrAuthDlg::OnOK() {
    if (!m_frobDone) return AskForAccess();
    if (!m_tokenDone) return FetchToken();
    done(kIdOk);
}

void CFlickrAuthDlg::AskForAccess() {
    m_frob.clear();
    const ServiceResult result = Flickr_GetFrob(m_frob);
    if (!result.Done()) return Fail(result.status);
    std::u16string address;
    // An address that is not https is no place to send the key and frob to: told as a request
    // that got no answer (the trace says which).
    if (!Flickr_OpenAuthPage(m_frob, address)) return Fail(ServiceStatus::kNoReply);
    OpenInBrowser(address);
    // Set only after the address was built, so the next press goes on to FetchToken with this
    // frob.
    m_frobDone = true;
    m_text->setText(LocalizedText(179));
    m_note->setText(LocalizedText(180));
    m_ok->setText(LocalizedText(174));
}

void CFlickrAuthDlg::FetchToken() {
    CFlickrAuth_C account;
    const ServiceResult result = Flickr_GetToken(m_frob, account);
    if (!result.Done()) return Fail(result.status);
    std::u16string active;
    CFlickrAuthList accounts = Opt_GetFlickrAccounts(active);
    // Authorising a stored user again replaces its record, so that a revoked token can be
    // renewed.
    PutAccount(accounts, account);
    // The user name given along with the list makes this account the active one.
    Opt_SetFlickrAccounts(accounts, account.username);
    m_account = account;
    // This session serves only to ask for the map link and is given up again right after.
    std::unique_ptr<CFlickrSession> session = FlickrSession_Create(account);
    std::u16string map;
    Flickr_MapLink(*session, map);
    OpenInBrowser(map);
    FlickrSession_Destroy(session);
    // The account is already stored here, so a Cancel from now on returns kIdCancel but leaves the
    // account in the options.
    m_tokenDone = true;
    m_text->setText(LocalizedText(252));
    m_note->setText(QString());
    m_ok->setText(LocalizedText(253));
}
