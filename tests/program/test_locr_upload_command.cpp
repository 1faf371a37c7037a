// The main window's "Upload Photos to Locr..." command in the tracker started in the test's
// process: its enable rule, the missing set-up, the account dialog before the wizard, the wizard
// and the word after a clean run.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/options_accounts.h"
#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/resource_ids.h"
#include "base/x_message_box_params.h"
#include "platform/http_fetch.h"
#include "tests/app/fake_secret_store.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_certificates.h"
#include "tests/upload/locr_fake.h"
#include "upload/locr_settings.h"
#include "upload/ui/locr_auth_dlg.h"
#include "upload/ui/locr_upload_wizard.h"

namespace {

using apptest::InProcessTrackerTest;
using testsupport::WhenModal;

// Runs the photo upload command against a local HTTPS server that answers from locr_, and judges
// each run by the messages shown, the requests received and the files left in the home folder. A
// test calls StartWithProject first, then SetUpLocr if it needs an address to send to. Dialog
// handlers are set up before Command, because the dialogs are answered while it runs: the account
// dialog if no account is stored, then the wizard. The certificates serve the whole suite, while
// the secret store, the fake and the server belong to one test.
class LocrUploadCommandTest : public InProcessTrackerTest {
  protected:
    // Whether the certificates could be made is checked in SetUpLocr, so tests that need no server
    // do not depend on it.
    static void SetUpTestSuite() { certs_ = std::make_unique<testsupport::TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    void StartWithProject(bool withPhoto) {
        Start();
        // The process-wide pointer now refers to a member of this fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        platform::SetSecretStore(&secrets_);
        Commands().NewProject(u"Locr", false);
        // Added once the new project is active, so that the wizard's photo list has the single row
        // Finish expects.
        if (withPhoto) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            ASSERT_TRUE(image.save(QString::fromStdString(tmp_.File("a.jpg")), "JPEG"));
            photoCmdObj_C::Instance()->AddPhotoFromFiles({platform::FromUtf8(tmp_.File("a.jpg"))});
        }
    }
    // Locr over HTTPS with the test authority.
    void SetUpLocr() {
        ASSERT_TRUE(certs_->ok());
        testsupport::FakeHttpOptions options;
        options.certFile = certs_->Good().certFile;
        options.keyFile = certs_->Good().keyFile;
        server_ = std::make_unique<testsupport::FakeHttpServer>(locr_.Replier(), options);
        platform::SetSystemCaFile(certs_->SystemCaFile());
        Opt_SetHttpCaFile(platform::FromUtf8(certs_->CaFile()));
        // The address is known only once the server exists, so this comes after its creation.
        Opt_SetLocrApiAddress(platform::FromUtf8(server_->Address()));
    }
    void TearDown() override {
        // Each test starts without a project of an earlier one.
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        // The base class shuts down while the fake store is still in place; the pointer to it goes
        // only afterwards.
        InProcessTrackerTest::TearDown();
        platform::SetSecretStore(nullptr);
        platform::SetSystemCaFile("");
    }
    // Runs the wizard through its pages to Finish.
    static void Finish(QDialog& dialog) {
        // The handlers wait for any QDialog, so the cast proves that the one that came up is the
        // wizard and not the account dialog.
        auto* wizard = dynamic_cast<CUploadLocrWizard*>(&dialog);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->windowTitle(), "Upload Photos to Locr...");
        EXPECT_EQ(wizard->SelectionPage()->List()->count(), 1);
        wizard->next();
        wizard->next();
        wizard->accept();
    }
    // Whether any file of the test's home holds the text, as UTF-8 or as UTF-16.
    static bool HomeHolds(const std::u16string& text) {
        const std::string utf8 = platform::ToUtf8(text);
        // Two bytes for each UTF-16 unit, in memory order. The 51-unit password used below is
        // searched for as 102 bytes here and as 52 bytes in UTF-8, where its one non-ASCII letter
        // takes two.
        const std::string utf16(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(apptest::Env("HOME"))) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            // The extra parentheses round the first argument keep this from being parsed as a
            // function declaration.
            const std::string bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
            if (bytes.find(utf8) != std::string::npos || bytes.find(utf16) != std::string::npos)
                return true;
        }
        return false;
    }

    static inline std::unique_ptr<testsupport::TestCertificates> certs_;
    FakeSecretStore secrets_;
    LocrFake locr_;
    // Declared after locr_, so it is destroyed first and cannot ask the fake for a reply once that
    // is gone.
    std::unique_ptr<testsupport::FakeHttpServer> server_;
};

}  // namespace

TEST_F(LocrUploadCommandTest, EnabledOnlyWithPhotos) {
    StartWithProject(false);
    EXPECT_FALSE(Frame().QueryCommand(kCmdUploadPhotosToLocr).enabled);
    // The first tracker ends here, because StartWithProject starts another within the same test.
    Stop();
    StartWithProject(true);
    EXPECT_TRUE(Frame().QueryCommand(kCmdUploadPhotosToLocr).enabled);
}

TEST_F(LocrUploadCommandTest, WithoutAnAddressItSaysSoAndSendsNothing) {
    StartWithProject(true);
    // With an account stored, the address is the only thing missing, so the message can have no
    // other cause.
    Opt_SetLocrAccounts({{u"ann", u"pw"}}, u"ann");
    QString shown;
    WhenModal<QDialog>([&](QDialog& dialog) {
        shown = dialog.windowTitle();
        dialog.reject();
    });
    Command(kCmdUploadPhotosToLocr);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0],
              "Uploading to Locr is not set up: the settings hold no Locr address.");
    // No wizard: nothing is sent.
    QApplication::processEvents();
    // The title is written only by the handler, so an empty one means that no dialog appeared,
    // even after the pending events were served.
    EXPECT_EQ(shown, "");
}

TEST_F(LocrUploadCommandTest, WithoutAnAccountCancellingTheDialogEndsTheCommand) {
    StartWithProject(true);
    SetUpLocr();
    QString shown;
    bool wizard = false;
    WhenModal<QDialog>([&](QDialog& dialog) {
        shown = dialog.windowTitle();
        wizard = dynamic_cast<CUploadLocrWizard*>(&dialog) != nullptr;
        // Any other dialog is rejected too, so a wizard opened by mistake fails the checks below
        // instead of keeping the command waiting.
        if (auto* account = dynamic_cast<CLocrAuthDlg*>(&dialog))
            account->CancelButton()->click();
        else
            dialog.reject();
    });
    Command(kCmdUploadPhotosToLocr);
    EXPECT_EQ(shown, "Please input Locr account name and password");
    EXPECT_FALSE(wizard);
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_TRUE(prompts_.messages.empty());
}

// The account typed is checked, stored and used; the clean run ends with "Complete", and the
// password is found in no request and no file of the home folder (settings, trace).
TEST_F(LocrUploadCommandTest, AnAcceptedAccountLeadsToTheWizardAndACompleteRun) {
    StartWithProject(true);
    SetUpLocr();
    const std::u16string password = u"Kennw\u00f6rter-" + std::u16string(40, u'x');
    WhenModal<QDialog>([&](QDialog& dialog) {
        auto* account = dynamic_cast<CLocrAuthDlg*>(&dialog);
        ASSERT_NE(account, nullptr);
        account->NameEdit()->setText("ann");
        account->PasswordEdit()->setText(QString::fromStdU16String(password));
        // Set up inside the first handler, before OK is clicked: the command opens the wizard
        // after the account dialog closes. Set up any earlier, it could catch the account dialog,
        // which is a QDialog as well.
        WhenModal<QDialog>(Finish);
        account->OkButton()->click();
    });
    Command(kCmdUploadPhotosToLocr);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Complete");
    EXPECT_EQ(prompts_.styles[0], kXmbOk);
    const std::vector<std::string> paths = server_->Paths();
    // Stops the test if the count differs, so the index 5 below is in range; the photo is the last
    // of the six requests.
    ASSERT_EQ(paths.size(), 6u);
    EXPECT_EQ(paths[5], "/api/post_photo_xml.php");
    std::u16string active;
    EXPECT_EQ(Opt_GetLocrAccounts(active).size(), 1u);
    EXPECT_EQ(active, u"ann");
    for (const std::string& request : server_->Requests())
        EXPECT_EQ(request.find(platform::ToUtf8(password)), std::string::npos);
    EXPECT_FALSE(HomeHolds(password));
    // The scan reads the settings file.
    EXPECT_TRUE(HomeHolds(u"LocrAccount_username"));
}

TEST_F(LocrUploadCommandTest, AFailedRunSaysNoComplete) {
    StartWithProject(true);
    SetUpLocr();
    // Locr no longer knows the stored account.
    Opt_SetLocrAccounts({{u"bob", u"pw"}}, u"bob");
    // Changed with the server already running: the replier looks at locr_ when a request comes,
    // not when it was created.
    locr_.account = LocrStatus("fail");
    // An account is stored, so no account dialog comes first and the wizard is the first dialog
    // this handler meets.
    WhenModal<QDialog>(Finish);
    Command(kCmdUploadPhotosToLocr);
    // The one message is the failure, so "Complete" was not shown before or after it.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Invalid Account");
}
