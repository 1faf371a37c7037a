/*
 * Runs fetches against small local servers and checks both ends: the reply handed to the caller,
 * and the paths or request text the server recorded. An error status such as 404 still makes a
 * complete reply, while a transfer that breaks, grows too large, times out or is refused leaves
 * complete false. The last test alone changes settings shared by the whole process, the web
 * options source and the system authorities, and resets them at its end.
 */
#include "platform/http_fetch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_http_server.h"
#include "tests/support/test_certificates.h"

namespace {

using platform::HttpFetch;
using platform::HttpReply;
using platform::HttpRequest;
using testsupport::FakeHttpServer;

HttpRequest Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

TEST(HttpFetch, RepliesWithinTheLimitsArriveWholeAndOthersFailWithoutABody) {
    struct Case {
        const char* name;
        std::string reply;
        size_t maxBytes;
        bool complete;
        long status;
        std::string body;
    };
    // The limit is inclusive: "hello" is 5 bytes and passes a cap of 5, "hello!" is 6 and fails.
    // Over the cap and cut off both keep status 200, because the status line had arrived, yet the
    // part of the body already read is dropped. Without a valid status line the status stays 0.
    const Case cases[] = {
        {"ok", testsupport::HttpReply("200 OK", "hello"), 5, true, 200, "hello"},
        {"error page", testsupport::HttpReply("404 Not Found", "none"), 100, true, 404, "none"},
        {"over the cap", testsupport::HttpReply("200 OK", "hello!"), 5, false, 200, ""},
        {"cut off", testsupport::HttpReply("200 OK", "hel", 5), 100, false, 200, ""},
        {"not HTTP", "garbage\r\n\r\nhello", 100, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server(c.reply);
        HttpRequest request = Get(server.Address() + "/a");
        request.maxBytes = c.maxBytes;
        const HttpReply reply = HttpFetch(request);
        EXPECT_EQ(reply.complete, c.complete) << reply.error;
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        // A complete 404 is not ok, and neither is a 200 whose body failed, so both conditions
        // have to hold.
        EXPECT_EQ(reply.IsOk(), c.complete && c.status == 200);
        EXPECT_EQ(reply.error.empty(), c.complete);
    }
}

TEST(HttpFetch, RedirectsAreFollowedOnlyWhenAsked) {
    FakeHttpServer server([](const std::string& path) {
        if (path == "/old")
            return std::string(
                "HTTP/1.1 302 Found\r\nLocation: /new\r\n"
                "Content-Length: 0\r\nConnection: close\r\n\r\n");
        return testsupport::HttpReply("200 OK", "moved here");
    });
    HttpRequest request = Get(server.Address() + "/old");
    HttpReply reply = HttpFetch(request);
    EXPECT_TRUE(reply.complete);
    EXPECT_EQ(reply.status, 302);
    EXPECT_FALSE(reply.IsOk());
    // The redirect itself comes back as a complete 302, and the server never saw a request for
    // /new.
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/old"});

    request.followRedirects = true;
    reply = HttpFetch(request);
    EXPECT_TRUE(reply.IsOk());
    EXPECT_EQ(reply.body, "moved here");
    // The server's list covers both fetches: the first /old is from the unfollowed one, then /old
    // and /new from the followed one.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/old", "/old", "/new"}));
}

TEST(HttpFetch, OnlyWebAddressesAreFetched) {
    // The last two have no scheme at all; they must fail with an error rather than be taken for
    // http.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "127.0.0.1/x", ""}) {
        const HttpReply reply = HttpFetch(Get(url));
        EXPECT_FALSE(reply.complete) << url;
        EXPECT_FALSE(reply.error.empty()) << url;
    }
}

TEST(HttpFetch, RedirectsToOtherSchemesAreRefused) {
    FakeHttpServer server(
        "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n"
        "Content-Length: 0\r\nConnection: close\r\n\r\n");
    // The first hop is plain http and allowed, so it is the Location that makes the fetch fail,
    // even with redirects switched on.
    HttpRequest request = Get(server.Address() + "/x");
    request.followRedirects = true;
    const HttpReply reply = HttpFetch(request);
    EXPECT_FALSE(reply.complete);
    EXPECT_TRUE(reply.body.empty());
}

TEST(HttpFetch, AServerThatNeverAnswersMeetsTheTimeOut) {
    FakeHttpServer server("", true);
    HttpRequest request = Get(server.Address() + "/slow");
    // In milliseconds; kept short because the test lasts as long as this wait.
    request.timeoutMs = 300;
    const HttpReply reply = HttpFetch(request);
    EXPECT_FALSE(reply.complete);
    EXPECT_FALSE(reply.error.empty());
}

TEST(HttpFetch, PostSendsItsHeadersAndBody) {
    FakeHttpServer server(testsupport::HttpReply("200 OK", "taken"));
    HttpRequest request = Get(server.Address() + "/upload");
    request.post = true;
    request.body = "a=1&b=two";
    request.headers = {"X-Test: yes", "Content-Type: application/x-www-form-urlencoded"};
    const HttpReply reply = HttpFetch(request);
    EXPECT_TRUE(reply.IsOk());
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string sent = server.Requests()[0];
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix.
    EXPECT_EQ(sent.rfind("POST /upload HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("\r\nX-Test: yes\r\n"), std::string::npos) << sent;
    // The body is 9 characters long and must be the last thing sent, after the headers.
    EXPECT_EQ(sent.substr(sent.size() - 9), "a=1&b=two");
}

// The header fields are those of the reply the redirects led to, found by any case of their name.
TEST(HttpFetch, TheHeadersAreThoseOfTheLastReply) {
    FakeHttpServer server([](const std::string& path) {
        if (path == "/old")
            return std::string(
                "HTTP/1.1 301 Moved\r\nLocation: /new\r\nETag: \"old\"\r\n"
                "Content-Length: 0\r\nConnection: close\r\n\r\n");
        return std::string(
            "HTTP/1.1 200 OK\r\nETag: \"new\"\r\nCache-Control:  max-age=60\r\n"
            "Content-Length: 4\r\nConnection: close\r\n\r\ntile");
    });
    HttpRequest request = Get(server.Address() + "/old");
    request.followRedirects = true;
    const HttpReply reply = HttpFetch(request);
    ASSERT_TRUE(reply.IsOk()) << reply.error;
    EXPECT_EQ(reply.Header("etag"), "\"new\"");
    // The server sends two blanks before the value; they are not part of what Header returns.
    EXPECT_EQ(reply.Header("Cache-Control"), "max-age=60");
    // Only the first reply had a Location. Its absence here shows that fields of earlier hops are
    // not mixed in, and that a missing field reads as empty.
    EXPECT_EQ(reply.Header("Location"), "");
}

// Every request made from the web options trusts their authorities and carries their user
// agent; without them the same server's certificate is refused. A redirect never leads from
// https down to plain http.
TEST(HttpFetch, WebRequestsTakeTheWebOptions) {
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    platform::SetSystemCaFile(certs.SystemCaFile());
    // This server would answer with a good 200, so a redirect followed down to it would show up as
    // a complete reply.
    FakeHttpServer plain(testsupport::HttpReply("200 OK", "in clear"));
    testsupport::FakeHttpOptions https;
    https.certFile = certs.Good().certFile;
    https.keyFile = certs.Good().keyFile;
    const std::string down = plain.Address() + "/down";
    FakeHttpServer secure(
        [down](const std::string& path) {
            if (path == "/down")
                return "HTTP/1.1 302 Found\r\nLocation: " + down +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            return testsupport::HttpReply("200 OK", "tile");
        },
        https);
    const std::string address = secure.Address() + "/tile";
    // Has to run before the options source is set below: it shows that the authorities known so
    // far do not vouch for this server, so the later success is owed to caFile.
    EXPECT_FALSE(HttpFetch(platform::WebRequest(address)).complete);

    // The function refers to certs by reference, so it must not be called once this test has
    // returned.
    platform::SetWebOptionsSource([&] {
        platform::WebOptions options;
        options.caFile = certs.CaFile();
        options.userAgent = "Tester/2.0";
        return options;
    });
    HttpReply reply = HttpFetch(platform::WebRequest(address));
    EXPECT_TRUE(reply.IsOk()) << reply.error;
    EXPECT_EQ(reply.body, "tile");
    ASSERT_FALSE(secure.Requests().empty());
    EXPECT_NE(secure.Requests().back().find("\r\nUser-Agent: Tester/2.0\r\n"), std::string::npos)
        << secure.Requests().back();

    HttpRequest downwards = platform::WebRequest(secure.Address() + "/down");
    downwards.followRedirects = true;
    reply = HttpFetch(downwards);
    EXPECT_FALSE(reply.complete);
    // The fetch failing is not enough: no request may reach the plain server, or the path would
    // already have gone out in clear.
    EXPECT_TRUE(plain.Requests().empty());

    // Clears the source while certs still exists, and keeps the test's user agent and authorities
    // out of later requests.
    platform::SetWebOptionsSource(nullptr);
    platform::SetSystemCaFile("");
}

}  // namespace
