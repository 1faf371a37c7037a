// One HTTP or HTTPS exchange, as the programs' downloads and web services make them: a request
// with a time-out and a cap on the reply's size, redirects followed only when asked (and never
// from https down to plain http), and no scheme but http and https. Every download of the
// programs goes through here: the uploads, the map tiles and the elevation tiles, each started
// from WebRequest so that all take the same web options; a proxy comes from the environment
// (https_proxy, http_proxy, no_proxy) as libcurl reads it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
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
    // The User-Agent header; empty: none.
    std::string userAgent;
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
    // The header fields of the last reply (the one a redirect led to), in their order.
    std::vector<std::pair<std::string, std::string>> headers;

    bool IsOk() const { return complete && status == 200; }
    // The value of the header field (its name in any case); empty when it has none.
    std::string Header(const std::string& name) const;
};

HttpReply HttpFetch(const HttpRequest& request);

// The programs' user agent.
inline constexpr char kProgramUserAgent[] = "Dravensor_daze/1.0 (GPS trip suite for Linux)";

// The user's web options, which every download takes: further authorities to trust (a proxy
// that inspects TLS, a server of one's own), how long to wait for a connection, how long a
// transfer may crawl, and the programs' user agent (which tile servers' usage policies ask for).
struct WebOptions {
    std::string caFile;
    long connectTimeoutMs = 30000;
    long stallSeconds = 60;
    std::string userAgent = kProgramUserAgent;
};

// Where the options are read, at each request, so that a changed option holds from the next
// one; none set: the defaults above. The programs' options set it.
void SetWebOptionsSource(std::function<WebOptions()> source);
WebOptions CurrentWebOptions();
// A GET of the url with the web options; the caller adds its own size cap and overall limit.
HttpRequest WebRequest(const std::string& url);

// The PEM file of the authorities every exchange trusts as the system's; empty, as it starts:
// libcurl's own, the system's list. The tests give a short one of their own: reading the
// system's list of some 150 authorities, as each exchange does, costs a sanitized test a third
// of a second an exchange.
void SetSystemCaFile(const std::string& file);

}  // namespace platform
