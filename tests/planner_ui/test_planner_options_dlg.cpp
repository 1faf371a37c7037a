// The planner's options dialog over a settings file of its own, driven through its widgets: what
// it shows of the values shared with the tracker, what OK and Cancel store, and the events the
// panes hear; the routing data folder, made from an extract with planetsplitter through its
// progress dialog (a run cancelled there, or one on a file that is no extract, keeps the data
// that was there), and the routing profile.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <vector>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "base/ui/progress_dialog.h"
#include "planner/planner_events.h"
#include "planner/planner_options.h"
#include "planner/routing/routing_engine.h"
#include "planner/ui/options_dlg.h"
#include "planner/ui/planner_ids.h"
#include "store/projects/program_events.h"
#include "tests/app/options_fixture.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/planner_routing/road_network.h"
#include "tests/support/qt_app.h"
#include "tests/support/utf_text.h"

namespace {

using planner::COptionsDlg;

// What the panes hear on the program bus.
class PaneEvents {
  public:
    // One entry per event, so comparing with a list such as {1} checks the value and that it came
    // just once.
    std::vector<int> units;
    std::vector<uint16_t> languages;  // the desired UI language when each event came
    int routing = 0;

  private:
    void OnUnitChange(const EvtUnitChange& change) { units.push_back(change.distanceUnit); }
    // Reads the language in force rather than anything in the event, so an event sent before the
    // new language is set would record the old one.
    void OnLanguageChange(const EvtLanguageChange&) { languages.push_back(GetDesiredUILanguage()); }
    void OnRoutingChange(const EvtRoutingChange&) { ++routing; }
    // Declared last and so destroyed first: the listener is gone before the lists its handlers
    // write to.
    CEventListener<&PaneEvents::OnUnitChange, &PaneEvents::OnLanguageChange,
                   &PaneEvents::OnRoutingChange>
        m_events{this};
};

// Runs each test with the pane listener in place and with LANG alone to name the user's language,
// then puts back the process-wide language so that no test inherits it.
class PlannerOptionsDlg : public OptionsTest {
  protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is built.
        testsupport::QtApp();
        OptionsTest::SetUp();
        // These take precedence over LANG in the usual locale lookup, so a value from the
        // developer's shell would override what a test sets there.
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
    }
    void TearDown() override {
        unsetenv("LANG");
        SetDesiredUILanguage(kNeutralUILanguage);
        OptionsTest::TearDown();
    }

    // Finds a control by its object name, the decimal text of its id. A control of another type
    // than W comes back null just like a missing one; the failure prints the id, but the caller
    // still gets the null pointer.
    template <typename W>
    static W* Control(COptionsDlg& dialog, int id) {
        W* control = dialog.findChild<W*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // The click runs the button's handlers before it returns, including any modal loop they open,
    // so the caller can check the outcome on the next line.
    static void Press(COptionsDlg& dialog, int id) {
        Control<QAbstractButton>(dialog, id)->click();
    }
    static QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }

    // Built with the fixture, before any dialog, so it also hears an event sent while a dialog is
    // being constructed.
    PaneEvents events;
};

TEST_F(PlannerOptionsDlg, WithoutStoredValuesOffersKmDmsAndTheUsersLanguage) {
    // The language list opens on the id the user's language gives, English when it has no entry.
    const struct {
        const char* locale;
        int selected;
    } cases[] = {{"ja_JP.UTF-8", 4}, {"zh_TW.UTF-8", 1}, {"de_DE.UTF-8", 0}, {"ko_KR.UTF-8", 5}};
    for (const auto& c : cases) {
        // Set before the dialog is built, since the selection is checked straight after
        // construction. The last argument overwrites the previous round's value.
        setenv("LANG", c.locale, 1);
        COptionsDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), "Options");
        QComboBox* units = Control<QComboBox>(dialog, COptionsDlg::kUnitComboId);
        EXPECT_EQ(Items(units), QStringList({"Metric", "Imperial"}));
        EXPECT_EQ(units->currentIndex(), 0);
        EXPECT_TRUE(Control<QRadioButton>(dialog, COptionsDlg::kDmsRadioId)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId)->isChecked());
        QComboBox* languages = Control<QComboBox>(dialog, COptionsDlg::kLanguageComboId);
        ASSERT_EQ(languages->count(), 6);
        EXPECT_EQ(languages->itemText(4), "日本語 / Japanese");
        EXPECT_EQ(languages->currentIndex(), c.selected) << c.locale;
        EXPECT_EQ(Control<QGroupBox>(dialog, COptionsDlg::kUnitGroupId)->title(),
                  "Unit and Coordination");
    }
    // A stored language is the one shown, whatever the user's.
    PlannerOpt_SetDisplayLanguage(1028);
    COptionsDlg dialog;
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kLanguageComboId)->currentIndex(), 2);
    // Filling the list and selecting its opening entry must not count as the user choosing a
    // language.
    EXPECT_TRUE(events.languages.empty());
}

TEST_F(PlannerOptionsDlg, ANumberOneTheTrackerStoredIsShownAndWrittenBackAsText) {
    PlannerOpt_SetWorkspaceLocation(u"/ws");  // makes the settings file
    // Stored with type 4. Stored() shows an entry as type, colon, value, so the "1:1" expected
    // after OK means type 1 with the value still 1.
    WriteRaw("DistanceUnit", 4, "1");
    COptionsDlg dialog;
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kUnitComboId)->currentIndex(), 1);
    Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId)->click();
    Press(dialog, COptionsDlg::kOkId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored()["DistanceUnit"], "1:1");
    EXPECT_EQ(Stored()["LatLongUnit"], "1:1");
    EXPECT_EQ(Opt_GetDistanceUnit(), 1);  // as the tracker reads it
    // The unit was 1 before and after, yet OK announces it.
    EXPECT_EQ(events.units, std::vector<int>{1});
}

TEST_F(PlannerOptionsDlg, ValuesItCannotShowAreKeptAndOkStillAnnouncesTheUnit) {
    // The unit list has entries 0 and 1 only, so 2 selects nothing, which a combo box reports as
    // -1. Likewise 5 matches neither radio button.
    Opt_SetDistanceUnit(2);
    Opt_SetLatLongUnit(5);
    COptionsDlg dialog;
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kUnitComboId)->currentIndex(), -1);
    auto* dms = Control<QRadioButton>(dialog, COptionsDlg::kDmsRadioId);
    EXPECT_FALSE(dms->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId)->isChecked());
    // Nothing was touched, so OK must leave 2 and 5 stored: writing the index would store -1, and
    // a default would lose the tracker's value. The event carries the stored 2 as well.
    Press(dialog, COptionsDlg::kOkId);
    EXPECT_EQ(Stored()["DistanceUnit"], "1:2");
    EXPECT_EQ(Stored()["LatLongUnit"], "1:5");
    EXPECT_EQ(events.units, std::vector<int>{2});
}

TEST_F(PlannerOptionsDlg, ClickingTheCheckedFormatKeepsIt) {
    COptionsDlg dialog;
    auto* dms = Control<QRadioButton>(dialog, COptionsDlg::kDmsRadioId);
    auto* degrees = Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId);
    // With nothing stored this button is already checked. A checkable button that is not exclusive
    // would switch off on such a click and leave no format chosen.
    dms->click();
    EXPECT_TRUE(dms->isChecked());
    degrees->click();
    EXPECT_FALSE(dms->isChecked());
    EXPECT_TRUE(degrees->isChecked());
    degrees->click();
    EXPECT_TRUE(degrees->isChecked());
}

TEST_F(PlannerOptionsDlg, ALanguageAppliesAtOnceAndSurvivesCancel) {
    Opt_SetDistanceUnit(0);
    PlannerOpt_SetDisplayLanguage(1033);
    int resets = 0;
    // The callback runs during the language change, and its check proves the new language is
    // already in force by then. The counter is declared before the dialog because the callback
    // holds a reference to it.
    COptionsDlg dialog(nullptr, [&resets] {
        ++resets;
        EXPECT_EQ(GetDesiredUILanguage(), 1041);
    });
    // A selection made in code emits currentIndexChanged but not activated, so the dialog has to
    // act on the former. Entry 4 is the Japanese one and stores 1041, with no OK pressed.
    Control<QComboBox>(dialog, COptionsDlg::kLanguageComboId)->setCurrentIndex(4);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Stored()["DisplayLanguage"], "1:1041");
    EXPECT_EQ(events.languages, std::vector<uint16_t>{1041});
    // A unit chosen and then cancelled is not stored, the language stays.
    Control<QComboBox>(dialog, COptionsDlg::kUnitComboId)->setCurrentIndex(1);
    Press(dialog, COptionsDlg::kCancelId);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(PlannerOpt_GetDistanceUnit(), 0);
    EXPECT_EQ(PlannerOpt_GetDisplayLanguage(), 1041);
    EXPECT_EQ(GetDesiredUILanguage(), 1041);
    EXPECT_TRUE(events.units.empty());
}

// The routing data files of the folder, byte for byte.
std::vector<std::string> DataOf(const std::string& folder) {
    std::vector<std::string> files;
    // The fixed order of the names lets two snapshots be compared with ==, file by file.
    for (const char* name : CRoutingEngine::kDataFiles)
        files.push_back(testsupport::ReadBytes(folder + "/" + name));
    return files;
}

// The runs build on each other: the first makes the data that the failed and the cancelled run
// must leave alone, and the messages add up from 1 to 4 across them.
TEST_F(PlannerOptionsDlg, RoutingDataIsMadeFromAnExtractAndKeptWhenTheRunFailsOrIsCancelled) {
    testsupport::TempFolder tmp;
    ScriptedPrompts prompts;
    routingtest::Town town;
    const std::string extract = tmp.File("town.osm");
    ASSERT_TRUE(testsupport::WriteBytes(extract, town.osm.Text()));
    const std::string folder = tmp.File("routing");
    COptionsDlg dialog;
    auto* edit = Control<QLineEdit>(dialog, plannerid::kCtlOptionsRoutingFolder);
    auto* status = Control<QLabel>(dialog, plannerid::kCtlOptionsRoutingStatus);
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(status->text().startsWith("No folder named")) << status->text().toStdString();
    // Without a folder it asks for one first.
    Press(dialog, plannerid::kCtlOptionsRoutingMake);
    // Stops the test here if no message came, as the next line indexes the list.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Name the folder of the routing data first.");
    // The refusal comes before the file dialog, so no extract is asked for in vain.
    EXPECT_EQ(prompts.openDialogs, 0);

    // setText emits textChanged but not editingFinished, so the status has to follow the text
    // itself.
    edit->setText(QString::fromStdString(folder));
    EXPECT_TRUE(status->text().startsWith("No routing data here yet"))
        << status->text().toStdString();
    // The answer is queued before the click, because the file dialog is asked for while the click
    // is still running.
    prompts.openPaths.push_back({QString::fromStdString(extract), 0});
    Press(dialog, plannerid::kCtlOptionsRoutingMake);
    EXPECT_EQ(prompts.lastFilter, "OpenStreetMap extract|*.osm;*.osm.pbf;*.osm.bz2||");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1],
              QStringLiteral("The routing data of %1 is ready in %2.")
                  .arg(QString::fromStdString(extract), QString::fromStdString(folder)));
    EXPECT_TRUE(CRoutingEngine::HasData(folder));
    EXPECT_EQ(status->text(), "Routing data is there.");
    // Made: the folder is kept at once, and the map hears of it.
    EXPECT_EQ(PlannerOpt_GetRoutingDataFolder(), testsupport::U(folder));
    EXPECT_EQ(events.routing, 1);
    // The baseline that both later runs are compared with.
    const auto made = DataOf(folder);

    // A file that is no extract: told why, the data stays.
    const std::string junk = tmp.File("junk.osm");
    // The name fits the filter but the content is not XML, so the failure comes from the engine
    // and its own reason has to reach the message. Only the start and end are compared, as the
    // engine words the middle.
    ASSERT_TRUE(testsupport::WriteBytes(junk, "PK\x03\x04 not a map"));
    prompts.openPaths.push_back({QString::fromStdString(junk), 0});
    Press(dialog, plannerid::kCtlOptionsRoutingMake);
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(prompts.messages[2].startsWith(
        QStringLiteral("The routing engine could not make routing data of %1 (XML Parser")
            .arg(QString::fromStdString(junk))))
        << prompts.messages[2].toStdString();
    EXPECT_TRUE(prompts.messages[2].endsWith(QStringLiteral("The routing data in %1 is as it was.")
                                                 .arg(QString::fromStdString(folder))));
    EXPECT_EQ(DataOf(folder), made);

    // A run that takes its time, cancelled in its progress dialog: the data stays. (A program of
    // that name first on the path, which reads the extract and waits.)
    const std::string bin = tmp.File("bin");
    std::filesystem::create_directories(bin);
    // Prints two lines, then sleeps far longer than the test should take, so the run ends only by
    // being cancelled. With exec the sleep replaces the shell, so ending that process leaves no
    // child behind.
    ASSERT_TRUE(testsupport::WriteBytes(
        bin + "/planetsplitter",
        "#!/bin/sh\necho 'Parse OSM Data'\necho '=============='\nexec sleep 600\n"));
    std::filesystem::permissions(bin + "/planetsplitter", std::filesystem::perms::owner_all);
    // Copied into a string, since the setenv below may invalidate the pointer getenv returned.
    const std::string path = getenv("PATH");
    // Put in front so that this planetsplitter is found first; the rest of the path stays because
    // the script itself needs sleep.
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    int cancelled = 0;
    // Arranged before the click, which does not return while the progress dialog is open.
    testsupport::WhenModal<CPDlg>([&cancelled](CPDlg& progress) {
        ++cancelled;
        progress.m_cancelButton->click();
    });
    prompts.openPaths.push_back({QString::fromStdString(extract), 0});
    Press(dialog, plannerid::kCtlOptionsRoutingMake);
    // Restored before the checks, as a failing ASSERT leaves the test at once and would pass the
    // changed path on to later tests.
    setenv("PATH", path.c_str(), 1);
    // Shows that the progress dialog really came up and was cancelled, so the data did not survive
    // merely because no run started.
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[3], QStringLiteral("Cancelled: the routing data in %1 is as it was.")
                                       .arg(QString::fromStdString(folder)));
    EXPECT_EQ(DataOf(folder), made);
    // rfind with position 0 matches only at the start of the name, so this fails for any entry
    // beginning with ".making" that a run left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind(".making", 0), 0u) << entry.path();
    // Still the one event of the successful run: neither the failed nor the cancelled one
    // announces a change.
    EXPECT_EQ(events.routing, 1);
}

TEST_F(PlannerOptionsDlg, RoutingChoicesAreStoredOnOkOnly) {
    // The setting holds the engine's word and the list shows a label: "bicycle" opens on
    // "Cycling", and entry 3, "Driving", is stored as "motorcar".
    PlannerOpt_SetRoutingProfile("bicycle");
    {
        COptionsDlg dialog;
        auto* profile = Control<QComboBox>(dialog, plannerid::kCtlOptionsRoutingProfile);
        auto* mode = Control<QComboBox>(dialog, plannerid::kCtlOptionsRoutingMode);
        EXPECT_EQ(Items(profile), QStringList({"Walking", "Hiking", "Cycling", "Driving"}));
        EXPECT_EQ(Items(mode), QStringList({"Shortest", "Quickest"}));
        EXPECT_EQ(profile->currentText(), "Cycling");
        EXPECT_EQ(mode->currentIndex(), 0);
        profile->setCurrentIndex(3);
        mode->setCurrentIndex(1);
        // The block ends the first dialog here, so the one below starts from the stored values and
        // not from these cancelled choices.
        Press(dialog, COptionsDlg::kCancelId);
    }
    EXPECT_EQ(PlannerOpt_GetRoutingProfile(), "bicycle");
    EXPECT_EQ(events.routing, 0);
    COptionsDlg dialog;
    Control<QComboBox>(dialog, plannerid::kCtlOptionsRoutingProfile)->setCurrentIndex(3);
    Control<QComboBox>(dialog, plannerid::kCtlOptionsRoutingMode)->setCurrentIndex(1);
    // The spaces around the path are there to be trimmed: "/maps/osm" is what gets stored.
    Control<QLineEdit>(dialog, plannerid::kCtlOptionsRoutingFolder)->setText(" /maps/osm ");
    Press(dialog, COptionsDlg::kOkId);
    EXPECT_EQ(PlannerOpt_GetRoutingProfile(), "motorcar");
    EXPECT_TRUE(PlannerOpt_GetRoutingQuickest());
    EXPECT_EQ(PlannerOpt_GetRoutingDataFolder(), u"/maps/osm");
    // Profile, mode and folder all changed, but OK sends a single event for them together.
    EXPECT_EQ(events.routing, 1);
}

}  // namespace
