/*
 * Runs a prepared request and turns its end into a ServiceResult. Execute lets the method object
 * fill the exchange, checks the address, sets the limits and hands it to Run. Run fetches on the
 * calling thread or, when a hook is set, on a second thread while the calling one polls the hook.
 * That hook sits in one static slot shared by all clients.
 */
#include "upload/http_client.h"

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

#include "platform/http_fetch.h"
#include "upload/http_method.h"
#include "upload/service_trace.h"
#include "upload/utf8_conversion.h"

namespace {

// Returns true when the running request is to be cancelled.
std::function<bool()>& WaitHook() {
    static std::function<bool()> hook;
    return hook;
}

platform::HttpReply Run(platform::HttpRequest& request) {
    // A copy, so that a hook which replaces the slot while it runs does not destroy itself.
    const std::function<bool()> hook = WaitHook();
    if (!hook) return platform::HttpFetch(request);
    std::atomic<bool> cancel{false};
    // The flag is declared before the future, whose destructor waits for the thread, so the
    // pointer stays valid until the fetch has ended, even if the hook throws.
    request.cancel = &cancel;
    std::future<platform::HttpReply> job =
        std::async(std::launch::async, &platform::HttpFetch, std::cref(request));
    while (job.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        // Once cancelled, the hook is not asked again, but the loop still waits for the fetch to
        // return.
        if (!cancel && hook()) cancel = true;
    }
    return job.get();
}

}  // namespace

void CHttpClient::SetWaitHook(std::function<void()> hook) {
    // An empty function must clear the slot: wrapped in the lambda below, it would look like a set
    // hook and throw when called.
    if (!hook) {
        WaitHook() = nullptr;
        return;
    }
    WaitHook() = [hook = std::move(hook)] {
        hook();
        return false;
    };
}

// Scopes must end in the reverse order of their start, since each puts back the hook it found.
CHttpClient::ScopedWaitHook::ScopedWaitHook(std::function<bool()> hook)
    : m_before(std::exchange(WaitHook(), std::move(hook))) {}

CHttpClient::ScopedWaitHook::~ScopedWaitHook() {
    WaitHook() = std::move(m_before);
}

ServiceResult CHttpClient::Execute(CHttpMethod& request) {
    platform::HttpRequest exchange;
    if (!request.Prepare(exchange)) {
        ServiceTrace(exchange.url, "not sent: the request could not be made");
        return ServiceStatus::kNoReply;
    }
    // Passwords, tokens and signatures never leave in clear.
    if (exchange.url.rfind("https://", 0) != 0) {
        ServiceTrace(exchange.url, "not sent: the address is not https");
        return ServiceStatus::kNoReply;
    }
    exchange.maxBytes = kMaxReplyBytes;
    exchange.followRedirects = false;
    // Uploads of large files may take long: a transfer is bounded by its progress, not its
    // length (the web options' stall time).
    exchange.timeoutMs = 0;
    const platform::HttpReply reply = Run(exchange);
    m_responseCode = static_cast<int32_t>(reply.status);
    request.m_responseBody = reply.body;
    if (!reply.complete) {
        ServiceTrace(exchange.url, "failed: " + reply.error);
        return ServiceStatus::kNoReply;
    }
    return {ServiceStatus::kDone, m_responseCode};
}
