// The export fields dialog over the statistics table, run modally and answered through its check
// boxes and buttons: every opening starts with all the fields, power and load among them, OK
// exports the checked ones, Cancel nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "sportviews/ui/stat_export_filed_dlg.h"
#include "tests/sport/xlsx_reader.h"
#include "tests/sport_ui/stat_table_host.h"
#include "tests/support/fake_opener.h"

namespace sporttest {
namespace {

class StatExportDialogTest : public StatTableWndTest {
  protected:
    // Runs the dialog modally; answer acts on it once it is up. Its result.
    int Run(const std::function<void(CStatExportFiledDlg&)>& answer) {
        CStatExportFiledDlg dialog(table, host.get());
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<CStatExportFiledDlg*>(QApplication::activeModalWidget());
            // Makes sure the dialog is really up as the active modal window before the answer
            // touches its widgets.
            ASSERT_EQ(shown, &dialog);
            answer(dialog);
        });
        return dialog.exec();
    }
    // Sends a real mouse press and release to the button, so it has to be enabled to react.
    static void Click(CStatExportFiledDlg& dialog, const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

TEST_F(StatExportDialogTest, EveryOpeningShowsAllFieldsInTheUsersLanguage) {
    testsupport::FakeOpener opener;
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupMonth, 8);
    // The first opening clears every box before it cancels, so the second one shows that no choice
    // is carried over. The lists are declared inside the loop to start empty each time.
    for (int opening = 0; opening < 2; ++opening) {
        QStringList captions;
        QStringList ids;
        const int result = Run([&](CStatExportFiledDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Export Report...");
            EXPECT_EQ(dialog.findChild<QGroupBox*>("1343")->title(), "Select fields to export");
            for (int k = 0; k < kSportExportFieldCount; ++k) {
                EXPECT_TRUE(dialog.Field(k)->isChecked()) << opening << " " << k;
                captions << dialog.Field(k)->text();
                ids << dialog.Field(k)->objectName();
                dialog.Field(k)->setChecked(false);
            }
            Click(dialog, "2");
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(captions, (QStringList{"Distance",
                                         "Total Time",
                                         "Moving Time",
                                         "Average Speed",
                                         "Average Moving Speed",
                                         "Max Speed",
                                         "Total Calories",
                                         "Total Ascent",
                                         "Average Heart Rate",
                                         "Maximum Heart Rate",
                                         "Average Intensity",
                                         "Maximum Intensity",
                                         "Average Cadence",
                                         "Maximun Cadence",
                                         "Average Power",
                                         "Maximum Power",
                                         "Weighted Power",
                                         "Power Intensity",
                                         "Training Load",
                                         "Work",
                                         "Heart-Rate Load"}));
        // The ids do not follow the field order here: field 8 is 1329 and field 9 is 1328. Code
        // that wants a field by its index has to go through Field(k), not count ids upwards.
        EXPECT_EQ(ids.mid(7, 3), (QStringList{"1327", "1329", "1328"}));
        // From field 14 on come the seven power and load fields. mid(14) runs to the end of the
        // list, so an added field would fail here as well.
        EXPECT_EQ(ids.mid(14),
                  (QStringList{"1530", "1531", "1532", "1533", "1534", "1535", "1536"}));
    }
    // Cancel exports nothing.
    EXPECT_TRUE(opener.Calls().empty());
}

TEST_F(StatExportDialogTest, OkExportsTheCheckedFieldsOfTheTablesRows) {
    testsupport::FakeOpener opener;
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupMonth, 8);
    const int result = Run([&](CStatExportFiledDlg& dialog) {
        for (int k = 0; k < kSportExportFieldCount; ++k) {
            // A click toggles, so this clears the other boxes only because each one starts
            // checked. Distance, Max Speed, Power Intensity and Work remain.
            if (k != 0 && k != 5 && k != 17 && k != 19)
                QTest::mouseClick(dialog.Field(k), Qt::LeftButton);
        }
        Click(dialog, "1");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The export hands the file it wrote to the opener, whose first argument is the path read back
    // here.
    ASSERT_EQ(opener.Calls().size(), 1u);
    // The month's twelve rides: their intensity averaged, their work summed.
    EXPECT_EQ(ReadBack(opener.Calls()[0][0]),
              Line(1, 1, u"Date") + Line(1, 2, u"Distance") + Line(1, 3, u"Max Speed") +
                  Line(1, 4, u"Power Intensity") + Line(1, 5, u"Work") + Line(2, 1, u"2009/Mar") +
                  Line(2, 2, u"78.0 km") + Line(2, 3, u"32.00 km/h") + Line(2, 4, u"0.64") +
                  Line(2, 5, u"6480 kJ"));
    // With every box cleared the label column alone.
    Run([&](CStatExportFiledDlg& dialog) {
        for (int k = 0; k < kSportExportFieldCount; ++k) dialog.Field(k)->setChecked(false);
        Click(dialog, "1");
    });
    // OK with nothing checked is still an export, not a refusal. The opener keeps its earlier
    // call, so the new file is at index 1.
    ASSERT_EQ(opener.Calls().size(), 2u);
    EXPECT_EQ(ReadBack(opener.Calls()[1][0]), Line(1, 1, u"Date") + Line(2, 1, u"2009/Mar"));
}

}  // namespace
}  // namespace sporttest
