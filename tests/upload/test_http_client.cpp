/*
 * Runs GET and POST requests through the HTTP client against fake servers on the loopback and
 * checks the result, status and body of each outcome. A case starts a server with a canned reply,
 * runs the request, then compares what the server recorded with what should have gone out. The
 * last cases bound how long a silent, slow or unreachable server may hold the caller. Time-outs,
 * the added authority and the wait hook are set apart from the request, so they have to be in
 * place before it runs.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/upload/upload_test_server.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::U;

// A socket bound to a free port of 127.0.0.1, which addr receives.
int BoundLoopbackSocket(sockaddr_in& addr) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port 0, which asks the kernel for a free one; getsockname below then
    // reads back the port it chose.
    addr = sockaddr_in{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
    EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    return fd;
}

std::string HttpsAddress(const sockaddr_in& addr) {
    return "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

TEST_F(UploadHttpTest, TheFormGoesOutFieldsFirstThenFilesAsGiven) {
    // The length 11 is given (two high bytes, "jpeg", a zero byte, "data") because a plain C
    // string would end at the zero, and such bytes have to go out unchanged.
    const std::string photo = std::string("\xff\xd8jpeg\0data", 11);
    ASSERT_TRUE(testsupport::WriteBytes(tmp_.File("pic.jpg"), photo));
    FakeHttpServer server([](const std::string&) { return HttpReply("200 OK", "{}"); }, Https());
    CPostMethod request(U(server.Address() + "/upload?sig=1"));
    request.AddParameter(u"a", u"1");
    // The file is added between two fields, yet the body expected below has the fields first, in
    // the order added, and the file last.
    request.AddFile(u"photo", U(tmp_.File("pic.jpg")), u"image/jpeg");
    request.AddParameter(u"empty", u"");
    request.AddParameter(u"title", u"\u5bcc\u58eb\u5c71\u306e\u671d");
    request.AddParameter(u"b", u"two");
    const Outcome outcome = Run(request);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.body, u"{}");

    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string sent = server.Requests()[0];
    EXPECT_EQ(sent.rfind("POST /upload?sig=1 HTTP/1.1\r\n", 0), 0u) << sent;
    const std::string type = HeaderOf(sent, "Content-Type");
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(type.rfind(prefix, 0), 0u) << type;
    // The client picks the boundary, so the delimiter is derived from the header it sent: two
    // dashes and the boundary, with two more dashes after the last part.
    const std::string dash = "--" + type.substr(prefix.size());
    auto field = [&](const std::string& name, const std::string& value) {
        return dash + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
               "\r\n";
    };
    EXPECT_EQ(BodyOf(sent), field("a", "1") + field("empty", "") +
                                field("title",
                                      "\xe5\xaf\x8c\xe5\xa3\xab\xe5\xb1\xb1\xe3\x81\xae"
                                      "\xe6\x9c\x9d") +
                                field("b", "two") + dash +
                                "\r\nContent-Disposition: form-data; name=\"photo\"; "
                                "filename=\"pic.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" +
                                photo + "\r\n" + dash + "--\r\n");
}

TEST_F(UploadHttpTest, AFileThatCannotBeReadFailsTheRequest) {
    FakeHttpServer secure([](const std::string&) { return HttpReply("200 OK", "{}"); }, Https());
    CPostMethod request(U(secure.Address() + "/upload"));
    request.AddFile(u"photo", U(tmp_.File("gone.jpg")), u"image/jpeg");
    EXPECT_EQ(Run(request).result, 1);
    EXPECT_TRUE(secure.Requests().empty());
}

// Whatever the server answers completes (0) with its status and body; only a transfer that did
// not complete fails (1), and then without a body.
TEST_F(UploadHttpTest, RepliesComeBackAsTheServerSentThem) {
    struct Case {
        const char* path;
        std::string reply;
        int result;
        int32_t status;
        std::u16string body;
    };
    const std::string redirect =
        "HTTP/1.1 302 Found\r\nLocation: https://127.0.0.2/elsewhere\r\n"
        "Content-Length: 12\r\nConnection: close\r\n\r\n<a>moved</a>";
    // The zero byte ends the text, so five bytes give "ab". In /broken the stray bytes ff and fe
    // become one U+FFFD each, and the unfinished pair e3 81 becomes one more; the literal is split
    // because "\xfeb" would read as a single escape. /cut keeps status 200, as the status line had
    // arrived, while /dropped has none and gives 0. /over exceeds the cap by one byte and fails
    // without any part of its body.
    const Case cases[] = {
        {"/ok", HttpReply("200 OK", "{\"id\":\"7\"}"), 0, 200, u"{\"id\":\"7\"}"},
        {"/missing", HttpReply("404 Not Found", "<html>not here</html>"), 0, 404,
         u"<html>not here</html>"},
        {"/error", HttpReply("500 Internal Server Error", "oops"), 0, 500, u"oops"},
        {"/moved", redirect, 0, 302, u"<a>moved</a>"},
        {"/zero", HttpReply("200 OK", std::string("ab\0cd", 5)), 0, 200, u"ab"},
        {"/broken",
         HttpReply("200 OK",
                   "a\xff\xfe"
                   "b\xe3\x81"),
         0, 200, u"a\ufffd\ufffdb\ufffd"},
        {"/cut", HttpReply("200 OK", "{\"id\":", 100), 1, 200, u""},
        {"/dropped", "", 1, 0, u""},
        {"/over", HttpReply("200 OK", std::string(CHttpClient::kMaxReplyBytes + 1, 'x')), 1, 200,
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FakeHttpServer server([&c](const std::string&) { return c.reply; }, Https());
        for (const bool post : {false, true}) {
            const Outcome outcome =
                post ? Post(server.Address() + c.path) : Get(server.Address() + c.path);
            EXPECT_EQ(outcome.result, c.result) << post;
            EXPECT_EQ(outcome.status, c.status) << post;
            EXPECT_EQ(outcome.body, c.body) << post;
        }
        // Redirects are not followed.
        EXPECT_EQ(server.Paths(), std::vector<std::string>(2, c.path));
    }
}

TEST_F(UploadHttpTest, AClosedPortFailsWithoutStatusOrBody) {
    sockaddr_in addr;
    // Closing the socket at once leaves a port that was free a moment ago and has no listener, so
    // the connection is refused instead of timing out.
    close(BoundLoopbackSocket(addr));
    const Outcome outcome = Get(HttpsAddress(addr));
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.body, u"");
}

// Nothing goes out in clear: a plain http address is refused before anything is sent, and the
// client keeps the status it had.
TEST_F(UploadHttpTest, PlainHttpAddressesAreNotSent) {
    FakeHttpServer plain(HttpReply("200 OK", "{}"));
    FakeHttpServer secure([](const std::string&) { return HttpReply("201 Created", "{}"); },
                          Https());
    // One client serves both requests, so that the status of the first can be seen to survive the
    // second. The first is answered with 201 and the plain server would answer 200, which tells a
    // kept status from a new one.
    CHttpClient client;
    CGetMethod first(U(secure.Address() + "/a"));
    ASSERT_TRUE(client.Execute(first).Done());
    CPostMethod request(U(plain.Address() + "/login?password=secret"));
    request.AddParameter(u"password", u"secret");
    EXPECT_EQ(client.Execute(request).status, ServiceStatus::kNoReply);
    EXPECT_EQ(client.GetResponseCode(), 201);
    EXPECT_EQ(request.GetResponseBody(), u"");
    EXPECT_TRUE(plain.Paths().empty());
}

// Certificates are always checked: only one that the system or the added authority signed for
// the address, and that is in date, lets a request through.
TEST_F(UploadHttpTest, OnlyATrustedCertificateForTheAddressIsAccepted) {
    struct Case {
        const char* name;
        testsupport::TestCertificates::Server server;
        bool trustTheTestAuthority;
        int result;
    };
    // Each row after the first spoils one condition: the authority, the signer, the name or the
    // date. Such a row expects 1, the result of a transfer that did not complete.
    const Case cases[] = {
        {"signed by the added authority", certs_->Good(), true, 0},
        {"the authority not added", certs_->Good(), false, 1},
        {"signed by no trusted authority", certs_->NotSignedByTheCa(), true, 1},
        {"for another name", certs_->ForAnotherName(), true, 1},
        {"expired", certs_->Expired(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opt_SetHttpCaFile(c.trustTheTestAuthority ? U(certs_->CaFile()) : u"");
        FakeHttpServer server([](const std::string&) { return HttpReply("200 OK", "{}"); },
                              Https(c.server));
        for (const bool post : {false, true}) {
            const Outcome outcome =
                post ? Post(server.Address() + "/a?sig=1") : Get(server.Address() + "/a?sig=1");
            EXPECT_EQ(outcome.result, c.result) << post;
            EXPECT_EQ(outcome.body, c.result == 0 ? u"{}" : u"") << post;
        }
        // A refused certificate ends the connection before the request is written, so the server
        // sees neither path nor query; with an accepted one it sees the GET and the POST.
        EXPECT_EQ(server.Paths().size(), c.result == 0 ? 2u : 0u);
    }
}

class HttpFaults : public UploadHttpTest {};

// Servers that go silent, trickle or send far too much end as failed transfers within the
// time-outs (memory stays bounded by the cap), while the calling thread keeps serving its
// windows.
TEST_F(HttpFaults, SlowSilentAndHugeRepliesFailInTime) {
    struct Case {
        const char* name;
        std::string reply;
        int byteDelayMs;
        bool stall;
    };
    // Silence and the trickle have to be ended by the time-out, since neither reply arrives whole
    // in time; the 100 MB come without delay and have to be stopped by the cap on the reply's
    // size.
    const Case cases[] = {
        {"silence", "", 0, true},
        {"a byte a second", HttpReply("200 OK", "{\"id\":\"7\"}"), 1000, false},
        {"100 MB", HttpReply("200 OK", std::string(100 * 1024 * 1024, 'x')), 0, false},
    };
    const std::thread::id caller = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server([&c](const std::string&) { return c.reply; },
                              Https(certs_->Good(), c.byteDelayMs, c.stall));
        int waits = 0;
        bool elsewhere = false;
        // The hook runs while the request waits. It counts its calls and notes whether one came
        // from a thread other than the caller's; elsewhere stays true once set, so a single stray
        // call fails the test.
        CHttpClient::SetWaitHook([&] {
            ++waits;
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
        const auto start = std::chrono::steady_clock::now();
        const Outcome outcome = Get(server.Address() + "/slow");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(outcome.result, 1);
        EXPECT_EQ(outcome.body, u"");
        // The stall time-out is one second; libcurl looks at it once a second.
        EXPECT_LT(took, std::chrono::seconds(5));
        // A request that ends quickly, as the capped one may, need not wait often, so the count is
        // checked only beyond half a second.
        if (took > std::chrono::milliseconds(500)) {
            EXPECT_GT(waits, 10);
        }
        EXPECT_FALSE(elsewhere);
    }
}

// A job's Cancel ends a request to a silent server at once, whatever its time-outs, and the
// hook before comes back afterwards.
TEST_F(HttpFaults, AScopedHookCancelsTheRequestAtOnce) {
    // Two minutes, far beyond the bound below, so only the hook can have ended the request in
    // time.
    Opt_SetHttpStallTimeout(120);
    FakeHttpServer server([](const std::string&) { return std::string(); },
                          Https(certs_->Good(), 0, true));
    int outerWaits = 0;
    CHttpClient::SetWaitHook([&] { ++outerWaits; });
    std::chrono::steady_clock::time_point cancelled;
    {
        const auto start = std::chrono::steady_clock::now();
        const CHttpClient::ScopedWaitHook watch([&] {
            // Holds back until the server has the request and 200 ms have gone by, so the cancel
            // meets a request waiting for its reply and not one still connecting.
            if (server.Paths().empty() ||
                std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200))
                return false;
            // Only the first cancelling call is timed; the hook may be called again after it, and
            // a later stamp would make the delay look shorter.
            if (cancelled == std::chrono::steady_clock::time_point())
                cancelled = std::chrono::steady_clock::now();
            return true;
        });
        const Outcome outcome = Post(server.Address() + "/upload");
        const auto took = std::chrono::steady_clock::now() - cancelled;
        EXPECT_EQ(outcome.result, 1);
        EXPECT_EQ(outcome.body, u"");
        // A tenth of a second on an idle machine; the bound leaves room for a loaded one.
        EXPECT_LT(took, std::chrono::seconds(2));
        EXPECT_EQ(outerWaits, 0);
    }
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/upload"});
    // Outside the scope the plain hook waits again, and cancels nothing.
    FakeHttpServer answering([](const std::string&) { return HttpReply("200 OK", "done"); },
                             Https());
    EXPECT_EQ(Get(answering.Address() + "/after").body, u"done");
}

// A server whose connection queue is full never completes the connection: the connect
// time-out ends the request, not the (here much longer) stall time-out.
TEST_F(HttpFaults, AConnectionThatNeverCompletesMeetsTheConnectTimeOut) {
    // The two limits lie far apart, 1 s and 30 s, so a request that ends within 5 s has not waited
    // for the stall limit.
    Opt_SetHttpConnectTimeout(1);
    Opt_SetHttpStallTimeout(30);
    sockaddr_in addr;
    const int full = BoundLoopbackSocket(addr);
    // A backlog of 0 leaves almost no room in the queue, and since accept is never called,
    // whatever enters it stays.
    ASSERT_EQ(listen(full, 0), 0);
    // Connections nobody accepts fill the queue.
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hang here; its
        // return value is ignored, as a connection still in progress is reported as an error.
        waiting.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(waiting.back(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = Get(HttpsAddress(addr));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(took, std::chrono::seconds(5));
    // Closed only after the measurement: an earlier close could make room in the queue.
    for (int fd : waiting) close(fd);
    close(full);
}

}  // namespace
