// The wizard that uploads photos of the open project to Flickr: the user ticks the photos, gives
// them titles, descriptions and tags, picks the account, the privacy and the largest edge, and
// the photos then go up one after another as reduced copies; each photo's Flickr id and the
// address of its "Medium" size are stored with the project.
#pragma once

#include <QWizard>
#include <QWizardPage>
#include <functional>
#include <vector>

#include "app/web_accounts.h"
#include "upload/flickr_upload_item.h"

class CPhotoManager;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class CUploadPhotoWizard;

// Page 1: every photo of the project, ticked.
class CUploadSelPhotoDlg : public QWizardPage {
  public:
    CUploadSelPhotoDlg(CUploadPhotoWizard& wizard, CPhotoManager& photos);
    void initializePage() override;
    bool validatePage() override;

    void OnSelectAll();
    void OnClearSelection();
    QListWidget* List() const { return m_list; }
    QLabel* Count() const { return m_count; }
    QPushButton* SelectAllButton() const { return m_selectAll; }
    QPushButton* ClearButton() const { return m_clear; }

  private:
    void UpdateCount();

    CUploadPhotoWizard& m_wizard;
    CPhotoManager& m_photos;
    QListWidget* m_list;
    QLabel* m_count;
    QPushButton* m_selectAll;
    QPushButton* m_clear;
};

// Page 2: the texts of the queued photos; several highlighted photos share what they agree on.
class CUploadPhotoSettingDlg : public QWizardPage {
  public:
    explicit CUploadPhotoSettingDlg(CUploadPhotoWizard& wizard);
    void initializePage() override;

    void ShowSelectedTexts();
    QListWidget* List() const { return m_list; }
    QLineEdit* TitleEdit() const { return m_title; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QPlainTextEdit* TagsEdit() const { return m_tags; }
    QCheckBox* TitleBox() const { return m_titleBox; }
    QCheckBox* DescriptionBox() const { return m_descriptionBox; }
    QCheckBox* TagsBox() const { return m_tagsBox; }
    // Writes the edit's text into the field of every highlighted item (what leaving the edit
    // does).
    void WriteTitle();
    void WriteDescription();
    void WriteTags();

  private:
    std::vector<CUploadPhotoItem*> Highlighted() const;
    void UpdateCount();

    CUploadPhotoWizard& m_wizard;
    QListWidget* m_list;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    QPlainTextEdit* m_tags;
    QCheckBox* m_titleBox;
    QCheckBox* m_descriptionBox;
    QCheckBox* m_tagsBox;
    QLabel* m_count;
};

// Page 3: account, privacy and largest edge.
class CUploadGlobalSettingDlg : public QWizardPage {
  public:
    explicit CUploadGlobalSettingDlg(CUploadPhotoWizard& wizard);

    // Copies the chosen account, the privacy flags and the largest edge into the wizard; false
    // when no stored account is chosen.
    bool ApplySettings();
    void OnDeleteAccount();
    void OnNewAccount();

    QComboBox* Accounts() const { return m_accounts; }
    QComboBox* Sizes() const { return m_sizes; }
    QRadioButton* PublicButton() const { return m_public; }
    QRadioButton* PrivateButton() const { return m_private; }
    QCheckBox* FriendsBox() const { return m_friends; }
    QCheckBox* FamilyBox() const { return m_family; }
    QPushButton* DeleteButton() const { return m_delete; }

  private:
    void FillAccounts();
    void SetPublic(bool on);

    CUploadPhotoWizard& m_wizard;
    QComboBox* m_accounts;
    QRadioButton* m_public;
    QRadioButton* m_private;
    QCheckBox* m_friends;
    QCheckBox* m_family;
    QComboBox* m_sizes;
    QPushButton* m_delete;
};

class CUploadPhotoWizard : public QWizard {
  public:
    CUploadPhotoWizard(const QString& caption, CPhotoManager& photos, QWidget* parent = nullptr);
    ~CUploadPhotoWizard() override;

    void AddPages();
    // Uploads the queue; true when the run was not cancelled and no photo failed.
    bool UploadAll();
    void ShowUploadError(int code);

    // Finish: applies the account page and uploads; without an account the wizard stays.
    void accept() override;

    std::vector<CUploadPhotoItem>& Queue() { return m_queue; }
    int LargestEdge() const { return m_largestEdge; }
    void SetLargestEdge(int edge) { m_largestEdge = edge; }
    CFlickrAuth_C& Account() { return m_account; }
    bool Result() const { return m_result; }

    CUploadSelPhotoDlg* SelectionPage() const { return m_selection; }
    CUploadPhotoSettingDlg* SettingPage() const { return m_setting; }
    CUploadGlobalSettingDlg* AccountPage() const { return m_global; }

    // Called once per photo with the run's progress, before the photo goes; a test may cancel
    // from here as a user pressing Cancel would.
    // Returning true cancels the run before that photo.
    static void SetProgressHook(std::function<bool(int done, int total)> hook);

  private:
    std::vector<CUploadPhotoItem> m_queue;
    int m_largestEdge = 0;
    CFlickrAuth_C m_account;
    bool m_result = false;
    // The page shown last, to tell going back from going on.
    int m_lastPage = -1;
    CUploadSelPhotoDlg* m_selection;
    CUploadPhotoSettingDlg* m_setting;
    CUploadGlobalSettingDlg* m_global;

    friend class CUploadSelPhotoDlg;
};
