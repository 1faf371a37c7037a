// Runs the web-service requests: over HTTPS only, with the server's certificate checked against
// the system's authorities and the one CA file the options may add, with the connect and stall
// time-outs of the options, a cap on the reply, and no redirect followed. A request that fails
// leaves one line in the trace that says how (service_trace.h); nothing else of a request or its
// reply is written there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "upload/service_result.h"

class CHttpMethod;

class CHttpClient {
  public:
    // A longer reply fails the request.
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

    // Runs the request once: done, with the reply's status, when the exchange completed
    // whatever the status the server sent (the clients judge it); no reply when it did not (no
    // connection, a refused certificate, a cut, silent or too long reply, a cancel). A request
    // that cannot be made, or whose address is not https, is not sent: no reply, and the
    // response code stays as it was.
    ServiceResult Execute(CHttpMethod& request);
    // The last reply's HTTP status, also of one cut short; 0 when none came.
    int32_t GetResponseCode() const { return m_responseCode; }

    // Called over and over on the calling thread while a request runs elsewhere, so that the
    // windows keep painting; without one the calling thread just waits.
    static void SetWaitHook(std::function<void()> hook);

    // While one lives, its hook is called in place of the wait hook, and a request is cancelled
    // as soon as the hook returns true (for a job's Cancel button). The hook before comes back
    // when it ends.
    class ScopedWaitHook {
      public:
        explicit ScopedWaitHook(std::function<bool()> hook);
        ~ScopedWaitHook();
        ScopedWaitHook(const ScopedWaitHook&) = delete;
        ScopedWaitHook& operator=(const ScopedWaitHook&) = delete;

      private:
        std::function<bool()> m_before;
    };

  private:
    int32_t m_responseCode = 0;
};
