// The planner's options dialog over a settings file of its own, driven through its widgets: what
// it shows of the values shared with the tracker, what OK and Cancel store, and the events the
// panes hear.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <vector>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "planner/planner_options.h"
#include "planner/ui/options_dlg.h"
#include "store/projects/program_events.h"
#include "tests/app/options_fixture.h"
#include "tests/support/qt_app.h"

namespace {

using planner::COptionsDlg;

// What the panes hear on the program bus.
class PaneEvents {
  public:
    std::vector<int> units;
    std::vector<uint16_t> languages;  // the desired UI language when each event came

  private:
    void OnUnitChange(const EvtUnitChange& change) { units.push_back(change.distanceUnit); }
    void OnLanguageChange(const EvtLanguageChange&) { languages.push_back(GetDesiredUILanguage()); }
    CEventListener<&PaneEvents::OnUnitChange, &PaneEvents::OnLanguageChange> m_events{this};
};

class PlannerOptionsDlg : public OptionsTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        OptionsTest::SetUp();
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
    }
    void TearDown() override {
        unsetenv("LANG");
        SetDesiredUILanguage(kNeutralUILanguage);
        OptionsTest::TearDown();
    }

    template <typename W>
    static W* Control(COptionsDlg& dialog, int id) {
        W* control = dialog.findChild<W*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static void Press(COptionsDlg& dialog, int id) {
        Control<QAbstractButton>(dialog, id)->click();
    }
    static QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }

    PaneEvents events;
};

TEST_F(PlannerOptionsDlg, WithoutStoredValuesOffersKmDmsAndTheUsersLanguage) {
    // The language list opens on the id the user's language gives, English when it has no entry.
    const struct {
        const char* locale;
        int selected;
    } cases[] = {{"ja_JP.UTF-8", 4}, {"zh_TW.UTF-8", 1}, {"de_DE.UTF-8", 0}, {"ko_KR.UTF-8", 5}};
    for (const auto& c : cases) {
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
    EXPECT_TRUE(events.languages.empty());
}

TEST_F(PlannerOptionsDlg, ANumberOneTheTrackerStoredIsShownAndWrittenBackAsText) {
    PlannerOpt_SetWorkspaceLocation(u"/ws");  // makes the settings file
    WriteRaw("DistanceUnit", 4, "1");
    COptionsDlg dialog;
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kUnitComboId)->currentIndex(), 1);
    Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId)->click();
    Press(dialog, COptionsDlg::kOkId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored()["DistanceUnit"], "1:1");
    EXPECT_EQ(Stored()["LatLongUnit"], "1:1");
    EXPECT_EQ(Opt_GetDistanceUnit(), 1);  // as the tracker reads it
    EXPECT_EQ(events.units, std::vector<int>{1});
}

TEST_F(PlannerOptionsDlg, ValuesItCannotShowAreKeptAndOkStillAnnouncesTheUnit) {
    Opt_SetDistanceUnit(2);
    Opt_SetLatLongUnit(5);
    COptionsDlg dialog;
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::kUnitComboId)->currentIndex(), -1);
    auto* dms = Control<QRadioButton>(dialog, COptionsDlg::kDmsRadioId);
    EXPECT_FALSE(dms->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId)->isChecked());
    Press(dialog, COptionsDlg::kOkId);
    EXPECT_EQ(Stored()["DistanceUnit"], "1:2");
    EXPECT_EQ(Stored()["LatLongUnit"], "1:5");
    EXPECT_EQ(events.units, std::vector<int>{2});
}

TEST_F(PlannerOptionsDlg, ClickingTheCheckedFormatKeepsIt) {
    COptionsDlg dialog;
    auto* dms = Control<QRadioButton>(dialog, COptionsDlg::kDmsRadioId);
    auto* degrees = Control<QRadioButton>(dialog, COptionsDlg::kDegreesRadioId);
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
    COptionsDlg dialog(nullptr, [&resets] {
        ++resets;
        EXPECT_EQ(GetDesiredUILanguage(), 1041);
    });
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

}  // namespace
