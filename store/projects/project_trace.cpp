#include "store/projects/project_trace.h"

namespace {

PrjTraceCallback g_traceCallback = nullptr;

}  // namespace

void PrjSetTraceCallback(PrjTraceCallback callback) {
    g_traceCallback = callback;
}

void PrjTrace(const char16_t* label) {
    if (g_traceCallback && label) g_traceCallback(label);
}
