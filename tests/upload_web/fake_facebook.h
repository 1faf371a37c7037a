// What the tests of the Facebook pages share: a fake Facebook and fake maker's services in one
// HTTPS server on 127.0.0.1, the settings pointing at it, the sport log's page folder, and the
// requests it received.
#pragma once

#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/sport_log_link.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/qt_app.h"
#include "tests/support/utf_text.h"
#include "tests/upload_ui/upload_library_fixture.h"
#include "upload/facebook_settings.h"

namespace fbtest {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;

constexpr int kWaitMs = 60000;

// A fake Facebook and maker's web server in one: each request is answered by the reply set for
// the start of its path, the longest such start winning.
class FakeFacebook {
  public:
    FakeFacebook() {
        Set("/graph/oauth/authorize", "");  // the login redirect, see Login
        Set("/connect/", HttpReply("200 OK", "<html><body>Success</body></html>"));
        Set("/graph/me?", Json(R"({"id":"U1"})"));
        Set("/maker/facebookApp/api_v3/requestHtmlLink.php",
            Json(R"({"link":"https://m.test/t/1"})"));
        Set("/graph/me/albums", Json(R"({"id":"A1"})"));
        Set("/graph/A1/photos", "");  // numbered, see Reply
        Set("/graph/PH", "");         // the photo's links, see Reply
        Set("/maker/facebookApp/api_v3/uploadGMapFile.php",
            Json(R"({"link":"https://m.test/p/1"})"));
        Set("/maker/facebookApp/api_v3/uploadPictureLink.php",
            Json(R"({"photoLink":"https://m.test/pic/1"})"));
        Set("/graph/me/feed", Json(R"({"id":"POST1"})"));
        Set("/maker/facebookApp/api_v3/updateProject.php", HttpReply("200 OK", "done"));
        Set("/home", HttpReply("200 OK", "<html></html>"));
    }
    static std::string Json(const std::string& body) { return HttpReply("200 OK", body); }
    static constexpr const char* kDrop = "(drop)";
    void Set(const std::string& start, const std::string& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[start] = reply;
    }
    // Where the login sends the browser once the user logged in.
    void SetLoginAnswer(const std::string& address) {
        std::lock_guard<std::mutex> lock(mutex_);
        loginAnswer_ = address;
    }
    std::string LoginAnswer() {
        std::lock_guard<std::mutex> lock(mutex_);
        return loginAnswer_;
    }

    FakeHttpServer::Replier Replier() {
        return [this](const std::string& path) { return Reply(path); };
    }

  private:
    std::string Reply(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string best;
        for (const auto& [start, reply] : replies_)
            if (path.rfind(start, 0) == 0 && start.size() > best.size()) best = start;
        if (best.empty()) return HttpReply("404 Not Found", "");
        const std::string& reply = replies_[best];
        // The connection is dropped without an answer.
        if (reply == kDrop) return "";
        if (!reply.empty()) return reply;
        if (best == "/graph/oauth/authorize")
            return "HTTP/1.1 302 Found\r\nLocation: " + loginAnswer_ +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (best == "/graph/A1/photos")
            return Json(R"({"id":"PH)" + std::to_string(++photos_) + R"("})");
        const std::string n = path.substr(9, path.find('?') - 9);
        return Json(R"({"source":"https://img.test/s)" + n +
                    R"(.jpg","picture":"https://img.test/t)" + n + R"(.jpg"})");
    }

    std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::string loginAnswer_;
    int photos_ = 0;
};

// The name of the script or Graph path a recorded request went to, without its query.
inline std::string Endpoint(const std::string& request) {
    const size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    path = path.substr(0, path.find('?'));
    const size_t slash = path.rfind('/');
    if (path.rfind("/maker/", 0) == 0) return path.substr(slash + 1);
    return path;
}

class FacebookWebTest : public UploadLibraryTest {
  protected:
    void SetUp() override {
        // No test here waits for a time-out (a dropped request fails at once), so the limits
        // are a loaded machine's: a secure connection to the fake can take seconds to set up.
        SetUpUpload(60, 60);
        std::filesystem::create_directories(dir.File("sport"));
        sportLog.folder = testsupport::U(dir.File("sport/"));
        SetSportLogLink(&sportLog);
        Point(fake);
    }
    void TearDown() override {
        server.reset();
        SetSportLogLink(nullptr);
        UploadLibraryTest::TearDown();
    }
    // A new server answering as the fake, and the settings pointing at it.
    void Point(FakeFacebook& answers) {
        server.reset();
        server = Serve(answers.Replier());
        const std::string base = server->Address();
        successPage = base + "/connect/login_success.html";
        answers.SetLoginAnswer(successPage + "#access_token=T0K3N&expires_in=5");
        FacebookService service = Opt_GetFacebookService();
        service.graphAddress = testsupport::U(base + "/graph");
        service.loginSuccessPage = testsupport::U(successPage);
        service.homePage = testsupport::U(base + "/home");
        service.appId = u"123";
        service.manageAppId = u"456";
        service.makerAddress = testsupport::U(base + "/maker");
        Opt_SetFacebookService(service);
    }
    QStringList Messages() const {
        return QStringList(prompts.messages.begin(), prompts.messages.end());
    }
    // The services' requests, not the pages the browser loads.
    std::vector<std::string> Endpoints() {
        std::vector<std::string> names;
        for (const std::string& request : server->Requests()) {
            const std::string name = Endpoint(request);
            if (name.rfind("/graph/oauth", 0) != 0 &&
                (name.rfind("/graph/", 0) == 0 || name.find('/') == std::string::npos))
                names.push_back(name);
        }
        return names;
    }
    // Waits for the server to be asked for a path starting so.
    bool WaitForPath(const std::string& start) {
        return testsupport::WaitFor(
            [&] {
                for (const std::string& path : server->Paths())
                    if (path.rfind(start, 0) == 0) return true;
                return false;
            },
            kWaitMs);
    }
    std::string RequestTo(const std::string& endpoint, int nth = 0) {
        for (const std::string& request : server->Requests())
            if (Endpoint(request) == endpoint && nth-- == 0) return request;
        return {};
    }

    FolderSportLog sportLog;
    FakeFacebook fake;
    std::unique_ptr<FakeHttpServer> server;
    std::string successPage;
    ScriptedPrompts prompts;
};

}  // namespace fbtest
