// The area map in the running tracker's main window, offscreen: clicks select and tell the other
// panes, the panes' events move and select on it, its page paints only while it is shown, it
// prints (Ctrl+P, preview, page set-up) and F6 moves the focus between it and the panels.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPrinter>
#include <QTest>
#include <utility>
#include <vector>

#include "app/app_link.h"
#include "app/app_options.h"
#include "app/photo_events.h"
#include "app/resource_ids.h"
#include "app/track_cmd_object.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/track_editor_pages.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "panels/ui/rename_dlg.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_list_dlg.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/ui/shift_photo_time_dlg.h"
#include "store/objects/map_record.h"
#include "store/objects/visual_style.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/pdf_page.h"
#include "webmap/map_viewport.h"

namespace {

using apptest::InProcessTrackerTest;

// The selection events the area map sends: code and object.
class SelectionEvents : public CEventTrigger::Listener_A {
  public:
    // The bus is handed this object's address, and the key it returns is what the destructor needs
    // to unregister. So an instance on a test's stack hears events exactly for as long as it
    // lives.
    SelectionEvents() : m_key(CEventTrigger::Instance().Register(this)) {}
    ~SelectionEvents() { CEventTrigger::Instance().Unregister(m_key); }
    void Hear(int32_t, int32_t code, const void* event) override {
        // The event arrives as an untyped pointer, and its code alone tells what it points to.
        // Both codes let through here are read as EvtObjectSelect, so a further code may be added
        // only if its event can be read that way too.
        if (code != kEvtObjectSelect && code != kEvtTrackSelect) return;
        const auto* select = static_cast<const EvtObjectSelect*>(event);
        heard.push_back({code, select->object, select->selected});
    }
    struct Heard {
        int32_t code;
        wivObject_C* object;
        bool flag;
    };
    std::vector<Heard> heard;

  private:
    int32_t m_key;
};

// Press and release are sent straight to the widget and handled before this returns, so a test can
// check the result on its next line. As in Qt's own events, the button state holds the left button
// on the press and none on the release.
void Click(QWidget& w, const QPoint& at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &event);
    }
}

class AreaMapWindowTest : public InProcessTrackerTest {
  protected:
    // The project's track "Ridge" and the placemark "Mill", read in and fitted as a device log
    // is, with the area map's page shown.
    void StartWithData() {
        Start();
        db = CProjectMgr::g_PrjMgr().GetActiveDB();
        ASSERT_NE(db, nullptr);
        line = apptest::AddTrack(db, u"Ridge", 8.5);
        mill = wivPOI_Create(db, u"Mill", apptest::TypeOfKind(db, kKindPOI), apptest::NoMapPos(),
                             apptest::Pos(8.5015, 47.0002, 400), nullptr, 0);
        ASSERT_NE(mill, nullptr);
        // The track and the placemark were put into the database directly, so this event is what
        // tells the panes about them. It comes before the view is set below, because fitting the
        // new data would move that view again.
        CEventTrigger::Instance().Fire(kUndoSender, EvtLogChange{true});
        Frame().resize(1000, 700);
        Frame().show();
        map = dynamic_cast<CMainAreaMapWnd*>(Doc().MapPages().GetActiveMapWnd());
        ASSERT_NE(map, nullptr);
        Frame().MapTabs()->setCurrentWidget(map);
        ASSERT_TRUE(testsupport::WaitFor([this] { return map->isVisible(); }, 10000));
        map->SetViewRect(nullptr);
        // The view takes the map's width and height, so this waits until the page is visible and
        // has its size. The centre lies among the test's objects, which puts the positions the
        // tests click well inside the window.
        MapViewport::Instance().SetView(8.501, 47.0005, 16, map->width(), map->height());
        map->Invalidate();
    }
    // The pixel holds for the view of the moment: after a change of centre, zoom or window size it
    // has to be worked out again.
    QPoint At(double lon, double lat) const { return map->GeoToScreen(apptest::Pos(lon, lat, 0)); }

    wivProjectDB* db = nullptr;
    wivLine_C* line = nullptr;
    wivPOI_C* mill = nullptr;
    CMainAreaMapWnd* map = nullptr;
};

TEST_F(AreaMapWindowTest, AClickSelectsAndTellsTheOtherPanes) {
    StartWithData();
    // Created after the data is set up, so that selection events from the set-up are not among
    // those counted.
    SelectionEvents events;
    Click(*map, At(8.5015, 47.0002));
    EXPECT_EQ(map->Head(), mill);
    // Halfway between the track's second and third points, away from the mill.
    Click(*map, (At(8.501, 47.0005) + At(8.502, 47.001)) / 2);
    // The click fell at about 8.5015, 47.00075, the mean of the two track points. The mill has the
    // same longitude but lies at 47.0002, so only the distance in latitude keeps the click off it.
    EXPECT_EQ(map->Head(), line);
    // Two clicks give exactly two events: selecting the track sends no extra one for the placemark
    // it replaces. The size is asserted because the lines below index into the list.
    ASSERT_EQ(events.heard.size(), 2u);
    EXPECT_EQ(events.heard[0].code, kEvtObjectSelect);
    EXPECT_EQ(events.heard[0].object, mill);
    // The map's own events carry false in this flag, while the events the other tests fire at the
    // map carry true.
    EXPECT_FALSE(events.heard[0].flag);
    EXPECT_EQ(events.heard[1].code, kEvtTrackSelect);
    EXPECT_EQ(events.heard[1].object, line);
    EXPECT_FALSE(events.heard[1].flag);
}

TEST_F(AreaMapWindowTest, FollowsTheEventsOfTheOtherPanes) {
    StartWithData();
    CEventTrigger& bus = CEventTrigger::Instance();
    MapViewport& view = MapViewport::Instance();

    bus.Fire(kUndoSender, EvtObjectSelect{mill, true});
    EXPECT_EQ(map->Head(), mill);
    bus.Fire(kUndoSender, EvtTrackSelect{line, true});
    EXPECT_EQ(map->Head(), line);

    // A position inside the view leaves it; one outside moves it there.
    wivWayPoint_C* last = wivLine_GetLastWayPoint(line);
    // The centre is compared exactly, not within a tolerance: a position already in view must not
    // touch it at all, not even to set nearly the same value again.
    const double lon = view.GetCenterLon();
    bus.Fire(kUndoSender, EvtPositionChange{last, last->fLongitude, last->fLatitude});
    EXPECT_EQ(view.GetCenterLon(), lon);
    // The event names a way point, and the map keeps both that point and the track it belongs to.
    // The track becomes the hover object, which the removal further down relies on.
    EXPECT_EQ(map->GrabbedPoint(), last);
    EXPECT_EQ(map->HoverObject(), line);
    // Without a way point only the position counts. 9.5 is about one degree east of the centre,
    // far outside a window at zoom 16, so the position becomes the new centre.
    bus.Fire(kUndoSender, EvtPositionChange{nullptr, 9.5, 47.5});
    EXPECT_DOUBLE_EQ(view.GetCenterLon(), 9.5);

    // The sport maps' re-centring.
    bus.Fire(kUndoSender, EvtZoomTo{11, 46.25, 7.75});
    EXPECT_EQ(view.GetZoomLevel(), 11);
    EXPECT_DOUBLE_EQ(view.GetCenterLat(), 46.25);
    EXPECT_DOUBLE_EQ(view.GetCenterLon(), 7.75);
    EXPECT_TRUE(map->IsViewChanged());

    // Removing the selected placemark and track leaves nothing selected that is gone.
    bus.Fire(kUndoSender, EvtObjectSelect{mill, true});
    // Both objects matter: the mill has just been made the selection, and the track is still the
    // hover object from the position change. The map has to let go of each of them.
    std::vector<wivObject_C*> gone{mill, line};
    trackCmdObj_C::Instance()->RemoveObjects(gone);
    EXPECT_TRUE(map->Selection().empty());
    EXPECT_EQ(map->HoverObject(), nullptr);
    // Draws once more after the removal, since painting would reach for any object the map still
    // held on to.
    map->Frame();
}

TEST_F(AreaMapWindowTest, ShowsTheObjectOfTheChosenOrTheCurrentPhoto) {
    StartWithData();
    const std::string path = tmp_.File("mill.jpg");
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(path));
    CPhoto photo(platform::FromUtf8(path), 0, 0, nullptr, nullptr);
    photo.SetBoundObject(mill, false);
    CEventTrigger& bus = CEventTrigger::Instance();

    bus.Fire(kUndoSender, EvtPhotoSelect{&photo});
    EXPECT_EQ(map->Head(), mill);

    // Takes the mill off the map again, so the next check cannot pass on the selection left by the
    // first event.
    map->ShowObject(nullptr, false, false, false);
    // EvtPhotoChange carries only the kind of change and no photo, so the map has to find the
    // object through the manager's current photo. That is why the photo is made current before the
    // event is fired.
    CPhotoManager::Instance().SetCurPhoto(&photo);
    bus.Fire(kUndoSender, EvtPhotoChange{kPhotoAltered});
    CPhotoManager::Instance().SetCurPhoto(nullptr);
    EXPECT_EQ(map->Head(), mill);

    // A photo bound to nothing leaves the selection.
    photo.SetBoundObject(nullptr, false);
    bus.Fire(kUndoSender, EvtPhotoSelect{&photo});
    EXPECT_EQ(map->Head(), mill);
    // The photo is this test's own: the library must not keep it as its current one.
    CPhotoManager::Instance().SetCurPhoto(nullptr);
}

TEST_F(AreaMapWindowTest, CalibrationPointsShowAndArePickedOnlyWhenAskedFor) {
    StartWithData();
    wivPoint pixel;
    wivPoint_Set(pixel, 10, 10);
    // The point ties pixel 10, 10 of the map object to a geographic position. The test looks for
    // its mark where that position falls on the screen, not at 10, 10.
    wivCalibPoint_C* cp = wivCP_Create(db->GetStore(), u"Corner", map->GetMapObject(), pixel,
                                       apptest::Pos(8.5005, 47.0008, 0));
    ASSERT_NE(cp, nullptr);
    // A reference to the running program's options, so each assignment below takes effect at once,
    // and the last line of the test has to switch the option off again.
    AppViewOptions& view = dynamic_cast<CMorrowvaneApp*>(GetAppLink())->Options().View();
    const QPoint at = At(8.5005, 47.0008);
    for (const bool shown : {false, true}) {
        view.showCalibPoint = shown;
        map->Invalidate();
        const QImage frame = map->Frame();
        int marked = 0;
        // Counts the pixels of exactly the mark's colour in a square of 21 by 21 around the
        // position, 441 in all; each comparison adds 0 or 1. More than 5 count as a mark, so a few
        // stray pixels of that colour do not.
        for (int y = at.y() - 10; y <= at.y() + 10; ++y) {
            for (int x = at.x() - 10; x <= at.x() + 10; ++x)
                marked += frame.pixel(x, y) == wivCalibPointHdl_C::kCalibPointColour;
        }
        EXPECT_EQ(marked > 5, shown) << marked;
        // Picking follows drawing: with the option off, the same pixel must not yield the point,
        // so nobody can grab what is not shown.
        EXPECT_EQ(map->PickAt(at.x(), at.y()) == cp, shown);
    }
    view.showCalibPoint = false;
}

TEST_F(AreaMapWindowTest, AHiddenPagePaintsNothing) {
    StartWithData();
    const QRgb unpainted = 0xFFFF00FF;
    QImage image(map->size(), QImage::Format_RGB32);
    Frame().MapTabs()->setCurrentIndex(0);
    image.fill(unpainted);
    // QWidget::render paints a hidden widget too, so the fill colour survives only if the map
    // itself declines to paint while another page is in front.
    map->render(&image);
    EXPECT_EQ(image.pixel(5, 5), unpainted);

    Frame().MapTabs()->setCurrentWidget(map);
    image.fill(unpainted);
    map->render(&image);
    EXPECT_NE(image.pixel(5, 5), unpainted);
}

// The printer set up to write the PDF file.
void ToPdf(QPrinter& printer, const std::string& path) {
    // Sets only the output and leaves the page layout alone, so an orientation chosen in the page
    // set-up reaches the PDF file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
}

TEST_F(AreaMapWindowTest, PrintsTheViewOnAPageHoldingTheTracksColour) {
    StartWithData();
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(db->GetStore(), line);
    wivVStyle_SetColor(style, 255, 0, 0, 255);
    wivVStyle_SetWidth(style, 4);
    // The style was changed directly and no event told the map, so it has to be asked for a new
    // picture.
    map->Invalidate();
    constexpr QRgb kRed = 0xFFFF0000;

    // Ctrl+P: the print dialog, then the printout on the printer it chose.
    const std::string printed = tmp_.File("printed.pdf");
    prompts_.printAnswer = [&](QPrinter& printer) {
        ToPdf(printer, printed);
        return true;
    };
    // Qt delivers shortcuts only in the active window, so Ctrl+P would go nowhere if it were sent
    // before the activation has come through.
    Frame().activateWindow();
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return QApplication::activeWindow() == &Frame(); }, 10000));
    QTest::keyClick(map, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(prompts_.printDialogs, 1);
    const QImage page = testsupport::RenderPdfPage(printed, 100);
    ASSERT_FALSE(page.isNull());
    // The tolerance of 40 lets in pixels whose red was blended or rounded on its way through the
    // PDF file. More than 20 of them show a drawn line rather than specks.
    EXPECT_GT(testsupport::CountNear(page, kRed, 40), 20);
    EXPECT_LT(page.width(), page.height());

    // The page set-up is kept for the preview, which paints the same picture.
    prompts_.pageSetupAnswer = [](QPrinter& printer) {
        return printer.setPageOrientation(QPageLayout::Landscape);
    };
    Command(kCmdPrintSetup);
    EXPECT_EQ(prompts_.pageSetups, 1);
    const std::string previewed = tmp_.File("previewed.pdf");
    prompts_.previewPrinter = [&](QPrinter& printer) { ToPdf(printer, previewed); };
    Command(kCmdPrintPreview);
    EXPECT_EQ(prompts_.previews, 1);
    const QImage preview = testsupport::RenderPdfPage(previewed, 100);
    ASSERT_FALSE(preview.isNull());
    EXPECT_GT(testsupport::CountNear(preview, kRed, 40), 20);
    // The first printout was taller than wide. A wider page here can only come from the set-up
    // command, so the layout outlived the command that set it.
    EXPECT_GT(preview.width(), preview.height());

    // A cancelled print dialog prints nothing; without a project nothing can be printed.
    prompts_.printAnswer = nullptr;
    // The first printout is still on the disk and has to go, or the check that a cancelled dialog
    // writes no file would find the old one.
    std::filesystem::remove(printed);
    Command(kCmdPrint);
    EXPECT_EQ(prompts_.printDialogs, 2);
    EXPECT_FALSE(std::filesystem::exists(printed));
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    for (int id : {kCmdPrint, kCmdPrintDirect, kCmdPrintPreview})
        EXPECT_FALSE(Frame().QueryCommand(id).enabled) << id;
}

// The track list's dialogs open with the map's balloon hidden: the merge command's track
// selection, the grid's rename button and the rename dialog itself.
TEST_F(AreaMapWindowTest, TheTrackDialogsHideTheMapsBalloon) {
    StartWithData();
    apptest::AddTrack(db, u"Valley", 8.6);
    CEventTrigger::Instance().Fire(kUndoSender, EvtLogChange{true});
    // The balloon of the selected object on.
    auto* app = dynamic_cast<CMorrowvaneApp*>(GetAppLink());
    ASSERT_NE(app, nullptr);
    app->Options().View().showPOIInfoTip = true;
    // Each dialog is expected to hide the balloon, so it is brought up anew before every check.
    // The result tells whether it really shows; without that, a balloon that never appeared would
    // count as hidden.
    const auto showBalloon = [this] {
        map->ShowObject(mill, false, false, false);
        map->Popup();
        map->ShowInfoPopup();
        return map->IsInfoPopupShown();
    };
    // The callback has to be in place before the dialog opens, because open() returns only once
    // the dialog is closed. It looks at the balloon while the dialog is up and then rejects it; if
    // no dialog comes, the result stays false.
    const auto balloonHiddenIn = [this](auto open) {
        bool hidden = false;
        testsupport::WhenModal<QDialog>([&](QDialog& dialog) {
            hidden = !map->IsInfoPopupShown();
            dialog.reject();
        });
        open();
        return hidden;
    };
    ASSERT_TRUE(showBalloon());
    EXPECT_TRUE(balloonHiddenIn([this] { Command(kCmdMergeTracks); }));
    ASSERT_TRUE(showBalloon());
    auto* trackList = dynamic_cast<CTrackListDlg*>(Frame().Pane(FramePaneKind::kTrackList));
    ASSERT_NE(trackList, nullptr);
    EXPECT_TRUE(balloonHiddenIn([trackList] { trackList->GetGrid()->OnRenameButton(0); }));
    ASSERT_TRUE(showBalloon());
    EXPECT_TRUE(balloonHiddenIn([this] {
        CRenameDlg dialog(u"Ridge", &Frame());
        dialog.exec();
    }));
    app->Options().View().showPOIInfoTip = false;
}

// The dialogs that open over the map draw it anew: what followed the mouse does not stay on it.
TEST_F(AreaMapWindowTest, DialogsOpeningOverTheMapRedrawIt) {
    StartWithData();
    // Waits for the page's first picture, so that a frame counted later is not simply the one
    // still due from the start.
    ASSERT_TRUE(testsupport::WaitFor([this] { return map->FramesRendered() > 0; }, 10000));
    const auto redrawnBy = [this](auto open) {
        const int before = map->FramesRendered();
        bool redrawn = false;
        testsupport::WhenModal<QDialog>([&](QDialog& dialog) {
            // Waits while the dialog is still open, so the new frame must come from its opening
            // and not from its closing.
            redrawn = testsupport::WaitFor([&] { return map->FramesRendered() > before; }, 10000);
            dialog.reject();
        });
        open();
        return redrawn;
    };
    for (int id : {kCmdOptions, kCmdIconManager})
        EXPECT_TRUE(redrawnBy([this, id] { Command(id); })) << id;
    EXPECT_TRUE(redrawnBy([this] {
        CShiftPhotoTimeDlg dialog(CPhotoManager::Instance(), &Frame());
        dialog.exec();
    }));
    // The insert-map dialog, cancelled.
    const int before = map->FramesRendered();
    Command(kCmdInsertMap);
    EXPECT_TRUE(testsupport::WaitFor([&] { return map->FramesRendered() > before; }, 10000));
}

TEST_F(AreaMapWindowTest, F6AndShiftF6MoveTheFocusBetweenTheMapAndThePanels) {
    StartWithData();
    Frame().activateWindow();
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return QApplication::activeWindow() == &Frame(); }, 10000));
    map->setFocus();
    ASSERT_TRUE(map->hasFocus());
    // isAncestorOf is false for the widget itself, so the focus has to be on something inside the
    // tabs. No focus at all counts as false too.
    const auto focusIn = [](QWidget* column) {
        QWidget* focus = QApplication::focusWidget();
        return focus && column->isAncestorOf(focus);
    };
    QTest::keyClick(map, Qt::Key_F6);
    EXPECT_TRUE(focusIn(Frame().PanelTabs()));
    // The key goes to whichever widget took the focus, as a user's key press would, not to the map
    // again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(focusIn(Frame().MapTabs()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(focusIn(Frame().PanelTabs()));
}

}  // namespace
