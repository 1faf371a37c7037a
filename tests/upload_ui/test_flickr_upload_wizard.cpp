/*
 * Walks the Flickr upload wizard from ticking photos through the texts and account pages to
 * Finish, against a fake Flickr that numbers the uploads. The first next() builds the queue from
 * the ticked photos, so tests that edit queue items do it after that call. accept() runs the
 * upload, and the tests then compare the requests the server received, the properties stored on
 * the photos, the prompts shown and the wizard's result. Servers and hooks have to be in place
 * before accept(), which returns only when the run has ended or was refused.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <filesystem>

#include "app/options_accounts.h"
#include "app/options_store.h"
#include "base/ui/progress_dialog.h"
#include "base/x_message_box_params.h"
#include "photo/file_records.h"
#include "store/objects/property.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_opener.h"
#include "tests/support/qt_app.h"
#include "tests/support/utf_text.h"
#include "tests/upload_ui/photo_wizard_fixture.h"
#include "upload/flickr_settings.h"
#include "upload/ui/flickr_auth_dlg.h"
#include "upload/ui/flickr_upload_wizard.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::U;

// A fake Flickr that numbers the uploads it takes and has a "Medium" size for each.
struct FakeFlickr {
    // The id given out is 100 plus this count after it has risen, so the first photo becomes 101
    // and the third 103.
    int uploads = 0;
    bool locationFails = false;
    // The sizes request: "" for a "Medium" size, else the reply given.
    std::string sizes;
    // The function returned holds a pointer to this object, so the object must outlive the server.
    // In return, a test can change the fields at any time and the next request sees it.
    FakeHttpServer::Replier Replier() {
        return [this](const std::string& path) {
            // Tested first, so that a reply set by a test takes the place of the default sizes at
            // the end.
            if (path.find("getSizes") != std::string::npos && !sizes.empty()) return sizes;
            if (path.find("setLocation") != std::string::npos)
                return HttpReply("200 OK", locationFails
                                               ? "<rsp stat=\"fail\"><err msg=\"no\"/></rsp>"
                                               : "<rsp stat=\"ok\"></rsp>");
            if (path.rfind("/services/upload/", 0) == 0)
                return HttpReply("200 OK", "<rsp stat=\"ok\"><photoid>" +
                                               std::to_string(100 + ++uploads) +
                                               "</photoid></rsp>");
            // Each path not matched above ends here. The address carries the current count, so it
            // names the photo uploaded last, which fits as long as the sizes are asked for before
            // the next upload.
            return HttpReply("200 OK",
                             "<rsp stat=\"ok\"><sizes><size label=\"Medium\" width=\"500\" "
                             "height=\"375\" source=\"https://img.example/m" +
                                 std::to_string(100 + uploads) +
                                 ".jpg\" url=\"u\"/></sizes></rsp>");
        };
    }
};

class FlickrWizardTest : public PhotoWizardTest {
  protected:
    // The base SetUp goes first because it installs the secret store, which has to be there when
    // the shared secret and the account tokens are set.
    void SetUp() override {
        PhotoWizardTest::SetUp();
        Opt_SetFlickrApiKey(u"abc123");
        ASSERT_TRUE(Opt_SetFlickrSharedSecret(u"s3cr3t"));
        // The active account is the second one, so a test can tell the stored choice from simply
        // taking the first entry.
        Opt_SetFlickrAccounts({{u"9@N01", u"bees", u"Cal", u"tok-1", u"write"},
                               {u"8@N01", u"wasps", u"", u"tok-2", u"write"}},
                              u"wasps");
    }
    // Hides the base fixture's function of the same name, which still makes the server, and points
    // the Flickr API address at it.
    std::unique_ptr<FakeHttpServer> Serve() {
        auto server = UploadLibraryTest::Serve(flickr_.Replier());
        Opt_SetFlickrApiAddress(U(server->Address()));
        return server;
    }
    // The wizard shown on its first page.
    std::unique_ptr<CUploadPhotoWizard> Wizard() {
        auto wizard = std::make_unique<CUploadPhotoWizard>("Upload Photos to Flickr...", *library);
        wizard->AddPages();
        wizard->show();
        return wizard;
    }
    // The wizard on its account page with the first photo alone ticked.
    std::unique_ptr<CUploadPhotoWizard> FirstPhotoOnly() {
        auto wizard = Wizard();
        // Unticked before the first next(), because the queue is made from the ticks at that step.
        // The two next() calls then pass the texts page and reach the account page.
        wizard->SelectionPage()->List()->item(1)->setCheckState(Qt::Unchecked);
        wizard->SelectionPage()->List()->item(2)->setCheckState(Qt::Unchecked);
        wizard->next();
        wizard->next();
        return wizard;
    }

    FakeFlickr flickr_;
};

TEST_F(FlickrWizardTest, SelectionTicksEveryPhotoAndBuildsTheQueue) {
    auto wizard = Wizard();
    CUploadSelPhotoDlg* page = wizard->SelectionPage();
    ASSERT_EQ(page->List()->count(), 3);
    EXPECT_EQ(page->List()->iconSize(), QSize(120, 90));
    EXPECT_EQ(page->Count()->text(), "3 / 3 selected");
    page->ClearButton()->click();
    EXPECT_EQ(page->Count()->text(), "0 / 3 selected");
    page->SelectAllButton()->click();
    EXPECT_EQ(page->Count()->text(), "3 / 3 selected");
    page->List()->item(1)->setCheckState(Qt::Unchecked);
    wizard->next();
    // Unticking the middle photo shows that the queue skips it and keeps the list's order: photos
    // 0 and 2, each titled with its file name.
    ASSERT_EQ(wizard->Queue().size(), 2u);
    EXPECT_EQ(wizard->Queue()[0].photo, photos[0]);
    EXPECT_EQ(wizard->Queue()[1].photo, photos[2]);
    EXPECT_EQ(wizard->Queue()[1].title, u"p2.jpg");
}

TEST_F(FlickrWizardTest, HighlightedPhotosShowTheTextTheyShare) {
    auto wizard = Wizard();
    wizard->next();
    CUploadPhotoSettingDlg* page = wizard->SettingPage();
    // An empty text does not count as a difference: "" beside "Hill" shows "Hill" as shared, while
    // "Lake" beside "Hill" shows nothing and leaves the edit disabled until the user ticks the
    // box.
    const struct {
        const char* name;
        std::u16string first, second;
        QString shown;
        bool shared;
    } cases[] = {
        {"same", u"Lake", u"Lake", "Lake", true},
        {"different", u"Lake", u"Hill", "", false},
        {"one empty", u"", u"Hill", "Hill", true},
        {"both empty", u"", u"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tags are written straight into the queue, which the page is not told of, so the
        // selection is dropped and made again to have it read them.
        wizard->Queue()[0].tags = c.first;
        wizard->Queue()[1].tags = c.second;
        page->List()->clearSelection();
        page->List()->item(0)->setSelected(true);
        page->List()->item(1)->setSelected(true);
        EXPECT_EQ(page->TagsEdit()->toPlainText(), c.shown);
        EXPECT_EQ(page->TagsBox()->isChecked(), c.shared);
        EXPECT_EQ(page->TagsEdit()->isEnabled(), c.shared);
        EXPECT_FALSE(page->TagsBox()->isHidden());
    }
    // A shared title typed once goes to every highlighted photo.
    page->TitleEdit()->setText("Summit");
    // QLineEdit::setText emits neither textEdited nor editingFinished, so the write is called
    // directly.
    page->WriteTitle();
    EXPECT_EQ(wizard->Queue()[0].title, u"Summit");
    EXPECT_EQ(wizard->Queue()[1].title, u"Summit");
    EXPECT_EQ(wizard->Queue()[2].title, u"p2.jpg");
    page->List()->clearSelection();
    page->List()->item(2)->setSelected(true);
    // With a single photo highlighted there is nothing to share, so the box is hidden and the edit
    // is open.
    EXPECT_TRUE(page->TitleBox()->isHidden());
    EXPECT_TRUE(page->TitleEdit()->isEnabled());
}

TEST_F(FlickrWizardTest, TextsPageTakesPositionsAndResetsTitlesWhenComingBack) {
    // Bound before the queue is built, so that the placemark's position is there to be taken over;
    // the photo without a placemark stays at 0.
    photos[1]->SetBoundObject(UserPlacemark(u"Summit", 46.5, 7.25), true);
    auto wizard = Wizard();
    wizard->next();
    // This refers to the vector and not to one of its items, so it would stay valid even if the
    // items were replaced while the pages change.
    std::vector<CUploadPhotoItem>& queue = wizard->Queue();
    EXPECT_EQ(queue[1].latitude, 46.5);
    EXPECT_EQ(queue[1].longitude, 7.25);
    EXPECT_EQ(queue[0].latitude, 0);
    queue[0].title = u"Lake";
    queue[0].tags = u"water";
    // Going on to the account page and back puts the title "Lake" back to the file name, while the
    // tags typed for the same photo are kept.
    wizard->next();
    wizard->back();
    EXPECT_EQ(queue[0].title, u"p0.jpg");
    EXPECT_EQ(queue[0].tags, u"water");
}

TEST_F(FlickrWizardTest, PrivacyAndEdgeReachEveryItemAtFinish) {
    auto wizard = Wizard();
    wizard->next();
    wizard->next();
    CUploadGlobalSettingDlg* page = wizard->AccountPage();
    EXPECT_EQ(page->Accounts()->currentText(), "wasps");
    EXPECT_EQ(page->Sizes()->currentData().toInt(), 1280);
    // Public wins over both ticks: with friends and family ticked the items still get false for
    // the two. A private photo takes each tick as it stands, and with neither it is open to no
    // group.
    const struct {
        bool isPublic, friends, family;
        bool expectPublic, expectFriend, expectFamily;
    } cases[] = {
        {true, true, true, true, false, false},
        {false, true, false, false, true, false},
        {false, false, true, false, false, true},
        {false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        (c.isPublic ? page->PublicButton() : page->PrivateButton())->click();
        page->FriendsBox()->setChecked(c.friends);
        page->FamilyBox()->setChecked(c.family);
        page->Sizes()->setCurrentIndex(5);
        // Called directly instead of through accept(), so that one open wizard can go through all
        // the cases without uploading.
        ASSERT_TRUE(page->ApplySettings());
        for (const CUploadPhotoItem& item : wizard->Queue()) {
            EXPECT_EQ(item.isPublic, c.expectPublic);
            EXPECT_EQ(item.isFriend, c.expectFriend);
            EXPECT_EQ(item.isFamily, c.expectFamily);
        }
    }
    // Index 5 is the full size, given as -1 and not as a number of pixels.
    EXPECT_EQ(wizard->LargestEdge(), -1);
    // tok-2 belongs to wasps, the active account, which the page had preselected.
    EXPECT_EQ(wizard->Account().token, u"tok-2");
}

TEST_F(FlickrWizardTest, FinishUploadsReducedCopiesAndStoresTheFlickrReferences) {
    auto server = Serve();
    auto wizard = Wizard();
    wizard->next();
    wizard->next();
    wizard->AccountPage()->Sizes()->setCurrentIndex(0);  // 500 pixels
    wizard->accept();
    EXPECT_TRUE(wizard->Result());
    EXPECT_TRUE(prompts_.messages.empty());
    const std::vector<std::string> requests = server->Requests();
    // Two for each of the three photos, the upload and the request for its sizes; none has a
    // position, so no location is sent.
    ASSERT_EQ(requests.size(), 6u);
    // Each photo goes under its bare name as a JPEG that is never enlarged.
    const std::string upload = requests[0];
    EXPECT_NE(upload.find("filename=\"p0.jpg\""), std::string::npos);
    const std::string body = upload.substr(upload.find("\r\n\r\n") + 4);
    // The header text with its blank line is 28 characters long (14 + 10 + 4), so start is the
    // first byte of the image.
    const size_t start = body.find("Content-Type: image/jpeg\r\n\r\n") + 28;
    // Searched from the end, since the closing boundary is the last thing in the body; the line
    // break before it belongs to the boundary and not to the image.
    const size_t end = body.rfind("\r\n--sorvelBoundry--");
    QImage sent;
    ASSERT_TRUE(sent.loadFromData(reinterpret_cast<const uchar*>(body.data() + start),
                                  static_cast<int>(end - start)));
    // The picture is far below the 500 pixels chosen, so its size has to come through as it was.
    EXPECT_EQ(sent.size(), QSize(32, 24));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const wivTagDef_C* record = photos[i]->GetFileObject();
        // For i = 2 the last character is '1' + 2 = '3', giving "103", the id the fake gives its
        // third upload.
        const std::u16string id = u"10" + std::u16string(1, u'1' + i);
        EXPECT_EQ(std::u16string(wivObj_GetTextProperty(record, u"flickrID")), id);
        EXPECT_EQ(std::u16string(wivObj_GetTextProperty(record, u"flickrSrc")),
                  u"https://img.example/m" + id + u".jpg");
    }
    // They are saved with the project.
    const std::string saved = Sql(".dump");
    // The first id and the last address are looked for, so both ends of the run must have reached
    // the database.
    for (const char* text : {"flickrID", "flickrSrc", "101", "https://img.example/m103.jpg"})
        EXPECT_NE(saved.find(text), std::string::npos) << text;
}

TEST_F(FlickrWizardTest, FullSizeSendsTheFileUnchanged) {
    auto server = Serve();
    auto wizard = FirstPhotoOnly();
    wizard->AccountPage()->Sizes()->setCurrentIndex(5);
    wizard->accept();
    const std::string upload = server->Requests().at(0);
    const std::string file = testsupport::ReadBytes(dir.File("p0.jpg"));
    // The whole file has to stand between the part's header and the closing boundary, so a copy
    // that was encoded again would not match.
    EXPECT_NE(upload.find("Content-Type: image/jpeg\r\n\r\n" + file + "\r\n--sorvelBoundry--\r\n"),
              std::string::npos);
}

TEST_F(FlickrWizardTest, FailedPhotosShowTheirBoxAndTheRunGoesOn) {
    flickr_.locationFails = true;
    auto server = Serve();
    auto wizard = Wizard();
    wizard->next();
    // The first photo has a position; the second's file is gone before its turn.
    wizard->Queue()[0].latitude = 47.5;
    wizard->Queue()[0].longitude = 8.5;
    std::filesystem::remove(dir.File("p1.jpg"));
    wizard->next();
    wizard->accept();
    // One failed photo is enough for a false result, although the remaining photos are still sent.
    EXPECT_FALSE(wizard->Result());
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0],
              "Failed to set the map location of photos on Flickr! Please make sure you already "
              "configured Flickr map view setting!");
    EXPECT_EQ(prompts_.messages[1], "Failed to open image file!");
    // The first and the third photo; the second fails on opening its file and never reaches the
    // server.
    EXPECT_EQ(flickr_.uploads, 2);
    // The photo whose location failed keeps its references.
    EXPECT_EQ(std::u16string(wivObj_GetTextProperty(photos[0]->GetFileObject(), u"flickrID")),
              u"101");
    // The property is absent here, which is different from being stored as an empty text.
    EXPECT_EQ(wivObj_GetTextProperty(photos[1]->GetFileObject(), u"flickrID"), nullptr);
}

// Once Flickr's reply names the new photo, its id stays with the project whatever follows, so
// the photo is never lost track of.
TEST_F(FlickrWizardTest, ThePhotoIdIsKeptAsSoonAsFlickrGivesIt) {
    // A refused or unanswered sizes request shows a message and fails the run, while a good reply
    // that merely lacks "Medium" passes in silence.
    const struct {
        const char* what;
        std::string sizes;
        std::vector<QString> messages;
        bool result;
    } cases[] = {
        {"sizes refused",
         HttpReply("200 OK", "<rsp stat=\"fail\"><err msg=\"no\"/></rsp>"),
         {"Failed to get photo size from Flickr!"},
         false},
        {"sizes unanswered",
         HttpReply("500 Internal Server Error", ""),
         {"Failed to get photo size from Flickr!"},
         false},
        {"no Medium size",
         HttpReply("200 OK",
                   "<rsp stat=\"ok\"><sizes><size label=\"Small\" source=\"s\"/>"
                   "</sizes></rsp>"),
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        flickr_.sizes = c.sizes;
        prompts_.messages.clear();
        auto server = Serve();
        auto wizard = FirstPhotoOnly();
        wizard->accept();
        EXPECT_EQ(wizard->Result(), c.result);
        EXPECT_EQ(prompts_.messages, c.messages);
        const wivTagDef_C* record = photos[0]->GetFileObject();
        // Checked first, because the next line builds a string from the pointer and that needs it
        // not to be null.
        ASSERT_NE(wivObj_GetTextProperty(record, u"flickrID"), nullptr);
        // The counter runs on through the cases, so the expected ids are 101, 102 and 103, and
        // each run has to replace the id left by the one before.
        EXPECT_EQ(std::u16string(wivObj_GetTextProperty(record, u"flickrID")),
                  U(std::to_string(100 + flickr_.uploads)));
        EXPECT_EQ(std::u16string(wivObj_GetTextProperty(record, u"flickrSrc")), u"");
    }
    EXPECT_NE(Sql(".dump").find("flickrID"), std::string::npos);
}

// Without the secret service's token the stored account cannot sign anything: nothing goes out
// signed with an empty token; the user is asked to authorise the program again at Finish, and the
// photos go signed with the token Flickr then gives.
TEST_F(FlickrWizardTest, WithoutItsTokenTheAccountIsAuthorisedAgainBeforeAnythingIsSent) {
    // erase returns the entry after the one removed, so the loop advances in its body and has no
    // step in its head. Only the account tokens go; the shared secret stays.
    for (auto it = secrets_.secrets.begin(); it != secrets_.secrets.end();)
        it = std::get<2>(it->first) == u"FlickrAccount_token" ? secrets_.secrets.erase(it)
                                                              : std::next(it);
    testsupport::FakeOpener opener;
    // Answers the two authorisation calls itself and hands the other paths to the fake Flickr, so
    // one server sees the whole exchange in order.
    FakeHttpServer server(
        [this](const std::string& path) {
            if (path.find("getFrob") != std::string::npos)
                return HttpReply("200 OK", "<rsp stat=\"ok\"><frob>f-1</frob></rsp>");
            if (path.find("getToken") != std::string::npos)
                return HttpReply("200 OK",
                                 "<rsp stat=\"ok\"><auth><token>tok-new</token><perms>write"
                                 "</perms><user nsid=\"8@N01\" username=\"wasps\" /></auth></rsp>");
            return flickr_.Replier()(path);
        },
        HttpsOptions(certs_->Good()));
    Opt_SetFlickrApiAddress(U(server.Address()));
    auto wizard = Wizard();
    wizard->next();
    wizard->next();
    bool asked = false;
    // Set up before accept(), which does not return while the modal dialog is open. The flag
    // proves that the dialog did come up.
    testsupport::WhenModal<QDialog>([&](QDialog& shown) {
        auto* dialog = dynamic_cast<CFlickrAuthDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        asked = true;
        dialog->CancelButton()->click();
    });
    wizard->accept();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(wizard->isVisible());
    // Not even a frob was asked for, since that request belongs to the first press and the dialog
    // was cancelled without one.
    EXPECT_TRUE(server.Requests().empty());

    testsupport::WhenModal<QDialog>([&](QDialog& shown) {
        auto* dialog = dynamic_cast<CFlickrAuthDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        // Continue, Complete, then the closing press.
        for (int press = 0; press < 3; ++press) dialog->OkButton()->click();
    });
    wizard->accept();
    EXPECT_TRUE(wizard->Result());
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(flickr_.uploads, 3);
    // The token travels in two ways, as a form field in an upload and as a query parameter in a
    // sizes request. The authorisation calls are passed over, as they come before the new token
    // exists.
    for (const std::string& request : server.Requests()) {
        if (request.rfind("POST /services/upload/", 0) == 0) {
            EXPECT_NE(BodyOf(request).find("name=\"auth_token\"\r\n\r\ntok-new\r\n"),
                      std::string::npos);
        } else if (request.find("getSizes") != std::string::npos) {
            EXPECT_NE(request.find("&auth_token=tok-new&"), std::string::npos);
        }
    }
}

TEST_F(FlickrWizardTest, DeletingAnAccountStoresTheOneNowChosen) {
    auto wizard = Wizard();
    wizard->next();
    wizard->next();
    CUploadGlobalSettingDlg* page = wizard->AccountPage();
    // The answer has to be ready before the click, because the question is put and answered while
    // the click is handled.
    prompts_.answers = {kXmbIdYes};
    page->DeleteButton()->click();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0],
              "Are you sure you want to remove Pellamoor Dravensor daze Flickr account - wasps?");
    std::u16string active;
    // Read back from the settings without finishing the wizard: the deletion is stored at once,
    // and bees takes over as active from the removed wasps.
    const CFlickrAuthList accounts = Opt_GetFlickrAccounts(active);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].username, u"bees");
    EXPECT_EQ(active, u"bees");
    EXPECT_EQ(page->Accounts()->currentText(), "bees");
}

TEST_F(FlickrWizardTest, FinishWithoutAnAccountStaysOpenAndSendsNothing) {
    auto server = Serve();
    auto wizard = Wizard();
    wizard->next();
    wizard->next();
    // Index -1 leaves the box with no current entry, so there is no account to upload with.
    wizard->AccountPage()->Accounts()->setCurrentIndex(-1);
    wizard->accept();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(FlickrWizardTest, CancelStopsBeforeTheNextPhoto) {
    auto server = Serve();
    auto wizard = Wizard();
    wizard->next();
    wizard->next();
    // The hook turns true when two photos are done, so the third is not sent. It is static and
    // outlives the wizard; the fixture's TearDown clears it.
    CUploadPhotoWizard::SetProgressHook([](int done, int) { return done == 2; });
    wizard->accept();
    EXPECT_FALSE(wizard->Result());
    EXPECT_EQ(flickr_.uploads, 2);
}

// A server that takes the photo and never answers: the progress dialog comes up while the
// request waits, and its Cancel ends the run at once, long before the stall time-out, without a
// message and without sending the next photo.
TEST_F(FlickrWizardTest, AStalledServerShowsProgressAndCancelEndsTheRunAtOnce) {
    // Far longer than the bound checked below, so a run that ends in time was ended by Cancel and
    // not by the time-out.
    Opt_SetHttpStallTimeout(120);
    // Built here and not through Serve(), because the stall has to be given in the server's
    // options.
    FakeHttpServer server(flickr_.Replier(), HttpsOptions(certs_->Good(), 0, true));
    Opt_SetFlickrApiAddress(U(server.Address()));
    auto wizard = Wizard();
    wizard->next();
    wizard->next();
    QString line;
    std::chrono::steady_clock::time_point clicked;
    // Cancel is pressed once the photo's request has reached the server and waits there.
    testsupport::PollDuringTest([&] {
        auto* dialog = qobject_cast<CPDlg*>(QApplication::activeModalWidget());
        // Both conditions are needed: a click before the request arrived would not show that a
        // waiting request can be broken off.
        if (!dialog || server.Paths().empty()) return false;
        line = dialog->m_line1->text();
        clicked = std::chrono::steady_clock::now();
        dialog->m_cancelButton->click();
        return true;
    });
    wizard->accept();
    const auto took = std::chrono::steady_clock::now() - clicked;
    EXPECT_EQ(line, "Uploading photos to Flickr... (1/3)");
    // Within a second on an idle machine; the bound leaves room for a loaded one.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_FALSE(wizard->Result());
    EXPECT_TRUE(prompts_.messages.empty());
    // Just the first upload: neither its sizes nor a second photo was requested after the cancel.
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/services/upload/"});
    // The id comes with the server's reply, which never arrived, so nothing is stored on the
    // photo.
    EXPECT_EQ(wivObj_GetTextProperty(photos[0]->GetFileObject(), u"flickrID"), nullptr);
}

TEST_F(FlickrWizardTest, AnEmptyQueueSendsNothing) {
    auto server = Serve();
    auto wizard = Wizard();
    wizard->SelectionPage()->ClearButton()->click();
    wizard->next();
    wizard->next();
    wizard->accept();
    // With no photo ticked nothing can fail, so finishing counts as a success.
    EXPECT_TRUE(wizard->Result());
    EXPECT_TRUE(server->Requests().empty());
}

}  // namespace
