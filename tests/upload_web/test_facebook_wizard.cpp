// The Facebook upload wizard: its pages through their widgets, the login in a real browser page
// against fake login pages, and whole uploads against a fake Facebook and fake maker's services
// on 127.0.0.1, with every failure the services can answer with.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/sport_log_link.h"
#include "photo/photo.h"
#include "platform/settings_files.h"
#include "store/objects/property.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_opener.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_certificates.h"
#include "tests/support/utf_text.h"
#include "tests/upload/jognote_test_server.h"
#include "tests/upload_web/fake_facebook.h"
#include "tests/webmap/map_page_test_util.h"
#include "upload/facebook_settings.h"
#include "upload/ui/facebook_upload_wizard.h"
#include "webmap/map_viewport.h"

namespace {

using fbtest::FacebookWebTest;
using fbtest::FakeFacebook;
using fbtest::kWaitMs;
using jognotetest::FieldsOf;
using jognotetest::ValueOf;
using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::N;
using testsupport::U;

// Holds the wizard under test and the trip it uploads. The base fixture starts the fake server and
// points the settings at it. The trip and the wizard are made on demand by MakeTrip and Open, so a
// test can open the wizard on a project that has no photos or tracks.
class FacebookWizardTest : public FacebookWebTest {
  protected:
    void SetUp() override {
        FacebookWebTest::SetUp();
        // The observer is set through a static function and the lambda holds this fixture, so it
        // must be cleared again before the fixture goes.
        CUpload2FacebookWeb::SetProgressObserver(
            [this](const QString& line) { progressLines << line; });
    }
    void TearDown() override {
        CUpload2FacebookWeb::SetProgressObserver(nullptr);
        // The wizard was built on the library and talks to the server, so it is destroyed before
        // the base takes those down.
        wizard.reset();
        FacebookWebTest::TearDown();
    }
    // Two tracks, two photos placed on the first and one photo placed nowhere.
    void MakeTrip() {
        // The photos' times 5 and 15 lie between the points 0, 10 and 20 of this track and far
        // from the other one, which starts at 600. AutoBind therefore has one track to choose for
        // both.
        tracks[0] = TrackAt({0, 10, 20}, u"Morning");
        tracks[1] = TrackAt({600, 610}, u"Evening");
        photos[0] = AddPhoto(PhotoFile("a.jpg", phototest::At(5)));
        photos[1] = AddPhoto(PhotoFile("b.jpg", phototest::At(15)));
        // Without a time there is nothing to match against a track, so this photo stays unbound
        // and must not show up in the wizard.
        unplaced = AddPhoto(PhotoFile("c.jpg", std::nullopt));
        library->AutoBind();
        // ASSERT macros return from the function they stand in, which must be void. The bindings
        // are checked here because the photo counts and request lists of the tests rest on them.
        ASSERT_NE(photos[0]->GetBoundObject(), nullptr);
        ASSERT_NE(photos[1]->GetBoundObject(), nullptr);
        ASSERT_EQ(unplaced->GetBoundObject(), nullptr);
        // Only the first photo gets a comment. The quotes test that the text survives the grid and
        // the upload, and the second photo shows what a caption without a comment looks like.
        photos[0]->SetComment(u"Lake 'view'");
    }
    // Can be called again within a test. The new wizard is built before the assignment destroys
    // the former one, so references and pointers to the former one's pages are invalid afterwards.
    // AddPages must run before show, as the constructor is not relied on to add them.
    CUpload2FacebookWizard& Open() {
        wizard = std::make_unique<CUpload2FacebookWizard>(QString(), nullptr, 0, library.get());
        wizard->AddPages();
        wizard->show();
        return *wizard;
    }
    // Goes to the message page with everything ticked and texts typed.
    void ToMessagePage(const QString& message, const QString& description) {
        while (wizard->currentId() != CUpload2FacebookWizard::kMessagePage) wizard->next();
        // The loop above goes through next, so the pages on the way do their usual work, such as
        // writing comments back. It ends only once the message page is reached.
        wizard->MessagePage()->Message()->setText(message);
        wizard->MessagePage()->Description()->setPlainText(description);
    }
    // Runs the upload as the login's answer does, without a browser.
    void LogIn() {
        // Hands the address with the token straight to the handler of finished navigations. The
        // whole upload runs inside this call, so callers check the results on the next line
        // without waiting.
        wizard->WebPage()->Web().OnNavigateComplete(QString::fromStdString(fake.LoginAnswer()));
    }
    std::unique_ptr<CUpload2FacebookWizard> wizard;
    // Null until MakeTrip has run, and never deleted here.
    wivLine_C* tracks[2] = {};
    CPhoto* photos[2] = {};
    CPhoto* unplaced = nullptr;
    // The progress lines in the order reported. A test that sets an observer of its own gets none
    // here.
    QStringList progressLines;
};

// --- Pages ------------------------------------------------------------------------------------

TEST_F(FacebookWizardTest, TheSelectionPageListsPlacedPhotosAndAllTracks) {
    MakeTrip();
    const std::string squarePath = dir.File("sq.jpg");
    phototest::MakeJpeg(squarePath, 100, 100);
    // Time 12 lies within the first track's 0 to 20, so the second AutoBind places this photo as
    // well. Three of the four photos are then listed.
    phototest::SetTags(squarePath, {"-DateTimeOriginal=" + FormatExifDateTime(phototest::At(12))});
    CPhoto* square = AddPhoto(squarePath);
    library->AutoBind();
    ASSERT_NE(square->GetBoundObject(), nullptr);
    Open();
    CFacebookSelPhotoDlg* page = wizard->SelectionPage();
    EXPECT_EQ(page->Grid()->RowCount(), 2);
    // Both tracks start ticked, although no photo lies on the second.
    EXPECT_EQ(page->Grid()->CheckedRows(), (std::vector<int>{0, 1}));
    ASSERT_EQ(page->Photos()->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(page->Photos()->item(i)->text(), "c.jpg");
    EXPECT_EQ(page->Count()->text(), "3 / 3 selected");

    // A square thumbnail is drawn 90 x 90, 15 pixels in from the left, on white.
    QListWidgetItem* item = page->Photos()->findItems("sq.jpg", Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    // The 100 x 100 picture is scaled to 90 x 90 and centred in 120, which leaves (120 - 90) / 2 =
    // 15 columns on each side. It covers columns 15 to 104, so 13 and 106 must be white while 17
    // and 102 are just inside. The colours are compared with limits because JPEG does not keep
    // them exactly.
    const QImage tile = item->icon().pixmap(120, 90).toImage();
    ASSERT_EQ(tile.size(), QSize(120, 90));
    EXPECT_EQ(tile.pixelColor(13, 20), QColor(Qt::white));
    EXPECT_GT(tile.pixelColor(17, 20).red(), 200);
    EXPECT_LT(tile.pixelColor(17, 20).green(), 60);
    EXPECT_GT(tile.pixelColor(102, 20).green(), 200);
    EXPECT_EQ(tile.pixelColor(106, 20), QColor(Qt::white));

    // The buttons are found by their object names: 1254 unticks every photo and 1253 ticks them
    // all.
    page->findChild<QPushButton*>("1254")->click();
    EXPECT_EQ(page->Count()->text(), "0 / 3 selected");
    page->findChild<QPushButton*>("1253")->click();
    EXPECT_EQ(page->Count()->text(), "3 / 3 selected");
}

// Without photos the stored 600 comes back as it is. With photos the value is read from the size
// list, where a stored 600 gives 720 and a stored 1024 gives 1024.
TEST_F(FacebookWizardTest, TheLargestEdgeComesFromTheSizeListOnlyWithPhotos) {
    Opt_SetMaxFBPhotoSize(600);
    Open();
    EXPECT_EQ(wizard->SelectionPage()->GetMaxPhotoSize(), 600);
    // Closes the wizard first, so that the trip is not added to the library under an open one.
    wizard.reset();
    MakeTrip();
    Open();
    EXPECT_EQ(wizard->SelectionPage()->GetMaxPhotoSize(), 720);
    Opt_SetMaxFBPhotoSize(1024);
    Open();
    EXPECT_EQ(wizard->SelectionPage()->GetMaxPhotoSize(), 1024);
}

TEST_F(FacebookWizardTest, WithoutPhotosTheCommentPageIsSkippedAndTheNameResets) {
    MakeTrip();
    Open();
    // With no photo ticked there is nothing to comment on, so the next page is the message page.
    wizard->SelectionPage()->findChild<QPushButton*>("1254")->click();
    wizard->next();
    EXPECT_EQ(wizard->currentId(), CUpload2FacebookWizard::kMessagePage);
    QLineEdit* name = wizard->MessagePage()->Name();
    EXPECT_EQ(name->text(), "Trip");
    // A name typed by the user, to see whether it lasts when the page is left and entered again.
    name->setText("Mine");
    wizard->back();
    EXPECT_EQ(wizard->currentId(), CUpload2FacebookWizard::kSelectionPage);
    // Back on the selection page everything is ticked again.
    EXPECT_EQ(wizard->SelectionPage()->Count()->text(), "2 / 2 selected");
    wizard->next();
    EXPECT_EQ(wizard->currentId(), CUpload2FacebookWizard::kCommentPage);
    wizard->next();
    // The page fills in the project's name each time it is entered going forward, so the typed
    // name is gone. The pointer from the first visit is still good because the page lives as long
    // as the wizard.
    EXPECT_EQ(name->text(), "Trip");
}

TEST_F(FacebookWizardTest, TheCommentPageWritesChangedCommentsBack) {
    MakeTrip();
    Open();
    wizard->next();
    ASSERT_EQ(wizard->currentId(), CUpload2FacebookWizard::kCommentPage);
    QTableWidget* table = wizard->CommentPage()->Grid()->Table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->rowHeight(0), 120);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Photo");
    EXPECT_EQ(table->item(0, 1)->text(), "Lake 'view'");
    // Column 1 holds the comments. Only the second row is edited, so after next the first photo
    // must still have its old comment.
    table->item(1, 1)->setText("Summit");
    wizard->next();
    EXPECT_EQ(photos[1]->GetComment(), u"Summit");
    EXPECT_EQ(photos[0]->GetComment(), u"Lake 'view'");
    // A property that is found becomes x and a missing one the empty text, so this expects that
    // editing a comment stores no fbID with the photo.
    EXPECT_EQ(
        std::u16string(wivObj_GetTextProperty(photos[1]->GetFileObject(), u"fbID") ? u"x" : u""),
        u"");
}

TEST_F(FacebookWizardTest, FinishOnAnyPageGoesToTheLoginPage) {
    MakeTrip();
    Open();
    QAbstractButton* finish = wizard->button(QWizard::FinishButton);
    EXPECT_FALSE(finish->isEnabled());
    wizard->next();
    wizard->next();
    ASSERT_EQ(wizard->currentId(), CUpload2FacebookWizard::kMessagePage);
    EXPECT_TRUE(finish->isEnabled());
    // Finish would normally close a QWizard. Here it moves on to the login page and the wizard
    // stays open, with the button disabled until the login decides how it ends.
    finish->click();
    EXPECT_EQ(wizard->currentId(), CUpload2FacebookWizard::kWebPage);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(finish->isEnabled());
    // From the first page too.
    Open();
    // Finish is disabled on the first page, so accept is called directly. It must lead to the
    // login page from there too.
    wizard->accept();
    EXPECT_EQ(wizard->currentId(), CUpload2FacebookWizard::kWebPage);
    EXPECT_TRUE(wizard->isVisible());
}

// --- Login in the browser ---------------------------------------------------------------------

TEST_F(FacebookWizardTest, TheLoginInTheBrowserGivesTheTokenOrEndsTheWizard) {
    // A page elsewhere that merely holds the success page's path is no answer.
    fake.SetLoginAnswer(server->Address() + "/other?next=/connect/login_success.html" +
                        "#access_token=EVIL&expires_in=5");
    // The page needs a reply of its own, as the fake answers unknown paths with 404.
    fake.Set("/other", HttpReply("200 OK", "<html><body>elsewhere</body></html>"));
    Open();
    wizard->accept();
    ASSERT_TRUE(WaitForPath("/other"));
    // That nothing happens cannot be waited for, so the wizard gets a fixed 1.5 seconds of events
    // in which it could wrongly take the token.
    testsupport::ServeEvents(1500);
    EXPECT_TRUE(Endpoints().empty());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(wizard->isVisible());

    // The user refuses: the wizard ends with Cancel and nothing is sent.
    fake.SetLoginAnswer(successPage + "?error_reason=user_denied&error=access_denied");
    // The server stays the same for all three logins and keeps its list of requests, so the empty
    // Endpoints below covers the first login as well.
    Open();
    wizard->accept();
    ASSERT_TRUE(testsupport::WaitFor([&] { return !wizard->isVisible(); }, kWaitMs));
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(Endpoints().empty());
    EXPECT_TRUE(prompts.messages.empty());

    // A token: the user's id is read with it, and the upload runs.
    fake.SetLoginAnswer(successPage + "#access_token=T0K3N&expires_in=5");
    // A reply that is not JSON stops the upload at its second request, which keeps this login test
    // short. The reply's text is shown to the user.
    fake.Set("/maker/facebookApp/api_v3/requestHtmlLink.php", HttpReply("200 OK", "Closed today"));
    Open();
    wizard->accept();
    ASSERT_TRUE(testsupport::WaitFor([&] { return !wizard->isVisible(); }, kWaitMs));
    // The two earlier logins sent nothing to the services, so the first entry belongs to this run.
    const auto endpoints = Endpoints();
    ASSERT_GE(endpoints.size(), 1u);
    EXPECT_EQ(endpoints[0], "/graph/me");
    // A browser does not send the part after # to the server, so the token in this request can
    // only come from the wizard reading the address.
    EXPECT_NE(RequestTo("/graph/me").find("GET /graph/me?access_token=T0K3N HTTP"),
              std::string::npos);
    EXPECT_EQ(wizard->WebPage()->Web().UserId(), u"U1");
    EXPECT_EQ(Messages(), (QStringList{"Closed today", "Html URL is empty!"}));
    // This code, and not Accepted, marks a run that broke off before its end.
    EXPECT_EQ(wizard->result(), CUpload2FacebookWizard::kFinishCode);
}

// --- Whole uploads ----------------------------------------------------------------------------

TEST_F(FacebookWizardTest, AWholeUploadOfTwoPhotos) {
    testsupport::FakeOpener opener;
    std::filesystem::create_directories(dir.File("tmp"));
    const std::string oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    // Set before the upload starts, so that its temporary files land in the test's own folder,
    // where the last check can look for leftovers.
    setenv("TMPDIR", dir.File("tmp").c_str(), 1);
    // Restores the variable in a destructor, so it also happens when a failed ASSERT leaves the
    // test early. An empty old value counts as not set.
    struct RestoreTmp {
        std::string old;
        ~RestoreTmp() {
            if (old.empty())
                unsetenv("TMPDIR");
            else
                setenv("TMPDIR", old.c_str(), 1);
        }
    } restoreTmp{oldTmp};
    MakeTrip();
    // The photo number is shared by the whole process and moves on with each upload, so the test
    // compares with its value at the start rather than with a fixed number.
    const int first = CUpload2FacebookWeb::NextPhotoNumber();
    Open();
    wizard->next();
    wizard->next();
    wizard->MessagePage()->Message()->setText("Great day");
    // The double quotes here and the apostrophe, line break and closing script tag below are the
    // characters that need escaping in a script. They are checked in the map page, the post and
    // the project's record.
    wizard->MessagePage()->Name()->setText("Alps \"2011\"");
    wizard->MessagePage()->Description()->setPlainText("Sun's out\n</script>");
    wizard->button(QWizard::FinishButton)->click();
    ASSERT_TRUE(testsupport::WaitFor([&] { return !wizard->isVisible(); }, kWaitMs));

    // Each photo is uploaded and its links are read before the next one starts. The fake numbers
    // the photos itself, hence PH1 and PH2.
    EXPECT_EQ(Endpoints(),
              (std::vector<std::string>{"/graph/me", "requestHtmlLink.php", "/graph/me/albums",
                                        "/graph/A1/photos", "/graph/PH1", "/graph/A1/photos",
                                        "/graph/PH2", "uploadGMapFile.php", "uploadPictureLink.php",
                                        "/graph/me/feed", "updateProject.php"}));
    EXPECT_TRUE(prompts.messages.empty()) << Messages().join('|').toStdString();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(progressLines, (QStringList{"Uploading 1 of 2 photos", "Uploading 2 of 2 photos"}));
    EXPECT_EQ(CUpload2FacebookWeb::NextPhotoNumber(), first + 2);

    // The album has the project's name; each photo goes with its caption.
    EXPECT_EQ(ValueOf(FieldsOf(RequestTo("/graph/me/albums")), "name"), "Trip");
    const auto photo1 = FieldsOf(RequestTo("/graph/A1/photos", 0));
    EXPECT_EQ(ValueOf(photo1, "message"),
              "Show photo on map: https://m.test/t/1 \r\n \r\n Lake 'view'");
    char copyName[32];
    // The number is padded to three digits, so 7 would give P007.jpg.
    std::snprintf(copyName, sizeof copyName, "filename=\"P%03d.jpg\"", first);
    EXPECT_NE(RequestTo("/graph/A1/photos", 0).find(copyName), std::string::npos);
    // The second photo has no comment, so its caption ends after the link and the blank line.
    EXPECT_EQ(ValueOf(FieldsOf(RequestTo("/graph/A1/photos", 1)), "message"),
              "Show photo on map: https://m.test/t/1 \r\n \r\n ");

    // The links Facebook gave are stored with the project.
    const std::string saved = Sql(".dump");
    // The fake takes the number from the path: /graph/PH1 gives s1.jpg and t1.jpg, and /graph/PH2
    // gives s2.jpg and t2.jpg. Finding s1 and t2 shows that the links of both photos were saved.
    for (const char* text :
         {"fbID", "fbSrc", "fbThumb", "PH1", "https://img.test/s1.jpg", "https://img.test/t2.jpg"})
        EXPECT_NE(saved.find(text), std::string::npos) << text << "\n" << saved;

    // The map page: its fields, and its globals as a browser's script engine reads them.
    const auto map = FieldsOf(RequestTo("uploadGMapFile.php"));
    EXPECT_EQ(ValueOf(map, "fbUserId"), "U1");
    EXPECT_EQ(ValueOf(map, "gmapFileLink"), "https://m.test/t/1");
    EXPECT_EQ(ValueOf(map, "companyName"), "TAVIK_FYNDEL_DAZE");
    EXPECT_EQ(ValueOf(map, "htmlVer"), "3.0");
    const std::string page = ValueOf(map, "file");
    // HTML ends a script at the first closing tag, even inside a string, so the page must write
    // the tag in another form. The value is compared as JSON, which is why its line break reads as
    // a backslash and n.
    EXPECT_EQ(mappagetest::RunDataScript(dir.path(), page, "gTripInfo"),
              "\"Sun's out\\n</script>\"");
    EXPECT_EQ(mappagetest::RunDataScript(dir.path(), page, "gTrackSummaryDataAry.length"), "2");
    EXPECT_NE(page.find("https://img.test/t1.jpg"), std::string::npos);
    const auto picture = FieldsOf(RequestTo("uploadPictureLink.php"));
    // The picture of the post is the thumbnail of the first photo.
    EXPECT_EQ(ValueOf(picture, "pictureLink"), "https://img.test/t1.jpg");

    // The post and the project's record, with the texts escaped for the service's scripts.
    const auto feed = FieldsOf(RequestTo("/graph/me/feed"));
    EXPECT_EQ(ValueOf(feed, "access_token"), "T0K3N");
    // The post joins name, message, description and link, with the texts unescaped. The link is
    // the p/1 that the map page's upload returned, not the t/1 the captions carry.
    EXPECT_EQ(ValueOf(feed, "message"),
              "Alps \"2011\"\n--\nGreat day\n-----\nSun's out\n</script>\nhttps://m.test/p/1");
    const auto update = FieldsOf(RequestTo("updateProject.php"));
    EXPECT_EQ(ValueOf(update, "fbPostId"), "POST1");
    EXPECT_EQ(ValueOf(update, "gmapFileLink"), "https://m.test/p/1");
    // Unlike the post, this request carries backslashes before quotes and apostrophes, and the
    // line break as a backslash and n.
    EXPECT_EQ(ValueOf(update, "projectName"), "Alps \\\"2011\\\"");
    EXPECT_EQ(ValueOf(update, "description"), "Sun\\'s out\\n</script>");
    EXPECT_EQ(ValueOf(update, "pictureLink"), "https://m.test/pic/1");

    // Facebook's home page opens in the desktop's browser.
    ASSERT_EQ(opener.Calls().size(), 1u);
    EXPECT_EQ(opener.Calls()[0], (std::vector<std::string>{server->Address() + "/home"}));

    // Nothing of the run is left: the reduced copies and the map page went with their folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("tmp")));
}

// A failure of one of the services the Facebook upload uses, and what the run then shows and asks.
struct FacebookFailure {
    const char* name;
    // The start of a path, as FakeFacebook::Set takes it. One entry can thus fail several
    // requests: /graph/PH covers both photos.
    std::string endpoint;
    // A whole HTTP reply, or kDrop to close the connection without one.
    std::string reply;
    QStringList messages;
    // The requests expected in order, with the failing one included.
    std::vector<std::string> endpoints;
    // The dialog result: Accepted when the run got to its end, otherwise kFinishCode.
    int result;
};

// GoogleTest finds this by overload and prints the case's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const FacebookFailure& c, std::ostream* os) {
    *os << c.name;
}

std::vector<FacebookFailure> FacebookFailures() {
    const std::string noJson = HttpReply("200 OK", "{}");
    // Longer than the 400 characters a message shows. The expected text is the opening tag, 394
    // times x and three dots.
    const std::string longPage = "<html>" + std::string(3000, 'x') + "</html>";
    const std::vector<std::string> all = {
        "/graph/me",        "requestHtmlLink.php", "/graph/me/albums",
        "/graph/A1/photos", "/graph/PH1",          "/graph/A1/photos",
        "/graph/PH2",       "uploadGMapFile.php",  "uploadPictureLink.php",
        "/graph/me/feed",   "updateProject.php"};
    // The first n requests of a full run: upTo(4) ends with the first photo's upload. n must not
    // exceed the 11 entries of the list.
    auto upTo = [&](size_t n) { return std::vector<std::string>(all.begin(), all.begin() + n); };
    const int finish = CUpload2FacebookWizard::kFinishCode;
    // Most failures end the run at the failing request. Missing photo links and a missing picture
    // link are only told, and the run goes on to Accepted. Without any photo links there is no
    // thumbnail to send, so uploadPictureLink.php is left out. A dropped request brings no message
    // of its own: LinkNoAnswer shows just the closing one and UpdateNoAnswer shows none.
    return {
        {"LinkAnErrorText",
         "/maker/facebookApp/api_v3/requestHtmlLink.php",
         HttpReply("503 Busy", "  Service busy"),
         {"Service busy", "Html URL is empty!"},
         upTo(2),
         finish},
        {"LinkALongErrorPage",
         "/maker/facebookApp/api_v3/requestHtmlLink.php",
         HttpReply("500 Error", longPage),
         {QString::fromStdString(longPage.substr(0, 400) + "..."), "Html URL is empty!"},
         upTo(2),
         finish},
        {"LinkNone",
         "/maker/facebookApp/api_v3/requestHtmlLink.php",
         noJson,
         {"Failed to get photo link!", "Html URL is empty!"},
         upTo(2),
         finish},
        {"LinkNoAnswer",
         "/maker/facebookApp/api_v3/requestHtmlLink.php",
         FakeFacebook::kDrop,
         {"Html URL is empty!"},
         upTo(2),
         finish},
        {"LinkNull",
         "/maker/facebookApp/api_v3/requestHtmlLink.php",
         HttpReply("200 OK", R"({"link":null})"),
         {"Failed to get photo link!", "Html URL is empty!"},
         upTo(2),
         finish},
        {"Album",
         "/graph/me/albums",
         noJson,
         {"Can't get album id!", "Html URL is empty!"},
         upTo(3),
         finish},
        {"AlbumNull",
         "/graph/me/albums",
         HttpReply("200 OK", R"({"id":null})"),
         {"Can't get album id!", "Html URL is empty!"},
         upTo(3),
         finish},
        {"Photo",
         "/graph/A1/photos",
         noJson,
         {"Failed to upload photo!", "Html URL is empty!"},
         upTo(4),
         finish},
        {"PhotoLinks",
         "/graph/PH",
         noJson,
         {"Failed to get photo link!", "Failed to get photo link!"},
         {"/graph/me", "requestHtmlLink.php", "/graph/me/albums", "/graph/A1/photos", "/graph/PH1",
          "/graph/A1/photos", "/graph/PH2", "uploadGMapFile.php", "/graph/me/feed",
          "updateProject.php"},
         QDialog::Accepted},
        {"MapPage",
         "/maker/facebookApp/api_v3/uploadGMapFile.php",
         noJson,
         {"Failed to get photo link!", "Html URL is empty!"},
         upTo(8),
         finish},
        {"PictureLink",
         "/maker/facebookApp/api_v3/uploadPictureLink.php",
         noJson,
         {"Failed to get photo link!"},
         all,
         QDialog::Accepted},
        {"Post",
         "/graph/me/feed",
         HttpReply("400 Bad", R"({"error":{"message":"no"}})"),
         {"Failed to post the message on Facebook!"},
         upTo(10),
         finish},
        {"UpdateNoAnswer",
         "/maker/facebookApp/api_v3/updateProject.php",
         FakeFacebook::kDrop,
         {},
         all,
         finish},
    };
}

// Each failure a test of its own, so that the shards of the suite share them out.
class FacebookFailureTest : public FacebookWizardTest,
                            public testing::WithParamInterface<FacebookFailure> {};

// Runs one row of the table: a single reply is replaced, everything else answers as usual, and the
// messages, requests and result are compared with the row.
TEST_P(FacebookFailureTest, EveryFailureOfTheServicesIsToldAndWhatFollowsIsSkipped) {
    const FacebookFailure& c = GetParam();
    // The row's endpoint equals a start the fake already knows, so this overwrites its good reply.
    fake.Set(c.endpoint, c.reply);
    MakeTrip();
    testsupport::FakeOpener opener;
    Open();
    ToMessagePage("m", "d");
    LogIn();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(Endpoints(), c.endpoints);
    EXPECT_EQ(wizard->result(), c.result);
    // Only a post that went through opens Facebook.
    EXPECT_EQ(opener.Calls().size(), c.result == QDialog::Accepted ? 1u : 0u);
}

// GoogleTest builds the test names from the rows' names, which therefore must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Services, FacebookFailureTest, testing::ValuesIn(FacebookFailures()),
                         [](const testing::TestParamInfo<FacebookFailure>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FacebookWizardTest, AWizardClosedDuringTheUploadStopsAndPostsNothing) {
    MakeTrip();
    Open();
    ToMessagePage("m", "d");
    // The user closes the wizard while the first photo goes up.
    bool closed = false;
    // Takes the place of the fixture's observer. It refers to a local variable, so no upload may
    // report progress once the test body has ended.
    CUpload2FacebookWeb::SetProgressObserver([&](const QString&) {
        if (!closed) wizard->reject();
        closed = true;
    });
    LogIn();
    EXPECT_TRUE(closed);
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    // The photo under way is finished, including the read of its links. The second photo, the map
    // page and the post are never asked for.
    EXPECT_EQ(Endpoints(),
              (std::vector<std::string>{"/graph/me", "requestHtmlLink.php", "/graph/me/albums",
                                        "/graph/A1/photos", "/graph/PH1"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FacebookWizardTest, OnceLoggedInThePageIsOurOwnAndHoldsNoToken) {
    MakeTrip();
    Open();
    ToMessagePage("m", "d");
    // Stops the run right after the login, which leaves a wizard that holds a token but has posted
    // nothing.
    fake.Set("/maker/facebookApp/api_v3/requestHtmlLink.php", FakeFacebook::kDrop);
    LogIn();
    CUpload2FacebookWeb& web = wizard->WebPage()->Web();
    ASSERT_TRUE(web.HasToken());
    // The broken run has left a message, and the check below expects that the page's command adds
    // none.
    prompts.messages.clear();
    web.WritePage();
    const std::string page = testsupport::ReadBytes(dir.File("sport/Upload2FacebookTempFile0.htm"));
    EXPECT_NE(page.find("web/js/facebook/ulvoFacebookUI.js"), std::string::npos);
    EXPECT_NE(page.find("<form id='appCmdForm'"), std::string::npos);
    EXPECT_EQ(page.find("T0K3N"), std::string::npos);
    // No script from elsewhere.
    EXPECT_EQ(page.find("src='http"), std::string::npos);
    // With the call above this makes six pages, yet the number in the file name stays below 5, so
    // the folder does not fill up.
    for (int i = 1; i < 6; ++i) web.WritePage();
    EXPECT_TRUE(std::filesystem::exists(dir.File("sport/Upload2FacebookTempFile4.htm")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("sport/Upload2FacebookTempFile5.htm")));

    // The page's commands: an exact name, a JSON tail whose colons survive.
    bool cancel = false;
    // The return value tells whether a command was carried out, and cancel whether the navigation
    // is to be stopped. Upper-case CMD is no command at all, so neither is set, while a bare cmd
    // is stopped without doing anything.
    EXPECT_TRUE(web.OnPageCommand("cmd:onInitWeb", &cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(prompts.messages.empty());
    cancel = false;
    EXPECT_FALSE(web.OnPageCommand("CMD:onInitWeb", &cancel));
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(web.OnPageCommand("cmd", &cancel));
    EXPECT_TRUE(cancel);
    // Only the first two colons separate the parts, so those in a:b and in the link stay in the
    // JSON.
    EXPECT_TRUE(web.OnPageCommand(
        R"(cmd:userPostMessage:{"Message":"a:b","HtmlLink":"https://m.test/x","Name":"N"})",
        &cancel));
    // The run above stopped before its post, so the first feed request is the one from this
    // command. Without a description the link follows the line of dashes directly.
    const auto feed = FieldsOf(RequestTo("/graph/me/feed"));
    EXPECT_EQ(ValueOf(feed, "message"), "N\n--\na:b\n-----\nhttps://m.test/x");
}

TEST_F(FacebookWizardTest, TheMapPageShowsTheDefaultOrTheProjectsView) {
    MakeTrip();
    Open();
    CUpload2FacebookWeb& web = wizard->WebPage()->Web();
    const std::string path = dir.File("map.htm");
    const std::u16string webApp = u"https://maker.test/webApp/sorvel/V3.0";
    // Writes the page without a login or an upload. With no tracks or photos and no view set yet,
    // it must hold the default view.
    ASSERT_TRUE(web._PrepareGMapHtml(U(path), webApp, {}, {}));
    std::string page = testsupport::ReadBytes(path);
    const std::string option = mappagetest::RunDataScript(dir.path(), page, "gvoInitOption");
    for (const char* member :
         {"\"zoomLevel\":2", "\"startLat\":45", "\"startLon\":10", "\"minLon\":-5000",
          "\"maxLat\":-5000", "\"mapType\":0", "\"funcSlideShow\":true",
          "\"fileName\":\"locate.png\"", "\"relPath\":\"images/\""})
        EXPECT_NE(option.find(member), std::string::npos) << member << "\n" << option;
    EXPECT_EQ(mappagetest::RunDataScript(dir.path(), page, "gTrackSummaryDataAry"), "[]");
    EXPECT_NE(page.find("https://maker.test/webApp/sorvel/V3.0/js/gmap/stbl/EN.js"),
              std::string::npos);

    // The view takes the longitude first, so 8.25 must come out as startLon and 47.5 as startLat.
    // The viewport is a single shared instance, which is why the default is checked before this
    // call.
    MapViewport::Instance().SetView(8.25, 47.5, 11, 800, 600);
    ASSERT_TRUE(web._PrepareGMapHtml(U(path), webApp, {tracks[0], tracks[1]}, {photos[0]}));
    page = testsupport::ReadBytes(path);
    EXPECT_EQ(mappagetest::RunDataScript(dir.path(), page,
                                         "[gvoInitOption.zoomLevel, gvoInitOption.startLat, "
                                         "gvoInitOption.startLon, typeof gvoInitOption.minLat]"),
              "[11,47.5,8.25,\"number\"]");
    // Line ids depend on the database, so only their type is checked.
    const std::string summary =
        mappagetest::RunDataScript(dir.path(), page,
                                   "gTrackSummaryDataAry.map(function (t) { return [typeof "
                                   "t.lineID, t.distUnit, t.totalTime]; })");
    // The first ten characters are the two brackets and the quoted word number, the type of the
    // first track's id.
    EXPECT_EQ(summary.substr(0, 10), "[[\"number\"");
    EXPECT_NE(summary.find("hr "), std::string::npos) << summary;
    EXPECT_EQ(mappagetest::RunDataScript(dir.path(), page, "gTrackSummaryDataAry.length"), "2");
}

}  // namespace
