// One HTTP or HTTPS exchange, as the programs' downloads and web services make them: a request
// with a time-out and a cap on the reply's size, redirects followed only when asked, and no
// scheme but http and https.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// One part of a multipart/form-data body: a field with its value, or a file, read when the
// request runs and sent under its own file name.
struct HttpFormPart {
    std::string name;
    // The field's value, or the file's path.
    std::string value;
    bool isFile = false;
    // The file's Content-Type; empty: libcurl's choice.
    std::string contentType;
};

struct HttpRequest {
    std::string url;
    // Extra header lines ("Name: value").
    std::vector<std::string> headers;
    // Sent as the body of a POST when set; a GET is made otherwise.
    bool post = false;
    std::string body;
    // When not empty, the request is a multipart/form-data POST of these parts in this order
    // (body is then not used).
    std::vector<HttpFormPart> form;
    // Upper limit for the whole exchange, connecting included; 0: none.
    long timeoutMs = 10000;
    // Upper limit for setting up the connection; 0: the whole exchange's limit.
    long connectTimeoutMs = 0;
    // An exchange that moves fewer than kStallBytesPerSecond for this many seconds fails; 0: no
    // such check. Catches a server that goes silent or trickles.
    long stallSeconds = 0;
    static constexpr long kStallBytesPerSecond = 64;
    // A PEM file of certificate authorities trusted besides the system's; empty: none. The
    // server's certificate is always checked.
    std::string caFile;
    // A longer reply body fails the exchange instead of being cut.
    size_t maxBytes = 16 * 1024 * 1024;
    bool followRedirects = false;
    // When given, another thread may set it to end the exchange: it stops within a tenth of a
    // second, incomplete and cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpReply {
    // The exchange completed: a status line arrived and the whole body within the limits. A
    // redirect that is not followed completes with its own status.
    bool complete = false;
    long status = 0;
    std::string body;
    // What went wrong when not complete.
    std::string error;
    // Ended by the request's cancel flag.
    bool cancelled = false;

    bool IsOk() const { return complete && status == 200; }
};

HttpReply HttpFetch(const HttpRequest& request);

// The PEM file of the authorities every exchange trusts as the system's; empty, as it starts:
// libcurl's own, the system's list. The tests give a short one of their own: reading the
// system's list of some 150 authorities, as each exchange does, costs a sanitized test a third
// of a second an exchange.
void SetSystemCaFile(const std::string& file);

}  // namespace platform
