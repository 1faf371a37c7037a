/*
 * Keeps one error code per thread, 0 until that thread sets one.
 */
#include "platform/last_error.h"

namespace platform {
namespace {
thread_local uint32_t t_lastError = 0;
}

void SetLastError(uint32_t code) {
    t_lastError = code;
}

uint32_t GetLastError() {
    return t_lastError;
}

}  // namespace platform
