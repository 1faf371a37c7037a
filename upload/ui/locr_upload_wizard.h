// The wizard that uploads photos of the open project to Locr with their texts, privacy and
// positions. Nothing is stored on the photos afterwards.
#pragma once

#include <memory>

#include "app/options_accounts.h"
#include "app/web_accounts.h"
#include "upload/ui/locr_auth_dlg.h"
#include "upload/ui/photo_upload_wizard.h"

class QRadioButton;
class CUploadLocrWizard;
class LocrClient;

// The selection and texts pages are those of every photo service.
using CLocrSelPhotoDlg = CUploadSelPhotoDlg;
using CUploadLocrSettingDlg = CUploadPhotoSettingDlg;

// Page 3: Locr account, one of four privacy choices, largest edge.
class CLocrGlobalSettingDlg
    : public CServiceAccountPage<CLocrAuth_C, Opt_GetLocrAccounts, Opt_SetLocrAccounts,
                                 &CLocrAuth_C::password, CLocrAuthDlg> {
  public:
    explicit CLocrGlobalSettingDlg(CUploadLocrWizard& wizard);

    QRadioButton* PublicButton() const { return m_public; }
    QRadioButton* PrivateButton() const { return m_private; }
    QRadioButton* FriendsButton() const { return m_friends; }
    QRadioButton* FamilyButton() const { return m_family; }

  protected:
    // The dialog shows the name, and the password is to be typed.
    void PrepareAgain(CLocrAuthDlg& dialog, const std::u16string& name) override;
    void ApplyPrivacy(CUploadPhotoItem& item) override;
    QString DeleteQuestion(const QString& name) override;

  private:
    QRadioButton* m_public;
    QRadioButton* m_private;
    QRadioButton* m_friends;
    QRadioButton* m_family;
};

class CUploadLocrWizard : public CPhotoUploadWizard {
  public:
    CUploadLocrWizard(const QString& caption, CPhotoManager& photos, QWidget* parent = nullptr);
    ~CUploadLocrWizard() override;

    // The message box of a failed photo's outcome; other outcomes show none.
    void ErrorText(ServiceStatus status);

    CLocrAuth_C& Account() { return m_account; }
    CLocrGlobalSettingDlg* AccountPage() const { return m_global; }

  protected:
    uint32_t ProgressTextId() const override { return 374; }
    void StartRun() override;
    void EndRun() override;
    ServiceResult UploadPhoto(CUploadPhotoItem& item, const std::u16string& copy) override;
    void ShowUploadError(ServiceStatus status) override { ErrorText(status); }

  private:
    CLocrAuth_C m_account;
    CLocrGlobalSettingDlg* m_global;
    std::unique_ptr<LocrClient> m_client;
};
