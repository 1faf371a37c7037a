/*
 * Shows the library's current photo large, with a thumbnail strip, its name and date, and a
 * comment that can be edited. The arrow buttons and the strip change the photo through Step, which
 * shows it here and then announces it. Comments are stored late: an edit or a loss of focus starts
 * m_commentTimer, and OnTimer has StoreComment write the text to the photo named by m_commentPath.
 * That path must therefore be set or cleared before the edit's text is replaced, or the new text
 * would be stored for the old photo.
 */
#include "photo/ui/photo_mgr_dlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_wnd_link.h"
#include "app/photo_cmd_object.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/ui/icon_button.h"
#include "photo/ui/img_viewer.h"
#include "photo/ui/photo_list_wnd.h"
#include "store/projects/project_manager.h"

namespace {

// A comment is stored this long after the last key or the edit's loss of the focus.
constexpr int kCommentDelayMs = 2000;
constexpr int kStripHeight = 83;
constexpr int kCommentHeight = 65;

// Restarts the comment timer when the edit loses the focus.
class FocusOutWatch : public QObject {
  public:
    FocusOutWatch(QObject* parent, QTimer& timer) : QObject(parent), m_timer(timer) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // This also runs when nothing was typed; StoreComment then finds the text unchanged and
        // stores nothing.
        if (event->type() == QEvent::FocusOut) m_timer.start();
        // False lets the edit handle the event as well; true would swallow it.
        return false;
    }

  private:
    QTimer& m_timer;
};

}  // namespace

CPhotoMgrDlg::CPhotoMgrDlg(CPhotoManager& library, QWidget* parent)
    : LibraryPagePane(library, parent,
                      {kReloadOnProjectChange | kReloadOnLibraryChange | kReloadOnDBModified |
                           kReloadOnDisplayTimeChange,
                       u">>CEventTrigger::ProjectChange => CPhotoMgrDlg\n"}),
      m_strip(new CPhotoListWnd(library, this)),
      m_viewer(new CImgViewer(library, this)),
      m_prev(IconButton(kIconPreviousPhoto, this)),
      m_next(IconButton(kIconNextPhoto, this)),
      m_rotateLeft(IconButton(kIconRotateLeft, this)),
      m_rotateRight(IconButton(kIconRotateRight, this)),
      m_remove(IconButton(kIconDelete, this)),
      m_name(new QLabel(this)),
      m_date(new QLabel(this)),
      m_commentCaption(new QLabel(this)),
      m_comment(new QPlainTextEdit(this)),
      m_events(this) {
    m_strip->setFixedHeight(kStripHeight);
    m_comment->setFixedHeight(kCommentHeight);
    m_name->setAlignment(Qt::AlignCenter);
    m_date->setAlignment(Qt::AlignCenter);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_name);
    texts->addWidget(m_date);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addLayout(texts, 1);
    buttons->addWidget(m_rotateLeft);
    buttons->addWidget(m_rotateRight);
    buttons->addSpacing(12);
    buttons->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_strip);
    // The strip and the comment have fixed heights, so the viewer with its stretch takes the
    // height left over.
    layout->addWidget(m_viewer, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_commentCaption);
    layout->addWidget(m_comment);

    m_commentTimer.setSingleShot(true);
    m_commentTimer.setInterval(kCommentDelayMs);
    connect(&m_commentTimer, &QTimer::timeout, this, &CPhotoMgrDlg::OnTimer);
    connect(m_comment, &QPlainTextEdit::textChanged, this, &CPhotoMgrDlg::OnEnChangeComment);
    // An event filter is not owned by the object it watches, so the pane is its parent and deletes
    // it.
    m_comment->installEventFilter(new FocusOutWatch(this, m_commentTimer));
    connect(m_prev, &QPushButton::clicked, this, &CPhotoMgrDlg::OnBnClickedPrevPhoto);
    connect(m_next, &QPushButton::clicked, this, &CPhotoMgrDlg::OnBnClickedNextPhoto);
    connect(m_rotateLeft, &QPushButton::clicked, this,
            [this] { Rotate(CPhoto::kRotateCounterClockwise); });
    connect(m_rotateRight, &QPushButton::clicked, this,
            [this] { Rotate(CPhoto::kRotateClockwise); });
    connect(m_remove, &QPushButton::clicked, this, &CPhotoMgrDlg::OnBnClickedRemovePhoto);
    // A comment still being typed belongs to the photo on display: it is stored before the
    // strip changes the photo, without an event.
    connect(m_strip, &CPhotoListWnd::Clicked, this, [this] { StoreComment(); });
    connect(m_strip, &CPhotoListWnd::PhotoChosen, this, &CPhotoMgrDlg::Step);

    SetLocalizedTexts();
    UpdateButtons();
}

FramePaneFactory CPhotoMgrDlg::Factory(CPhotoManager& library) {
    return PhotoPageFactory<CPhotoMgrDlg>(library);
}

void CPhotoMgrDlg::SetLocalizedTexts() {
    m_commentCaption->setText(LocalizedText(kStrComments));
    m_prev->setToolTip(LocalizedText(kStrPreviousPhoto));
    m_next->setToolTip(LocalizedText(kStrNextPhoto));
    m_rotateLeft->setToolTip(LocalizedText(kStrRotateLeft));
    m_rotateRight->setToolTip(LocalizedText(kStrRotateRight));
    m_remove->setToolTip(LocalizedText(kStrRemovePhoto));
}

void CPhotoMgrDlg::ClearPhotoInfo() {
    // Comes first, while the path and the edit still hold the pending comment.
    FlushComment();
    // Emptied before the edit is: clearing the text starts the comment timer, and with the old
    // path still set the empty text would be stored over that photo's comment.
    m_commentPath.clear();
    m_name->clear();
    m_date->clear();
    m_comment->clear();
    m_viewer->Refresh();
    m_strip->ClearThumbnails();
    UpdateButtons();
}

void CPhotoMgrDlg::Fill() {
    // The first photo is asked for in any case: it brings the time order, which the buttons
    // and the strip follow, up to date with photos added or turned since.
    m_library.GetFirstPhoto();
}

void CPhotoMgrDlg::Present(CPhoto* photo) {
    m_viewer->Refresh();
    m_strip->Refresh();
    if (photo) {
        m_name->setText(QString::fromStdU16String(photo->GetFileName()));
        m_date->setText(
            QString::fromStdU16String(photo->GetDateText() + u" " + photo->GetTimeText()));
        // Set before the text, so that the timer started by setPlainText finds the new photo with
        // its own comment and has nothing to store.
        m_commentPath = photo->GetOrgPath();
        const QString comment = QString::fromStdU16String(photo->GetComment());
        // Left alone when equal, so that the caret of a user typing stays where it is.
        if (m_comment->toPlainText() != comment) m_comment->setPlainText(comment);
    } else {
        m_commentPath.clear();
        m_name->clear();
        m_date->clear();
        m_comment->clear();
    }
}

void CPhotoMgrDlg::UpdateButtons() {
    const CPhoto* current = m_library.GetCurPhoto();
    // The links follow the library's time order, so the first photo turns off the previous button
    // and the last one the next button; a single photo turns off both.
    m_prev->setEnabled(current && current->GetPrev());
    m_next->setEnabled(current && current->GetNext());
    m_rotateLeft->setEnabled(current != nullptr);
    m_rotateRight->setEnabled(current != nullptr);
    m_remove->setEnabled(current != nullptr);
}

void CPhotoMgrDlg::OnBnClickedPrevPhoto() {
    // UpdateButtons turns this button off for a photo without a previous one.
    if (CPhoto* current = m_library.GetCurPhoto()) Step(current->GetPrev());
}

void CPhotoMgrDlg::OnBnClickedNextPhoto() {
    if (CPhoto* current = m_library.GetCurPhoto()) Step(current->GetNext());
}

void CPhotoMgrDlg::Step(CPhoto* photo) {
    // The photo is made current and shown before the event goes out, so listeners that ask the
    // library find the new photo.
    ShowPhoto(photo, false);
    CEventTrigger::Instance().Fire(m_events.Get(), EvtPhotoSelect{photo});
}

void CPhotoMgrDlg::Rotate(int code) {
    CWaitCursor wait;
    CPhoto* photo = m_library.GetCurPhoto();
    if (!photo) return;
    m_library.RotatePhoto(photo, code);
    // Dropped before the reload repaints the strip, which would otherwise draw the cached picture
    // as it was before the turn.
    m_strip->RemoveThumbnail(*photo);
    Reload(false);
    CEventTrigger::Instance().Fire(m_events.Get(), EvtPhotoChange{kPhotoAltered});
}

void CPhotoMgrDlg::OnBnClickedRemovePhoto() {
    // The program's Remove Photo command records itself and fires the events the pane
    // refreshes on.
    if (CPhoto* photo = m_library.GetCurPhoto())
        photoCmdObj_C::Instance()->RemovePhoto(photo->GetOrgPath());
}

void CPhotoMgrDlg::OnEnChangeComment() {
    // Starting a running timer begins its delay again: with keys at 0, 1 and 1.5 seconds the
    // comment is stored at 3.5 seconds. Text set by the program gets here too, and StoreComment
    // then finds it equal to the stored comment.
    m_commentTimer.start();
}

// Gives the photo only when its comment was changed, and null when no photo is on display, when it
// has left the library or when the text is the same. Callers use this to decide on an event. It
// leaves the timer alone: after a click on the strip the timer still runs out, but finds nothing
// new to store.
CPhoto* CPhotoMgrDlg::StoreComment() {
    // The text belongs to the photo the edit shows, which need not be the current one any more
    // (another pane may have chosen a photo while this page was hidden).
    CPhoto* photo = m_commentPath.empty() ? nullptr : m_library.FindPhoto(m_commentPath);
    if (!photo) return nullptr;
    const std::u16string text = m_comment->toPlainText().toStdU16String();
    if (text == photo->GetComment()) return nullptr;
    photo->SetComment(text);
    CProjectMgr::g_PrjMgr().NotifyView(true);
    return photo;
}

void CPhotoMgrDlg::OnTimer() {
    // Needed for FlushComment, which calls this while the timer is still running; without the stop
    // it would run out a second time.
    m_commentTimer.stop();
    CPhoto* photo = StoreComment();
    // No event without a change, so leaving the edit untouched does not make the other panes
    // reload.
    if (!photo) return;
    CEventTrigger::Instance().Fire(m_events.Get(),
                                   EvtDBModified{kDBModEdited, photo->GetBoundObject()});
}

void CPhotoMgrDlg::FlushComment() {
    // A timer at rest means that no edit is waiting. A pending one is stored at once, with the
    // same event as after the full delay.
    if (m_commentTimer.isActive()) OnTimer();
}

void CPhotoMgrDlg::OnLibraryEvent(ReloadOn event) {
    // On a project change the old photo's texts and the cached thumbnails go first, and then the
    // pane reloads from the library. The other events keep them and only reload.
    if (event == kReloadOnProjectChange) {
        TraceReload();
        ClearPhotoInfo();
    }
    Reload(false);
}

void CPhotoMgrDlg::OnObjectChosen(wivObject_C* object) {
    CPhoto* current = m_library.GetCurPhoto();
    const wivObject_C* bound = current ? current->GetBoundObject() : nullptr;
    // With the current photo bound to object A, choosing B shows B's photo, or changes nothing
    // when B has none. Choosing A again, or no object, shows the current photo. A current photo
    // without an object has a null bound, so any object given starts the search.
    if (object && object != bound) {
        if (CPhoto* photo = FindPhotoOfObject(object)) ShowPhoto(photo, false);
    } else {
        ShowPhoto(current, false);
    }
}
