/*
 * Tests the Locr photo upload wizard with three photos, p0.jpg to p2.jpg, and a fake Locr server.
 * Wizard() steps to the account page, where a test picks a privacy choice or an account;
 * ApplySettings() copies the choice into the queue and the account into the wizard, and accept()
 * does the upload. Accounts come from the stored list, so a test that changes them or the secret
 * store does so through the settings or before the wizard is built. Outcomes are read from
 * Result(), the recorded messages and the requests the server took.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "app/options_accounts.h"
#include "base/x_message_box_params.h"
#include "photo/file_records.h"
#include "store/objects/property.h"
#include "tests/upload/locr_fake.h"
#include "tests/upload/upload_test_server.h"
#include "tests/upload_ui/photo_wizard_fixture.h"
#include "upload/locr_client.h"
#include "upload/locr_settings.h"
#include "upload/md5.h"
#include "upload/ui/locr_auth_dlg.h"
#include "upload/ui/locr_upload_wizard.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::U;

class LocrWizardTest : public PhotoWizardTest {
  protected:
    void SetUp() override {
        // The base class runs first, so that nothing it sets up replaces the limits and accounts
        // below.
        PhotoWizardTest::SetUp();
        // None of these waits for a time-out: the limits are a loaded machine's, whose secure
        // connections to the fake can take seconds to set up.
        Opt_SetHttpConnectTimeout(60);
        Opt_SetHttpStallTimeout(60);
        // Two accounts with the second one active, so a page that simply chose the first would be
        // noticed.
        Opt_SetLocrAccounts({{u"bees", u"pw-1"}, {u"wasps", u"pw-2"}}, u"wasps");
    }
    std::unique_ptr<FakeHttpServer> Serve() {
        // Qualified, because this Serve() hides the one of the base class. The API address is then
        // pointed at the new server, so this has to happen before a run starts.
        auto server = UploadLibraryTest::Serve(locr_.Replier());
        Opt_SetLocrApiAddress(U(server->Address()));
        return server;
    }
    // The wizard shown on its account page.
    std::unique_ptr<CUploadLocrWizard> Wizard() {
        auto wizard = std::make_unique<CUploadLocrWizard>("Upload Photos to Locr...", *library);
        wizard->AddPages();
        wizard->show();
        // Two pages come before the account page, hence two steps.
        wizard->next();
        wizard->next();
        return wizard;
    }
    // The bodies of the uploads the server took.
    static std::vector<std::string> Uploads(FakeHttpServer& server) {
        std::vector<std::string> bodies;
        for (const std::string& request : server.Requests())
            if (request.rfind("POST /api/post_photo_xml.php", 0) == 0)
                bodies.push_back(BodyOf(request));
        return bodies;
    }

    LocrFake locr_;
};

TEST_F(LocrWizardTest, TheAccountPageOffersFourPrivacyChoices) {
    auto wizard = Wizard();
    CLocrGlobalSettingDlg* page = wizard->AccountPage();
    EXPECT_EQ(wizard->currentPage(), page);
    EXPECT_EQ(page->title(), "Upload Account Setting");
    EXPECT_EQ(page->Accounts()->count(), 2);
    EXPECT_EQ(page->Accounts()->currentText(), "wasps");
    QRadioButton* buttons[] = {page->PublicButton(), page->PrivateButton(), page->FriendsButton(),
                               page->FamilyButton()};
    const char* texts[] = {"Public", "Private", "Open for friends", "Open for family"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->text(), texts[i]);
        EXPECT_TRUE(buttons[i]->isEnabled());
        // Public is the choice a new page starts with.
        EXPECT_EQ(buttons[i]->isChecked(), i == 0);
    }
    // Each choice ticks itself alone and gives every item its flags.
    const struct {
        int button;
        bool isPublic, isFriend, isFamily;
    } cases[] = {{2, false, true, false},
                 {3, false, false, true},
                 {1, false, false, false},
                 {0, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(texts[c.button]);
        buttons[c.button]->click();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->isChecked(), i == c.button);
        // Copies the ticked choice to the queue; the flags are read only after this call.
        ASSERT_TRUE(page->ApplySettings());
        ASSERT_EQ(wizard->Queue().size(), 3u);
        for (const CUploadLocrItem& item : wizard->Queue()) {
            EXPECT_EQ(item.isPublic, c.isPublic);
            EXPECT_EQ(item.isFriend, c.isFriend);
            EXPECT_EQ(item.isFamily, c.isFamily);
        }
    }
    EXPECT_EQ(wizard->Account().username, u"wasps");
    EXPECT_EQ(wizard->Account().password, u"pw-2");
}

TEST_F(LocrWizardTest, ACleanRunUploadsEveryPhotoWithItsPrivacyAndPosition) {
    // Only the middle photo gets a position, so the loop below sees both kinds: 46.5 and 7.25 for
    // p1.jpg, and 0 for the other two.
    photos[1]->SetBoundObject(UserPlacemark(u"Summit", 46.5, 7.25), true);
    auto server = Serve();
    auto wizard = Wizard();
    wizard->AccountPage()->FamilyButton()->click();
    wizard->accept();
    EXPECT_TRUE(wizard->Result());
    EXPECT_TRUE(prompts_.messages.empty());
    // Four requests for each of the three photos.
    EXPECT_EQ(server->Paths().size(), 12u);
    const std::vector<std::string> uploads = Uploads(*server);
    ASSERT_EQ(uploads.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "p" + std::to_string(i) + ".jpg";
        EXPECT_EQ(FieldOf(uploads[i], "photo_name"), name);
        EXPECT_EQ(FieldOf(uploads[i], "caption"), name);
        EXPECT_EQ(FieldOf(uploads[i], "privacy"), "800");
        // Photos without a position go with 0.
        EXPECT_EQ(FieldOf(uploads[i], "latitude"), i == 1 ? "46.5" : "0");
        EXPECT_EQ(FieldOf(uploads[i], "longitude"), i == 1 ? "7.25" : "0");
        EXPECT_NE(uploads[i].find("filename=\"" + name + "\""), std::string::npos);
        // Nothing is written back to the photo.
        EXPECT_EQ(wivObj_GetTextProperty(photos[i]->GetFileObject(), u"flickrID"), nullptr);
    }
}

// Without the secret service the stored account has no password: nothing goes out signed with an
// empty one; the user is asked for it at Finish, and the photos go signed with what was typed.
TEST_F(LocrWizardTest, WithoutItsPasswordTheAccountIsAskedForBeforeAnythingIsSent) {
    auto server = Serve();
    // Switched off before the wizard is built, so that the stored account is read without its
    // password.
    secrets_.available = false;
    auto wizard = Wizard();
    QString asked;
    // Set up before accept(), which does not return while the dialog it opens is waiting. This
    // first round cancels, and the wizard must stay open with nothing sent.
    testsupport::WhenModal<QDialog>([&](QDialog& shown) {
        auto* dialog = dynamic_cast<CLocrAuthDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        asked = dialog->NameEdit()->text();
        dialog->CancelButton()->click();
    });
    wizard->accept();
    EXPECT_EQ(asked, "wasps");
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(server->Requests().empty());

    testsupport::WhenModal<QDialog>([&](QDialog& shown) {
        auto* dialog = dynamic_cast<CLocrAuthDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        // The name is filled in from the stored account, but the password has to be typed.
        EXPECT_TRUE(dialog->PasswordEdit()->text().isEmpty());
        dialog->PasswordEdit()->setText("typed-pw");
        dialog->OkButton()->click();
    });
    wizard->accept();
    EXPECT_TRUE(wizard->Result());
    EXPECT_TRUE(prompts_.messages.empty());
    const std::vector<std::string> uploads = Uploads(*server);
    ASSERT_EQ(uploads.size(), 3u);
    for (const std::string& upload : uploads) {
        EXPECT_EQ(FieldOf(upload, "auth_user_name"), "wasps");
        // The token is the MD5 of the password's MD5 in hex followed by the signature sent in the
        // same upload. Computing it from "typed-pw" shows that the typed password was used and not
        // an empty one.
        EXPECT_EQ(FieldOf(upload, "auth_token"),
                  Md5Hex(Md5Hex("typed-pw") + FieldOf(upload, "api_signature")));
    }
}

// Each failed photo shows its message and the run goes on; the run then reports no success.
TEST_F(LocrWizardTest, FailedPhotosShowTheirMessages) {
    // Each case gives the replies to the account check and the upload. The account is checked
    // again for each photo, so a refused one shows its message three times.
    const struct {
        const char* name;
        std::string account, upload;
        bool fileGone;
        QString message;
    } cases[] = {
        {"refused", LocrStatus("ok"), LocrStatus("fail"), false, "ERROR"},
        {"no reply", LocrStatus("ok"), HttpReply("200 OK", "<html"), false, "SERVER NO RESPONSE"},
        {"file gone", LocrStatus("ok"), LocrStatus("ok"), true, "OPEN FILE FAILED"},
        {"account refused", LocrStatus("fail"), LocrStatus("ok"), false, "Invalid Account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        locr_.account = c.account;
        locr_.upload = c.upload;
        prompts_.messages.clear();
        prompts_.styles.clear();
        auto server = Serve();
        auto wizard = Wizard();
        // Removed after the wizard has been opened, so the photo is already in the queue and fails
        // only when its turn comes. The other two still upload, which leaves one message.
        if (c.fileGone) std::filesystem::remove(dir.File("p1.jpg"));
        wizard->accept();
        EXPECT_FALSE(wizard->Result());
        const int failures = c.fileGone ? 1 : 3;
        ASSERT_EQ(prompts_.messages.size(), static_cast<size_t>(failures));
        for (int i = 0; i < failures; ++i) {
            EXPECT_EQ(prompts_.messages[i], c.message);
            EXPECT_EQ(prompts_.styles[i], kXmbOk | kXmbIconHand);
        }
        // A full run takes 12 requests, and the missing file saves its upload, leaving 11. With
        // the account refused, each photo stops after two requests: 3 * 2 = 6.
        EXPECT_EQ(server->Paths().size(), c.account == LocrStatus("ok") ? 11u + !c.fileGone : 6u);
    }
}

TEST_F(LocrWizardTest, ACancelledRunReportsNoSuccess) {
    auto server = Serve();
    auto wizard = Wizard();
    // Returning true stops the run. That happens once one photo is done, so one of the three
    // uploads reaches the server.
    CUploadLocrWizard::SetProgressHook([](int done, int) { return done == 1; });
    wizard->accept();
    EXPECT_FALSE(wizard->Result());
    EXPECT_EQ(Uploads(*server).size(), 1u);
}

TEST_F(LocrWizardTest, FinishWithoutAnAccountStaysOpenAndSendsNothing) {
    auto server = Serve();
    auto wizard = Wizard();
    // An index of -1 leaves a combo box with nothing selected.
    wizard->AccountPage()->Accounts()->setCurrentIndex(-1);
    wizard->accept();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(wizard->Result());
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(LocrWizardTest, DeletingAnAccountAsksAndStoresTheRest) {
    auto wizard = Wizard();
    CLocrGlobalSettingDlg* page = wizard->AccountPage();
    // Used up in order: the first click is answered No and changes nothing, the second Yes and
    // removes "wasps".
    prompts_.answers = {kXmbIdNo, kXmbIdYes};
    page->DeleteButton()->click();
    EXPECT_EQ(page->Accounts()->count(), 2);
    page->DeleteButton()->click();
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1], "Are you sure you want to remove Locr Account wasps?");
    std::u16string active;
    const CLocrAuthList accounts = Opt_GetLocrAccounts(active);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].username, u"bees");
    EXPECT_EQ(accounts[0].password, u"pw-1");
    // The deleted account was the active one, so the remaining one takes its place.
    EXPECT_EQ(active, u"bees");
    EXPECT_TRUE(page->DeleteButton()->isEnabled());
    prompts_.answers = {kXmbIdYes};
    page->DeleteButton()->click();
    // With the last account gone there is nothing left to delete, and the button goes grey.
    EXPECT_FALSE(page->DeleteButton()->isEnabled());
    EXPECT_TRUE(Opt_GetLocrAccounts(active).empty());
}

// New Account checks the typed account with Locr; the list then shows it chosen.
TEST_F(LocrWizardTest, NewAccountListsTheAcceptedAccount) {
    auto server = Serve();
    auto wizard = Wizard();
    CLocrGlobalSettingDlg* page = wizard->AccountPage();
    // click() on New Account does not return until its dialog closes, so a timer firing inside
    // that dialog's event loop has to fill it in.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* dialog = dynamic_cast<CLocrAuthDlg*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Stopped before OK is clicked, so a later tick cannot type and confirm a second time.
        poll.stop();
        dialog->NameEdit()->setText("carl");
        dialog->PasswordEdit()->setText("pw-3");
        dialog->OkButton()->click();
    });
    poll.start(10);
    page->NewButton()->click();
    // The signature and the account check; no photo is sent from here.
    EXPECT_EQ(server->Paths().size(), 2u);
    ASSERT_EQ(page->Accounts()->count(), 3);
    EXPECT_EQ(page->Accounts()->currentText(), "carl");
    // Takes over the account shown in the list, which brings its password into the wizard.
    ASSERT_TRUE(page->ApplySettings());
    EXPECT_EQ(wizard->Account().password, u"pw-3");
}

}  // namespace
