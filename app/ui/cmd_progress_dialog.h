// The progress dialog of a long command: the program's progress dialog runner behind the
// command layer's interface.
#pragma once

#include "app/progress_runner.h"
#include "base/ui/progress_runner.h"

class CCmdProgressDlg : public ProgressRunner_A {
  public:
    void SetTitle(const std::u16string& text) override { m_progress.SetTitle(text.c_str()); }
    void SetText(int line, const std::u16string& text) override {
        m_progress.SetText(line, text.c_str());
    }
    void SetCancelText(const std::u16string& text) override {
        m_progress.SetCancelText(text.c_str());
    }
    void SetPos(int32_t percent) override { m_progress.SetPos(percent, 100); }
    void HideCancel() override { m_progress.HideCancel(); }
    bool IsCancelled() override { return m_progress.IsCancelled(); }
    void Start() override { m_progress.Start(); }
    void Close() override { m_progress.Close(); }

  private:
    quvoProgress_C m_progress;
};
