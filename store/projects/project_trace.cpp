#include "store/projects/project_trace.h"

#include <mutex>

namespace {

PrjTraceCallback g_traceCallback = nullptr;
// The readers trace from the threads that list log files too; their lines are written one at a
// time.
std::mutex g_traceMutex;

}  // namespace

void PrjSetTraceCallback(PrjTraceCallback callback) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_traceCallback = callback;
}

void PrjTrace(const char16_t* label) {
    if (!label) return;
    std::lock_guard<std::mutex> lock(g_traceMutex);
    if (g_traceCallback) g_traceCallback(label);
}
