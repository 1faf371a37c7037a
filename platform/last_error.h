// The calling thread's last error code, standing in for the system's per-thread error word that
// some operations set beside their false result.
#pragma once

#include <cstdint>

namespace platform {

void SetLastError(uint32_t code);
uint32_t GetLastError();

}  // namespace platform
