// The main window's "Upload Photos to Flickr..." command in the tracker started in the test's
// process: its enable rule, the missing set-up, the authorisation before the wizard, the wizard.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include "app/cmd_registry.h"
#include "app/options_accounts.h"
#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/resource_ids.h"
#include "tests/app/fake_secret_store.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_opener.h"
#include "tests/support/test_certificates.h"
#include "upload/flickr_settings.h"
#include "upload/ui/flickr_auth_dlg.h"
#include "upload/ui/flickr_upload_wizard.h"

namespace {

using apptest::InProcessTrackerTest;
using testsupport::WhenModal;

// The tests share the in-process tracker, a secret store held in memory and a local server that
// stands for the Flickr API. A test first calls StartWithProject, then SetUpFlickr if the command
// should find its key and secret, and installs its WhenModal handler before sending the command.
class FlickrUploadCommandTest : public InProcessTrackerTest {
  protected:
    // Always makes a project, with or without a photo, so a test can tell "no photo" from "no
    // project". It returns void because ASSERT_TRUE can only be used in such a function.
    void StartWithProject(bool withPhoto) {
        Start();
        platform::SetSecretStore(&secrets_);
        Commands().NewProject(u"Flickr", false);
        if (withPhoto) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            ASSERT_TRUE(image.save(QString::fromStdString(tmp_.File("a.jpg")), "JPEG"));
            photoCmdObj_C::Instance()->AddPhotoFromFiles({platform::FromUtf8(tmp_.File("a.jpg"))});
        }
    }
    void SetUpFlickr() {
        Opt_SetFlickrApiKey(u"abc123");
        ASSERT_TRUE(Opt_SetFlickrSharedSecret(u"s3cr3t"));
        Opt_SetFlickrApiAddress(platform::FromUtf8(server_.Address()));
    }
    // The secret store is taken out last, so it is still there while the base class tears down. It
    // has to go before the fixture is destroyed, or the platform would keep a pointer to the dead
    // secrets_ member.
    void TearDown() override {
        // Each test starts without a project of an earlier one.
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        InProcessTrackerTest::TearDown();
        platform::SetSecretStore(nullptr);
    }

    FakeSecretStore secrets_;
    // Any request reaching it is recorded (and refused: it speaks plain HTTP).
    testsupport::FakeHttpServer server_{std::string()};
};

}  // namespace

TEST_F(FlickrUploadCommandTest, EnabledOnlyWithPhotos) {
    StartWithProject(false);
    EXPECT_FALSE(Frame().QueryCommand(kCmdUploadPhotosToFlickr).enabled);
    // The command is asked for under a second id too, and both must give the same answer before
    // and after the restart.
    EXPECT_FALSE(Frame().QueryCommand(33010).enabled);
    Stop();
    StartWithProject(true);
    EXPECT_TRUE(Frame().QueryCommand(kCmdUploadPhotosToFlickr).enabled);
    EXPECT_TRUE(Frame().QueryCommand(33010).enabled);
}

// The photo is there so that the missing key and secret are what stops the command.
TEST_F(FlickrUploadCommandTest, WithoutKeyAndSecretItSaysSoAndSendsNothing) {
    StartWithProject(true);
    Command(kCmdUploadPhotosToFlickr);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].startsWith("Uploading to Flickr is not set up"));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(FlickrUploadCommandTest, WithoutAnAccountCancellingTheAuthorisationEndsTheCommand) {
    StartWithProject(true);
    SetUpFlickr();
    QString shown;
    bool wizard = false;
    // Waiting for plain QDialog catches whichever dialog comes up, so a wrong one shows up in the
    // title and the flag instead of being missed.
    WhenModal<QDialog>([&](QDialog& dialog) {
        shown = dialog.windowTitle();
        wizard = dynamic_cast<CUploadPhotoWizard*>(&dialog) != nullptr;
        // Any other dialog is rejected as well, since one left open would keep the command from
        // returning.
        if (auto* auth = dynamic_cast<CFlickrAuthDlg*>(&dialog))
            auth->CancelButton()->click();
        else
            dialog.reject();
    });
    Command(kCmdUploadPhotosToFlickr);
    EXPECT_EQ(shown, "Flickr Authorization");
    EXPECT_FALSE(wizard);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(FlickrUploadCommandTest, WithAnAccountTheWizardOpens) {
    StartWithProject(true);
    SetUpFlickr();
    // The second argument repeats the name in the account's entry, which makes that account the
    // current one.
    Opt_SetFlickrAccounts({{u"9@N01", u"bees", u"", u"tok-1", u"write"}}, u"bees");
    QString shown;
    WhenModal<QDialog>([&](QDialog& dialog) {
        shown = dialog.windowTitle();
        if (auto* wizard = dynamic_cast<CUploadPhotoWizard*>(&dialog)) {
            // The one entry is the photo added by StartWithProject(true).
            EXPECT_EQ(wizard->SelectionPage()->List()->count(), 1);
        }
        dialog.reject();
    });
    Command(kCmdUploadPhotosToFlickr);
    EXPECT_EQ(shown, "Upload Photos to Flickr...");
    EXPECT_TRUE(server_.Requests().empty());
}

namespace {

// The program's trace as text (it is written in UTF-16LE after a byte-order mark).
QString Trace() {
    const std::string bytes = testsupport::ReadBytes(
        platform::ToUtf8(cmdRegistry_C::Instance().GetStateFolder()) + "debug.log");
    // Two bytes make one UTF-16 unit, so 12 bytes give 6 units: the byte-order mark and five
    // characters. The mark tells fromUtf16 the byte order and does not end up in the text.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size() / 2));
}

}  // namespace

// A server error, a refused certificate and an address that is not https all end the
// authorisation with the one message the user knows; the trace says which it was, without the
// key or the signature of the request.
TEST_F(FlickrUploadCommandTest, EachUnansweredStepIsToldAsOneAndTracedAsItWas) {
    StartWithProject(true);
    const testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    // Certificates are checked against the test's own CA, so Good() passes and NotSignedByTheCa()
    // is refused.
    Opt_SetHttpCaFile(platform::FromUtf8(certs.CaFile()));
    Opt_SetFlickrApiKey(u"abc123");
    ASSERT_TRUE(Opt_SetFlickrSharedSecret(u"s3cr3t"));
    // A well-formed answer, so the cases using it fail by their certificate or address and not by
    // the reply.
    const std::string frob =
        testsupport::HttpReply("200 OK", "<rsp stat=\"ok\"><frob>7465632154</frob></rsp>");
    const struct {
        const char* what;
        std::string reply;
        testsupport::TestCertificates::Server cert;
        std::string apiScheme, webScheme;
        QString traced;
    } cases[] = {
        {"server error", testsupport::HttpReply("500 Internal Server Error", "oops"), certs.Good(),
         "https", "https", "/services/rest/: answered with HTTP status 500"},
        {"refused certificate", frob, certs.NotSignedByTheCa(), "https", "https",
         "/services/rest/: failed: SSL certificate problem"},
        {"http API address", frob, certs.Good(), "http", "https",
         "/services/rest/: not sent: the address is not https"},
        {"http web address", frob, certs.Good(), "https", "http",
         "authorisation page not opened: the web site's address is not https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::FakeHttpOptions options;
        options.certFile = c.cert.certFile;
        options.keyFile = c.cert.keyFile;
        const std::string reply = c.reply;
        // A new server for each case, because the certificate is given when it is made.
        testsupport::FakeHttpServer server([reply](const std::string&) { return reply; }, options);
        const std::string address = server.Address();
        // Cuts the five letters of "https" and keeps "://" with host and port, so "http" in front
        // gives the same server under the other scheme.
        Opt_SetFlickrApiAddress(platform::FromUtf8(c.apiScheme + address.substr(5)));
        Opt_SetFlickrWebAddress(platform::FromUtf8(c.webScheme + "://web.test"));
        testsupport::FakeOpener opener;
        // Emptied for each case, since the check below expects exactly one message.
        prompts_.messages.clear();
        WhenModal<QDialog>([](QDialog& dialog) {
            auto* auth = dynamic_cast<CFlickrAuthDlg*>(&dialog);
            ASSERT_NE(auth, nullptr);
            auth->OkButton()->click();
        });
        Command(kCmdUploadPhotosToFlickr);
        EXPECT_EQ(
            prompts_.messages,
            std::vector<QString>{"Server no response! The connection maybe blocked by proxy."});
        EXPECT_TRUE(opener.Calls().empty());
        const QString trace = Trace();
        // The four expected texts differ, so a line left by an earlier case cannot satisfy a later
        // one.
        EXPECT_TRUE(trace.contains(c.traced)) << trace.toStdString();
        // This is the key set before the loop; change both together, or the check proves nothing.
        EXPECT_FALSE(trace.contains("abc123"));
        EXPECT_FALSE(trace.contains("api_sig"));
    }
}
