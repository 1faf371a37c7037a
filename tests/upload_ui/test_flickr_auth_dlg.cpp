/*
 * Drives the Flickr authorisation dialog through its buttons against a fake HTTPS server. The
 * first press fetches a frob and opens the authorisation page, the second trades the frob for a
 * token and stores the account, and the third closes the dialog. The tests then compare the stored
 * accounts, the addresses handed to the fake opener and the recorded prompts. Settings, secret
 * store and API address are global, so the fixture sets them before a dialog is made.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdlib>
#include <cstring>

#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/program_resources.h"
#include "tests/app/fake_secret_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/support/fake_opener.h"
#include "tests/support/qt_app.h"
#include "tests/upload/upload_test_server.h"
#include "upload/flickr_settings.h"
#include "upload/ui/flickr_auth_dlg.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::U;

// A refusal in these tests also comes with HTTP 200; only the stat attribute and the body tell the
// two apart.
std::string Ok(const std::string& inner) {
    return HttpReply("200 OK", "<rsp stat=\"ok\">" + inner + "</rsp>");
}

// An empty nsid leaves the attribute in place with no value, which is how the test without a map
// page uses it.
std::string TokenReply(const std::string& token, const std::string& nsid) {
    return Ok("<auth><token>" + token + "</token><perms>write</perms><user nsid=\"" + nsid +
              "\" username=\"bees\" fullname=\"Cal H\" /></auth>");
}

class FlickrAuthDlgTest : public UploadHttpTest {
  protected:
    void SetUp() override {
        UploadHttpTest::SetUp();
        testsupport::QtApp();
        // GTS_SOURCE_DIR must be set in the environment, since a std::string cannot be built from
        // the null pointer getenv gives otherwise.
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        // Installed before the shared secret is set, because the secret is kept in this store and
        // not in the settings file.
        platform::SetSecretStore(&secrets_);
        Opt_SetFlickrApiKey(u"abc123");
        ASSERT_TRUE(Opt_SetFlickrSharedSecret(u"s3cr3t"));
        Opt_SetFlickrWebAddress(u"https://web.example");
    }
    void TearDown() override {
        // The global pointer is cleared here because secrets_ is destroyed with the fixture, right
        // after TearDown.
        platform::SetSecretStore(nullptr);
        UploadHttpTest::TearDown();
    }
    // A server that gives a frob, then the token reply.
    std::unique_ptr<FakeHttpServer> Serve(std::string frobReply, std::string tokenReply) {
        // The replies are captured by value, as the server goes on using them after this function
        // has returned.
        auto server = std::make_unique<FakeHttpServer>(
            [=](const std::string& path) {
                return path.find("getFrob") != std::string::npos ? frobReply : tokenReply;
            },
            Https());
        // A test that serves again moves the dialog's requests to the newest server.
        Opt_SetFlickrApiAddress(U(server->Address()));
        return server;
    }
    static CFlickrAuthList Stored(std::u16string& active) { return Opt_GetFlickrAccounts(active); }

    FakeSecretStore secrets_;
    ScriptedPrompts prompts_;
    testsupport::FakeOpener opener_;
};

TEST_F(FlickrAuthDlgTest, ThreePressesAuthoriseStoreAndShowTheMap) {
    auto server = Serve(Ok("<frob>77-frob</frob>"), TokenReply("tok-1", "99@N01"));
    CFlickrAuthDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Flickr Authorization");
    EXPECT_EQ(dialog.Text(),
              "'Pellamoor Dravensor daze' requires your authorization before it "
              "can upload your photos on Flickr.");
    EXPECT_EQ(dialog.OkButton()->text(), "Continue");

    dialog.OkButton()->click();
    // This stops the test when no page was opened, since the next check indexes the first call.
    ASSERT_EQ(opener_.Calls().size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // value of the signature open.
    EXPECT_EQ(opener_.Calls()[0][0].rfind("https://web.example/services/auth/?api_key=abc123&"
                                          "perms=write&frob=77-frob&api_sig=",
                                          0),
              0u);
    EXPECT_EQ(dialog.OkButton()->text(), "Complete");
    EXPECT_EQ(dialog.Note(), "Once you're done. click the 'Complete' button below.");

    dialog.OkButton()->click();
    std::u16string active;
    const CFlickrAuthList accounts = Stored(active);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(active, u"bees");
    EXPECT_EQ(accounts[0].token, u"tok-1");
    EXPECT_EQ(accounts[0].nsid, u"99@N01");
    ASSERT_EQ(opener_.Calls().size(), 2u);
    EXPECT_EQ(opener_.Calls()[1][0], "https://web.example/99@N01/map/");
    EXPECT_EQ(dialog.OkButton()->text(), "Continue");
    // One request for the frob and one for the token; opening the pages goes through the opener
    // and not to this server.
    EXPECT_EQ(server->Paths().size(), 2u);
    // The frob of the first press is the one the token is asked for.
    EXPECT_NE(server->Paths()[1].find("&frob=77-frob&"), std::string::npos);

    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), CFlickrAuthDlg::kIdOk);
    EXPECT_TRUE(prompts_.messages.empty());
    // The token and the shared secret are kept by the secret service alone.
    const std::string settings = testsupport::ReadBytes(tmp_.File("settings.db"));
    // Without this check an unreadable file would let the searches below pass on empty text.
    EXPECT_FALSE(settings.empty());
    // Each secret is looked for both as single bytes and as UTF-16, so text stored in either form
    // would be found.
    for (const char* secret : {"tok-1", "s3cr3t"}) {
        EXPECT_EQ(settings.find(secret), std::string::npos) << secret;
        const QString text = QString::fromLatin1(secret);
        // size() counts UTF-16 units of two bytes, so "tok-1" becomes a pattern of 10 bytes.
        const std::string wide(reinterpret_cast<const char*>(text.utf16()),
                               2 * static_cast<size_t>(text.size()));
        EXPECT_EQ(settings.find(wide), std::string::npos) << secret;
    }
}

// The account is replaced in its place and not appended: the list stays at two, bees remains first
// with the new token and permission, and the active account moves from other to bees.
TEST_F(FlickrAuthDlgTest, AuthorisingAStoredUserAgainRenewsItsToken) {
    CFlickrAuth_C other{u"1@N01", u"other", u"", u"tok-other", u"write"};
    CFlickrAuth_C old{u"99@N01", u"bees", u"Cal H", u"revoked", u"read"};
    Opt_SetFlickrAccounts({old, other}, u"other");
    auto server = Serve(Ok("<frob>f</frob>"), TokenReply("tok-new", "99@N01"));
    CFlickrAuthDlg dialog;
    dialog.OkButton()->click();
    dialog.OkButton()->click();
    std::u16string active;
    const CFlickrAuthList accounts = Stored(active);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(active, u"bees");
    EXPECT_EQ(accounts[0].username, u"bees");
    EXPECT_EQ(accounts[0].token, u"tok-new");
    EXPECT_EQ(accounts[0].perms, u"write");
    EXPECT_EQ(accounts[1].token, u"tok-other");
}

TEST_F(FlickrAuthDlgTest, ATokenWithoutNsidIsStoredWithoutAMapPage) {
    auto server = Serve(Ok("<frob>f</frob>"), TokenReply("tok-1", ""));
    CFlickrAuthDlg dialog;
    dialog.OkButton()->click();
    dialog.OkButton()->click();
    std::u16string active;
    EXPECT_EQ(Stored(active).size(), 1u);
    // The single call is the authorisation page of the first press; the second press adds none.
    EXPECT_EQ(opener_.Calls().size(), 1u);
}

TEST_F(FlickrAuthDlgTest, CancelAfterTheSecondPressKeepsTheAccount) {
    auto server = Serve(Ok("<frob>f</frob>"), TokenReply("tok-1", "9@N01"));
    CFlickrAuthDlg dialog;
    dialog.OkButton()->click();
    dialog.OkButton()->click();
    dialog.CancelButton()->click();
    // The account was stored by the second press, so cancelling changes the dialog's result but
    // takes nothing back.
    EXPECT_EQ(dialog.result(), CFlickrAuthDlg::kIdCancel);
    std::u16string active;
    EXPECT_EQ(Stored(active).size(), 1u);
    EXPECT_EQ(active, u"bees");
}

TEST_F(FlickrAuthDlgTest, AFailedRequestShowsItsMessageAndClosesTheDialog) {
    // Both replies carry HTTP 200, so the message depends on the body: a well-formed refusal gives
    // one text, a body that is not XML the other.
    const std::string fail = HttpReply("200 OK", "<rsp stat=\"fail\"><err msg=\"no\"/></rsp>");
    const std::string junk = HttpReply("200 OK", "not xml");
    const struct {
        const char* name;
        std::string frob, token;
        int presses;
        const char* message;
    } cases[] = {
        {"frob refused", fail, fail, 1, "Failed to do Flickr authorization!"},
        {"frob no reply", junk, junk, 1,
         "Server no response! The connection maybe blocked by proxy."},
        {"token refused", Ok("<frob>f</frob>"), fail, 2, "Failed to do Flickr authorization!"},
        {"token no reply", Ok("<frob>f</frob>"), junk, 2,
         "Server no response! The connection maybe blocked by proxy."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.messages.clear();
        // The opener keeps its calls across the cases, so each case counts from where the last one
        // ended.
        const size_t opened = opener_.Calls().size();
        auto server = Serve(c.frob, c.token);
        CFlickrAuthDlg dialog;
        // The failure comes at the last of these presses; with two, the first must succeed for the
        // token to be asked for at all.
        for (int i = 0; i < c.presses; ++i) dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), CFlickrAuthDlg::kFailed);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0], c.message);
        std::u16string active;
        EXPECT_TRUE(Stored(active).empty());
        // A refused frob opens no page, while a refused token comes after the first press has
        // already opened one.
        EXPECT_EQ(opener_.Calls().size() - opened, c.presses == 1 ? 0u : 1u);
    }
}

}  // namespace
