/*
 * Adds the Flickr side to the general photo upload wizard: an account page with Flickr's privacy
 * choices, the session of a run, the sending of one photo and the messages for failures. The
 * account page works on the wizard's m_account, and StartRun makes m_session from it. UploadPhoto
 * dereferences m_session, so it may be called only between StartRun and EndRun. ApplyPrivacy puts
 * the page's choices into an upload item, which UploadPhoto later passes on to Flickr.
 */
#include "upload/ui/flickr_upload_wizard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>

#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/file_records.h"
#include "photo/photo.h"
#include "upload/flickr_client.h"

// --- Account page -----------------------------------------------------------------------------

CUploadGlobalSettingDlg::CUploadGlobalSettingDlg(CUploadPhotoWizard& wizard)
    : CServiceAccountPage(wizard, wizard.Account()) {
    m_public = new QRadioButton(LocalizedText(204), this);
    m_private = new QRadioButton(LocalizedText(205), this);
    m_friends = new QCheckBox(LocalizedText(206), this);
    m_family = new QCheckBox(LocalizedText(207), this);
    PrivacyLayout()->addWidget(m_public, 0, 0);
    PrivacyLayout()->addWidget(m_private, 1, 0);
    PrivacyLayout()->addWidget(m_friends, 1, 1);
    PrivacyLayout()->addWidget(m_family, 1, 2);
    m_friends->setChecked(true);
    m_family->setChecked(true);
    SetPublic(true);
    FillAccounts();
    // clicked comes from the user's press and not from setChecked, so SetPublic can set both
    // buttons without being called again.
    connect(m_public, &QRadioButton::clicked, this, [this] { SetPublic(true); });
    connect(m_private, &QRadioButton::clicked, this, [this] { SetPublic(false); });
}

// The two buttons exclude each other, and Qt refuses to uncheck the checked one directly; checking
// its partner is what switches it off, so both calls are needed. Friends and family are only
// disabled, so their ticks are still there when the user returns to Private.
void CUploadGlobalSettingDlg::SetPublic(bool on) {
    m_public->setChecked(on);
    m_private->setChecked(!on);
    m_friends->setEnabled(!on);
    m_family->setEnabled(!on);
}

// The phrase is replaced as a whole because its two placeholders take different texts; replacing
// "%s" alone would put the same text in both.
QString CUploadGlobalSettingDlg::DeleteQuestion(const QString& name) {
    return LocalizedText(185).replace(
        QStringLiteral("%s Flickr account - %s"),
        CMainFrame::AppName() + QStringLiteral(" Flickr account - ") + name);
}

// Friends and family count only for a private photo, since their boxes may stay ticked while
// disabled. With both ticked, Public gives public only; Private with just friends ticked gives
// isFriend alone.
void CUploadGlobalSettingDlg::ApplyPrivacy(CUploadPhotoItem& item) {
    item.isPublic = m_public->isChecked();
    item.isFriend = !item.isPublic && m_friends->isChecked();
    item.isFamily = !item.isPublic && m_family->isChecked();
}

// --- Wizard -----------------------------------------------------------------------------------

CUploadPhotoWizard::CUploadPhotoWizard(const QString& caption, CPhotoManager& photos,
                                       QWidget* parent)
    : CPhotoUploadWizard(caption, photos, parent) {
    m_global = new CUploadGlobalSettingDlg(*this);
    SetAccountPage(m_global);
}

// Defined here because the header only declares CFlickrSession, and the unique_ptr needs the full
// type to delete it.
CUploadPhotoWizard::~CUploadPhotoWizard() = default;

// A status that is not in the table shows nothing.
void CUploadPhotoWizard::ShowUploadError(ServiceStatus status) {
    static const std::pair<ServiceStatus, int> kMessages[] = {{ServiceStatus::kRefused, 220},
                                                              {ServiceStatus::kNoReply, 218},
                                                              {ServiceStatus::kNoFile, 219},
                                                              {ServiceStatus::kNoSizes, 221},
                                                              {ServiceStatus::kNoLocation, 222}};
    for (const auto& [which, text] : kMessages)
        if (which == status) Prompts().Message(this, LocalizedText(text), kXmbOk | kXmbIconHand);
}

void CUploadPhotoWizard::StartRun() {
    m_session = FlickrSession_Create(m_account);
}

void CUploadPhotoWizard::EndRun() {
    FlickrSession_Destroy(m_session);
}

ServiceResult CUploadPhotoWizard::UploadPhoto(CUploadPhotoItem& item, const std::u16string& copy) {
    // An id that is still empty after the call means that no reply named the photo; whatever
    // Flickr details the project held for it are then left alone.
    std::u16string id, medium;
    const ServiceResult result =
        Flickr_UploadPhoto(*m_session, copy, item, id, medium, item.photo->GetFileName());
    // The photo is on Flickr once the upload's reply names it: its id is kept even when a later
    // step failed or no "Medium" size came, so the project knows what it has put there.
    if (!id.empty()) FileObj_SetFlickrInfo(item.photo->GetFileObject(), id.c_str(), medium.c_str());
    return result;
}
