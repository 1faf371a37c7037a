// Runs the progress dialog of a long job that works on the GUI thread.
//
// The job calls the runner between its steps; those calls show the dialog once the job has
// lasted longer than the delay and then serve the dialog's events, so it stays painted and its
// Cancel button stays live. A job that ends within the delay shows nothing.
#pragma once

#include <chrono>

class CPDlg;

class quvoProgress_C {
  public:
    quvoProgress_C();
    // Ends the job's dialog: a shown dialog stays up one more second with its last texts, while
    // the caller goes on, then it closes.
    ~quvoProgress_C();
    quvoProgress_C(const quvoProgress_C&) = delete;
    quvoProgress_C& operator=(const quvoProgress_C&) = delete;

    // Texts given before the dialog is shown are used when it appears. Null counts as empty.
    void SetTitle(const char16_t* text);
    void SetCancelText(const char16_t* text);
    // line is 1 or 2.
    void SetText(int line, const char16_t* text);
    void SetPos(int pos);
    void SetPos(int pos, int range);
    void HideCancel();
    bool IsCancelled();

    void Start();
    // Takes the dialog off the screen (before another dialog of the job); it does not come back.
    void Hide();
    // Closes the dialog at once, e.g. before a message box; later updates only store.
    void Close();

    // How long a job runs before its dialog appears.
    static constexpr std::chrono::milliseconds kShowDelay{500};

  private:
    enum class State { Made, Requested, Shown, Ended };

    // Shows the dialog when it is due, then serves pending events (paint, Cancel).
    void i_Pump();
    void i_ApplyPos();

    CPDlg* m_dlg;
    int m_range = 100;
    bool m_cancelHidden = false;
    int m_pos = 0;
    State m_state = State::Made;
    std::chrono::steady_clock::time_point m_startTime;
    std::chrono::steady_clock::time_point m_lastPump;
};

// The same dialog without the delay, for a caller that shows and closes it itself. Nothing serves
// its events: every update repaints what it changed.
class quvoModelessProgress_C {
  public:
    quvoModelessProgress_C();
    ~quvoModelessProgress_C();
    quvoModelessProgress_C(const quvoModelessProgress_C&) = delete;
    quvoModelessProgress_C& operator=(const quvoModelessProgress_C&) = delete;

    void Show();
    void SetTitle(const char16_t* text);
    void SetText(int line, const char16_t* text);
    void SetPos(int pos);
    void SetPos(int pos, int range);
    void Close();

  private:
    CPDlg* m_dlg;
    int m_range = 100;
    bool m_shown = false;
};
