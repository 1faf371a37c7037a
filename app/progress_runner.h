// The progress dialog of a long command. The dialog is a window of the user interface, which
// the main window makes (MainWndLink_A::CreateProgress); without a main window a command runs
// without one and is never cancelled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ProgressRunner_A {
  public:
    virtual ~ProgressRunner_A();
    virtual void SetTitle(const std::u16string& text) = 0;
    // line is 1 or 2.
    virtual void SetText(int line, const std::u16string& text) = 0;
    // What the Cancel button says once it was pressed.
    virtual void SetCancelText(const std::u16string& text) = 0;
    // The bar runs from 0 to 100.
    virtual void SetPos(int32_t percent) = 0;
    virtual void HideCancel() = 0;
    virtual bool IsCancelled() = 0;
    // The dialog shows itself once the work has lasted a moment; work that ends sooner shows
    // nothing.
    virtual void Start() = 0;
    // Ends the dialog at once; the runner's destructor ends it too.
    virtual void Close() = 0;
};

// The progress of one command: caption and first line are the command's text, the bar at 0.
class cmdProgress_C {
  public:
    // cancelText: what Cancel says once pressed; empty hides the Cancel button.
    cmdProgress_C(const std::u16string& text, const std::u16string& cancelText);
    ~cmdProgress_C();
    cmdProgress_C(const cmdProgress_C&) = delete;
    cmdProgress_C& operator=(const cmdProgress_C&) = delete;

    // The callback that long work reports through: the percent on the bar, the text as the
    // second line. False once Cancel was pressed, which asks the work to stop.
    static bool Report(int32_t percent, const std::u16string& text, void* self);
    // The same without a text.
    static bool ReportPercent(int32_t percent, void* self);
    // Serves the dialog's events (paint, Cancel) without changing what it shows; true once
    // Cancel was pressed.
    bool IsCancelled();
    void Close();

  private:
    std::unique_ptr<ProgressRunner_A> m_runner;
};
