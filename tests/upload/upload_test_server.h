// The fixture of the request layer's tests: a settings file of their own that trusts the test
// authority and has short time-outs, and fake HTTPS servers on 127.0.0.1 with its certificates.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/options_store.h"
#include "platform/http_fetch.h"
#include "platform/settings_files.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"
#include "upload/http_client.h"
#include "upload/http_method.h"

// The body of a recorded request, after its header lines.
inline std::string BodyOf(const std::string& request) {
    return request.substr(request.find("\r\n\r\n") + 4);
}

// The value of a header line of a recorded request.
inline std::string HeaderOf(const std::string& request, const std::string& name) {
    const size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
}

// A settings file of the test's own that trusts the test authority, with the request layer's
// time-outs given in seconds; the system's authorities are the stand-in's.
inline void UseUploadTestSettings(const std::string& settingsFile,
                                  const testsupport::TestCertificates& certs, int connectTimeout,
                                  int stallTimeout) {
    platform::UseSettingsFiles(settingsFile, "");
    platform::SetSystemCaFile(certs.SystemCaFile());
    Opt_SetHttpCaFile(testsupport::U(certs.CaFile()));
    Opt_SetHttpConnectTimeout(connectTimeout);
    Opt_SetHttpStallTimeout(stallTimeout);
}

// A fake server's HTTPS with the given certificate.
inline testsupport::FakeHttpOptions HttpsOptions(
    const testsupport::TestCertificates::Server& server, int byteDelayMs = 0, bool stall = false) {
    testsupport::FakeHttpOptions options;
    options.certFile = server.certFile;
    options.keyFile = server.keyFile;
    options.byteDelayMs = byteDelayMs;
    options.stall = stall;
    return options;
}

class UploadHttpTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { certs_ = std::make_unique<testsupport::TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(certs_->ok()) << "openssl could not make the test certificates";
        UseUploadTestSettings(tmp_.File("settings.db"), *certs_, 2, 1);
    }
    void TearDown() override {
        CHttpClient::SetWaitHook(nullptr);
        platform::SetSystemCaFile("");
        platform::UseSettingsFiles("", "");
    }

    // HTTPS with the given certificate (by default one the test authority signed for
    // 127.0.0.1).
    static testsupport::FakeHttpOptions Https(const testsupport::TestCertificates::Server& server,
                                              int byteDelayMs = 0, bool stall = false) {
        return HttpsOptions(server, byteDelayMs, stall);
    }
    static testsupport::FakeHttpOptions Https() { return Https(certs_->Good()); }

    // What one run of a request gave: result 0 when the exchange completed, 1 when not.
    struct Outcome {
        int result;
        int32_t status;
        std::u16string body;
    };
    static Outcome Run(CHttpMethod& request) {
        CHttpClient client;
        const int result = client.Execute(request).Done() ? 0 : 1;
        return {result, client.GetResponseCode(), request.GetResponseBody()};
    }
    static Outcome Get(const std::string& url) {
        CGetMethod request(testsupport::U(url));
        return Run(request);
    }
    static Outcome Post(const std::string& url) {
        CPostMethod request(testsupport::U(url));
        request.AddParameter(u"token", u"secret");
        return Run(request);
    }

    static inline std::unique_ptr<testsupport::TestCertificates> certs_;
    testsupport::TempFolder tmp_;
};
