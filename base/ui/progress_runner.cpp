/*
 * Shows the progress dialog of a job that occupies the GUI thread, driven by the job's own calls.
 * In quvoProgress_C, SetTitle, SetText and SetPos store their value and go through i_Pump, which
 * shows the dialog once kShowDelay has passed since Start and then serves events in rounds;
 * m_state decides what a call may still do. quvoModelessProgress_C has neither delay nor event
 * rounds: after Show it writes straight to the controls and repaints the labels and the bar.
 */
#include "base/ui/progress_runner.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "base/ui/progress_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;

// Events are served at most this often, so that a job reporting every item stays fast.
constexpr std::chrono::milliseconds kPumpInterval{30};
// A shown dialog stays up this long after the job, so its last texts can be read.
constexpr int kLingerMs = 1000;

QString Text(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

QLabel* LineLabel(CPDlg* dlg, int line) {
    if (line == 1) return dlg->m_line1;
    if (line == 2) return dlg->m_line2;
    return nullptr;
}

// Null for a line other than 1 or 2; both SetText methods then drop the text.
QString* LineText(CPDlg* dlg, int line) {
    if (line == 1) return &dlg->m_line1Text;
    if (line == 2) return &dlg->m_line2Text;
    return nullptr;
}

}  // namespace

quvoProgress_C::quvoProgress_C() : m_dlg(new CPDlg) {}

quvoProgress_C::~quvoProgress_C() {
    CPDlg* dlg = m_dlg;
    m_dlg = nullptr;
    // A visible dialog is handed to the timer, so it outlives the runner. With dlg as the timer's
    // context, the callback is dropped if the dialog is gone first.
    if (m_state == State::Shown && dlg->isVisible()) {
        QTimer::singleShot(kLingerMs, dlg, [dlg] {
            dlg->done(QDialog::Accepted);
            dlg->deleteLater();
        });
        return;
    }
    dlg->done(QDialog::Accepted);
    delete dlg;
}

void quvoProgress_C::SetTitle(const char16_t* text) {
    m_dlg->m_title = Text(text);
    // The title is stored before the pump, so a dialog that the pump shows now already has it.
    i_Pump();
    if (m_state == State::Shown) m_dlg->setWindowTitle(m_dlg->m_title);
}

void quvoProgress_C::SetCancelText(const char16_t* text) {
    m_dlg->m_cancelText = Text(text);
}

void quvoProgress_C::SetText(int line, const char16_t* text) {
    QString* stored = LineText(m_dlg, line);
    if (!stored) return;
    *stored = Text(text);
    i_Pump();
    if (m_state == State::Shown) LineLabel(m_dlg, line)->setText(*stored);
}

void quvoProgress_C::SetPos(int pos) {
    SetPos(pos, m_range);
}

void quvoProgress_C::SetPos(int pos, int range) {
    m_range = range;
    m_pos = pos;
    i_Pump();
    if (m_state == State::Shown) i_ApplyPos();
}

void quvoProgress_C::HideCancel() {
    m_cancelHidden = true;
    m_dlg->m_cancelButton->hide();
}

bool quvoProgress_C::IsCancelled() {
    // Serving events first lets a waiting click on Cancel count. Within 30 ms of the last round
    // none are served, and a later call reports the click.
    i_Pump();
    return m_dlg->m_cancelled;
}

void quvoProgress_C::Start() {
    if (m_state != State::Made) return;
    m_state = State::Requested;
    m_startTime = Clock::now();
}

void quvoProgress_C::Hide() {
    if (m_state == State::Requested) m_state = State::Made;
    // The state stays Shown, so i_Pump does not show the dialog again but still serves events,
    // without user input.
    if (m_state == State::Shown) m_dlg->hide();
}

void quvoProgress_C::Close() {
    if (m_state == State::Requested) m_state = State::Made;
    if (m_state == State::Shown) {
        m_dlg->done(QDialog::Accepted);
        m_state = State::Ended;
    }
}

void quvoProgress_C::i_ApplyPos() {
    if (m_cancelHidden) m_dlg->m_cancelButton->hide();
    // The range goes first because QProgressBar ignores a value outside its current range.
    m_dlg->m_progress->setRange(0, m_range);
    m_dlg->m_progress->setValue(m_pos);
}

void quvoProgress_C::i_Pump() {
    Clock::time_point now = Clock::now();
    if (m_state == State::Requested && now - m_startTime >= kShowDelay) {
        m_dlg->m_cancelled = false;
        m_dlg->InitTexts();
        i_ApplyPos();
        m_dlg->show();
        m_state = State::Shown;
        // Dated back by one interval, so the test below finds 30 ms passed and serves the new
        // dialog's first events at once.
        m_lastPump = now - kPumpInterval;
    }
    if (m_state != State::Shown || now - m_lastPump < kPumpInterval) return;
    // Set before events are served, so a handler that calls the runner within 30 ms starts no
    // nested round.
    m_lastPump = now;
    // A hidden dialog blocks no other window, so user input must wait for the job's end, as it
    // would if the job gave no events a chance.
    QCoreApplication::processEvents(m_dlg->isVisible() ? QEventLoop::AllEvents
                                                       : QEventLoop::ExcludeUserInputEvents);
}

quvoModelessProgress_C::quvoModelessProgress_C() : m_dlg(new CPDlg) {
    m_dlg->setWindowModality(Qt::NonModal);
}

quvoModelessProgress_C::~quvoModelessProgress_C() {
    delete m_dlg;
}

void quvoModelessProgress_C::Show() {
    if (!m_dlg) return;
    m_dlg->InitTexts();
    m_dlg->m_cancelButton->hide();
    m_dlg->show();
    m_shown = true;
    m_dlg->repaint();
}

void quvoModelessProgress_C::SetTitle(const char16_t* text) {
    if (!m_dlg) return;
    m_dlg->m_title = Text(text);
    if (m_shown) m_dlg->setWindowTitle(m_dlg->m_title);
}

void quvoModelessProgress_C::SetText(int line, const char16_t* text) {
    if (!m_dlg) return;
    QString* stored = LineText(m_dlg, line);
    if (!stored) return;
    *stored = Text(text);
    if (!m_shown) return;
    QLabel* label = LineLabel(m_dlg, line);
    label->setText(*stored);
    label->repaint();
}

void quvoModelessProgress_C::SetPos(int pos) {
    SetPos(pos, m_range);
}

void quvoModelessProgress_C::SetPos(int pos, int range) {
    m_range = range;
    if (!m_dlg || !m_shown) return;
    m_dlg->m_progress->setRange(0, range);
    m_dlg->m_progress->setValue(pos);
    m_dlg->m_progress->repaint();
}

void quvoModelessProgress_C::Close() {
    if (!m_dlg) return;
    if (m_shown) m_dlg->done(QDialog::Rejected);
    delete m_dlg;
    // The null pointer turns later calls into no-ops and makes the destructor's delete harmless.
    m_dlg = nullptr;
    m_shown = false;
}
