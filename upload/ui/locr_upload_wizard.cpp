/*
 * Supplies the Locr side of the shared photo wizard: the account page with its privacy choice, the
 * client of a run and the error messages. The base wizard's UploadAll calls StartRun, then
 * UploadPhoto for the queued photos, then EndRun, and the client lives between the first and the
 * last. The privacy choice is written into the queued photos before the run starts.
 */
#include "upload/ui/locr_upload_wizard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "upload/locr_client.h"

// --- Account page -----------------------------------------------------------------------------

CLocrGlobalSettingDlg::CLocrGlobalSettingDlg(CUploadLocrWizard& wizard)
    : CServiceAccountPage(wizard, wizard.Account()) {
    m_public = new QRadioButton(LocalizedText(204), this);
    m_private = new QRadioButton(LocalizedText(205), this);
    m_friends = new QRadioButton(LocalizedText(206), this);
    m_family = new QRadioButton(LocalizedText(207), this);
    // Exactly one of the four is ticked.
    auto* group = new QButtonGroup(this);
    int row = 0;
    for (QRadioButton* button : {m_public, m_private, m_friends, m_family}) {
        group->addButton(button);
        PrivacyLayout()->addWidget(button, row++, 0);
    }
    m_public->setChecked(true);
    FillAccounts();
}

QString CLocrGlobalSettingDlg::DeleteQuestion(const QString& name) {
    return LocalizedFormat(375, name);
}

void CLocrGlobalSettingDlg::PrepareAgain(CLocrAuthDlg& dialog, const std::u16string& name) {
    dialog.NameEdit()->setText(QString::fromStdU16String(name));
    dialog.PasswordEdit()->setFocus();
}

// Private has no flag of its own here: with it ticked, the three flags are false. As the buttons
// exclude each other, at most one flag is true; Family, for example, sets isFamily and clears the
// other two.
void CLocrGlobalSettingDlg::ApplyPrivacy(CUploadPhotoItem& item) {
    item.isPublic = m_public->isChecked();
    item.isFriend = m_friends->isChecked();
    item.isFamily = m_family->isChecked();
}

// --- Wizard -----------------------------------------------------------------------------------

CUploadLocrWizard::CUploadLocrWizard(const QString& caption, CPhotoManager& photos, QWidget* parent)
    : CPhotoUploadWizard(caption, photos, parent) {
    m_global = new CLocrGlobalSettingDlg(*this);
    // The base's AddPages and accept work on the account page, so it must be handed over before
    // either runs.
    SetAccountPage(m_global);
}

CUploadLocrWizard::~CUploadLocrWizard() = default;

void CUploadLocrWizard::ErrorText(ServiceStatus status) {
    const QString text = LocrErrorText(status);
    if (!text.isEmpty()) Prompts().Message(this, text, kXmbOk | kXmbIconHand);
}

void CUploadLocrWizard::StartRun() {
    // accept applies the account page before UploadAll, so the client is made for the account
    // chosen at Finish.
    m_client = std::make_unique<LocrClient>(m_account);
}

void CUploadLocrWizard::EndRun() {
    m_client.reset();
}

ServiceResult CUploadLocrWizard::UploadPhoto(CUploadPhotoItem& item, const std::u16string& copy) {
    // m_client is null outside a run, so this may be called only between StartRun and EndRun.
    return m_client->PostPhoto(copy, item);
}
