#include "platform/http_fetch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_http_server.h"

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
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/old"});

    request.followRedirects = true;
    reply = HttpFetch(request);
    EXPECT_TRUE(reply.IsOk());
    EXPECT_EQ(reply.body, "moved here");
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/old", "/old", "/new"}));
}

TEST(HttpFetch, OnlyWebAddressesAreFetched) {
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
    HttpRequest request = Get(server.Address() + "/x");
    request.followRedirects = true;
    const HttpReply reply = HttpFetch(request);
    EXPECT_FALSE(reply.complete);
    EXPECT_TRUE(reply.body.empty());
}

TEST(HttpFetch, AServerThatNeverAnswersMeetsTheTimeOut) {
    FakeHttpServer server("", true);
    HttpRequest request = Get(server.Address() + "/slow");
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
    EXPECT_EQ(sent.rfind("POST /upload HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("\r\nX-Test: yes\r\n"), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 9), "a=1&b=two");
}

}  // namespace
