/*
 * Carries caption, position and stop request between a plan operation's thread and the window
 * waiting for it. Running operations are counted rather than flagged, so overlapping markers keep
 * PlanJob_IsRunning true until the last one ends.
 */
#include "planner/plan_job.h"

namespace {

std::atomic<int> g_running{0};

}  // namespace

void PlanJobState::Report(const std::u16string& caption, int position) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_caption = caption;
    }
    m_position = position;
}

std::u16string PlanJobState::GetCaption() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_caption;
}

bool PlanJobState::Cancel() {
    if (!m_cancellable) return false;
    m_cancelled = true;
    return true;
}

bool PlanJob_IsRunning() {
    return g_running > 0;
}

PlanJobRunning::PlanJobRunning() {
    ++g_running;
}

PlanJobRunning::~PlanJobRunning() {
    --g_running;
}
