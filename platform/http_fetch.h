// One HTTP or HTTPS exchange, as the programs' downloads and web services make them: a request
// with a time-out and a cap on the reply's size, redirects followed only when asked, and no
// scheme but http and https.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string url;
    // Extra header lines ("Name: value").
    std::vector<std::string> headers;
    // Sent as the body of a POST when set; a GET is made otherwise.
    bool post = false;
    std::string body;
    // Upper limit for the whole exchange, connecting included.
    long timeoutMs = 10000;
    // A longer reply body fails the exchange instead of being cut.
    size_t maxBytes = 16 * 1024 * 1024;
    bool followRedirects = false;
};

struct HttpReply {
    // The exchange completed: a status line arrived and the whole body within the limits. A
    // redirect that is not followed completes with its own status.
    bool complete = false;
    long status = 0;
    std::string body;
    // What went wrong when not complete.
    std::string error;

    bool IsOk() const { return complete && status == 200; }
};

HttpReply HttpFetch(const HttpRequest& request);

}  // namespace platform
