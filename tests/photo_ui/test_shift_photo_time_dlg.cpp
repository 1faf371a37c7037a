// The time shift dialog: what its edits and buttons give, and the shift it starts, read back
// from the photo files by exiftool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <string>

#include "app/cmd_registry.h"
#include "app/photo_cmd_object.h"
#include "photo/ui/shift_photo_time_dlg.h"
#include "tests/photo_ui/three_photos_fixture.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

// The helpers find the dialog's widgets by object name, a number written as text. findChild gives
// null for a name or type that does not match, so these strings have to follow the dialog's own
// ids.
class ShiftPhotoTimeDlgTest : public phototest::ShellPhotosTest {
  protected:
    static QLineEdit* Edit(QDialog& dialog, const char* id) {
        return dialog.findChild<QLineEdit*>(id);
    }
    static QRadioButton* Radio(QDialog& dialog, const char* id) {
        return dialog.findChild<QRadioButton*>(id);
    }
    // Takes the period in the order days, hours, minutes, seconds for the edits 1159 to 1162. Only
    // texts are set here, so the dialog still has to be closed by one of its buttons.
    static void Fill(QDialog& dialog, const char* days, const char* hours, const char* minutes,
                     const char* seconds) {
        Edit(dialog, "1159")->setText(days);
        Edit(dialog, "1160")->setText(hours);
        Edit(dialog, "1161")->setText(minutes);
        Edit(dialog, "1162")->setText(seconds);
    }
};

TEST_F(ShiftPhotoTimeDlgTest, EditTextsBecomeValuesOnOk) {
    CShiftPhotoTimeDlg dialog(*library);
    EXPECT_EQ(dialog.windowTitle(), "Shifting photo time...");
    EXPECT_EQ(Edit(dialog, "1160")->text(), "0");
    EXPECT_TRUE(Radio(dialog, "1157")->isChecked());
    // One text for each way of reading: "abc" has no number and gives 0, "36" stays 36 hours
    // without carrying into days, "-5" keeps its sign, and "12min" gives the number it starts
    // with.
    Fill(dialog, "abc", "36", "-5", "12min");
    Radio(dialog, "1158")->click();
    EXPECT_FALSE(Radio(dialog, "1157")->isChecked());
    // Nothing is read before OK.
    EXPECT_EQ(dialog.GetHours(), 0);
    // Button "1" is OK: it accepts the dialog and only then turns the texts into values.
    dialog.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.GetAddTime());
    EXPECT_EQ(dialog.GetDays(), 0);
    EXPECT_EQ(dialog.GetHours(), 36);
    EXPECT_EQ(dialog.GetMinutes(), -5);
    EXPECT_EQ(dialog.GetSeconds(), 12);
    // A number too long for the values cannot be typed.
    Edit(dialog, "1159")->setText("99999999999");
    // The edit cuts eleven nines to nine, even when the text is set by code. 999999999 still fits
    // an int of 32 bits, ten nines would not.
    EXPECT_EQ(Edit(dialog, "1159")->text(), "999999999");
}

TEST_F(ShiftPhotoTimeDlgTest, TheCameraListServesTheByCameraRuleOnly) {
    {
        // No photo names its camera: an empty list, still the default rule.
        CShiftPhotoTimeDlg dialog(*library);
        QComboBox* cameras = dialog.findChild<QComboBox*>("1232");
        EXPECT_EQ(cameras->count(), 0);
        EXPECT_TRUE(Radio(dialog, "1268")->isChecked());
        EXPECT_TRUE(cameras->isEnabled());
        dialog.findChild<QPushButton*>("1")->click();
        EXPECT_EQ(dialog.GetRule(), kShiftPhotosOfCamera);
        EXPECT_EQ(dialog.GetCamera(), u"");
    }
    // The second dialog is built after these two photos are added, so its list can show them. The
    // fixture's three photos name no camera and add no entry, hence a count of 2.
    ASSERT_NE(AddPhoto(PhotoFile("a.jpg", phototest::At(5), {"-Model=Cam A"})), nullptr);
    ASSERT_NE(AddPhoto(PhotoFile("b.jpg", phototest::At(6), {"-Model=Cam B"})), nullptr);
    CShiftPhotoTimeDlg dialog(*library);
    QComboBox* cameras = dialog.findChild<QComboBox*>("1232");
    ASSERT_EQ(cameras->count(), 2);
    EXPECT_EQ(cameras->currentText(), "Cam A");
    // The three rules exclude each other, and the camera list is enabled only while 1268 is
    // checked. Going through both other rules shows that each of them disables it.
    Radio(dialog, "1337")->click();
    EXPECT_FALSE(cameras->isEnabled());
    EXPECT_FALSE(Radio(dialog, "1268")->isChecked());
    Radio(dialog, "1267")->click();
    EXPECT_FALSE(cameras->isEnabled());
    EXPECT_FALSE(Radio(dialog, "1337")->isChecked());
    Radio(dialog, "1268")->click();
    EXPECT_TRUE(cameras->isEnabled());
    cameras->setCurrentIndex(1);
    dialog.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(dialog.GetRule(), kShiftPhotosOfCamera);
    EXPECT_EQ(dialog.GetCamera(), u"Cam B");
}

// OK hands the period to the program's command, which records it and moves the times in the
// files; Cancel moves nothing.
TEST_F(ShiftPhotoTimeDlgTest, OkShiftsThePhotosThroughTheCommand) {
    // The log is opened before any command runs, so that the shift started below is written to it.
    testsupport::TempFolder records;
    cmdRegistry_C::Instance().OpenLogFiles(phototest::U16(records.File("record.cmd")).c_str(),
                                           nullptr);
    const std::string path = testsupport::N(photos[0]->GetOrgPath());
    const std::string before = phototest::Tag(path, "DateTimeOriginal");

    // The fill function is handed over before the command starts, because the command shows the
    // dialog modally and goes on only when a button has closed it.
    auto run = [this](const std::function<void(CShiftPhotoTimeDlg&)>& fill) {
        testsupport::WhenModal<CShiftPhotoTimeDlg>(fill);
        OnShiftPhotoTime(*library, nullptr);
    };
    // The cancelled run enters a real period of an hour and a half, so an unchanged time proves
    // that button "2" dropped it.
    run([](CShiftPhotoTimeDlg& dialog) {
        Fill(dialog, "0", "1", "30", "0");
        dialog.findChild<QPushButton*>("2")->click();
    });
    EXPECT_EQ(phototest::Tag(path, "DateTimeOriginal"), before);
    run([](CShiftPhotoTimeDlg& dialog) {
        Fill(dialog, "0", "1", "30", "0");
        // 1158 subtracts the period and 1337 takes all photos; both choices come back in the
        // record as the leading "-" and as "allPhotos".
        Radio(dialog, "1158")->click();
        Radio(dialog, "1337")->click();
        dialog.findChild<QPushButton*>("1")->click();
    });
    EXPECT_EQ(before, "2011:07:01 10:00:00");
    // The photos were shot at 10:00, 10:01 and 10:02, and each loses 1:30: 10:02 becomes 08:32.
    const char* const shifted[] = {"2011:07:01 08:30:00", "2011:07:01 08:31:00",
                                   "2011:07:01 08:32:00"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(phototest::Tag(testsupport::N(photos[i]->GetOrgPath()), "DateTimeOriginal"),
                  shifted[i]);
    const std::string record = testsupport::ReadBytes(records.File("record.cmd"));
    std::u16string text;
    // The record holds two bytes a character, low byte first, after two leading bytes that are
    // skipped. The casts to uint8_t keep a byte above 127 from becoming negative and spoiling the
    // other half.
    for (size_t i = 2; i + 1 < record.size(); i += 2)
        text += char16_t(uint8_t(record[i]) | uint8_t(record[i + 1]) << 8);
    // The period is written as sign, days, hours, minutes and seconds, parted by colons.
    EXPECT_NE(text.find(u"\"timePeriod\" : \"-:0:1:30:0\""), std::u16string::npos);
    EXPECT_NE(text.find(u"\"shiftPhotoRule\" : \"allPhotos\""), std::u16string::npos);
}

}  // namespace
