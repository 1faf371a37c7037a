// What the wizards that upload photos of the open project to a photo service share: the user
// ticks the photos, gives them titles, descriptions and tags, picks the account, the privacy and
// the largest edge, and the photos then go up one after another as reduced copies from a private
// temporary folder. Each service's wizard brings its account page and its upload of one photo.
#pragma once

#include <QWizard>
#include <QWizardPage>
#include <functional>
#include <string>
#include <vector>

#include "upload/flickr_upload_item.h"
#include "upload/service_result.h"

class CPhotoManager;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class CPhotoUploadWizard;

// Page 1: every photo of the project, ticked.
class CUploadSelPhotoDlg : public QWizardPage {
  public:
    CUploadSelPhotoDlg(CPhotoUploadWizard& wizard, CPhotoManager& photos);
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

    CPhotoUploadWizard& m_wizard;
    CPhotoManager& m_photos;
    QListWidget* m_list;
    QLabel* m_count;
    QPushButton* m_selectAll;
    QPushButton* m_clear;
};

// Page 2: the texts of the queued photos; several highlighted photos share what they agree on.
class CUploadPhotoSettingDlg : public QWizardPage {
  public:
    explicit CUploadPhotoSettingDlg(CPhotoUploadWizard& wizard);
    void initializePage() override;

    void ShowSelectedTexts();
    QListWidget* List() const { return m_list; }
    QLineEdit* TitleEdit() const { return m_title; }
    QPlainTextEdit* TagsEdit() const { return m_tags; }
    QCheckBox* TitleBox() const { return m_titleBox; }
    QCheckBox* TagsBox() const { return m_tagsBox; }
    // Writes the edit's text into the field of every highlighted item (what leaving the edit
    // does).
    void WriteTitle();
    void WriteDescription();
    void WriteTags();

  private:
    std::vector<CUploadPhotoItem*> Highlighted() const;
    void UpdateCount();

    CPhotoUploadWizard& m_wizard;
    QListWidget* m_list;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    QPlainTextEdit* m_tags;
    QCheckBox* m_titleBox;
    QCheckBox* m_descriptionBox;
    QCheckBox* m_tagsBox;
    QLabel* m_count;
};

// Page 3: the account, the privacy (the service's own controls) and the largest edge.
class CPhotoAccountPage : public QWizardPage {
  public:
    explicit CPhotoAccountPage(CPhotoUploadWizard& wizard);

    // Copies the chosen account, the privacy flags and the largest edge into the wizard; false,
    // with nothing copied, when no stored account is chosen.
    bool ApplySettings();
    // Asks, then removes the first stored account of the chosen name and makes the entry then
    // chosen the active one.
    void OnDeleteAccount();
    // The service's account dialog; after OK the list is read again.
    void OnNewAccount();

    QComboBox* Accounts() const { return m_accounts; }
    QComboBox* Sizes() const { return m_sizes; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* NewButton() const { return m_new; }

  protected:
    // Where the service puts its privacy controls.
    QGridLayout* PrivacyLayout() const { return m_privacy; }
    // Lists the stored accounts with the active one chosen; called by the service's page once
    // it is made.
    void FillAccounts();

    // The user names of the stored accounts in their stored order, and the active one.
    virtual std::vector<std::u16string> StoredNames(std::u16string& active) = 0;
    // Removes the first stored account of the name and stores the rest with the active name.
    virtual void RemoveStored(const std::u16string& name, const std::u16string& active) = 0;
    // Gives the wizard the account of the name; false when it has none.
    virtual bool TakeAccount(const std::u16string& name) = 0;
    virtual void ApplyPrivacy(CUploadPhotoItem& item) = 0;
    virtual QString DeleteQuestion(const QString& name) = 0;
    // True when the dialog ended with OK.
    virtual bool RunAccountDialog() = 0;

    CPhotoUploadWizard& m_wizard;

  private:
    QComboBox* m_accounts;
    QGridLayout* m_privacy;
    QComboBox* m_sizes;
    QPushButton* m_delete;
    QPushButton* m_new;
};

// The account page over the stored account list of one service (records of type Auth, each
// with a user name and a secret the requests are signed with), read and written through the
// service's pair of option accessors; Dialog is the service's account dialog, which gives the
// account it stored once it ends with kIdOk.
template <typename Auth, std::vector<Auth>& (*Get)(std::u16string&),
          void (*Set)(const std::vector<Auth>&, const std::u16string&),
          std::u16string Auth::*Secret, typename Dialog>
class CServiceAccountPage : public CPhotoAccountPage {
  public:
    // account: the wizard's, which the chosen account is copied into.
    CServiceAccountPage(CPhotoUploadWizard& wizard, Auth& account)
        : CPhotoAccountPage(wizard), m_account(account) {}

  protected:
    // Before the dialog asks again for the stored account of the name.
    virtual void PrepareAgain(Dialog& /*dialog*/, const std::u16string& /*name*/) {}

    bool RunAccountDialog() override {
        Dialog dialog(this);
        return dialog.DoModal() == Dialog::kIdOk;
    }
    // The last stored account of the name. When the secret service did not give its secret (it
    // is not running, or could not keep it), nothing could be signed: the user gives the account
    // again in the service's dialog before anything is sent.
    bool TakeAccount(const std::u16string& name) override {
        if (!LastStored(name, m_account)) return false;
        if (!(m_account.*Secret).empty()) return true;
        Dialog dialog(this);
        PrepareAgain(dialog, name);
        if (dialog.DoModal() != Dialog::kIdOk) return false;
        m_account = dialog.Account();
        return true;
    }

    std::vector<std::u16string> StoredNames(std::u16string& active) override {
        std::vector<std::u16string> names;
        for (const Auth& account : Get(active)) names.push_back(account.username);
        return names;
    }
    void RemoveStored(const std::u16string& name, const std::u16string& active) override {
        std::u16string stored;
        std::vector<Auth> accounts = Get(stored);
        for (auto it = accounts.begin(); it != accounts.end(); ++it) {
            if (it->username != name) continue;
            accounts.erase(it);
            Set(accounts, active);
            return;
        }
    }
    // The last stored account of the name, copied into account; false when none has it.
    static bool LastStored(const std::u16string& name, Auth& account) {
        std::u16string active;
        const Auth* match = nullptr;
        for (const Auth& stored : Get(active))
            if (!name.empty() && stored.username == name) match = &stored;
        if (match) account = *match;
        return match != nullptr;
    }

  private:
    Auth& m_account;
};

class CPhotoUploadWizard : public QWizard {
  public:
    CPhotoUploadWizard(const QString& caption, CPhotoManager& photos, QWidget* parent);
    ~CPhotoUploadWizard() override;

    // Empties the queue and adds the three pages.
    void AddPages();
    // Uploads the queue; true when the run was not cancelled and no photo failed.
    bool UploadAll();

    // Finish: applies the account page and uploads; without an account the wizard stays.
    void accept() override;

    std::vector<CUploadPhotoItem>& Queue() { return m_queue; }
    int LargestEdge() const { return m_largestEdge; }
    void SetLargestEdge(int edge) { m_largestEdge = edge; }
    bool Result() const { return m_result; }

    CUploadSelPhotoDlg* SelectionPage() const { return m_selection; }
    CUploadPhotoSettingDlg* SettingPage() const { return m_setting; }

    // Called once per photo with the run's progress, before the photo goes; a test may cancel
    // from here as a user pressing Cancel would.
    // Returning true cancels the run before that photo.
    static void SetProgressHook(std::function<bool(int done, int total)> hook);

  protected:
    // The service's account page, made by its wizard's constructor.
    void SetAccountPage(CPhotoAccountPage* page) { m_account = page; }

    // The string of the progress dialog's title and first line.
    virtual uint32_t ProgressTextId() const = 0;
    // Before the first photo and after the last of a run.
    virtual void StartRun() = 0;
    virtual void EndRun() = 0;
    // Uploads the item's reduced copy (which lies under the photo's file name).
    virtual ServiceResult UploadPhoto(CUploadPhotoItem& item, const std::u16string& copy) = 0;
    // The message of a failed photo's outcome.
    virtual void ShowUploadError(ServiceStatus status) = 0;

  private:
    std::vector<CUploadPhotoItem> m_queue;
    int m_largestEdge = 0;
    bool m_result = false;
    // The page shown last, to tell going back from going on.
    int m_lastPage = -1;
    CUploadSelPhotoDlg* m_selection;
    CUploadPhotoSettingDlg* m_setting;
    CPhotoAccountPage* m_account = nullptr;

    friend class CUploadSelPhotoDlg;
};
