// The area map's info balloon over a placemark, with its real browser: its size, the page files
// it takes in turn, its read-only page, and a page file that cannot be written.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_resources.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_popup_info_wnd.h"
#include "platform/utf16.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/trip_project.h"
#include "webmap/ui/html_edit_ctrl.h"

namespace {

// The number of a page file "ObjInfoTempFile<n>.htm".
int NumberOf(const std::u16string& path) {
    const std::string name = std::filesystem::path(platform::ToUtf8(path)).stem().string();
    return name.rfind("ObjInfoTempFile", 0) == 0 ? std::stoi(name.substr(15)) : -1;
}

class ObjPopupInfoWnd : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        trip = webmaptest::MakeTripProject(tmp);
        ASSERT_NE(trip.db, nullptr);
        sportLog.folder = platform::FromUtf8(tmp.File("db") + "/");
        std::filesystem::create_directories(tmp.File("db"));
        SetSportLogLink(&sportLog);
        wivGeoPos pos;
        wivGeoPos_Set(pos, 8.5, 47.0, 400);
        wivPoint pixel;
        wivPoint_Set(pixel, -1, -1);
        mill = wivPOI_Create(trip.db, u"Mill", trip.placeType, pixel, pos, nullptr, 0);
        wnd = new CMainAreaMapWnd(nullptr);
        wnd->resize(400, 300);
        wnd->show();
    }
    void TearDown() override {
        delete wnd;
        SetSportLogLink(nullptr);
        SetProgramResourceFolder("");
        CProjectMgr::g_PrjMgr().CloseActiveProject();
    }
    QUrl Shown() const { return wnd->Popup()->Form()->Browser()->GetDocument()->url(); }
    bool WaitShown(const std::u16string& path) {
        const QUrl file = QUrl::fromLocalFile(QString::fromStdU16String(path));
        return testsupport::WaitFor([&] { return Shown() == file; }, 30000);
    }

    testsupport::TempFolder tmp;
    webmaptest::TripProject trip;
    FolderSportLog sportLog;
    wivPOI_C* mill = nullptr;
    CMainAreaMapWnd* wnd = nullptr;
    ScriptedPrompts prompts;
};

TEST_F(ObjPopupInfoWnd, ShowsTheReadOnlyPageInTurnsOfFiveFiles) {
    CObjPopupInfoWnd* popup = wnd->Popup();
    popup->SetObject(mill);
    const QRect anchor(QPoint(600, 500), QSize(17, 17));
    ASSERT_TRUE(popup->ShowFor(wnd, anchor));
    EXPECT_TRUE(popup->IsShown());
    // 200 x 100 content (a 224 x 170 window, a 204 x 100 form) for a page of up to 500
    // characters, else 400 x 300.
    const bool large = popup->Form()->PageText().size() > 500;
    EXPECT_EQ(popup->size(), large ? QSize(424, 370) : QSize(224, 170));
    EXPECT_EQ(popup->Form()->size(), large ? QSize(404, 300) : QSize(204, 100));
    const std::u16string first = popup->Form()->PagePath();
    ASSERT_TRUE(WaitShown(first));
    // A link can be clicked once the page is there: wait for its load to end, which a busy
    // machine can take a while over after the address has changed.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return !popup->Form()->Browser()->GetDocument()->isLoading(); }, 30000));

    // Clicks on the page's links (its note links, a web address) lead nowhere.
    for (const char* link : {"addnote://12", "https://example.org/"}) {
        QWebEnginePage* page = popup->Form()->Browser()->GetDocument();
        page->setUrl(QUrl(QString::fromLatin1(link)));
        // Given the time an accepted navigation needs to begin, the page stays.
        testsupport::ServeEvents(3000);
        const QUrl file = QUrl::fromLocalFile(QString::fromStdU16String(first));
        EXPECT_TRUE(testsupport::WaitFor([&] { return !page->isLoading(); }, 30000)) << link;
        EXPECT_EQ(page->url(), file) << link;
        EXPECT_EQ(page->history()->currentItem().url(), file) << link;
        EXPECT_EQ(page->history()->count(), 1) << link;
    }

    // Six pages in a row take the five files in turn.
    std::vector<int> numbers{NumberOf(first)};
    for (int i = 0; i < 5; ++i) {
        popup->Refresh(true);
        numbers.push_back(NumberOf(popup->Form()->PagePath()));
    }
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], (numbers[0] + int(i)) % 5);
    EXPECT_EQ(numbers[5], numbers[0]);
    EXPECT_TRUE(WaitShown(popup->Form()->PagePath()));

    popup->Hide();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ObjPopupInfoWnd, LeavingTheApplicationHidesIt) {
    CObjPopupInfoWnd* popup = wnd->Popup();
    popup->SetObject(mill);
    ASSERT_TRUE(popup->ShowFor(wnd, QRect(600, 500, 17, 17)));
    ASSERT_TRUE(popup->isVisible());
    // What the application hears when the user switches to another one.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ObjPopupInfoWnd, APageThatCannotBeWrittenIsReportedAndNothingLoaded) {
    CObjPopupInfoWnd* popup = wnd->Popup();
    popup->SetObject(mill);
    sportLog.folder = platform::FromUtf8(tmp.File("missing/folder") + "/");
    EXPECT_FALSE(popup->ShowFor(wnd, QRect(600, 500, 17, 17)));
    EXPECT_FALSE(popup->IsShown());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].startsWith("Failed to create file - "));
    EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
