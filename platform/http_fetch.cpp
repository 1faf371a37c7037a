/*
 * Runs one web exchange over libcurl and fills in requests from process-wide options. HttpFetch
 * checks the scheme, sets up a fresh handle and lets Perform drive the transfer, while Collect and
 * CollectHeader fill the reply; the outcome then becomes either a complete reply or an error text.
 * The system CA file and the web options source are shared between threads, each behind its own
 * mutex, and are copied out under it, so no lock is held during a transfer.
 */
#include "platform/http_fetch.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <strings.h>

#include <memory>
#include <mutex>

namespace platform {

namespace {

// Collect's target. The tooLarge flag lets HttpFetch tell the size cap from other write errors,
// which libcurl reports with the same code.
struct Sink {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<Sink*>(target);
    const size_t bytes = size * count;
    // Tested before appending, so the body never exceeds the cap: with maxBytes 10 and 8 bytes
    // held, a piece of 2 is taken and one of 3 ends the transfer.
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Keeps the header fields of the last reply: a redirect's reply is followed by the next one's.
size_t CollectHeader(char* data, size_t size, size_t count, void* target) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(target);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    // The blank line that ends a header has no colon and is skipped. The full count is still
    // returned, because libcurl takes any other number as a failure.
    if (colon == std::string::npos) return bytes;
    size_t start = colon + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    headers->emplace_back(line.substr(0, colon), line.substr(start));
    return bytes;
}

bool HasWebScheme(const std::string& url) {
    auto starts = [&](const char* scheme) { return url.rfind(scheme, 0) == 0; };
    return starts("http://") || starts("https://");
}

// Adds the authorities of the request's CA file to those libcurl has loaded for the connection.
CURLcode AddCaFile(CURL*, void* sslContext, void* caFile) {
    // The store still belongs to the SSL context and is not freed here. An error code fails the
    // connection, so an unreadable CA file is reported instead of being passed over.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store || X509_STORE_load_file(store, static_cast<const char*>(caFile)) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

// The multipart body of the form; null when libcurl cannot make one.
curl_mime* MakeForm(CURL* curl, const std::vector<HttpFormPart>& form) {
    // The caller owns the result and must keep it until the transfer is over. Once a step fails,
    // made stays false, the remaining steps for that part are skipped and the whole form is given
    // up.
    curl_mime* mime = curl_mime_init(curl);
    if (!mime) return nullptr;
    for (const HttpFormPart& field : form) {
        curl_mimepart* part = curl_mime_addpart(mime);
        bool made = part && curl_mime_name(part, field.name.c_str()) == CURLE_OK;
        if (made && !field.isFile) {
            // The explicit size lets a value contain zero bytes.
            made = curl_mime_data(part, field.value.data(), field.value.size()) == CURLE_OK;
        } else if (made) {
            made = curl_mime_filedata(part, field.value.c_str()) == CURLE_OK &&
                   (field.contentType.empty() ||
                    curl_mime_type(part, field.contentType.c_str()) == CURLE_OK);
        }
        if (!made) {
            curl_mime_free(mime);
            return nullptr;
        }
    }
    return mime;
}

// Runs the transfer as curl_easy_perform does, looking at the cancel flag between short waits.
CURLcode Perform(CURL* curl, const std::atomic<bool>* cancel, bool& cancelled) {
    if (!cancel) return curl_easy_perform(curl);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_OK;
    // Starts at 1 so that the transfer is driven at least once. The flag is looked at first, so
    // one already set ends the exchange before anything is sent; later the 50 ms limit on each
    // wait bounds how long it goes unnoticed.
    for (int running = 1; running;) {
        if (cancel->load()) {
            cancelled = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK ||
            (running && curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr) != CURLM_OK)) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        int left = 0;
        // The transfer's own result arrives only in this message; curl_multi_perform's return
        // value speaks for the multi handle alone.
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
            if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    // Reached after a break too: the easy handle must leave the multi handle before either is
    // cleaned up.
    curl_multi_remove_handle(multi.get(), curl);
    return result;
}

// Guards systemCaFile, which may be set while other threads start exchanges.
std::mutex systemCaMutex;
std::string systemCaFile;

std::string SystemCaFile() {
    std::lock_guard<std::mutex> lock(systemCaMutex);
    return systemCaFile;
}

// libcurl's global set-up is not thread-safe; done once before the first handle.
void InitOnce() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

}  // namespace

HttpReply HttpFetch(const HttpRequest& request) {
    HttpReply reply;
    if (!HasWebScheme(request.url)) {
        reply.error = "only http and https addresses are fetched";
        return reply;
    }
    InitOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                               &curl_easy_cleanup);
    CURL* curl = handle.get();
    if (!curl) {
        reply.error = "no transfer handle";
        return reply;
    }
    Sink sink{&reply.body, request.maxBytes};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr,
                                                                        &curl_slist_free_all);
    // The list is released before appending, since append returns the same head once there is one,
    // and reset would otherwise free the list just extended.
    for (const std::string& line : request.headers)
        headers.reset(curl_slist_append(headers.release(), line.c_str()));

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Also for redirects: a server must not send the client to a file or another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const bool secure = request.url.rfind("https://", 0) == 0;
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     request.connectTimeoutMs > 0 ? request.connectTimeoutMs : request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    if (request.stallSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, HttpRequest::kStallBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    }
    const std::string systemCa = SystemCaFile();
    // This replaces libcurl's own list, whereas the request's caFile below is added to whichever
    // list is loaded.
    if (!systemCa.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, systemCa.c_str());
    if (!request.caFile.empty()) {
        // libcurl keeps this pointer without copying the text, so the request must stay unchanged
        // until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, request.caFile.c_str());
        if (curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &AddCaFile) != CURLE_OK) {
            reply.error = "added certificate authorities need libcurl with OpenSSL";
            return reply;
        }
    }
    // Zeroed so that an empty text afterwards means libcurl gave no message; it must outlive the
    // transfer.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    if (!request.userAgent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(nullptr, &curl_mime_free);
    // A form takes precedence over post and body. libcurl only borrows it, so the unique_ptr holds
    // it until after Perform.
    if (!request.form.empty()) {
        form.reset(MakeForm(curl, request.form));
        if (!form) {
            reply.error = "the form could not be made";
            return reply;
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, form.get());
    } else if (request.post) {
        // The body is not copied either, and its size is given because it may contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
    const CURLcode result = Perform(curl, request.cancel, reply.cancelled);
    // Read whatever the result: an exchange that broke off after its status line keeps that status
    // with complete false, and one that got no reply keeps 0.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);

    // Says nothing about the status: a 404 whose body arrived is complete, which is why IsOk tests
    // both.
    reply.complete = result == CURLE_OK;
    if (!reply.complete) {
        // libcurl's own words say most (which certificate check, which time-out); its code's
        // text where it gave none.
        if (reply.cancelled)
            reply.error = "cancelled";
        else if (sink.tooLarge)
            reply.error = "the reply is larger than allowed";
        else
            reply.error = errorText[0] ? errorText : curl_easy_strerror(result);
        // A partial body is dropped, while the status and any header fields received stay.
        reply.body.clear();
    }
    return reply;
}

std::string HttpReply::Header(const std::string& name) const {
    // Searched from the end, so the last of several fields with the same name wins.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (strcasecmp(it->first.c_str(), name.c_str()) == 0) return it->second;
    }
    return {};
}

namespace {

std::mutex webOptionsMutex;

// Built on first use; callers hold webOptionsMutex while they touch the returned reference.
std::function<WebOptions()>& WebOptionsSource() {
    static std::function<WebOptions()> source;
    return source;
}

}  // namespace

void SetWebOptionsSource(std::function<WebOptions()> source) {
    std::lock_guard<std::mutex> lock(webOptionsMutex);
    WebOptionsSource() = std::move(source);
}

WebOptions CurrentWebOptions() {
    // The source is copied under the lock but called outside it, so a source that itself calls
    // these functions does not deadlock. Several threads may therefore call it at once.
    std::function<WebOptions()> source;
    {
        std::lock_guard<std::mutex> lock(webOptionsMutex);
        source = WebOptionsSource();
    }
    return source ? source() : WebOptions{};
}

HttpRequest WebRequest(const std::string& url) {
    // Read once, so all fields come from the same set of options. The overall limit keeps its
    // default: with 30000 ms to connect but 10000 ms for the whole exchange, the latter ends it
    // first unless the caller raises it.
    const WebOptions options = CurrentWebOptions();
    HttpRequest request;
    request.url = url;
    request.caFile = options.caFile;
    request.connectTimeoutMs = options.connectTimeoutMs;
    request.stallSeconds = options.stallSeconds;
    request.userAgent = options.userAgent;
    return request;
}

// Holds for exchanges that read it from now on; those already under way keep the file they were
// given.
void SetSystemCaFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(systemCaMutex);
    systemCaFile = file;
}

}  // namespace platform
