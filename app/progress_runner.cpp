/*
 * Drives the main window's progress dialog for one command, or does nothing without one. The
 * constructor sets up and starts the dialog, long work reports through the static callbacks with
 * the object as user pointer, and the destructor closes it.
 */
#include "app/progress_runner.h"

#include "app/main_wnd_link.h"

ProgressRunner_A::~ProgressRunner_A() = default;

cmdProgress_C::cmdProgress_C(const std::u16string& text, const std::u16string& cancelText) {
    MainWndLink_A* wnd = GetMainWndIfCreated();
    m_runner = wnd ? wnd->CreateProgress() : nullptr;
    if (!m_runner) return;
    m_runner->SetTitle(text);
    m_runner->SetText(1, text);
    if (cancelText.empty()) {
        m_runner->HideCancel();
    } else {
        m_runner->SetCancelText(cancelText);
    }
    m_runner->SetPos(0);
    m_runner->Start();
}

cmdProgress_C::~cmdProgress_C() {
    Close();
}

bool cmdProgress_C::Report(int32_t percent, const std::u16string& text, void* self) {
    ProgressRunner_A* runner = static_cast<cmdProgress_C*>(self)->m_runner.get();
    // No dialog, or one already closed, lets the work go on.
    if (!runner) return true;
    if (runner->IsCancelled()) return false;
    runner->SetText(2, text);
    runner->SetPos(percent);
    return true;
}

bool cmdProgress_C::ReportPercent(int32_t percent, void* self) {
    ProgressRunner_A* runner = static_cast<cmdProgress_C*>(self)->m_runner.get();
    if (!runner) return true;
    if (runner->IsCancelled()) return false;
    runner->SetPos(percent);
    return true;
}

bool cmdProgress_C::IsCancelled() {
    return m_runner && m_runner->IsCancelled();
}

void cmdProgress_C::Close() {
    if (m_runner) m_runner->Close();
    // Dropping the runner makes a second Close do nothing, as when the destructor follows an
    // explicit call.
    m_runner.reset();
}
