/*
 * Runs the work on a worker thread while the calling thread keeps handling events. The two sides
 * share only the PlanJobState and the atomic done flag; a timer on the calling thread polls both,
 * moves the dialog's bar and text, and passes a cancel on to the state. Callers that must not meet
 * a running job go through RunWhenNoPlanJob, which tries again at the same interval.
 */
#include "planner/ui/plan_job_dialog.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

#include "base/ui/progress_dialog.h"
#include "planner/plan_job.h"

namespace {

// An operation that ends within this shows no dialog.
constexpr int kShowDelayMs = 400;
constexpr int kPollMs = 40;

// Leaves the window unpainted for its lifetime; the screen keeps what it showed.
class FrozenWindow {
  public:
    explicit FrozenWindow(QWidget* owner) : m_window(owner ? owner->window() : nullptr) {
        if (m_window && m_window->updatesEnabled()) {
            m_window->setUpdatesEnabled(false);
        } else {
            // A window whose updates were already off is left alone, so the destructor doesn't
            // switch them on too early for whoever disabled them.
            m_window = nullptr;
        }
    }
    ~FrozenWindow() {
        if (m_window) m_window->setUpdatesEnabled(true);
    }
    FrozenWindow(const FrozenWindow&) = delete;
    FrozenWindow& operator=(const FrozenWindow&) = delete;

  private:
    // Becomes null if the window is destroyed while events are handled, which the destructor
    // checks.
    QPointer<QWidget> m_window;
};

}  // namespace

void RunWhenNoPlanJob(QObject* context, std::function<void()> run) {
    if (!PlanJob_IsRunning()) {
        run();
        return;
    }
    // The timer drops the call when context is destroyed. The lambda is mutable so that run can be
    // moved on to the next try rather than copied.
    QTimer::singleShot(kPollMs, context, [context, run = std::move(run)]() mutable {
        RunWhenNoPlanJob(context, std::move(run));
    });
}

void RunPlanJob(QWidget* owner, const QString& title, const QString& text,
                const QString& cancelText, const std::function<void(PlanJobState&)>& work) {
    PlanJobState state;
    const FrozenWindow frozen(owner);
    // Declared after frozen, so it ends before the window may paint again.
    const PlanJobRunning running;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work(state);
        done = true;
    });

    CPDlg dialog;
    if (owner) dialog.setParent(owner, dialog.windowFlags() | Qt::Dialog);
    dialog.m_title = title;
    dialog.m_line1Text = text;
    dialog.m_cancelText = cancelText;
    dialog.InitTexts();
    bool shown = false;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) {
            loop.quit();
            return;
        }
        if (!shown && clock.elapsed() >= kShowDelayMs) {
            dialog.show();
            shown = true;
        }
        dialog.m_progress->setValue(state.GetPosition());
        const QString caption = QString::fromStdU16String(state.GetCaption());
        if (dialog.m_line2->text() != caption) dialog.m_line2->setText(caption);
        // Cancelling is a request: the loop goes on until work itself returns.
        if (dialog.m_cancelled) state.Cancel();
        dialog.m_cancelButton->setEnabled(state.IsCancellable() && !state.IsCancelled());
    });
    poll.start();
    // Until the dialog shows, the user's input waits, as it would for an operation on this
    // thread; then the modal dialog keeps it from the plans.
    while (!done && !shown) {
        // The poll timer wakes this wait, so both flags are checked again about every 40 ms.
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    // If work ends just after this check, the next tick still quits the loop.
    if (!done) loop.exec();
    poll.stop();
    // The worker refers to state and done on this stack, so it must end before they go.
    worker.join();
    dialog.hide();
}
