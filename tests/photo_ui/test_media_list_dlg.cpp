// The media pane standing alone and as a page of the tab container, with real player pages.
#include <gtest/gtest.h>

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <type_traits>
#include <vector>

#include "app/options_store.h"
#include "app/ui/tab_page_wnds.h"
#include "base/x_message_box_params.h"
#include "photo/file_records.h"
#include "photo/media_file.h"
#include "photo/ui/media_grid_list_wnd.h"
#include "photo/ui/media_list_dlg.h"
#include "photo/ui/media_player_html_ctrl.h"
#include "photo/ui/media_prop_grid_wnd.h"
#include "store/objects/store_creators.h"
#include "store/projects/project_db.h"
#include "tests/app/every_event.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/photo_ui/media_fixtures.h"

namespace {

using mediatest::kWaitMs;
using mediatest::PageName;
using testsupport::WaitFor;

// Records the events of the program bus.
class BusRecorder {
  public:
    int32_t Key() const { return m_events.Get(); }

    // Gets an entry for each event that reaches Record, in order of arrival. The two lists below
    // get an entry only for their own event type.
    std::vector<int32_t> codes;
    std::vector<int32_t> mediaChanges;
    // These are plain pointers that own nothing. Once the library drops a file its entry here
    // dangles, so compare entries only while the file still lives.
    std::vector<CMediaFile*> chosen;

    // The choice is made at compile time for each event type. An ordinary if would not build,
    // because the body would then ask every event for operation and media, which belong to
    // particular types.
    template <class Event>
    void Record(const Event& event) {
        codes.push_back(Event::kCode);
        if constexpr (std::is_same_v<Event, EvtMediaChange>) {
            mediaChanges.push_back(event.operation);
        } else if constexpr (std::is_same_v<Event, EvtMediaSelect>) {
            chosen.push_back(event.media);
        }
    }

  private:
    // Declared last so that the lists above exist before the first event can arrive and outlive
    // the subscription. It is given this, so a recorder has to stay at one address while it
    // listens.
    EveryProgramEvent<BusRecorder> m_events{this};
};

class MediaListTest : public mediatest::MediaUiTest {
  protected:
    // The base goes first, since it sets up the resources and the workspace. The unit is set anew
    // for each test because it is a program-wide option that one of the tests changes; 1 gives
    // decimal degrees such as 47.250000.
    void SetUp() override {
        MediaUiTest::SetUp();
        Opt_SetLatLongUnit(1);
        ASSERT_TRUE(wivProjectDB_Open(&db, platform::FromUtf8(File("project.poi")).c_str()));
    }
    // Writes the sound before the library gets its path, so the entry stands for a real file. At
    // the default second that is 8000 samples of 2 bytes behind a 44-byte header, 16044 bytes. The
    // assertion inside WriteWav leaves only WriteWav, so after a failed write the file is still
    // added.
    CMediaFile* AddWav(const std::string& name, double seconds = 1.0) {
        mediatest::WriteWav(File(name), seconds);
        return library.Add(File(name), db.GetStore());
    }
    // Files added before this call are in the grid when it returns, but the player has no page
    // until Reload or ShowMedia. The pane is shown because the tests click on it. It refers to the
    // fixture's library, so the caller's pointer must go first, as a local of the test does.
    std::unique_ptr<CMediaListDlg> Pane() {
        auto pane = std::make_unique<CMediaListDlg>(library);
        pane->resize(640, 520);
        pane->show();
        return pane;
    }
    static QStringList Titles(const QTableWidget& grid, Qt::Orientation side) {
        QStringList titles;
        const int n = side == Qt::Horizontal ? grid.columnCount() : grid.rowCount();
        for (int i = 0; i < n; ++i) {
            // A header without an item becomes an empty string instead of being skipped, so that
            // each title keeps its position in the list.
            const QTableWidgetItem* item =
                side == Qt::Horizontal ? grid.horizontalHeaderItem(i) : grid.verticalHeaderItem(i);
            titles << (item ? item->text() : QString());
        }
        return titles;
    }
    // Every cell of the row must have an item: item() gives null for an unset cell or a row out of
    // range. Check the row count first where it is in doubt.
    static QStringList Row(const QTableWidget& grid, int row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.item(row, column)->text();
        return cells;
    }
    // The order is name, date and time, video size, duration. Callers therefore take mid(0, 1) for
    // the name alone and mid(2) for what the page reports.
    static QStringList Values(const CMediaPropGridWnd& grid) {
        QStringList values;
        for (int row = 0; row < CMediaPropGridWnd::kRowCount; ++row) values << grid.GetValue(row);
        return values;
    }
    // A click on the row, as the user makes it.
    static void Click(CMediaGridListWnd& grid, int row, Qt::KeyboardModifiers keys = {}) {
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the grid itself. The row must be in view, or there is no cell to hit.
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, cell.center());
    }

    // Stands before the library so that it is destroyed after it: the media files are made with
    // this database's store.
    wivProjectDB db;
    mediatest::FakeMediaLibrary library;
};

TEST_F(MediaListTest, ListsTheFilesInFiveColumnsWithTheirPlacemarks) {
    CMediaFile* bound = AddWav("tone.wav");
    wivPoint mapPos;
    wivPoint_Set(mapPos, 0, 0);
    wivGeoPos pos;
    // Longitude comes first here, while the grid shows latitude first: 8.5 and 47.25 come back as
    // 47.250000 and 8.500000.
    wivGeoPos_Set(pos, 8.5, 47.25, 400);
    bound->SetBoundObject(
        wivStore_CreatePOI(db.GetStore(), u"Hut", mapPos, pos, 0, nullptr, nullptr));
    ASSERT_TRUE(testsupport::WriteBytes(File("clip.avi"), "RIFF"));
    CMediaFile* loose = library.Add(File("clip.avi"), db.GetStore());
    // Set before the pane is made, so that the property grid has to follow the current file rather
    // than the first one.
    library.current = loose;

    const auto pane = Pane();
    const CMediaGridListWnd& grid = *pane->GetGrid();
    EXPECT_EQ(Titles(grid, Qt::Horizontal),
              (QStringList{"Name", "Date", "Place Mark", "Latitude", "Longitude"}));
    ASSERT_EQ(grid.rowCount(), 2);
    const QString boundDate =
        QString::fromStdU16String(bound->GetDateText() + u" " + bound->GetTimeText());
    EXPECT_EQ(Row(grid, 0),
              (QStringList{"tone.wav", boundDate, "Hut", "47.250000\u00B0", "8.500000\u00B0"}));
    EXPECT_EQ(Row(grid, 1).mid(2), (QStringList{"", "", ""}));
    // The property grid shows the current file; the player waits for the page to be shown.
    EXPECT_EQ(Titles(*pane->GetPropGrid(), Qt::Vertical),
              (QStringList{"Name", "Date/Time", "Video Size", "Duration"}));
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(0, 1), QStringList{"clip.avi"});
    EXPECT_EQ(PageName(*pane->GetPlayer()), "");
    EXPECT_EQ(pane->GetFullScreenButton()->toolTip(), "Full Screen");
    EXPECT_EQ(pane->GetRemoveButton()->toolTip(), "Remove selected item(s)");

    // The other unit of the option, once the list is filled again.
    Opt_SetLatLongUnit(0);
    // The option alone does not redraw the cells; this event does, before Fire returns. The
    // quarter degree of 47.25 becomes 15 minutes and the half of 8.5 becomes 30.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtUnitChange{});
    EXPECT_EQ(Row(grid, 0).mid(3), (QStringList{"47\u00B015'0\"N", "8\u00B030'0\"E"}));
}

TEST_F(MediaListTest, AVideoReportsItsSizeAndDurationIntoTheGrid) {
    mediatest::MakeVideo(File("clip.mpg"), 160, 120);
    CMediaFile* video = library.Add(File("clip.mpg"), db.GetStore());
    AddWav("tone.wav", 2.0);
    const auto pane = Pane();
    // No file is current yet, so the reload has to pick the first one, the video.
    pane->Reload(false);
    EXPECT_EQ(library.current, video);
    // Size and duration come from the page once the engine has read the video, hence the wait.
    // MakeVideo draws 24 frames at 12 a second, which gives 00:02.
    ASSERT_TRUE(WaitFor([&] { return !pane->GetPropGrid()->GetValue(2).isEmpty(); }, kWaitMs));
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(2), (QStringList{"160 x 120", "00:02"}));
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(0, 1), QStringList{"clip.mpg"});

    // Choosing the file shown already writes no page and keeps what the page reported.
    const std::vector<std::string> written = PageFiles();
    Click(*pane->GetGrid(), 0);
    EXPECT_EQ(PageFiles(), written);
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(2), (QStringList{"160 x 120", "00:02"}));

    // Choosing the sound: its row is announced, its page loads, and its report sets nothing.
    BusRecorder bus;
    QStringList texts;
    // The sound's report leaves the grid unchanged, so there is nothing in the grid to wait for;
    // the page's own message is watched instead. The connection is made before the click so that
    // the report cannot be missed.
    QObject::connect(pane->GetPlayer(), &CWebBrowser2::pageCommand, pane.get(),
                     [&](const QString& text) { texts << text; });
    Click(*pane->GetGrid(), 1);
    EXPECT_EQ(bus.chosen, std::vector<CMediaFile*>{library.files[1].get()});
    EXPECT_EQ(library.current, library.files[1].get());
    ASSERT_TRUE(WaitFor([&] { return texts.contains("cmd#updateMediaInfo##00:02"); }, kWaitMs));
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(0, 1), QStringList{"tone.wav"});
    // Even the duration stays empty, although the message just received carried 00:02.
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(2), (QStringList{"", ""}));
}

TEST_F(MediaListTest, FullScreenIsOffForMovAndMp4) {
    struct Case {
        const char* name;
        bool fullScreen;
    };
    // The capitals in b.MP4 check that the ending is compared without regard to case. All five
    // files hold the same single byte, so only the name can make the difference.
    const Case cases[] = {
        {"a.mov", false}, {"b.MP4", false}, {"c.wmv", true}, {"d.avi", true}, {"e.wav", true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::WriteBytes(File(c.name), "x"));
        library.Add(File(c.name), db.GetStore());
    }
    const auto pane = Pane();
    mediatest::PageLoads loads(*pane->GetPlayer());
    for (size_t i = 0; i < library.files.size(); ++i) {
        pane->ShowMedia(library.files[i].get(), false);
        EXPECT_EQ(pane->GetFullScreenButton()->isEnabled(), cases[i].fullScreen) << cases[i].name;
        EXPECT_TRUE(pane->GetRemoveButton()->isEnabled()) << cases[i].name;
    }
    pane->ShowMedia(nullptr, false);
    EXPECT_FALSE(pane->GetFullScreenButton()->isEnabled());
    EXPECT_FALSE(pane->GetRemoveButton()->isEnabled());
    // This page belongs to the state without a file, so the wait ends with the load caused by the
    // null above and not with one of the five before it.
    ASSERT_TRUE(loads.WaitFor("mediaPlayerInit"));
}

TEST_F(MediaListTest, TheFullScreenButtonShowsTheVideoOnTheWholeScreen) {
    mediatest::MakeVideo(File("clip.avi"), 96, 64);
    library.Add(File("clip.avi"), db.GetStore());
    const auto pane = Pane();
    pane->Reload(false);
    // The reported size shows that the page has the video before full screen is asked for.
    ASSERT_TRUE(WaitFor([&] { return pane->GetPropGrid()->GetValue(2) == "96 x 64"; }, kWaitMs));
    QTest::mouseClick(pane->GetFullScreenButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return pane->GetPlayer()->IsFullScreen(); }, kWaitMs));
}

TEST_F(MediaListTest, RemovingAsksEvenForOneFile) {
    AddWav("a.wav");
    AddWav("b.wav");
    AddWav("c.wav");
    const auto pane = Pane();
    mediatest::PageLoads loads(*pane->GetPlayer());
    pane->Reload(false);
    ScriptedPrompts prompts;
    BusRecorder bus;

    // Nothing selected: nothing asked.
    pane->GetGrid()->clearSelection();
    QTest::mouseClick(pane->GetRemoveButton(), Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.empty());

    Click(*pane->GetGrid(), 1);
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    prompts.answers = {kXmbIdNo};
    QTest::mouseClick(pane->GetRemoveButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Are you sure you want to delete selection(s)?");
    EXPECT_EQ(prompts.styles[0], static_cast<uint32_t>(kXmbYesNo | kXmbIconQuestion));
    EXPECT_EQ(library.files.size(), 3u);
    EXPECT_TRUE(bus.mediaChanges.empty());

    prompts.answers = {kXmbIdYes};
    // No new click on the grid is needed: the selection outlived the No, so row 1, b.wav, goes and
    // c.wav moves up into its place.
    QTest::mouseClick(pane->GetRemoveButton(), Qt::LeftButton);
    ASSERT_EQ(library.files.size(), 2u);
    EXPECT_EQ(pane->GetGrid()->rowCount(), 2);
    EXPECT_EQ(pane->GetGrid()->item(1, 0)->text(), "c.wav");
    EXPECT_EQ(bus.mediaChanges, std::vector<int32_t>{1});

    // Two at once: asked once, both go.
    Click(*pane->GetGrid(), 0);
    Click(*pane->GetGrid(), 1, Qt::ControlModifier);
    std::vector<CMediaFile*> selected;
    EXPECT_EQ(MediaGrid_GetSelectedItems(*pane->GetGrid(), selected), 2);
    prompts.answers = {kXmbIdYes};
    QTest::mouseClick(pane->GetRemoveButton(), Qt::LeftButton);
    // The messages are never cleared in this test: the No, the Yes and this single question for
    // two files make three.
    EXPECT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(library.files.empty());
    EXPECT_EQ(pane->GetGrid()->rowCount(), 0);
    EXPECT_FALSE(pane->GetRemoveButton()->isEnabled());
    ASSERT_TRUE(loads.WaitFor("mediaPlayerInit"));
}

TEST_F(MediaListTest, AHiddenPageOnlyNotesAndReloadsOnceWhenOpened) {
    AddWav("a.wav");
    CTabPageWnds tabs;
    // addTab makes the container the owner, so nothing here deletes the widget.
    auto* other = new QWidget;
    tabs.addTab(other, "Photo List");
    // As the main window makes its page: the pane inside a border that is the page.
    auto* border = new QFrame(&tabs);
    auto* pane = dynamic_cast<CMediaListDlg*>(CMediaListDlg::Factory(library)(&tabs, border));
    ASSERT_NE(pane, nullptr);
    (new QVBoxLayout(border))->addWidget(pane);
    tabs.addTab(border, "Media List");
    mediatest::PageLoads loads(*pane->GetPlayer());
    tabs.resize(640, 520);
    tabs.show();
    tabs.setCurrentIndex(0);
    EXPECT_FALSE(pane->IsActivePage());

    // Taken after the tabs are shown, so that fills made while setting up do not count. Three
    // events follow, yet opening the page may add only one.
    const int filled = library.counted;
    AddWav("b.wav");
    for (int i = 0; i < 3; ++i)
        CEventTrigger::Instance().Fire(kAnonymousSender, EvtMediaChange{kMediaAdded});
    EXPECT_EQ(library.counted, filled);
    // The hidden list holds no files that may go meanwhile.
    EXPECT_EQ(pane->GetGrid()->rowCount(), 0);
    EXPECT_EQ(PageName(*pane->GetPlayer()), "");

    tabs.setCurrentIndex(1);
    EXPECT_TRUE(pane->IsActivePage());
    EXPECT_EQ(library.counted, filled + 1);
    EXPECT_EQ(pane->GetGrid()->rowCount(), 2);
    ASSERT_TRUE(loads.WaitFor("MediaPlayerTemp"));
    // Focus coming to a page that is already open must not fill the list again.
    pane->setFocus();
    EXPECT_EQ(library.counted, filled + 1);
}

TEST_F(MediaListTest, FollowsTheProjectAndTheChosenPlacemark) {
    CMediaFile* first = AddWav("a.wav");
    CMediaFile* second = AddWav("b.wav");
    const auto pane = Pane();
    mediatest::PageLoads loads(*pane->GetPlayer());
    pane->Reload(false);
    ASSERT_TRUE(loads.WaitFor("MediaPlayerTemp"));
    EXPECT_EQ(pane->GetPlayer()->GetLoadedMediaPath(), first->GetPath());

    // A placemark chosen elsewhere shows its media file.
    wivPoint mapPos;
    wivPoint_Set(mapPos, 0, 0);
    wivGeoPos pos;
    wivGeoPos_Set(pos, 8.5, 47.25, 400);
    wivPOI_C* hut = wivStore_CreatePOI(db.GetStore(), u"Hut", mapPos, pos, 0, nullptr, nullptr);
    // The event below names only the placemark, so the pane has to find the file through this
    // link.
    FileObj_TagTo(second->GetFileRecord(), hut, false);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtObjectSelect{hut, true});
    EXPECT_EQ(pane->GetPlayer()->GetLoadedMediaPath(), second->GetPath());
    EXPECT_EQ(pane->GetGrid()->GetFocusedMedia(), second);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtObjectSelect{nullptr, false});
    EXPECT_EQ(library.current, second);

    // A project without media files, then one whose first file is the one shown before.
    const std::string path = File("b.wav");
    // Destroys the files that first and second point to; neither may be used from here on. The
    // event follows at once, so the pane lets go of them before the event loop runs again.
    library.Clear();
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectChange{});
    EXPECT_EQ(pane->GetGrid()->rowCount(), 0);
    EXPECT_EQ(Values(*pane->GetPropGrid()), (QStringList{"", "", "", ""}));
    ASSERT_TRUE(loads.WaitFor("mediaPlayerInit"));
    // A new object with the path of a file shown earlier: the pane has to load it afresh and not
    // take it for the one already on display.
    library.Add(path, db.GetStore());
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectChange{});
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(0, 1), QStringList{"b.wav"});
    EXPECT_EQ(pane->GetPlayer()->GetLoadedMediaPath(), platform::FromUtf8(path));
    ASSERT_TRUE(loads.WaitFor("MediaPlayerTemp"));
}

TEST_F(MediaListTest, AFileThatCannotPlayKeepsItsRowAndData) {
    ASSERT_TRUE(testsupport::WriteBytes(File("clip.wmv"), std::string(80, '\x30')));
    library.Add(File("clip.wmv"), db.GetStore());
    const auto pane = Pane();
    mediatest::PageLoads loads(*pane->GetPlayer());
    pane->Reload(false);
    ASSERT_TRUE(loads.WaitFor("MediaPlayerTemp"));
    // The loaded page is not enough: the engine finds out that it cannot play the file only
    // afterwards, so the text needs a wait of its own.
    ASSERT_TRUE(WaitFor(
        [&] { return mediatest::ShowsCannotPlay(*pane->GetPlayer(), File("clip.wmv")); }, kWaitMs));
    EXPECT_EQ(pane->GetGrid()->rowCount(), 1);
    EXPECT_EQ(Values(*pane->GetPropGrid()).mid(0, 1), QStringList{"clip.wmv"});
    // The button goes by the name's ending, not by whether the file plays, so it stays enabled for
    // a .wmv.
    EXPECT_TRUE(pane->GetFullScreenButton()->isEnabled());
    // Asking for full screen there does nothing.
    QTest::mouseClick(pane->GetFullScreenButton(), Qt::LeftButton);
    EXPECT_TRUE(mediatest::ShowsCannotPlay(*pane->GetPlayer(), File("clip.wmv")));
    EXPECT_FALSE(pane->GetPlayer()->IsFullScreen());
}

}  // namespace
