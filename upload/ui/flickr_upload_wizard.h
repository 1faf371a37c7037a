// The wizard that uploads photos of the open project to Flickr; each photo's Flickr id and the
// address of its "Medium" size are stored with the project.
#pragma once

#include <memory>

#include "app/options_accounts.h"
#include "app/web_accounts.h"
#include "upload/ui/flickr_auth_dlg.h"
#include "upload/ui/photo_upload_wizard.h"

class QCheckBox;
class QRadioButton;
class CUploadPhotoWizard;
struct CFlickrSession;

// Page 3: Flickr account, Public or Private with friends and family, largest edge.
class CUploadGlobalSettingDlg
    : public CServiceAccountPage<CFlickrAuth_C, Opt_GetFlickrAccounts, Opt_SetFlickrAccounts,
                                 &CFlickrAuth_C::token, CFlickrAuthDlg> {
  public:
    explicit CUploadGlobalSettingDlg(CUploadPhotoWizard& wizard);

    QRadioButton* PublicButton() const { return m_public; }
    QRadioButton* PrivateButton() const { return m_private; }
    QCheckBox* FriendsBox() const { return m_friends; }
    QCheckBox* FamilyBox() const { return m_family; }

  protected:
    void ApplyPrivacy(CUploadPhotoItem& item) override;
    QString DeleteQuestion(const QString& name) override;

  private:
    void SetPublic(bool on);

    QRadioButton* m_public;
    QRadioButton* m_private;
    QCheckBox* m_friends;
    QCheckBox* m_family;
};

class CUploadPhotoWizard : public CPhotoUploadWizard {
  public:
    CUploadPhotoWizard(const QString& caption, CPhotoManager& photos, QWidget* parent = nullptr);
    ~CUploadPhotoWizard() override;

    void ShowUploadError(ServiceStatus status) override;

    CFlickrAuth_C& Account() { return m_account; }
    CUploadGlobalSettingDlg* AccountPage() const { return m_global; }

  protected:
    uint32_t ProgressTextId() const override { return 186; }
    void StartRun() override;
    void EndRun() override;
    ServiceResult UploadPhoto(CUploadPhotoItem& item, const std::u16string& copy) override;

  private:
    CFlickrAuth_C m_account;
    CUploadGlobalSettingDlg* m_global;
    std::unique_ptr<CFlickrSession> m_session;
};
