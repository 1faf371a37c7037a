// The options dialog over a settings file of its own and a main window, with the program's
// resources and a second language (2052) of the test's own.
#include "app/resource_ids.h"
#include "app/ui/options_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "app/terrain_options.h"
#include "app/tool_cmd_object.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/tab_page_wnds.h"
#include "platform/settings_files.h"
#include "platform/time_zone/qt_time_zones.h"
#include "platform/utf16.h"
#include "store/terrain/terrain_heights.h"
#include "tests/app/map_edit_fixture.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/support/walk_through.h"

namespace {

// Reads in binary mode, so that the resource files are copied with their line ends and UTF-8 bytes
// unchanged. A file that cannot be opened gives an empty string, not an error.
// testsupport::ReadText, used further down on label texts, is a different function.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Changes the first occurrence and leaves the text alone when there is none. If the menu resource
// is reworded, the replacement quietly does nothing and the checks of the Chinese titles fail
// instead.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Language changes heard on both buses.
class LanguageEvents {
  public:
    // Both listeners append here, so the order of the codes is the order of the announcements
    // across the two buses. It is declared before the listeners so that it exists before they do
    // and outlives them.
    std::vector<int32_t> codes;

  private:
    template <class Event>
    void Record(const Event&) {
        // The code comes from the event's type, not from its content, so one template serves the
        // events of both buses.
        codes.push_back(Event::kCode);
    }

    // Hears language and unit changes on the program's own bus, the one used when no trigger is
    // given.
    CEventListener<&LanguageEvents::Record<EvtLanguageChange>,
                   &LanguageEvents::Record<EvtUnitChange>>
        m_program{this};
    // The sport log has a trigger of its own, which must be passed in; its language event has
    // another code than the program's.
    CEventListener<&LanguageEvents::Record<SportEvtLanguageChange>> m_sport{this,
                                                                            GetSportEventTrigger()};
};

// Gives each test a resource folder with English and a small Chinese table, a settings file of its
// own and a main window. The dialog changes that window as well as the options, so the window
// exists before a dialog is made.
class OptionsDlgTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        const std::string source = std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/";
        const std::string res = tmp_.File("res") + "/";
        // Read once and used twice: unchanged as the English menu, and with two texts replaced as
        // the Chinese one.
        const std::string menu = ReadText(source + "menus/1033/259.txt");
        for (const char* folder : {"strings", "menus/1033", "menus/2052", "toolbars"}) {
            std::filesystem::create_directories(res + folder);
        }
        ASSERT_TRUE(testsupport::WriteBytes(res + "strings/1033.txt",
                                            ReadText(source + "strings/1033.txt")));
        // Four texts are enough to see the switch; a text missing here comes in English. In the
        // last entry the file holds a backslash and an n, not a line break: the part before it
        // becomes the tool button's text and the part after it the tool tip.
        ASSERT_TRUE(testsupport::WriteBytes(
            res + "strings/2052.txt",
            "61194\t选项\n427\t旅程\n115\t显示时区:\n32998\t读取日志\\n读取设备日志\n"));
        ASSERT_TRUE(testsupport::WriteBytes(res + "menus/1033/259.txt", menu));
        // The tab in front of "&Options..." ties the second replacement to the start of an item's
        // text. The structure and command ids stay those of the English menu, so the same commands
        // are found in both languages.
        ASSERT_TRUE(testsupport::WriteBytes(
            res + "menus/2052/259.txt", Replaced(Replaced(menu, "POPUP\tT&ools", "POPUP\t工具(&T)"),
                                                 "\t&Options...", "\t选项(&O)...")));
        ASSERT_TRUE(testsupport::WriteBytes(res + "toolbars/259.txt",
                                            ReadText(source + "toolbars/259.txt")));
        // Resources, settings, time zones and language are set before the frame is created,
        // because the frame builds its menus, titles and time-zone box from them.
        SetProgramResourceFolder(res);
        ReloadStringTables();
        platform::UseSettingsFiles(tmp_.File("settings.db"), "");
        platform::SetTimeZoneSource(&zones_);
        // The OK button carries out its changes as the toolOptions command, so the commands are
        // registered before a test presses it.
        toolCmdObj_C::Instance()->RegisterCmdTable();
        // A language chosen explicitly keeps the LANGUAGE variable of the machine running the test
        // from deciding.
        Opt_SetDisplayLanguage(1033);
        frame_ = std::make_unique<CMainFrame>(FramePaneFactories());
        ASSERT_TRUE(frame_->Create(QRect(0, 0, 1000, 700)));
    }
    // The frame goes first, while the time zones and settings it was made with are still in place.
    // The settings file is given up before its temporary folder is removed, and LANGUAGE is
    // cleared because one test sets it for the whole process.
    void TearDown() override {
        frame_.reset();
        SetDesiredUILanguage(kNeutralUILanguage);
        platform::SetTimeZoneSource(nullptr);
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
        ReloadStringTables();
        unsetenv("LANGUAGE");
    }

    // Finds a control by its id, which is its object name in decimal. A fatal assertion is not
    // possible in a function that returns a value, so a missing control, or one of another type,
    // is reported with its id and the caller gets null.
    template <typename W>
    static W* Control(COptionsDlg& dialog, int id) {
        W* control = dialog.findChild<W*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // Finds the menu by the Options item it contains, as its title is the very thing that changes
    // with the language. It searches afresh at each call, looks at the direct items of the top
    // menus, and gives an empty string when none of them has the item.
    QString ToolsMenuTitle() const {
        for (QAction* action : frame_->menuBar()->actions()) {
            if (action->menu() &&
                action->menu()->actions().contains(frame_->Actions(kCmdOptions)[0]))
                return action->text();
        }
        return {};
    }

    testsupport::TempFolder tmp_;
    // The time-zone source is handed out as a pointer to this member, so it stands above the frame
    // and outlives it.
    platform::QtTimeZones zones_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace

// The stored options as the dialog shows them; the controls it keeps hidden stay hidden. With
// no language chosen it offers the user's own, Portuguese as English.
TEST_F(OptionsDlgTest, ShowsTheStoredOptions) {
    // These values differ from the defaults, such as 60 minutes and 240 pixels, so a dialog that
    // ignored the settings would not pass.
    Opt_SetDistanceUnit(2);
    Opt_SetLatLongUnit(1);
    Opt_SetSeparateTrackMinute(45);
    Opt_SetPhotoTimeZone(u"Asia/Tokyo");
    Opt_SetPhotoDaylightSaving(true);
    Opt_SetMaxKMZPhotoSize(640);
    Opt_SetUseChinaGoogleMap(true);
    Opt_SetMapServerId(2);
    for (const auto& [user, shown] : {std::pair{"de_DE.UTF-8", "Deutsch / German (Germany)"},
                                      std::pair{"pt_BR.UTF-8", "English"}}) {
        // 0 means that no language has been chosen, and the dialog then goes by LANGUAGE. Both are
        // set anew in each round, before the dialog is made.
        Opt_SetDisplayLanguage(0);
        setenv("LANGUAGE", user, 1);
        COptionsDlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Options");
        EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kUnitComboId)->currentText(), "Nautical");
        EXPECT_TRUE(Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(dialog, COptionsDlg::kDmsRadioId)->isChecked());
        EXPECT_EQ(Control<QLineEdit>(dialog, COptionsDlg::kSeparateTrackEditId)->text(), "45");
        EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kPhotoTimeZoneComboId)->currentData(),
                  "Asia/Tokyo");
        EXPECT_TRUE(Control<QCheckBox>(dialog, COptionsDlg::kPhotoDaylightSavingId)->isChecked());
        // Neither this option nor the next was set above: 120 and 50 are the defaults.
        EXPECT_EQ(Control<QLineEdit>(dialog, COptionsDlg::kMaxDiffTimeEditId)->text(), "120");
        EXPECT_EQ(Control<QLineEdit>(dialog, COptionsDlg::kGroupDistanceEditId)->text(), "50");
        EXPECT_EQ(Control<QLineEdit>(dialog, COptionsDlg::kKmzPhotoSizeEditId)->text(), "640");
        EXPECT_TRUE(Control<QCheckBox>(dialog, COptionsDlg::kChinaMapCheckId)->isChecked());
        EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kMapServerComboId)->currentIndex(), 2);
        EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kLanguageComboId)->currentText(), shown);
        // These checks mean something because the dialog has been shown; in a dialog not yet shown
        // isVisible would be false for every control.
        for (int id : {COptionsDlg::kCoorFormatLabelId, COptionsDlg::kCoorFormatComboId,
                       COptionsDlg::kCoorDatumLabelId, COptionsDlg::kCoorDatumComboId,
                       COptionsDlg::kGroupNoteId, COptionsDlg::kPreloadCheckId}) {
            EXPECT_FALSE(Control<QWidget>(dialog, id)->isVisible()) << id;
        }
        // Digits only, and no more than the options hold.
        auto* edit = Control<QLineEdit>(dialog, COptionsDlg::kKmzPhotoSizeEditId);
        edit->clear();
        // Typed key by key, since setText would bypass a validator. The letter is dropped and the
        // rest stops at nine digits, giving 129999999; a tenth digit could pass 2147483647, the
        // largest 32-bit value.
        QTest::keyClicks(edit, "12a99999999999");
        EXPECT_EQ(edit->text(), "129999999");
    }
}

// OK hands every value to toolOptions, unchanged ones too: the command records itself, stores
// and announces the unit.
TEST_F(OptionsDlgTest, OkRunsTheOptionsCommand) {
    // A fixed zone, so that the recorded command below can be compared as a whole.
    Opt_SetPhotoTimeZone(u"Europe/Berlin");
    LanguageEvents events;
    {
        // Made before the dialog, so that it catches the command OK records. The block ends it and
        // the first dialog before the second one is used.
        const maptest::RecordTail record;
        COptionsDlg dialog;
        Control<QPushButton>(dialog, COptionsDlg::kOkId)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(record.Lines().size(), 1u);
        // Compared character by character: keys in alphabetical order, truth values as quoted
        // words and numbers without quotes. A new option in the command changes this line.
        EXPECT_EQ(record.Lines()[0],
                  "toolOptions( { \"chinaGoogleMap\" : \"false\" , \"displayLanguage\" : 1033 , "
                  "\"flickrAccount\" : \"\" , \"groupPhotoDistance\" : 50 , "
                  "\"kmzMaxPhotoEdgeSize\" : 240 , \"latlng\" : \"dms\" , \"maxPhotoDiffTime\" : "
                  "120 , \"photoTimeZone\" : \"Europe/Berlin\" , \"preloadDestFile\" : \"false\" "
                  ", \"separateTrackInterval\" : 60 , \"unit\" : \"metric\" } );");
        // The unit is announced although it is still metric, and no language change is heard, as
        // the language stayed the same.
        EXPECT_EQ(events.codes, std::vector<int32_t>{kEvtUnitChange});
    }
    COptionsDlg dialog;
    Control<QComboBox>(dialog, COptionsDlg::kUnitComboId)->setCurrentIndex(1);
    Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId)->click();
    // An emptied number field is stored as 0, as checked below; it does not keep the former 60.
    Control<QLineEdit>(dialog, COptionsDlg::kSeparateTrackEditId)->setText("");
    Control<QLineEdit>(dialog, COptionsDlg::kMaxDiffTimeEditId)->setText("90");
    Control<QCheckBox>(dialog, COptionsDlg::kPhotoDaylightSavingId)->click();
    Control<QComboBox>(dialog, COptionsDlg::kMapServerComboId)->setCurrentIndex(2);
    Control<QPushButton>(dialog, COptionsDlg::kOkId)->click();
    EXPECT_EQ(Opt_GetDistanceUnit(), 1);
    EXPECT_EQ(g_LatLongUnit, 1);
    EXPECT_EQ(Opt_GetSeparateTrackMinute(), 0);
    EXPECT_EQ(Opt_GetMaxDiffPhotoTime(), 90);
    // Daylight saving and the map server have no key in the recorded command above, so this check
    // and the last one show that OK stores them as well.
    EXPECT_TRUE(Opt_GetPhotoDaylightSaving());
    EXPECT_EQ(Opt_GetMapServerId(), 2);
}

// The Heights page shows the terrain's and the climb's options; OK stores them and hands them to
// the terrain heights and the climb at once, keeping a hysteresis that is no number as it was;
// Cancel stores nothing.
TEST_F(OptionsDlgTest, TheHeightsPageStoresAndAppliesTheTerrainOptions) {
    TerrainOptions_S stored;
    stored.srtmFolder = u"/maps/srtm";
    stored.elevationServer = u"http://127.0.0.1:9/tiles";
    // The GPS value comes first, then the barometric one: 6 and 1.5.
    stored.hysteresis = {6, 1.5};
    Opt_SetTerrainOptions(stored);
    const std::string folder = tmp_.File("srtm");
    {
        COptionsDlg dialog;
        auto* tabs = Control<QTabWidget>(dialog, kCtlOptionsPages);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(1), "Heights");
        tabs->setCurrentIndex(1);
        auto* srtm = Control<QLineEdit>(dialog, kCtlOptionsSrtmFolderEdit);
        EXPECT_EQ(srtm->text(), "/maps/srtm");
        EXPECT_EQ(Control<QLineEdit>(dialog, kCtlOptionsElevationServerEdit)->text(),
                  "http://127.0.0.1:9/tiles");
        auto* gps = Control<QLineEdit>(dialog, kCtlOptionsHysteresisGpsEdit);
        auto* baro = Control<QLineEdit>(dialog, kCtlOptionsHysteresisBaroEdit);
        EXPECT_EQ(gps->text(), "6");
        EXPECT_EQ(baro->text(), "1.5");
        srtm->setText(QString::fromStdString(folder));
        gps->clear();
        // Keys, unlike setText, pass through a validator where the field has one, so this also
        // shows that a decimal point can be typed.
        QTest::keyClicks(gps, "7.5");
        baro->setText("");
        Control<QPushButton>(dialog, COptionsDlg::kCancelId)->click();
    }
    // The cancelled dialog had the new folder in its field, so the old one here shows that nothing
    // was stored while editing.
    EXPECT_EQ(Opt_GetTerrainOptions().srtmFolder, u"/maps/srtm");

    COptionsDlg dialog;
    Control<QLineEdit>(dialog, kCtlOptionsSrtmFolderEdit)->setText(QString::fromStdString(folder));
    auto* gps = Control<QLineEdit>(dialog, kCtlOptionsHysteresisGpsEdit);
    gps->clear();
    QTest::keyClicks(gps, "7.5");
    // Empty is no number, so the stored 1.5 must survive OK while the GPS value goes from 6 to
    // 7.5.
    Control<QLineEdit>(dialog, kCtlOptionsHysteresisBaroEdit)->setText("");
    Control<QPushButton>(dialog, COptionsDlg::kOkId)->click();
    const TerrainOptions_S now = Opt_GetTerrainOptions();
    EXPECT_EQ(platform::ToUtf8(now.srtmFolder), folder);
    EXPECT_EQ(now.hysteresis.gps, 7.5);
    EXPECT_EQ(now.hysteresis.barometric, 1.5);
    // Asks the terrain heights themselves, not the settings: OK must have passed the new folder on
    // without a restart.
    EXPECT_EQ(TerrainHeights::Instance().SrtmFolder(), folder);
    EXPECT_EQ(GetClimbHysteresis().gps, 7.5);
    // The terrain heights and the climb's hysteresis outlive this test, and the folder named here
    // is temporary, so both are put back to empty and default values.
    TerrainHeights::Instance().SetSrtmFolder("");
    SetClimbHysteresis({});
}

// On a screen of 1024 x 700 the Heights page shows every field and button, each found by the
// text that names it, and OK keeps what each of them says; the General page keeps its coordinate
// format and datum hidden, as it did before the Heights page came.
TEST_F(OptionsDlgTest, TheHeightsPageShowsAndKeepsEveryField) {
    ScriptedPrompts prompts;
    // The scripted folder choice gives this path when the button for choosing a folder is pressed
    // further down.
    prompts.folder = QString::fromStdString(tmp_.File("srtm"));
    COptionsDlg dialog;
    dialog.show();
    testsupport::FitToScreen(&dialog);
    for (int hidden : {COptionsDlg::kCoorFormatComboId, COptionsDlg::kCoorFormatLabelId,
                       COptionsDlg::kCoorDatumComboId, COptionsDlg::kCoorDatumLabelId}) {
        EXPECT_FALSE(Control<QWidget>(dialog, hidden)->isVisible()) << hidden;
    }
    ASSERT_TRUE(testsupport::ChooseTab(&dialog, "Heights"));
    for (uint32_t group : {kStrHeightsGroup, kStrClimbGroup}) {
        QWidget* box = testsupport::WithText(&dialog, LocalizedText(group), "QGroupBox");
        // An empty string means that the widget can be used; otherwise the failure output shows
        // what Unusable returned.
        EXPECT_EQ(testsupport::Unusable(box), "") << LocalizedText(group).toStdString();
    }
    const struct {
        uint32_t label;
        const char* typed;
    } fields[] = {{kStrSrtmFolder, nullptr},
                  {kStrElevationServer, "http://127.0.0.1:9/tiles"},
                  {kStrClimbHysteresisGps, "4.5"},
                  {kStrClimbHysteresisBaro, "1.5"}};
    // Goes from label to field as a user would, so a field whose label is missing or names another
    // field fails here even if its id is right.
    for (const auto& field : fields) {
        const QString label = testsupport::ReadText(LocalizedText(field.label));
        auto* edit = qobject_cast<QLineEdit*>(testsupport::FieldOf(&dialog, label));
        ASSERT_NE(edit, nullptr) << label.toStdString();
        EXPECT_EQ(testsupport::Unusable(edit), "") << label.toStdString();
        EXPECT_EQ(testsupport::Unusable(testsupport::WithText(&dialog, label, "QLabel")), "");
        // The folder has nothing to type; the button below fills it in.
        if (!field.typed) continue;
        // Selecting first makes the typed text replace what the field shows instead of being added
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, field.typed);
    }
    QWidget* choose = testsupport::WithText(
        &dialog, testsupport::ReadText(LocalizedText(kStrChooseSrtmFolder)), "QPushButton");
    ASSERT_EQ(testsupport::Unusable(choose), "");
    QTest::mouseClick(choose, Qt::LeftButton);
    QWidget* ok = testsupport::WithText(&dialog, "OK", "QPushButton");
    ASSERT_EQ(testsupport::Unusable(ok), "");
    QTest::mouseClick(ok, Qt::LeftButton);
    const TerrainOptions_S now = Opt_GetTerrainOptions();
    EXPECT_EQ(QString::fromStdU16String(now.srtmFolder), prompts.folder);
    EXPECT_EQ(now.elevationServer, u"http://127.0.0.1:9/tiles");
    EXPECT_EQ(now.hysteresis.gps, 4.5);
    EXPECT_EQ(now.hysteresis.barometric, 1.5);
    // Stores the defaults and then applies them, in that order, because the second call is given
    // no options of its own.
    Opt_SetTerrainOptions(TerrainOptions_S());
    ApplyTerrainOptions(u"");
}

// Picking Simplified Chinese switches the main window's menus and titles and the dialog's own
// texts at once, picks the map server of its region and announces the language; Cancel keeps
// the language and runs no command.
TEST_F(OptionsDlgTest, LanguageSwitchesAtOnceAndCancelKeepsIt) {
    EXPECT_EQ(ToolsMenuTitle(), "T&ools");
    // The listeners and the record start before the dialog is made, so that nothing it does on
    // opening or on a choice is missed.
    LanguageEvents events;
    const maptest::RecordTail record;
    COptionsDlg dialog;
    auto* languages = Control<QComboBox>(dialog, COptionsDlg::kLanguageComboId);
    // Choosing the entry is enough: the checks that follow come before a button is pressed. The
    // entries carry the language code as their data, so the test does not depend on their order.
    languages->setCurrentIndex(languages->findData(2052));
    EXPECT_EQ(Opt_GetDisplayLanguage(), 2052);
    EXPECT_EQ(Opt_GetMapServerId(), 1);
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kMapServerComboId)->currentIndex(), 1);
    EXPECT_EQ(ToolsMenuTitle(), "工具(&T)");
    EXPECT_EQ(frame_->Actions(kCmdOptions)[0]->text(), "选项(&O)...");
    EXPECT_EQ(frame_->ViewTabs()->tabText(0), "旅程");
    EXPECT_EQ(frame_->findChild<QLabel*>("1127")->text(), "显示时区:");
    QAction* button = nullptr;
    // The command has more than one action, and just the tool bar's button splits its text into
    // caption and tool tip, so it is picked out by its parent.
    for (QAction* action : frame_->Actions(kCmdReadDeviceLogButton)) {
        if (action->parent() == frame_->MainToolBar()) button = action;
    }
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "读取日志");
    EXPECT_EQ(button->toolTip(), "读取设备日志");
    EXPECT_EQ(dialog.windowTitle(), "选项");
    // Texts missing in the language come in English.
    EXPECT_EQ(Control<QPushButton>(dialog, COptionsDlg::kCancelId)->text(), "Cancel");
    // The program's bus is told first and the sport log's second, once each. Choosing the map
    // server along with the language announces no unit change.
    EXPECT_EQ(events.codes, (std::vector<int32_t>{kEvtLanguageChange, kSportEvtLanguageChange}));

    Control<QPushButton>(dialog, COptionsDlg::kCancelId)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The language took effect when it was chosen, and Cancel does not take it back.
    EXPECT_EQ(Opt_GetDisplayLanguage(), 2052);
    EXPECT_EQ(GetDesiredUILanguage(), 2052);
    // A language switch is not recorded as a command; recording happens when OK runs toolOptions.
    EXPECT_EQ(record.Lines(), std::vector<std::string>{});

    // Back to English: the menu follows again.
    COptionsDlg again;
    auto* combo = Control<QComboBox>(again, COptionsDlg::kLanguageComboId);
    // Switching back works from a new dialog, again without OK, and shows that the menus can
    // change more than once in the same window.
    combo->setCurrentIndex(combo->findData(1033));
    EXPECT_EQ(ToolsMenuTitle(), "T&ools");
}
