// The progress dialog of an upload run whose requests may wait long on a server. While a request
// waits, the windows keep painting, the dialog comes up after its usual delay, and its Cancel
// ends the waiting request at once rather than after a silent server's time-out.
#pragma once

#include <QString>
#include <memory>

#include "base/ui/progress_runner.h"
#include "upload/http_client.h"

class CUploadProgress {
  public:
    // title: the dialog's title and its first line until the run says more; the dialog is
    // started at position 0 of range.
    CUploadProgress(const QString& title, int range);
    ~CUploadProgress();
    CUploadProgress(const CUploadProgress&) = delete;
    CUploadProgress& operator=(const CUploadProgress&) = delete;

    // The run's dialog: the one started last.
    quvoProgress_C& Dialog() { return *m_dialog; }
    // True once the user cancelled; it stays so for the rest of the run.
    bool IsCancelled();
    // A message box closes the dialog; the run's next step gets a new one at the position
    // given.
    void Reopen(int pos);

  private:
    QString m_title;
    int m_range;
    bool m_cancelled = false;
    std::unique_ptr<quvoProgress_C> m_dialog;
    // Declared last: it looks at the dialog until it ends.
    CHttpClient::ScopedWaitHook m_watch;
};
