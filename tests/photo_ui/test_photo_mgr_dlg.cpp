// The "Photo View" pane over a real photo library of three generated photos.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <type_traits>
#include <vector>

#include "app/ui/tab_page_wnds.h"
#include "photo/ui/photo_list_wnd.h"
#include "photo/ui/photo_mgr_dlg.h"
#include "tests/app/every_event.h"
#include "tests/photo_ui/three_photos_fixture.h"

namespace {

// The codes the pane fires, with the operations of its photo changes and its chosen photos.
class PaneBus {
  public:
    std::vector<int32_t> codes;
    std::vector<int32_t> photoChanges;
    std::vector<CPhoto*> chosen;

    template <class Event>
    void Record(const Event& event) {
        codes.push_back(Event::kCode);
        if constexpr (std::is_same_v<Event, EvtPhotoChange>) {
            photoChanges.push_back(event.operation);
        } else if constexpr (std::is_same_v<Event, EvtPhotoSelect>) {
            chosen.push_back(event.photo);
        }
    }

  private:
    EveryProgramEvent<PaneBus> m_events{this};
};

using PhotoMgrDlgTest = phototest::ThreePhotosTest;

TEST_F(PhotoMgrDlgTest, StepsThroughThePhotosInTimeOrder) {
    CPhotoMgrDlg pane(*library);
    pane.Reload(false);
    EXPECT_EQ(library->GetCurPhoto(), photos[0]);
    EXPECT_EQ(pane.GetNameLabel()->text(), "p0.jpg");
    EXPECT_FALSE(pane.GetPrevButton()->isEnabled());
    EXPECT_TRUE(pane.GetNextButton()->isEnabled());
    PaneBus bus;
    pane.GetNextButton()->click();
    pane.GetNextButton()->click();
    EXPECT_EQ(library->GetCurPhoto(), photos[2]);
    EXPECT_EQ(bus.chosen, (std::vector<CPhoto*>{photos[1], photos[2]}));
    EXPECT_TRUE(pane.GetPrevButton()->isEnabled());
    EXPECT_FALSE(pane.GetNextButton()->isEnabled());
    EXPECT_FALSE(pane.GetDateLabel()->text().isEmpty());
    // Without a photo everything is off and empty.
    pane.ShowPhoto(nullptr, false);
    for (QPushButton* button :
         {pane.GetPrevButton(), pane.GetNextButton(), pane.GetRotateLeftButton(),
          pane.GetRotateRightButton(), pane.GetRemoveButton()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(pane.GetNameLabel()->text().isEmpty());
}

TEST_F(PhotoMgrDlgTest, AStoredCommentIsStoredOnceAfterTheLastKey) {
    CPhotoMgrDlg pane(*library);
    pane.ShowPhoto(photos[1], false);
    PaneBus bus;
    // Control characters and a long text are stored as typed.
    const QString typed =
        QString::fromStdU16String(u"Au\tbord\u0001 ") + QString(100000, QChar(u'x'));
    pane.GetCommentEdit()->setPlainText(typed);
    EXPECT_TRUE(pane.IsCommentTimerActive());
    EXPECT_EQ(photos[1]->GetComment(), u"");
    pane.OnTimer();
    EXPECT_FALSE(pane.IsCommentTimerActive());
    EXPECT_EQ(photos[1]->GetComment(), typed.toStdU16String());
    EXPECT_EQ(bus.codes, std::vector<int32_t>{kEvtDBModified});
    // The same text again stores and fires nothing.
    pane.GetCommentEdit()->setPlainText(typed);
    pane.OnTimer();
    EXPECT_EQ(bus.codes.size(), 1u);
    // Stepping shows the next photo's own (empty) comment.
    pane.GetNextButton()->click();
    EXPECT_TRUE(pane.GetCommentEdit()->toPlainText().isEmpty());
}

// A comment still being typed belongs to the photo it was typed for, whatever is chosen
// before its timer runs out.
TEST_F(PhotoMgrDlgTest, ACommentBeingTypedStaysWithItsPhoto) {
    CPhotoMgrDlg pane(*library);
    pane.Reload(false);
    ASSERT_EQ(library->GetCurPhoto(), photos[0]);
    pane.GetCommentEdit()->setPlainText("Summit");
    pane.GetNextButton()->click();
    EXPECT_EQ(photos[0]->GetComment(), u"Summit");
    EXPECT_EQ(photos[1]->GetComment(), u"");
    // Another pane chooses a photo while the typing goes on; the timer stores nothing there.
    pane.GetCommentEdit()->setPlainText("Hut");
    library->SetCurPhoto(photos[2]);
    pane.OnTimer();
    EXPECT_EQ(photos[1]->GetComment(), u"Hut");
    EXPECT_EQ(photos[2]->GetComment(), u"");
}

TEST_F(PhotoMgrDlgTest, RotatingDropsTheThumbnailAndAnnouncesAnAlteredPhoto) {
    CPhotoMgrDlg pane(*library);
    pane.resize(500, 520);
    pane.ShowPhoto(photos[1], false);
    pane.GetStrip()->grab();
    EXPECT_EQ(pane.GetStrip()->ThumbnailCount(), 3u);
    PaneBus bus;
    pane.GetRotateRightButton()->click();
    EXPECT_EQ(bus.photoChanges, std::vector<int32_t>{2});
    EXPECT_EQ(pane.GetStrip()->ThumbnailCount(), 2u);
    EXPECT_NE(photos[1]->GetPath(), photos[1]->GetOrgPath());
    EXPECT_EQ(library->GetCurPhoto(), photos[1]);
}

TEST_F(PhotoMgrDlgTest, AHiddenPageOnlyNotesAndCatchesUpWhenChosen) {
    CTabPageWnds tabs;
    tabs.addTab(new QWidget, "Track List");
    auto* border = new QFrame(&tabs);
    auto* pane = dynamic_cast<CPhotoMgrDlg*>(CPhotoMgrDlg::Factory(*library)(&tabs, border));
    ASSERT_NE(pane, nullptr);
    (new QVBoxLayout(border))->addWidget(pane);
    tabs.addTab(border, "Photo View");
    tabs.setCurrentIndex(1);
    EXPECT_EQ(pane->GetNameLabel()->text(), "p0.jpg");
    tabs.setCurrentIndex(0);
    EXPECT_FALSE(pane->IsActivePage());
    // Hidden, the pane empties itself and notes the reload; the photo's turn comes later.
    library->SetCurPhoto(photos[1]);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectChange{});
    EXPECT_TRUE(pane->GetNameLabel()->text().isEmpty());
    tabs.setCurrentIndex(1);
    EXPECT_EQ(pane->GetNameLabel()->text(), "p1.jpg");
    // A placemark without a photo changes nothing; nothing chosen shows the current photo.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtObjectSelect{nullptr, true});
    EXPECT_EQ(library->GetCurPhoto(), photos[1]);
}

}  // namespace
