// What a long plan operation (an import or export of a file) shares with the window that waits
// for it while it runs on a thread of its own: the caption and position it reports, the user's
// request to stop, and from when on it no longer stops (a stop then would leave half a change).
// The operation owns the planner's project while it runs: the windows leave the store and the
// plans alone until it has ended (PlanJob_IsRunning).
#pragma once

#include <atomic>
#include <mutex>
#include <string>

class PlanJobState {
  public:
    // From the operation's thread.
    void Report(const std::u16string& caption, int position);
    void ReportPosition(int position) { m_position = position; }
    // True once the user asked to stop while the operation could still stop.
    bool IsCancelled() const { return m_cancelled; }
    // The operation changes what the user sees from here on to its end; a stop is no longer
    // offered.
    void EndCancellable() { m_cancellable = false; }

    // From the waiting window's thread.
    std::u16string GetCaption() const;
    int GetPosition() const { return m_position; }
    bool IsCancellable() const { return m_cancellable; }
    // Asks the operation to stop; false when it no longer can.
    bool Cancel();

  private:
    mutable std::mutex m_mutex;
    std::u16string m_caption;
    std::atomic<int> m_position{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_cancellable{true};
};

// Whether a plan operation runs on its thread now: what the windows would read of the plans
// or the store waits until it has ended.
bool PlanJob_IsRunning();

// Marks a plan operation running for its lifetime (made and ended on the window's thread,
// around the operation's thread).
class PlanJobRunning {
  public:
    PlanJobRunning();
    ~PlanJobRunning();
    PlanJobRunning(const PlanJobRunning&) = delete;
    PlanJobRunning& operator=(const PlanJobRunning&) = delete;
};
