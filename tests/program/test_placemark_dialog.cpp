// The placemark property dialog in the running tracker, offscreen: what it shows of a placemark,
// what OK keeps and records, and the photos attached through it with their thumbnails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <string>

#include "app/options_store.h"
#include "app/photo_events.h"
#include "panels/ui/placemark_prop_dlg.h"
#include "store/objects/view_point.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"
#include "tests/base/text_test_util.h"
#include "tests/program/in_process_tracker.h"

namespace {

using apptest::InProcessTrackerTest;

class PhotoChanges : public CEventTrigger::Listener_A {
  public:
    PhotoChanges() : m_key(CEventTrigger::Instance().Register(this)) {}
    ~PhotoChanges() { CEventTrigger::Instance().Unregister(m_key); }
    void Hear(int32_t, int32_t code, const void*) override { count += code == kEvtPhotoChange; }
    int count = 0;

  private:
    int32_t m_key;
};

class PlacemarkDialogTest : public InProcessTrackerTest {
  protected:
    void StartWithPlacemark() {
        record = tmp_.File("session.cmd");
        Start({"-log:" + record});
        db = CProjectMgr::g_PrjMgr().GetActiveDB();
        ASSERT_NE(db, nullptr);
        // A type of its own, without a "Description" field.
        type = wivStore_CreateType(db->GetStore(), u"Sight", u"sight.png", nullptr, nullptr,
                                   kKindPOI, false);
        mill = wivPOI_Create(db, u"Mill", type, apptest::NoMapPos(),
                             apptest::Pos(8.5012, 46.9995, 420), nullptr, 0);
        ASSERT_NE(mill, nullptr);
    }
    template <class W>
    W* Child(QDialog& dialog, int id) {
        return dialog.findChild<W*>(QString::number(id));
    }
    void Ok(QDialog& dialog) { Child<QPushButton>(dialog, 1)->click(); }
    bool Recorded(const char16_t* command) {
        return testsupport::ReadBytes(record).find(texttest::Utf16LE(command)) != std::string::npos;
    }
    std::u16string Description() {
        return wivObj_GetValueByName(wivObj_GetType(mill), mill, u"Description");
    }

    std::string record;
    wivProjectDB* db = nullptr;
    wivType_C* type = nullptr;
    wivPOI_C* mill = nullptr;
};

// OK with an emptied name keeps the name and still records the command; a description gets the
// field made for it and is kept as typed, control characters and all.
TEST_F(PlacemarkDialogTest, OkKeepsANameAndTheDescriptionAsTyped) {
    StartWithPlacemark();
    std::u16string text;
    for (int i = 0; text.size() < 1000000; ++i)
        text += u"line\x01\x07\t" + std::u16string(1, u'a' + i % 26) + u"\n";
    {
        CPlacemarkPropDlg dialog(mill, nullptr);
        EXPECT_EQ(Child<QLineEdit>(dialog, CPlacemarkPropDlg::kNameId)->text(), "Mill");
        EXPECT_TRUE(Child<QPlainTextEdit>(dialog, CPlacemarkPropDlg::kDescriptionId)
                        ->toPlainText()
                        .isEmpty());
        Child<QLineEdit>(dialog, CPlacemarkPropDlg::kNameId)->clear();
        Child<QPlainTextEdit>(dialog, CPlacemarkPropDlg::kDescriptionId)
            ->setPlainText(QString::fromStdU16String(text));
        Ok(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(std::u16string(wivObj_GetName(mill)), u"Mill");
    EXPECT_TRUE(Recorded(u"objectProperty"));
    EXPECT_EQ(Description(), text);
    CPlacemarkPropDlg again(mill, nullptr);
    EXPECT_EQ(Child<QPlainTextEdit>(again, CPlacemarkPropDlg::kDescriptionId)->toPlainText(),
              QString::fromStdU16String(text));
}

// A placemark shown by a track's view point shows that track point's time and position.
TEST_F(PlacemarkDialogTest, AViewPointShowsTheFixOfItsTrackPoint) {
    StartWithPlacemark();
    {
        CPlacemarkPropDlg dialog(mill, nullptr);
        EXPECT_EQ(Child<QLabel>(dialog, CPlacemarkPropDlg::kDateTimeId)->text(), "-");
    }
    wivLine_C* line = apptest::AddTrack(db, u"Ridge", 8.6);
    wivWayPoint_C* wp = wivWayPoint_GetNext(wivLine_GetFirstWayPoint(line), kLevelNone);
    ASSERT_NE(wivVP_CreateAtWayPoint(db->GetStore(), u"Mill", type, line, mill, wp), nullptr);
    CPlacemarkPropDlg dialog(mill, nullptr);
    const wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
    EXPECT_EQ(Child<QLabel>(dialog, CPlacemarkPropDlg::kLatitudeId)->text().toStdU16String(),
              LatLongText(pos.lat, CCoordValue::kLatitude, g_LatLongUnit));
    EXPECT_EQ(Child<QLabel>(dialog, CPlacemarkPropDlg::kLongitudeId)->text().toStdU16String(),
              LatLongText(pos.lon, CCoordValue::kLongitude, g_LatLongUnit));
    EXPECT_NE(Child<QLabel>(dialog, CPlacemarkPropDlg::kDateTimeId)->text(), "-");
    EXPECT_TRUE(Child<QLabel>(dialog, CPlacemarkPropDlg::kAltitudeId)->text().startsWith("401"));
}

// Photos chosen in the file dialog are attached and recorded at once; the panes hear of it once,
// when the dialog closes, even by Cancel. A portrait photo sits centred between white bars.
TEST_F(PlacemarkDialogTest, AttachedPhotosShowAsCentredThumbnails) {
    StartWithPlacemark();
    const std::string photo = tmp_.File("portrait.jpg");
    QImage portrait(300, 600, QImage::Format_RGB32);
    portrait.fill(Qt::red);
    ASSERT_TRUE(portrait.save(QString::fromStdString(photo), "JPG"));
    prompts_.files = {QString::fromStdString(photo)};
    PhotoChanges changes;
    {
        CPlacemarkPropDlg dialog(mill, nullptr);
        Child<QToolButton>(dialog, CPlacemarkPropDlg::kAttachId)->click();
        EXPECT_TRUE(Recorded(u"attachPhoto"));
        EXPECT_EQ(changes.count, 0);
        ASSERT_EQ(dialog.PhotoModel()->rowCount(), 1);
        EXPECT_EQ(dialog.PhotoModel()->item(0)->text(), "portrait.jpg");
        EXPECT_FALSE(Child<QToolButton>(dialog, CPlacemarkPropDlg::kDetachId)->isEnabled());
        ASSERT_TRUE(testsupport::WaitFor([&] { return dialog.PendingThumbnails() == 0; }, 20000));
        const QImage thumb = dialog.PhotoModel()->item(0)->icon().pixmap(120, 90).toImage();
        ASSERT_EQ(thumb.size(), QSize(120, 90));
        // 45 pixels wide in the middle: 37 white columns on either side.
        for (int x : {2, 30, 88, 117})
            EXPECT_EQ(QColor(thumb.pixel(x, 45)), QColor(Qt::white)) << x;
        for (int x : {45, 60, 75}) EXPECT_GT(QColor(thumb.pixel(x, 45)).red(), 200) << x;
        for (int x : {45, 60, 75}) EXPECT_LT(QColor(thumb.pixel(x, 45)).green(), 60) << x;
        dialog.reject();
    }
    EXPECT_EQ(changes.count, 1);
}

// Five hundred photos attached at once: the attach returns with their thumbnails still to
// make, the event loop turns between the few made at a time, and in the end every photo has
// its thumbnail.
TEST_F(PlacemarkDialogTest, FiveHundredPhotosAttachWhileTheDialogAnswers) {
    StartWithPlacemark();
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const std::string first = tmp_.File("photo000.jpg");
    ASSERT_TRUE(picture.save(QString::fromStdString(first), "JPG"));
    const std::string bytes = testsupport::ReadBytes(first);
    prompts_.files.clear();
    for (int i = 0; i < 500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo%03d.jpg", i);
        const std::string path = tmp_.File(name);
        if (i > 0) testsupport::WriteBytes(path, bytes);
        prompts_.files.push_back(QString::fromStdString(path));
    }
    PhotoChanges changes;
    {
        CPlacemarkPropDlg dialog(mill, nullptr);
        dialog.show();
        Child<QToolButton>(dialog, CPlacemarkPropDlg::kAttachId)->click();
        EXPECT_TRUE(Recorded(u"attachPhoto"));
        ASSERT_EQ(dialog.PhotoModel()->rowCount(), 500);
        EXPECT_EQ(dialog.PendingThumbnails(), 500);
        // A turn of the event loop comes while most thumbnails are still to make.
        int pendingAtTurn = -1;
        QTimer::singleShot(0, &dialog, [&] { pendingAtTurn = dialog.PendingThumbnails(); });
        ASSERT_TRUE(testsupport::WaitFor([&] { return pendingAtTurn >= 0; }, 20000));
        EXPECT_GT(pendingAtTurn, 400);
        ASSERT_TRUE(testsupport::WaitFor([&] { return dialog.PendingThumbnails() == 0; }, 120000));
        for (int row : {0, 250, 499}) {
            const QImage thumb = dialog.PhotoModel()->item(row)->icon().pixmap(120, 90).toImage();
            ASSERT_EQ(thumb.size(), QSize(120, 90)) << row;
            EXPECT_LT(QColor(thumb.pixel(60, 45)).red(), 60) << row;
        }
        dialog.reject();
    }
    EXPECT_EQ(changes.count, 1);
}

// Files that are no pictures give a white thumbnail; a picture that says it is huge is decoded
// scaled, or not at all, without taking the process down.
TEST_F(PlacemarkDialogTest, BadPictureFilesGiveWhiteThumbnails) {
    StartWithPlacemark();
    const std::string text = tmp_.File("notes.jpg");
    testsupport::WriteBytes(text, "just some text\n");
    const std::string corrupt = tmp_.File("corrupt.jpg");
    testsupport::WriteBytes(corrupt, std::string("\xFF\xD8\xFF\xE0", 4) + std::string(300, '\x55'));
    // A small JPEG whose frame header claims 30000 x 30000 pixels.
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const std::string huge = tmp_.File("huge.jpg");
    ASSERT_TRUE(small.save(QString::fromStdString(huge), "JPG"));
    std::string bytes = testsupport::ReadBytes(huge);
    const size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    bytes[sof + 5] = char(30000 >> 8), bytes[sof + 6] = char(30000 & 0xFF);
    bytes[sof + 7] = char(30000 >> 8), bytes[sof + 8] = char(30000 & 0xFF);
    testsupport::WriteBytes(huge, bytes);
    for (const std::string& path : {text, corrupt, huge}) {
        const QImage thumb = CPlacemarkPropDlg::Thumbnail(platform::FromUtf8(path));
        ASSERT_EQ(thumb.size(), QSize(120, 90)) << path;
        if (path != huge) {
            EXPECT_EQ(QColor(thumb.pixel(60, 45)), QColor(Qt::white)) << path;
        }
    }
}

// A placemark whose type record is gone cannot keep a description: OK says so and stays open.
TEST_F(PlacemarkDialogTest, APlacemarkWithoutItsTypeRefusesADescription) {
    StartWithPlacemark();
    mill->fTypeID = 987654;
    ASSERT_EQ(wivObj_GetType(mill), nullptr);
    CPlacemarkPropDlg dialog(mill, nullptr);
    dialog.show();
    Child<QPlainTextEdit>(dialog, CPlacemarkPropDlg::kDescriptionId)->setPlainText("Old wheel");
    Ok(dialog);
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(Recorded(u"objectProperty"));
    dialog.reject();
}

}  // namespace
