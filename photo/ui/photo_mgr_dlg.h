// CPhotoMgrDlg: the "Photo View" page of the main window's tab pages. The thumbnail strip of the
// current photo's neighbours in time on top, the current photo large under it, its name, shot
// time and comment, and buttons to step through the photos, turn the current one and remove it.
// The photo work itself belongs to the library and the photo record; the pane follows the event
// bus and announces what the user did on it.
#pragma once

#include <string>

#include <QTimer>
#include <cstdint>

#include "photo/ui/library_page_pane.h"

class CImgViewer;
class CPhoto;
class CPhotoListWnd;
class CPhotoManager;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CPhotoMgrDlg : public LibraryPagePane<CPhoto, CPhotoManager> {
    Q_OBJECT

  public:
    // The library outlives the pane.
    explicit CPhotoMgrDlg(CPhotoManager& library, QWidget* parent = nullptr);

    // What the main window makes its "Photo View" page with.
    static FramePaneFactory Factory(CPhotoManager& library);

    void ReloadTexts() override { SetLocalizedTexts(); }
    void Reset() override { ClearPhotoInfo(); }

    void SetLocalizedTexts();
    // Empties the texts, the preview and the strip's thumbnails.
    void ClearPhotoInfo();
    // Makes the photo (may be null) the library's current one and shows it.
    void ShowPhoto(CPhoto* photo, bool force) { ShowItem(photo, force); }
    void UpdateButtons() override;

    // Stores a changed comment of the current photo; the comment timer's end.
    void OnTimer();
    bool IsCommentTimerActive() const { return m_commentTimer.isActive(); }

    int32_t GetKey() const { return m_events.Get(); }
    CPhotoListWnd* GetStrip() const { return m_strip; }
    CImgViewer* GetViewer() const { return m_viewer; }
    QPushButton* GetPrevButton() const { return m_prev; }
    QPushButton* GetNextButton() const { return m_next; }
    QPushButton* GetRotateLeftButton() const { return m_rotateLeft; }
    QPushButton* GetRotateRightButton() const { return m_rotateRight; }
    QPushButton* GetRemoveButton() const { return m_remove; }
    QLabel* GetNameLabel() const { return m_name; }
    QLabel* GetDateLabel() const { return m_date; }
    QLabel* GetCommentCaption() const { return m_commentCaption; }
    QPlainTextEdit* GetCommentEdit() const { return m_comment; }

  protected:
    void Fill() override;
    void BeforeShow() override { FlushComment(); }
    void Present(CPhoto* photo) override;
    void OnLibraryEvent(ReloadOn event) override;
    void OnObjectChosen(wivObject_C* object) override;

  private:
    void OnBnClickedPrevPhoto();
    void OnBnClickedNextPhoto();
    void Step(CPhoto* photo);
    void Rotate(int code);
    void OnBnClickedRemovePhoto();
    void OnEnChangeComment();
    // The photo the edit shows when the edit's text differed from its comment and was stored.
    CPhoto* StoreComment();
    // Stores a comment still being typed, as its timer would, before the edit shows another.
    void FlushComment();

    CPhotoListWnd* m_strip;
    CImgViewer* m_viewer;
    QPushButton* m_prev;
    QPushButton* m_next;
    QPushButton* m_rotateLeft;
    QPushButton* m_rotateRight;
    QPushButton* m_remove;
    QLabel* m_name;
    QLabel* m_date;
    QLabel* m_commentCaption;
    QPlainTextEdit* m_comment;
    QTimer m_commentTimer;
    // The photo whose comment the edit shows (by its file); empty when none is shown.
    std::u16string m_commentPath;
    PageListener m_events;
};
