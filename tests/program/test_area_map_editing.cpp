// Editing on the area map of the running tracker, offscreen, through real mouse and key events:
// drags move what they carry, deletion asks where it should, the right-click menu and the frame's
// Track menu follow the selection, and the on-map Undo and Redo follow the history.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/bar_resources.h"
#include "app/cmd_result.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/track_editor_pages.h"
#include "app/undo_manager.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "store/records/object_store.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/test_files.h"
#include "webmap/map_viewport.h"

namespace {

using apptest::InProcessTrackerTest;

void Mouse(QWidget& w, QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

// Hover, press, move and release, as a hand drags.
void Drag(QWidget& w, const QPoint& from, const QPoint& to) {
    Mouse(w, QEvent::MouseMove, from, Qt::NoButton);
    Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void Click(QWidget& w, const QPoint& at) {
    Mouse(w, QEvent::MouseMove, at, Qt::NoButton);
    Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Once a dialog is shown: the text into its field of that id, then OK.
void AnswerWhenShown(int field, const QString& text) {
    testsupport::WhenModal<QDialog>([field, text](QDialog& dialog) {
        if (auto* edit = dialog.findChild<QLineEdit*>(QString::number(field))) edit->setText(text);
        if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("1"))) ok->click();
        if (dialog.isVisible()) dialog.reject();
    });
}

// The project's dump with the map pixels of its track points left out: a replay moves the
// points to the same places, but their pixels are those of whatever view it has.
std::string DumpWithoutPixels(const std::string& name) {
    std::string dump = apptest::DumpOfProject(apptest::Workspace(), name);
    std::string out;
    size_t at = 0;
    while (at < dump.size()) {
        size_t end = dump.find('\n', at);
        if (end == std::string::npos) end = dump.size();
        std::string line = dump.substr(at, end - at);
        if (line.rfind("INSERT INTO WP VALUES(", 0) == 0) {
            // fPosX and fPosY are the 7th and 8th values.
            size_t field = line.find('(') + 1;
            for (int i = 0; i < 6; ++i) field = line.find(',', field) + 1;
            const size_t after = line.find(',', line.find(',', field) + 1);
            line = line.substr(0, field) + "x,y" + line.substr(after);
        }
        out += line + "\n";
        at = end + 1;
    }
    return out;
}

void Key(QWidget& w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
}

class AreaMapEditingTest : public InProcessTrackerTest {
  protected:
    // The track "Ridge" of three points and the placemark "Mill" away from it, on the shown
    // area map at level 16.
    void StartEditing(std::vector<std::string> args = {}) {
        Start(std::move(args));
        db = CProjectMgr::g_PrjMgr().GetActiveDB();
        ASSERT_NE(db, nullptr);
        AddData();
        Show();
    }
    void AddData() {
        line = apptest::AddTrack(db, u"Ridge", 8.5);
        // A track read from a logger is an activity of the sport log, which splits it.
        GetSportLogLink()->AddActivitiesFromTracks({line}, {}, {});
        mill = wivPOI_Create(db, u"Mill", apptest::TypeOfKind(db, kKindPOI), apptest::NoMapPos(),
                             apptest::Pos(8.5012, 46.9995, 420), nullptr, 0);
        ASSERT_NE(mill, nullptr);
        // Off the line between its neighbours, the middle point shows at the finest level.
        wivWayPoint_Move(Point(1), apptest::Pos(8.501, 47.0012, 401));
        wivLine_ComputeLevels(line);
        CEventTrigger::Instance().Fire(kUndoSender, EvtLogChange{true});
    }
    void Show() {
        Frame().resize(1000, 700);
        Frame().show();
        map = dynamic_cast<CMainAreaMapWnd*>(Doc().MapPages().GetActiveMapWnd());
        ASSERT_NE(map, nullptr);
        Frame().MapTabs()->setCurrentWidget(map);
        ASSERT_TRUE(testsupport::WaitFor([this] { return map->isVisible(); }, 10000));
        map->SetViewRect(nullptr);
        // At the finest level: the track's middle point lies on the line between its ends and
        // shows only there.
        MapViewport::Instance().SetView(8.501, 47.0005, 17, map->width(), map->height());
        map->Invalidate();
    }
    bool Live(uint8_t kind, uint32_t id) const {
        wivObject_C* object = wivProjectDB_FindObject(db, kind, id);
        return object && !object->m_deleted;
    }
    QPoint At(const wivGeoPos& pos) const { return map->GeoToScreen(pos); }
    QPoint AtMill() const { return At(wivPOI_GetGeoPos(mill)); }
    wivWayPoint_C* Point(int i) const {
        wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
        while (i-- > 0 && wp) wp = wivWayPoint_GetNext(wp, kLevelNone);
        return wp;
    }
    QPoint AtPoint(int i) const { return At(wivWayPoint_GetGeoPos(Point(i))); }
    // The menu's commands by id with their enabling, read while it is open.
    std::map<int, bool> ContextMenuAt(const QPoint& at) {
        std::map<int, bool> enabled;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this, &enabled, &poll] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            poll.stop();
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    enabled[action->objectName().toInt()] = action->isEnabled();
            menu->close();
        });
        poll.start(10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, map->mapToGlobal(at));
        QCoreApplication::sendEvent(map, &event);
        return enabled;
    }

    wivProjectDB* db = nullptr;
    wivLine_C* line = nullptr;
    wivPOI_C* mill = nullptr;
    CMainAreaMapWnd* map = nullptr;
};

// A placemark dragged at least 5 pixels goes where the mouse let go of it; a shorter drag is a
// click; a drag that ends where the map runs past the pole moves nothing.
TEST_F(AreaMapEditingTest, APlacemarkDragMovesItToTheReleasePoint) {
    StartEditing();
    const wivGeoPos start = wivPOI_GetGeoPos(mill);
    Drag(*map, AtMill(), AtMill() + QPoint(4, 0));
    EXPECT_EQ(wivPOI_GetGeoPos(mill).lon, start.lon);
    EXPECT_FALSE(UndoMgr_CanUndo());

    const QPoint to = AtMill() + QPoint(20, -20);
    const wivGeoPos expected = map->ScreenToGeo(to);
    Drag(*map, AtMill(), to);
    EXPECT_EQ(wivPOI_GetGeoPos(mill).lon, expected.lon);
    EXPECT_EQ(wivPOI_GetGeoPos(mill).lat, expected.lat);
    EXPECT_TRUE(UndoMgr_CanUndo());

    // The whole earth in a few pixels: far above the window lies no place.
    const wivGeoPos before = wivPOI_GetGeoPos(mill);
    MapViewport::Instance().SetView(8.5, 80.0, 0, map->width(), map->height());
    map->Invalidate();
    ASSERT_GT(map->ScreenToGeo(AtMill() + QPoint(0, -400)).lat, 90.0);
    Drag(*map, AtMill(), AtMill() + QPoint(0, -400));
    EXPECT_EQ(wivPOI_GetGeoPos(mill).lat, before.lat);
}

// Near the date line the map runs on past longitude 180, where no place lies: a placemark or a
// track point dropped there stays where it was, east and west, and nothing enters the history.
TEST_F(AreaMapEditingTest, ADropPastTheDateLineMovesNothing) {
    StartEditing();
    wivPOI_C* buoy =
        wivPOI_Create(db, u"Buoy", apptest::TypeOfKind(db, kKindPOI), apptest::NoMapPos(),
                      apptest::Pos(179.9995, 47.0, 0), nullptr, 0);
    ASSERT_NE(buoy, nullptr);
    wivLine_C* reef = apptest::AddTrack(db, u"Reef", -179.9985);
    CEventTrigger::Instance().Fire(kUndoSender, EvtLogChange{true});
    struct Case {
        const char* what;
        std::function<wivGeoPos()> position;
        int dx;  // pixels east
    };
    const Case cases[] = {
        {"placemark east", [&] { return wivPOI_GetGeoPos(buoy); }, 400},
        {"track point west", [&] { return wivWayPoint_GetGeoPos(wivLine_GetFirstWayPoint(reef)); },
         -400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wivGeoPos before = c.position();
        MapViewport::Instance().SetView(before.lon, before.lat, 17, map->width(), map->height());
        map->Invalidate();
        const QPoint from = At(before);
        const QPoint to = from + QPoint(c.dx, 0);
        ASSERT_GT(std::fabs(map->ScreenToGeo(to).lon), 180.0);
        Drag(*map, from, to);
        EXPECT_EQ(c.position().lon, before.lon);
        EXPECT_EQ(c.position().lat, before.lat);
        EXPECT_FALSE(UndoMgr_CanUndo());
        // Away from the date line a drag moves it.
        Drag(*map, from, from - QPoint(c.dx / 8, 0));
        EXPECT_NE(c.position().lon, before.lon);
        UndoMgr_ClearAll();
    }
}

// A track point dropped on a placemark takes the placemark's stored position, not the pixel's.
TEST_F(AreaMapEditingTest, ATrackPointDroppedOnAPlacemarkSnapsToIt) {
    StartEditing();
    Drag(*map, AtPoint(1), AtMill() + QPoint(2, 1));
    const wivGeoPos point = wivWayPoint_GetGeoPos(Point(1));
    const wivGeoPos placemark = wivPOI_GetGeoPos(mill);
    EXPECT_EQ(point.lon, placemark.lon);
    EXPECT_EQ(point.lat, placemark.lat);
    EXPECT_EQ(point.alt, placemark.alt);
}

// Removing a placemark or a track asks first, a track point does not; Cancel keeps it. Delete
// with a grabbed track point first only lets go of it.
TEST_F(AreaMapEditingTest, DeletionAsksForPlacemarksAndTracksOnly) {
    StartEditing();
    const QString question = "Are you sure you want to delete selection(s)?";
    const uint32_t millId = mill->m_ownId;
    Click(*map, AtMill());
    ASSERT_EQ(map->Head(), mill);
    prompts_.answers = {kXmbIdCancel};
    Key(*map, Qt::Key_Delete);
    ASSERT_EQ(prompts_.messages, std::vector<QString>{question});
    EXPECT_TRUE(Live(kKindPOI, millId));
    Key(*map, Qt::Key_Delete);
    EXPECT_EQ(prompts_.messages.size(), 2u);
    EXPECT_TRUE(map->Selection().empty());
    EXPECT_FALSE(Live(kKindPOI, millId));

    // A track point: the first Delete lets go, the second removes it without a question.
    wivWayPoint_C* middle = Point(1);
    const uint32_t middleId = middle->m_ownId;
    Click(*map, AtPoint(1));
    ASSERT_EQ(map->Head(), middle);
    ASSERT_EQ(map->GrabbedPoint(), middle);
    Key(*map, Qt::Key_Delete);
    EXPECT_EQ(map->GrabbedPoint(), nullptr);
    EXPECT_EQ(map->Head(), middle);
    Key(*map, Qt::Key_Delete);
    EXPECT_EQ(prompts_.messages.size(), 2u);
    EXPECT_FALSE(Live(kKindWP, middleId));

    // The whole track asks.
    Click(*map, (AtPoint(0) + AtPoint(1)) / 2);
    ASSERT_EQ(map->Head(), line);
    Key(*map, Qt::Key_Delete);
    EXPECT_EQ(prompts_.messages.size(), 3u);
    EXPECT_TRUE(map->Selection().empty());
}

// What the right-click menu offers for what lies under the click.
TEST_F(AreaMapEditingTest, TheRightClickMenuFollowsWhatIsUnderIt) {
    StartEditing();
    const int split = CMainAreaMapWnd::kCmdSplitTrackHere;
    const int point = CMainAreaMapWnd::kCmdDeletePoint;
    const int remove = CMainAreaMapWnd::kCmdDeleteSelected;
    const int properties = CMainAreaMapWnd::kCmdObjectProperties;
    struct Case {
        const char* what;
        QPoint at;
        std::map<int, bool> enabled;
    };
    const Case cases[] = {
        {"empty map",
         QPoint(30, 600),
         {{split, false}, {point, false}, {remove, false}, {properties, false}}},
        {"placemark",
         AtMill(),
         {{split, false}, {point, false}, {remove, true}, {properties, true}}},
        {"track point",
         AtPoint(1),
         {{split, true}, {point, true}, {remove, true}, {properties, false}}},
        {"track",
         (AtPoint(0) + AtPoint(1)) / 2,
         {{split, false}, {point, false}, {remove, true}, {properties, false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ContextMenuAt(c.at), c.enabled) << c.what;
}

// The on-map buttons follow the undo history, the selection and the project as they change, by
// what the change posts (no time passes, no timer ticks), and run their commands.
TEST_F(AreaMapEditingTest, OnMapButtonsFollowTheHistoryTheSelectionAndTheProject) {
    StartEditing();
    EXPECT_TRUE(map->findChildren<QTimer*>().isEmpty());
    const auto enabled = [this] {
        // What the change posted, delivered.
        QCoreApplication::processEvents();
        std::map<int, bool> state;
        for (int id : {CMainAreaMapWnd::kButtonUndo, CMainAreaMapWnd::kButtonRedo,
                       CMainAreaMapWnd::kButtonRemove, CMainAreaMapWnd::kButtonProperty,
                       CMainAreaMapWnd::kButtonAreaSelect, CMainAreaMapWnd::kButtonZoomIn})
            state[id] = map->Button(id)->isEnabled();
        return state;
    };
    using Wnd = CMainAreaMapWnd;
    // The track that became an activity is selected, as after a download.
    EXPECT_EQ(enabled(), (std::map<int, bool>{{Wnd::kButtonUndo, false},
                                              {Wnd::kButtonRedo, false},
                                              {Wnd::kButtonRemove, true},
                                              {Wnd::kButtonProperty, false},
                                              {Wnd::kButtonAreaSelect, true},
                                              {Wnd::kButtonZoomIn, true}}));
    Click(*map, AtMill());
    EXPECT_TRUE(enabled()[Wnd::kButtonProperty]);
    Click(*map, QPoint(30, 600));
    EXPECT_FALSE(enabled()[Wnd::kButtonRemove]);
    EXPECT_FALSE(enabled()[Wnd::kButtonProperty]);
    // Another pane selects the placemark.
    CEventTrigger::Instance().Fire(kUndoSender, EvtObjectSelect{mill, true});
    EXPECT_TRUE(enabled()[Wnd::kButtonProperty]);

    QAbstractButton* undo = map->Button(Wnd::kButtonUndo);
    QAbstractButton* redo = map->Button(Wnd::kButtonRedo);
    const wivGeoPos start = wivPOI_GetGeoPos(mill);
    Drag(*map, AtMill(), AtMill() + QPoint(30, 0));
    const wivGeoPos moved = wivPOI_GetGeoPos(mill);
    EXPECT_TRUE(enabled()[Wnd::kButtonUndo]);
    undo->click();
    EXPECT_EQ(wivPOI_GetGeoPos(mill).lon, start.lon);
    EXPECT_FALSE(enabled()[Wnd::kButtonUndo]);
    EXPECT_TRUE(enabled()[Wnd::kButtonRedo]);
    redo->click();
    EXPECT_EQ(wivPOI_GetGeoPos(mill).lon, moved.lon);
    EXPECT_TRUE(enabled()[Wnd::kButtonUndo]);
    EXPECT_FALSE(enabled()[Wnd::kButtonRedo]);

    // The history goes with the project, and the selection and Area Selection with it.
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    EXPECT_EQ(enabled(), (std::map<int, bool>{{Wnd::kButtonUndo, false},
                                              {Wnd::kButtonRedo, false},
                                              {Wnd::kButtonRemove, false},
                                              {Wnd::kButtonProperty, false},
                                              {Wnd::kButtonAreaSelect, false},
                                              {Wnd::kButtonZoomIn, true}}));
}

// The frame's Split Track, Remove Selected Object and Properties act on the map's selection.
TEST_F(AreaMapEditingTest, TheTrackMenuActsOnTheMapSelection) {
    StartEditing();
    Frame().UpdateCommandUI();
    // The track that became an activity is selected, as after a download: it can be removed.
    EXPECT_FALSE(Frame().QueryCommand(kCmdSplitTrack).enabled);
    EXPECT_TRUE(Frame().QueryCommand(kCmdRemoveSelectedObject).enabled);
    EXPECT_FALSE(Frame().QueryCommand(kCmdProperties).enabled);

    Click(*map, AtMill());
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().QueryCommand(kCmdSplitTrack).enabled);
    EXPECT_TRUE(Frame().QueryCommand(kCmdRemoveSelectedObject).enabled);
    EXPECT_TRUE(Frame().QueryCommand(kCmdProperties).enabled);
    bool shown = false;
    testsupport::WhenModal<QDialog>([&shown](QDialog& dialog) {
        shown = true;
        dialog.reject();
    });
    Command(kCmdProperties);
    EXPECT_TRUE(shown);

    Click(*map, AtPoint(1));
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().QueryCommand(kCmdSplitTrack).enabled);
    EXPECT_FALSE(Frame().QueryCommand(kCmdProperties).enabled);
    Command(kCmdSplitTrack);
    wivObjList lines;
    EXPECT_EQ(wivProjectDB_ListLines(db, lines, nullptr, true), 2);

    Click(*map, AtMill());
    prompts_.answers = {kXmbIdOk};
    Command(kCmdRemoveSelectedObject);
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(map->Selection().empty());
}

// A session of edits made through the window and the frame, recorded with -log and played with
// -play on a fresh workspace, ends in the same project as sqlite3 reads it (but for the pixels
// of the view the points were moved in).
TEST_F(AreaMapEditingTest, ASessionOfMapEditsReplaysToTheSameProject) {
    const std::string trip = apptest::MakeProjectFile(tmp_, u"Trip");
    const std::string record = tmp_.File("session.cmd");
    Start({"-log:" + record});
    ASSERT_EQ(prjCmdObj_C::Instance()->OpenProject(platform::FromUtf8(trip))->status, kCmdSuccess);
    db = CProjectMgr::g_PrjMgr().GetActiveDB();
    wivObjList lines;
    ASSERT_EQ(wivProjectDB_ListLines(db, lines, u"Ridge", true), 1);
    auto* first = lines.GetHeadPosition();
    line = static_cast<wivLine_C*>(lines.GetNext(first));
    // The project's one placemark, the bakery, stands for the mill.
    mill = static_cast<wivPOI_C*>(wivStore_FirstObject(db->GetStore(), kKindPOI));
    ASSERT_NE(mill, nullptr);
    Show();
    const auto view = [this](double lon, double lat, int level) {
        MapViewport::Instance().SetView(lon, lat, level, map->width(), map->height());
        map->Invalidate();
    };
    view(8.505, 47.005, 15);  // the track and the bakery
    Drag(*map, AtMill(), AtMill() + QPoint(25, 10));
    view(8.501, 47.0005, 17);
    // The first point off the line: the middle one, on the line before, shows now.
    Drag(*map, AtPoint(0), AtPoint(0) + QPoint(-15, 30));
    ASSERT_GE(wivWayPoint_GetLevel(Point(1)), 0);
    Drag(*map, AtPoint(1), AtPoint(1) + QPoint(10, -20));
    QCoreApplication::processEvents();
    map->Button(CMainAreaMapWnd::kButtonUndo)->click();
    QCoreApplication::processEvents();
    map->Button(CMainAreaMapWnd::kButtonRedo)->click();
    Click(*map, AtPoint(1));
    Command(kCmdSplitTrack);
    view(8.505, 47.005, 15);
    Click(*map, AtMill());
    AnswerWhenShown(1194, QStringLiteral("Old Mill"));
    Command(kCmdProperties);
    prompts_.answers = {kXmbIdOk};
    Key(*map, Qt::Key_Delete);
    QCoreApplication::processEvents();
    map->Button(CMainAreaMapWnd::kButtonUndo)->click();
    ASSERT_EQ(prjCmdObj_C::Instance()->SaveProjectAs(u"Edited")->status, kCmdSuccess);
    Stop();
    const std::string edited = DumpWithoutPixels("Edited");
    EXPECT_NE(edited.find("Old Mill"), std::string::npos);
    EXPECT_NE(edited, DumpWithoutPixels("Trip"));

    const apptest::FreshHome fresh(tmp_.File("replay-home"));
    std::string out;
    EXPECT_EQ(testsupport::RunTool({testsupport::BuildFile(TRACKER_HOST), "-play:" + record}, &out),
              0)
        << out;
    EXPECT_EQ(DumpWithoutPixels("Edited"), edited);
}

}  // namespace
