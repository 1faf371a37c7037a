// The track selection and rename dialogs, and the user-defined datum and grid format dialogs,
// driven through their widgets; what the latter store is read from the settings file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <utility>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "panels/ui/coor_user_defined_dlgs.h"
#include "panels/ui/rename_dlg.h"
#include "panels/ui/select_track_dlg.h"
#include "panels/ui/track_grids.h"
#include "tests/app/options_fixture.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/panels/destination_fixture.h"
#include "tests/panels/track_fixture.h"
#include "tests/support/qt_app.h"

namespace {

// Works the dialogs as a user would: sets texts and check boxes, presses OK, then reads the
// dialog's result, the messages shown and the options stored. The fixture adds the string tables
// to the options fixture, because many expected texts come from them, and collects messages in
// prompts instead of showing boxes. Datum entries are read back under the key below with the
// entry's number added.
constexpr const char* kDatumKey = "GPSLogOptions\\";

// Builds on the options fixture, whose Stored() reads back what the dialogs wrote.
class TrackDialogsTest : public OptionsTest {
  protected:
    void SetUp() override {
        OptionsTest::SetUp();
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, with the base fixture last.
        SetProgramResourceFolder("");
        ReloadStringTables();
        OptionsTest::TearDown();
    }
    // The OK button is found by its object name "1"; a dialog without such a button gives null.
    static QPushButton* Ok(QDialog& dialog) { return dialog.findChild<QPushButton*>("1"); }
    // The header's check box clicked.
    static void ClickHeader(CSelTrackGridListWnd* grid) {
        // The click goes to the header's viewport, which is what receives the mouse in a Qt scroll
        // area, at the middle of column 0, where the check box is.
        TrackGridHeader* header = grid->GetHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionSize(0) / 2, header->height() / 2));
    }

    ScriptedPrompts prompts;
};

}  // namespace

// OK follows the row check boxes, the header sets them all; the prompt is the caller's.
TEST_F(TrackDialogsTest, SelectTrackOkAndHeaderFollowTheChecks) {
    testsupport::TempFolder tmp;
    wivProjectDB* db = desttest::OpenNewProject(tmp, u"Trip");
    ASSERT_NE(db, nullptr);
    // Both points of "Untimed", 0 and 1, are without a time, which is why its columns 2 and 3 are
    // empty below.
    std::vector<wivLine_C*> tracks = {
        tracktest::AddTrack(db, u"Timed", tracktest::At(2010, 1, 2, 3, 4, 5), 3, 10),
        tracktest::AddTrack(db, u"Untimed", 0, 2, 1, 8.5, {0, 1})};
    CSelectTrackDlg dialog(tracks, nullptr);
    CSelTrackGridListWnd* grid = dialog.Grid();
    EXPECT_EQ(dialog.Prompt()->text(), LocalizedText(236));
    EXPECT_TRUE(grid->GetHeader()->IsChecked());
    EXPECT_TRUE(Ok(dialog)->isEnabled());
    EXPECT_EQ(grid->Text(0, 1), "Timed");
    EXPECT_FALSE(grid->Text(0, 2).isEmpty());
    EXPECT_TRUE(grid->Text(1, 2).isEmpty());
    EXPECT_TRUE(grid->Text(1, 3).isEmpty());

    grid->SetChecked(0, false);
    EXPECT_TRUE(Ok(dialog)->isEnabled());
    grid->SetChecked(1, false);
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    // Unchecking rows does not touch the header: it still shows checked with no row left.
    EXPECT_TRUE(grid->GetHeader()->IsChecked());
    // Because the header was still checked, this first click turns it off and the rows stay off.
    // Only the second click checks them all and enables OK again.
    ClickHeader(grid);
    EXPECT_FALSE(grid->GetHeader()->IsChecked());
    EXPECT_FALSE(grid->IsChecked(0) || grid->IsChecked(1));
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    ClickHeader(grid);
    EXPECT_TRUE(grid->IsChecked(0) && grid->IsChecked(1));
    EXPECT_TRUE(Ok(dialog)->isEnabled());
    grid->SetChecked(1, false);
    // Every track comes back in the order given, with its check, and not just the chosen ones.
    EXPECT_EQ(dialog.GetTrackChecks(),
              (std::vector<std::pair<wivLine_C*, bool>>{{tracks[0], true}, {tracks[1], false}}));

    const std::pair<uint32_t, const char*> prompts[] = {
        {kStrSelectTracksToRead,
         "Please select the tracks read from the device to add to the "
         "project:"},
        {kStrSelectTracksToExport, "Please select tracks to export:"},
        {kStrSelectTracksToMerge, "Please select two or more tracks to merge into one track:"},
    };
    for (const auto& [prompt, text] : prompts) {
        CSelectTrackDlg asked(tracks, nullptr);
        // Has to be set before exec(), after which the text is read.
        asked.m_nPromptID = prompt;
        // exec() blocks, so the dialog is closed from inside its own event loop: the timer fires
        // as soon as that loop runs.
        QTimer::singleShot(0, &asked, [&asked] { asked.reject(); });
        asked.exec();
        EXPECT_EQ(asked.Prompt()->text(), text) << prompt;
    }
    // This test opened the project itself, so it also closes it.
    CProjectMgr::g_PrjMgr().CloseActiveProject();
}

// OK with the placeholder or nothing is refused with the message; other text is taken as typed.
TEST_F(TrackDialogsTest, RenameRefusesOnlyTheEmptyNameAndThePlaceholder) {
    // The old name is not put in the edit. The placeholder is there fully selected, so typing
    // replaces it.
    CRenameDlg dialog(u"Old", nullptr);
    EXPECT_EQ(dialog.GetEdit()->text(), "<Enter Name>");
    EXPECT_EQ(dialog.GetEdit()->selectedText(), "<Enter Name>");
    for (const char* refused : {"<Enter Name>", ""}) {
        dialog.GetEdit()->setText(refused);
        Ok(dialog)->click();
        // Rejected is also the result of a dialog not yet closed, so the refusal itself is proved
        // by the two messages counted below.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << refused;
    }
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0], "You must give a name.");
    dialog.GetEdit()->setText("  New\nname ");
    Ok(dialog)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Nothing is trimmed: the spaces at both ends and the line break are part of the name.
    EXPECT_EQ(dialog.GetNewName(), u"  New\nname ");
}

// Mode 1 shows its fixed ellipsoid and stores it with the shifts under entry 1 (the others as
// loaded); shifts show whole metres; texts that are no finite number store 0.
TEST_F(TrackDialogsTest, DatumDialogStoresTheEntryOfItsMode) {
    {
        CCoorDatumUserDefinedDlg dialog(1, nullptr);
        EXPECT_EQ(dialog.GetNameLabel()->text(), "Beijing 1954");
        EXPECT_EQ(dialog.GetEdit(0)->text(), "6378245.000");
        EXPECT_EQ(dialog.GetEdit(1)->text(), "298.300000000");
        EXPECT_EQ(dialog.GetEdit(2)->text(), "0");
        EXPECT_FALSE(dialog.GetEdit(0)->isEnabled());
        // Edits 2, 3 and 4 are the shifts Dx, Dy and Dz; 0 and 1 are the ellipsoid's A and F.
        dialog.GetEdit(2)->setText("12.6");
        dialog.GetEdit(3)->setText("nan");
        // Too large for a double, so it is no finite number and is stored as 0, like "nan".
        dialog.GetEdit(4)->setText("1e999");
        Ok(dialog)->click();
    }
    auto entry = Stored(std::string(kDatumKey) + "1");
    EXPECT_EQ(entry["DefinedCoorDatumA"], "1:6378245.000000");
    EXPECT_EQ(entry["DefinedCoorDatumF"], "1:298.300000000");
    EXPECT_EQ(entry["DefinedCoorDatumDx"], "1:12.600000");
    EXPECT_EQ(entry["DefinedCoorDatumDy"], "1:0.000000");
    EXPECT_EQ(entry["DefinedCoorDatumDz"], "1:0.000000");
    // Entry 0 was written along with entry 1, with the value it was loaded with.
    EXPECT_EQ(Stored(std::string(kDatumKey) + "0")["DefinedCoorDatumA"], "1:0.000000");

    CCoorDatumUserDefinedDlg again(1, nullptr);
    // 12.6 is stored in full but shown as 13, and OK stores what is shown. Opening the dialog and
    // confirming it unchanged therefore turns 12.6 into 13.
    EXPECT_EQ(again.GetEdit(2)->text(), "13");
    Ok(again)->click();
    EXPECT_EQ(Stored(std::string(kDatumKey) + "1")["DefinedCoorDatumDx"], "1:13.000000");
    CCoorDatumUserDefinedDlg own(0, nullptr);
    // Mode 0 is the user's own ellipsoid, so here A and F can be edited.
    EXPECT_TRUE(own.GetEdit(0)->isEnabled());
    own.GetEdit(0)->setText("inf");
    // The number at the start of the text counts and the rest is dropped, giving 300.5.
    own.GetEdit(1)->setText("300.5 and more");
    Ok(own)->click();
    EXPECT_EQ(Stored(std::string(kDatumKey) + "0")["DefinedCoorDatumA"], "1:0.000000");
    EXPECT_EQ(Stored(std::string(kDatumKey) + "0")["DefinedCoorDatumF"], "1:300.500000000");
}

// The hemisphere lists give the signs: W -120.5 opens as "W" 120.5 and stores the same again;
// a negative number is refused; the scale keeps seven decimals.
TEST_F(TrackDialogsTest, FormatDialogTakesSignsFromTheHemispheres) {
    Opt_SetDefinedCoorFormat(-120.5, 0, 0, 0, 0.9996);
    {
        CCoorFormatUserDefinedDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetMeridianSide()->currentText(), "W");
        EXPECT_EQ(dialog.GetEdit(CCoorFormatUserDefinedDlg::kMeridian)->text(), "120.500000");
        EXPECT_EQ(dialog.GetEdit(CCoorFormatUserDefinedDlg::kScale)->text(), "0.9996000");
        // Refused although it is a valid number, since the sign belongs to the hemisphere list.
        dialog.GetEdit(CCoorFormatUserDefinedDlg::kStartLat)->setText("-3");
        Ok(dialog)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], "Can not be negative.");
        // A refused OK stores nothing: the latitude is still the 0 set at the start of the test.
        EXPECT_EQ(Stored()["DefinedCoorFormatStartLat"], "1:0.000000");
        dialog.GetLatitudeSide()->setCurrentIndex(dialog.GetLatitudeSide()->findText("S"));
        // With "S" chosen, 3 is stored as -3.
        dialog.GetEdit(CCoorFormatUserDefinedDlg::kStartLat)->setText("3");
        Ok(dialog)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    auto stored = Stored();
    // The meridian was never edited: it went from -120.5 to "W" 120.5 and back without loss.
    EXPECT_EQ(stored["DefinedCoorFormatCentralMeridian"], "1:-120.500000");
    EXPECT_EQ(stored["DefinedCoorFormatStartLat"], "1:-3.000000");
    EXPECT_EQ(stored["DefinedCoorFormatScale"], "1:0.9996000");
}
