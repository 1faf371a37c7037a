// The summary page window in a small host, with its real browser: the tab bar and edit buttons
// of the shown page, the rebuilds after a change of language or units, the page files, and a
// page folder that cannot be written or whose path has characters an address treats specially.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QUrl>
#include <QWebEnginePage>
#include <filesystem>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "sportviews/ui/act_summary_prop_wnd.h"
#include "sportviews/ui/activity_track_prop_dlg.h"
#include "sportviews/ui/edit_user_birth_dlg.h"
#include "sportviews/ui/edit_user_weight_dlg.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"
#include "tests/webmap_ui/browser_test_util.h"

namespace summarytest {
namespace {

using browsertest::Eval;
using browsertest::kWaitMs;

// Shows the tab the page asks for unless it is shown, and the activity again once it changed.
class SmallHost : public ActSummaryHost_A {
  public:
    void SelectSummaryTab(int32_t selected) override {
        // Asking for the shown tab ends here, before the refresh count or the page path can
        // change, which the first test below relies on.
        if (selected == tab) return;
        // Stored before Refresh, which reads it to choose the page.
        tab = selected;
        Refresh();
    }
    void Refresh() {
        ++refreshes;
        wnd->ShowTab(activity, tab);
    }
    // The event's object is not looked at: a change of any activity on the bus shows the host's
    // own activity again.
    void OnActivityChange(const SportEvtActivityChange&) { Refresh(); }

    // Null until SetUp fills it, and Refresh uses it unchecked, so no activity change may be fired
    // before then.
    CActSummaryPropWnd* wnd = nullptr;
    CSportTrack* activity = nullptr;
    int32_t tab = 0;
    int refreshes = 0;
    CEventListener<&SmallHost::OnActivityChange> events{this, GetSportEventTrigger()};
};

class SummaryWindow : public SummaryUiTest {
  protected:
    void SetUp() override {
        // The base comes first: it makes the Qt application that a widget needs and installs the
        // store as the sport log.
        SummaryUiTest::SetUp();
        wnd = new CActSummaryPropWnd(&host);
        // Keeps the address of the last finished navigation, which WaitShown compares with the
        // page the window says it wrote.
        QObject::connect(wnd, &CWebBrowser2::navigateComplete,
                         [this](const QUrl& url) { loaded = url; });
        wnd->resize(700, 600);
        wnd->show();
        host.wnd = wnd;
        host.activity = activity = FixtureActivity();
    }
    void TearDown() override {
        // The window goes while the store is still the program's sport log; the base's TearDown
        // takes that link away. The distance unit is a program-wide option, so it is set back for
        // the tests that follow.
        delete wnd;
        Opt_SetDistanceUnit(0);
        SummaryUiTest::TearDown();
    }

    // Shows the host's tab and waits for its page.
    void Show() {
        // Calls Refresh rather than SelectSummaryTab, so the tab is shown again even if it is the
        // current one.
        host.Refresh();
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(WaitShown());
    }
    bool WaitShown() {
        // The path is read once, before the wait, so the new page must already be written when
        // this is called; otherwise the old page counts as shown. fromLocalFile escapes characters
        // such as # and %, so both sides compare as proper addresses.
        const QUrl page = QUrl::fromLocalFile(QString::fromStdU16String(wnd->GetPagePath()));
        return testsupport::WaitFor([&] { return loaded == page; }, kWaitMs);
    }
    // Clicks the page's element and waits for the page the click writes.
    bool Click(const QString& selector) {
        // Taken before the click, since a changed path is the sign that a new page was written.
        // The selector lands between double quotes in the script, so it may hold single quotes but
        // no double ones.
        const std::u16string before = wnd->GetPagePath();
        Eval(*wnd, QStringLiteral("document.querySelector(\"%1\").click()").arg(selector));
        // The order matters: until the path changes, the old page is still the loaded one and
        // WaitShown would return true at once.
        return testsupport::WaitFor([&] { return wnd->GetPagePath() != before; }, kWaitMs) &&
               WaitShown();
    }
    QString Dom(const QString& script) { return Eval(*wnd, script).toString(); }
    QString Selected() {
        return Dom(QStringLiteral("document.querySelector('li.selected a').textContent"));
    }
    QString FirstHeader() {
        return Dom(QStringLiteral("document.querySelector('.data_header').textContent"));
    }
    int PageFiles() const {
        int count = 0;
        // Looks at the folder itself, not below it.
        for (const auto& entry : std::filesystem::directory_iterator(N(store->GetDBFolder())))
            count += entry.path().extension() == ".htm";
        return count;
    }

    SmallHost host;
    CActSummaryPropWnd* wnd = nullptr;
    CSportTrack* activity = nullptr;
    QUrl loaded;
};

TEST_F(SummaryWindow, EachTabItemShowsItsPageAndTheShownOneRebuildsNothing) {
    Show();
    EXPECT_EQ(Selected(), QStringLiteral("Summary"));
    EXPECT_EQ(Dom(QStringLiteral("[...document.querySelectorAll('li a')].map(a => "
                                 "a.textContent).join('|')")),
              QStringLiteral("Summary|Heart Rate|Cadence|Time|Distance|Speed|Elevation"));
    const struct {
        const char* key;
        const char* label;
        const char* header;
    } tabs[] = {
        {"TimeTab", "Time", "Time Data"},
        {"DistanceTab", "Distance", "Distance Data"},
        {"SpeedTab", "Speed", "Speed Data"},
        {"ElevationTab", "Elevation", "Elevation Change"},
        {"HeartrateTab", "Heart Rate", "Heart Rate Data"},
        {"CadenceTab", "Cadence", "Cadence Data"},
        {"SummaryTab", "Summary", "Summary Information"},
    };
    // The order starts away from the Summary tab and ends on it, so each click asks for a tab that
    // is not shown. A click on the shown one would write no page and Click would run into its time
    // limit.
    for (const auto& tab : tabs) {
        ASSERT_TRUE(Click(QStringLiteral("a[href*='%1']").arg(QLatin1String(tab.key)))) << tab.key;
        EXPECT_EQ(Selected(), QLatin1String(tab.label));
        EXPECT_EQ(FirstHeader(), QLatin1String(tab.header));
    }
    // The shown tab's item: no new page.
    const int refreshes = host.refreshes;
    const int files = PageFiles();
    // File names are used again in turn, so a page written over an older file would leave the
    // count as it was; the path is compared as well.
    const std::u16string shown = wnd->GetPagePath();
    Eval(*wnd, QStringLiteral("document.querySelector(\"a[href*='SummaryTab']\").click()"));
    // There is no event to wait for when nothing should happen, so half a second is given for a
    // wrong rebuild to turn up.
    testsupport::ServeEvents(500);
    EXPECT_EQ(host.refreshes, refreshes);
    EXPECT_EQ(PageFiles(), files);
    EXPECT_EQ(wnd->GetPagePath(), shown);
    // Nor does an address the window has no command for, nor a navigation to a command.
    Eval(*wnd, QStringLiteral("jsCmd.Call('cmd:editEquip'); window.location = 'cmd:editInfo';"));
    testsupport::ServeEvents(500);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(loaded, QUrl::fromLocalFile(QString::fromStdU16String(shown)));
}

// The tables the Cadence and Heart Rate pages show side by side go under one another where the
// window is too narrow for both: every cell's text is shown whole, the time column's included.
TEST_F(SummaryWindow, SideBySideTablesShowEveryCellWhole) {
    const struct {
        int32_t tab;
        const char* table;
    } pages[] = {
        {kActCadenceTab, "Cadence Range"},
        {kActHeartRateTab, "Heart Rate Zone"},
    };
    for (const auto& p : pages) {
        // Set directly, so that Show makes the one refresh instead of SelectSummaryTab adding its
        // own.
        host.tab = p.tab;
        Show();
        for (const int width : {700, 420}) {
            SCOPED_TRACE(std::string(p.table) + " " + std::to_string(width));
            wnd->resize(width, 600);
            // The cells of the table whose text runs past the cell or the window, and its rows.
            const QString script =
                QStringLiteral(
                    "(function () { var table = [...document.querySelectorAll('table.data_table')]"
                    ".find(t => t.querySelector('.data_header').textContent.startsWith('%1'));"
                    " var width = document.documentElement.clientWidth;"
                    " var cut = [...table.querySelectorAll('td')].filter(td => {"
                    " var range = document.createRange(); range.selectNodeContents(td);"
                    " var text = range.getBoundingClientRect(), box = td.getBoundingClientRect();"
                    " return text.right > Math.min(box.right, width) + 0.5 ||"
                    " td.scrollWidth > td.clientWidth; }).map(td => td.textContent);"
                    " return table.rows.length + ':' + cut.join('|'); })()")
                    .arg(QLatin1String(p.table));
            // The browser lays the page out some time after the resize. Going from 700 to 420, the
            // old page width is still above 420, so the wait holds until the new layout is there
            // to measure.
            EXPECT_TRUE(testsupport::WaitFor(
                [&] {
                    return Dom(QStringLiteral("document.documentElement.clientWidth")).toInt() <
                           width;
                },
                kWaitMs));
            // Seven rows, then an empty list of cut cells; a cut cell would add its text after the
            // colon. The row count also keeps a table without rows from passing.
            EXPECT_EQ(Dom(script), QStringLiteral("7:"));
        }
        wnd->resize(700, 600);
    }
}

TEST_F(SummaryWindow, EditOpensThePropertiesAndTheConfirmedChangeIsShown) {
    Show();
    bool done = false;
    // Set up before the click, because the dialog is modal and has to be filled in and closed
    // while it runs. The flag proves that it really opened.
    testsupport::WhenModal<CActivityTrackPropDlg>([&done](CActivityTrackPropDlg& dialog) {
        // The dialog's widgets are found by object names that are numbers; the button named 1
        // confirms.
        dialog.findChild<QLineEdit*>(QStringLiteral("1066"))
            ->setText(QStringLiteral("Sunny & <warm>"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        done = true;
    });
    ASSERT_TRUE(Click(QStringLiteral("a.squarebutton")));
    EXPECT_TRUE(done);
    EXPECT_EQ(N(activity->GetWeather()), "Sunny & <warm>");
    // innerText gives the text as a reader sees it. Had the weather been written into the page
    // unescaped, <warm> would have become an element and be absent here.
    EXPECT_TRUE(
        Dom(QStringLiteral("document.body.innerText")).contains(QStringLiteral("Sunny & <warm>")));
    EXPECT_EQ(Dom(QStringLiteral("document.querySelectorAll('img, script:not([type])').length")),
              QStringLiteral("0"));
}

TEST_F(SummaryWindow, TheBirthAndWeightCommandsRebuildTheirPages) {
    host.tab = kActHeartRateTab;
    Show();
    EXPECT_TRUE(Dom(QStringLiteral("document.body.innerText")).contains(QStringLiteral("190 bpm")));
    bool done = false;
    testsupport::WhenModal<CEditUserBirthDlg>([&done](CEditUserBirthDlg& dialog) {
        auto* date = dialog.findChild<QDateEdit*>(QStringLiteral("1379"));
        // Born ten years earlier, the user is ten years older, and the page's figure falls from
        // 190 to 180 bpm, one beat a year.
        date->setDate(date->date().addYears(-10));
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        done = true;
    });
    ASSERT_TRUE(Click(QStringLiteral("a.squarebutton")));
    EXPECT_TRUE(done);
    EXPECT_EQ(Selected(), QStringLiteral("Heart Rate"));
    EXPECT_TRUE(Dom(QStringLiteral("document.body.innerText")).contains(QStringLiteral("180 bpm")));

    // Reset because the second dialog reports through the same flag; the first one's true would
    // otherwise hide that it never opened.
    done = false;
    testsupport::WhenModal<CEditUserWeightDlg>([&done](CEditUserWeightDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("1454"))->setText(QStringLiteral("72.5"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        done = true;
    });
    // The command is called by its script function instead of a click on an element, so the steps
    // of Click are done by hand.
    const std::u16string before = wnd->GetPagePath();
    Eval(*wnd, QStringLiteral("editWeight()"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return wnd->GetPagePath() != before; }, kWaitMs));
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(user->GetWeight(), 72.5);
    // The weight command leaves the Heart Rate tab and ends on the Summary page.
    EXPECT_EQ(FirstHeader(), QStringLiteral("Summary Information"));
}

// An activity its device gave no calories shows what its heart rate and its user's weight
// make of it: none (not a figure of 0) until the weight is set beside it, then the estimate,
// called one.
TEST_F(SummaryWindow, CaloriesWithoutTheDevicesAreEstimatedOnceTheWeightIsSet) {
    activity->SetCalories(0);
    Show();
    // The value cell of the row, its button's label after the value.
    const QString calorieRow = QStringLiteral(
        "[...document.querySelectorAll('tr')].find(r => r.cells[0].textContent == 'Calorie')"
        ".cells[1].textContent");
    // textContent joins the value and the button's label with no blank between them, hence
    // kcalEdit.
    EXPECT_EQ(Dom(calorieRow), QStringLiteral("-- kcalEdit Weight"));
    bool done = false;
    testsupport::WhenModal<CEditUserWeightDlg>([&done](CEditUserWeightDlg& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("1454"))->setText(QStringLiteral("80"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        done = true;
    });
    ASSERT_TRUE(Click(QStringLiteral("a[href*='editWeight']")));
    EXPECT_TRUE(done);
    // The expected text is built from the activity's own estimate, rounded to one decimal, so the
    // test does not depend on the exact formula.
    const double kcal = activity->GetCalories();
    EXPECT_GT(kcal, 0);
    EXPECT_EQ(
        Dom(calorieRow),
        QStringLiteral("%1 kcal (estimated from heart rate)Edit Weight").arg(kcal, 0, 'f', 1));
    // Calories the device gave are shown as they are.
    activity->SetCalories(512.5);
    // The calories were set directly on the activity, so the page is asked for again here.
    Show();
    // With a device's figure the cell has neither the note on the estimate nor the weight button.
    EXPECT_EQ(Dom(calorieRow), QStringLiteral("512.5 kcal"));
}

TEST_F(SummaryWindow, ALanguageOrUnitChangeWritesTheShownPageAgain) {
    host.tab = kActDistanceTab;
    Show();
    EXPECT_TRUE(Dom(QStringLiteral("document.body.innerText")).contains(QStringLiteral("12.3 km")));
    // The option is changed before it is announced, so that a page rebuilt on the event finds the
    // new unit. 12.3 km / 1.609 is about 7.64, shown as 7.6 mi.
    Opt_SetDistanceUnit(1);
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtUnitChange{1});
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(Dom(QStringLiteral("document.body.innerText")).contains(QStringLiteral("7.6 mi")));

    // German texts where the table has them, English for the rest.
    testsupport::TempFolder resources;
    std::filesystem::create_directories(resources.File("strings"));
    std::filesystem::copy(
        std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/strings/1033.txt",
        resources.File("strings/1033.txt"));
    // Each line is a number, a tab and a text. Only the tab's label and the page's header are
    // given in German.
    testsupport::WriteBytes(resources.File("strings/1031.txt"),
                            "381\tStrecke\n485\tStreckendaten\n");
    SetProgramResourceFolder(resources.path() + "/");
    // 0x0407 is 1031, the name of the German file written above. Folder and language must both be
    // set before the tables are reloaded, and the tables before the event that rebuilds the page.
    SetDesiredUILanguage(0x0407);
    ReloadStringTables();
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtLanguageChange{});
    // The results are kept and checked only after the language is set back; an ASSERT failing here
    // would leave German on for later tests.
    const bool shown = WaitShown();
    const QString selected = Selected();
    const QString header = FirstHeader();
    SetDesiredUILanguage(kNeutralUILanguage);
    ReloadStringTables();
    ASSERT_TRUE(shown);
    EXPECT_EQ(selected, QStringLiteral("Strecke"));
    EXPECT_EQ(header, QStringLiteral("Streckendaten"));
    EXPECT_EQ(wnd->GetCurrentTab(), kActDistanceTab);
}

TEST_F(SummaryWindow, PageFilesAreUtf16AndTakeFiveNamesPerKind) {
    const std::string folder = N(store->GetDBFolder());
    std::vector<std::string> names;
    for (int32_t tab : {0, 0, 1, 0, 0, 0, 0, 5, 6}) {
        host.tab = tab;
        host.Refresh();
        names.push_back(std::filesystem::path(N(wnd->GetPagePath())).filename().string());
    }
    // The numbering goes on from what earlier tests used, on its own for each kind.
    auto number = [&](size_t i) { return names[i].substr(names[i].size() - 5, 1); };
    const int first = std::stoi(number(0));
    // Steps from the first Summary number, with -1 for other kinds. If the first is 3, the Summary
    // pages take 3, 4, 0, 1, 2 and 3 again: the Time page in between uses up no number, and the
    // sixth page returns to the first name.
    const int expected[] = {0, 1, -1, 2, 3, 4, 5, -1, -1};
    for (size_t i = 0; i < names.size(); ++i) {
        if (expected[i] < 0) continue;
        EXPECT_EQ(names[i],
                  "SummaryTableTemp" + std::to_string((first + expected[i]) % 5) + ".htm");
    }
    EXPECT_EQ(names[2].rfind("TimeTableTemp", 0), 0u) << names[2];
    EXPECT_EQ(names[7].rfind("HeartRateTableTemp", 0), 0u) << names[7];
    EXPECT_EQ(names[8].rfind("CadenceTableTemp", 0), 0u) << names[8];
    const std::string bytes = testsupport::ReadBytes(folder + names.back());
    ASSERT_GE(bytes.size(), 4u);
    // The byte order mark of little-endian UTF-16, then < as its two bytes. The length is given
    // because the literal contains a zero byte, at which it would otherwise end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_EQ(bytes.size() % 2, 0u);
}

TEST_F(SummaryWindow, APageThatCannotBeWrittenLeavesTheShownOneAndSaysSoOnce) {
    Show();
    const std::u16string shown = wnd->GetPagePath();
    FolderSportLog broken;
    // A plain file stands where the folder should be, so no page can be created below it.
    testsupport::WriteBytes(tmp_.File("not-a-folder"), "x");
    broken.folder = U(tmp_.File("not-a-folder") + "/");
    SetSportLogLink(&broken);
    host.tab = kActTimeTab;
    host.Refresh();
    // The second failure in a row must add no second message.
    host.Refresh();
    testsupport::ServeEvents(300);
    // The link goes back before the first ASSERT, which could leave the test while the program
    // still pointed at the local log.
    SetSportLogLink(store.get());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("Failed to create file")))
        << prompts.messages[0].toStdString();
    EXPECT_EQ(wnd->GetPagePath(), shown);
    EXPECT_EQ(loaded, QUrl::fromLocalFile(QString::fromStdU16String(shown)));
    EXPECT_EQ(FirstHeader(), QStringLiteral("Summary Information"));
}

TEST_F(SummaryWindow, AFolderWithHashPercentBlanksAndAccentsWorks) {
    FolderSportLog odd;
    // In an address # starts a fragment and %41 reads as A, so a path pasted in unescaped would
    // lead elsewhere. The last bytes are é in UTF-8.
    const std::string folder = tmp_.File("w s#1 %41 \xC3\xA9t\xC3\xA9") + "/";
    std::filesystem::create_directories(folder);
    odd.folder = U(folder);
    SetSportLogLink(&odd);
    Show();
    // rfind from position 0 can only match at the start: the page lies in the odd folder.
    EXPECT_EQ(N(wnd->GetPagePath()).rfind(folder, 0), 0u);
    EXPECT_EQ(FirstHeader(), QStringLiteral("Summary Information"));
    EXPECT_TRUE(Click(QStringLiteral("a[href*='SpeedTab']")));
    EXPECT_EQ(Selected(), QStringLiteral("Speed"));
    // The tab images come from the program's resources.
    EXPECT_TRUE(Dom(QStringLiteral("getComputedStyle(document.querySelector('li a'))."
                                   "backgroundImage"))
                    .contains(QStringLiteral("/web/summary/shade.png")));
    // Put back before the local log goes out of scope.
    SetSportLogLink(store.get());
}

}  // namespace
}  // namespace summarytest
