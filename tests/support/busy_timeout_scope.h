// Shortens, for a test's lifetime, how long the project connections it opens wait for another
// connection's lock: a test that holds a lock on purpose then sees the failure at once instead of
// after the program's own wait.
#pragma once

#include "store/records/sqlite_connection.h"

namespace testsupport {

class BusyTimeoutScope {
  public:
    explicit BusyTimeoutScope(int milliseconds = 200)
        : old_(quvoSqlite_SetBusyTimeout(milliseconds)) {}
    ~BusyTimeoutScope() { quvoSqlite_SetBusyTimeout(old_); }
    BusyTimeoutScope(const BusyTimeoutScope&) = delete;
    BusyTimeoutScope& operator=(const BusyTimeoutScope&) = delete;

  private:
    int old_;
};

}  // namespace testsupport
