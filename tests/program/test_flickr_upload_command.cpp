// The main window's "Upload Photos to Flickr..." command in the tracker started in the test's
// process: its enable rule, the missing set-up, the authorisation before the wizard, the wizard.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include "app/options_accounts.h"
#include "app/photo_cmd_object.h"
#include "app/resource_ids.h"
#include "tests/app/fake_secret_store.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/fake_http_server.h"
#include "upload/flickr_settings.h"
#include "upload/ui/flickr_auth_dlg.h"
#include "upload/ui/flickr_upload_wizard.h"

namespace {

using apptest::InProcessTrackerTest;
using testsupport::WhenModal;

class FlickrUploadCommandTest : public InProcessTrackerTest {
  protected:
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
    EXPECT_FALSE(Frame().QueryCommand(33010).enabled);
    Stop();
    StartWithProject(true);
    EXPECT_TRUE(Frame().QueryCommand(kCmdUploadPhotosToFlickr).enabled);
    EXPECT_TRUE(Frame().QueryCommand(33010).enabled);
}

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
    WhenModal<QDialog>([&](QDialog& dialog) {
        shown = dialog.windowTitle();
        wizard = dynamic_cast<CUploadPhotoWizard*>(&dialog) != nullptr;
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
    Opt_SetFlickrAccounts({{u"9@N01", u"bees", u"", u"tok-1", u"write"}}, u"bees");
    QString shown;
    WhenModal<QDialog>([&](QDialog& dialog) {
        shown = dialog.windowTitle();
        if (auto* wizard = dynamic_cast<CUploadPhotoWizard*>(&dialog))
            EXPECT_EQ(wizard->SelectionPage()->List()->count(), 1);
        dialog.reject();
    });
    Command(kCmdUploadPhotosToFlickr);
    EXPECT_EQ(shown, "Upload Photos to Flickr...");
    EXPECT_TRUE(server_.Requests().empty());
}
