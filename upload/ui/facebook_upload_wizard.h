// The wizard that shares a trip on Facebook: the user ticks tracks and placed photos, edits
// the photos' comments, writes a message, a name and a description, and logs in to Facebook on
// the last page; the login's answer starts the upload of the photos into a new album, the
// publishing of the trip's map page and the post, and the wizard then closes.
#pragma once

#include <QWizard>
#include <QWizardPage>
#include <memory>
#include <string>
#include <vector>

#include "upload/ui/jognote_upload_wizard.h"
#include "upload/ui/upload_to_facebook_web.h"

class CPhoto;
class CPhotoManager;
class CTabPageWnds;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class CUpload2FacebookWizard;
struct wivLine_C;

// Page 1: tracks and the placed photos, all ticked each time the page is shown.
class CFacebookSelPhotoDlg : public QWizardPage {
    Q_OBJECT

  public:
    explicit CFacebookSelPhotoDlg(CUpload2FacebookWizard& wizard);
    // Refills the track grid and the thumbnails.
    void Refresh();
    bool validatePage() override;
    int nextId() const override;

    // The stored largest edge while the library holds no photo, else the size list's choice.
    int GetMaxPhotoSize() const;
    const std::vector<wivLine_C*>& ChosenTracks() const { return m_chosenTracks; }
    const std::vector<CPhoto*>& ChosenPhotos() const { return m_chosenPhotos; }

    CSelTrackGridListWnd* Grid() const { return m_grid; }
    QListWidget* Photos() const { return m_photos; }
    QLabel* Count() const { return m_count; }
    QComboBox* Sizes() const { return m_sizes; }
    void OnSelectAll();
    void OnClearSelection();

  private:
    void FillPhotos();
    void UpdateCount();

    CUpload2FacebookWizard& m_wizard;
    CSelTrackGridListWnd* m_grid;
    QListWidget* m_photos;
    QLabel* m_count;
    QComboBox* m_sizes;
    std::vector<wivLine_C*> m_chosenTracks;
    std::vector<CPhoto*> m_chosenPhotos;
};

// The chosen photos with their thumbnails and comments, the comments editable in place.
class CPhotoCommentGridListWnd : public QWidget {
    Q_OBJECT

  public:
    explicit CPhotoCommentGridListWnd(QWidget* parent);
    void SetPhotos(const std::vector<CPhoto*>* photos) { m_photos = photos; }
    void FillComments();
    void ClearGrid();
    // Writes every comment that differs from its photo's back to the photo.
    void StoreComments();
    QTableWidget* Table() const { return m_table; }

  private:
    const std::vector<CPhoto*>* m_photos = nullptr;
    QTableWidget* m_table;
};

// Page 2: the comments of the chosen photos; skipped without a chosen photo.
class CFacebookEditPhotoCommentDlg : public QWizardPage {
    Q_OBJECT

  public:
    explicit CFacebookEditPhotoCommentDlg(CUpload2FacebookWizard& wizard);
    void initializePage() override;
    bool validatePage() override;
    void cleanupPage() override;
    CPhotoCommentGridListWnd* Grid() const { return m_grid; }

  private:
    CUpload2FacebookWizard& m_wizard;
    CPhotoCommentGridListWnd* m_grid;
};

// Page 3: the post's message, the trip's name (the project's, each time the page is shown)
// and its description.
class CSendPrjMsg2FBDlg : public QWizardPage {
    Q_OBJECT

  public:
    CSendPrjMsg2FBDlg();
    void initializePage() override;
    void GetTexts(std::u16string& message, std::u16string& name, std::u16string& description) const;
    QLineEdit* Message() const { return m_message; }
    QLineEdit* Name() const { return m_name; }
    QPlainTextEdit* Description() const { return m_description; }

  private:
    QLineEdit* m_message;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
};

// Page 4: the browser that logs in and uploads.
class CUpload2FacebookDlg : public QWizardPage {
    Q_OBJECT

  public:
    explicit CUpload2FacebookDlg(CUpload2FacebookWizard& wizard);
    ~CUpload2FacebookDlg() override;
    void initializePage() override;
    // Finish stays disabled here: the login starts the upload.
    bool isComplete() const override { return false; }

    void StartUpload();
    void DoUploadPhotos(const std::vector<wivLine_C*>& tracks, const std::vector<CPhoto*>& photos,
                        int largestEdge);
    void Prepare2SendMsg(const std::u16string& link, const std::u16string& picture);
    // Ends the wizard with the code; only the first ending counts.
    void EndWizard(int code);
    // The user closed the wizard while the upload ran.
    bool Abandoned() const;
    CPhotoManager& Photos() const;

    CUpload2FacebookWeb& Web() { return m_web; }
    CTabPageWnds* Tabs() const { return m_tabs; }

  private:
    CUpload2FacebookWizard& m_wizard;
    CTabPageWnds* m_tabs;
    CUpload2FacebookWeb m_web;
};

class CUpload2FacebookWizard : public QWizard {
    Q_OBJECT

  public:
    enum PageId { kSelectionPage = 0, kCommentPage = 1, kMessagePage = 2, kWebPage = 3 };
    // The wizard's result when the upload ran but the post did not end it.
    static constexpr int kFinishCode = 12325;

    // The photos come from the library given, by default the program's.
    CUpload2FacebookWizard(const QString& caption, QWidget* parent, int firstPage = 0,
                           CPhotoManager* photos = nullptr);
    ~CUpload2FacebookWizard() override;

    void AddPages();
    // Shows the web page, going through the pages between.
    void ActivateWebPage();
    void Prepare2SendMsg(const std::u16string& link, const std::u16string& picture);
    bool DoPostMessage(const std::u16string& message, const std::u16string& name,
                       const std::u16string& description);
    void Upload2Facebook();
    void EndWizard(int code);
    bool Abandoned() const { return m_abandoned; }
    bool Uploading() const { return m_uploading; }
    CPhotoManager& Photos() const { return m_photos; }

    CFacebookSelPhotoDlg* SelectionPage() const { return m_selectionPage; }
    CFacebookEditPhotoCommentDlg* CommentPage() const { return m_commentPage; }
    CSendPrjMsg2FBDlg* MessagePage() const { return m_messagePage; }
    CUpload2FacebookDlg* WebPage() const { return m_webPage; }

  public slots:
    // Finish on any page goes to the web page instead of ending the wizard.
    void accept() override;
    void reject() override;

  private:
    CPhotoManager& m_photos;
    CUpload2FacebookDlg* m_webPage;
    CFacebookSelPhotoDlg* m_selectionPage;
    CFacebookEditPhotoCommentDlg* m_commentPage;
    CSendPrjMsg2FBDlg* m_messagePage;
    std::u16string m_publishedLink;
    std::u16string m_pictureLink;
    int m_firstPage;
    bool m_ended = false;
    bool m_uploading = false;
    bool m_abandoned = false;
};
