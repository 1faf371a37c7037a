/*
 * Rebuilds the progress dialog on demand and remembers its Cancel, while a wait hook held by the
 * HTTP client asks for that answer, so the one flag serves both the run and a waiting request.
 */
#include "upload/ui/upload_progress.h"

#include <QCoreApplication>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"

CUploadProgress::CUploadProgress(const QString& title, int range)
    : m_title(title), m_range(range), m_watch([this] {
          // Paints the windows, then lets the dialog come up and serve its Cancel.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          return IsCancelled();
      }) {
    Reopen(0);
}

CUploadProgress::~CUploadProgress() = default;

bool CUploadProgress::IsCancelled() {
    // Kept across dialogs: Reopen replaces m_dialog, and the new one knows nothing of an earlier
    // Cancel.
    m_cancelled = m_cancelled || m_dialog->IsCancelled();
    return m_cancelled;
}

void CUploadProgress::Reopen(int pos) {
    const std::u16string title = m_title.toStdU16String();
    m_dialog = std::make_unique<quvoProgress_C>();
    m_dialog->SetTitle(title.c_str());
    m_dialog->SetCancelText(LocalizedText(kStrCancel).toStdU16String().c_str());
    m_dialog->SetText(1, title.c_str());
    m_dialog->Start();
    m_dialog->SetPos(pos, m_range);
}
