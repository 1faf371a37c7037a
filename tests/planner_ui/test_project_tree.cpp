// The planner's project tree over a real planner project, driven through its widgets: the items
// it shows for the plan model, the active plan in bold, new and removed plans through the links
// (questions answered through the scripted prompts), renaming in place through the label editor,
// the right-click menus, what it announces on the program bus when items are selected, and how it
// follows what other panes announce.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/program_resources.h"
#include "app/ui/bitmap_image_list.h"
#include "app/undo_manager.h"
#include "base/x_message_box_params.h"
#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/planner_events.h"
#include "planner/ui/project_tree_ctrl.h"
#include "planner/ui/project_tree_dlg.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/terrain/terrain_heights.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/planner/planner_fixture.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace plannertest {
namespace {

constexpr int kWaitMs = 5000;

wivObject_C* Obj(void* record) {
    return reinterpret_cast<wivObject_C*>(record);
}

// Hears what the tree announces: the codes in order and the object of each selection.
struct Heard {
    void OnActivePlan(const EvtActivePlanChange&) { codes.push_back(22); }
    void OnObject(const EvtObjectSelect& e) { Add(8, e.object, e.selected); }
    void OnTrack(const EvtTrackSelect& e) { Add(9, e.object, e.selected); }
    void OnDB(const EvtDBModified& e) {
        Add(12, e.object, true);
        operations.push_back(e.operation);
    }
    void Add(int code, wivObject_C* object, bool selected) {
        codes.push_back(code);
        objects.push_back(object);
        flags.push_back(selected);
    }
    void Clear() {
        codes.clear();
        objects.clear();
        flags.clear();
        operations.clear();
    }

    std::vector<int> codes;
    std::vector<wivObject_C*> objects;
    std::vector<bool> flags;
    std::vector<int> operations;
    CEventListener<&Heard::OnActivePlan, &Heard::OnObject, &Heard::OnTrack, &Heard::OnDB> events{
        this};
};

// Watches for the popup menu while a right click runs: records its entries and picks the one
// with the text, or closes the menu when none has it.
struct MenuAnswer {
    QString pick;
    QStringList seen;
    QTimer timer;
    explicit MenuAnswer(const QString& text = {}) : pick(text) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            timer.stop();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) continue;
                seen << a->text();
                if (a->text() == pick) chosen = a;
            }
            if (!chosen) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        timer.start(10);
    }
};

class ProjectTree : public PlannerTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(getenv("GTS_BINARY_DIR")) + "/resources/");
        PlannerTest::SetUp();
    }
    void TearDown() override {
        pane.reset();
        g_planList.clear();
        g_curPlan = nullptr;
        PlannerTest::TearDown();
        SetProgramResourceFolder("");
    }

    // The pane over the plans made so far.
    void Show() {
        pane = std::make_unique<CPrjTreeDlg>();
        pane->resize(300, 500);
        pane->show();
        tree = pane->GetTree();
        modified = std::make_unique<QSignalSpy>(tree, &CPrjTreeCtrl::planModified);
    }

    CPlanProject* Plan(const std::string& name) { return PlanList_CreatePlan(g_planList, U(name)); }
    QTreeWidgetItem* Root() { return tree->topLevelItem(0); }
    QTreeWidgetItem* PlanItem(int index) { return Root()->child(index); }
    QTreeWidgetItem* ItemOf(const void* object) { return tree->ItemOfObject(object); }
    static QStringList Labels(const QTreeWidgetItem* parent) {
        QStringList labels;
        for (int i = 0; i < parent->childCount(); ++i) labels << parent->child(i)->text(0);
        return labels;
    }
    QTreeWidgetItem* Selected() {
        const QList<QTreeWidgetItem*> items = tree->selectedItems();
        return items.isEmpty() ? nullptr : items.first();
    }
    // The plan items shown in bold.
    QStringList BoldPlans() {
        QStringList bold;
        for (int i = 0; i < Root()->childCount(); ++i) {
            if (PlanItem(i)->font(0).bold()) bold << PlanItem(i)->text(0);
        }
        return bold;
    }
    void Click(QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }
    // A right click on the item; the menu's entries as the answer saw them.
    QStringList RightClick(QTreeWidgetItem* item, const QString& pick = {}) {
        MenuAnswer answer(pick);
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        return answer.seen;
    }
    QLineEdit* Editor() {
        for (QLineEdit* edit : tree->viewport()->findChildren<QLineEdit*>()) {
            if (edit->isVisible()) return edit;
        }
        return nullptr;
    }
    // Types the text into the label editor of the item and presses Enter.
    void Rename(QTreeWidgetItem* item, const QString& text) {
        tree->setCurrentItem(item);
        tree->editItem(item);
        QLineEdit* edit = Editor();
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        // The view commits the text and closes the editor once the key press has been handled.
        QPointer<QLineEdit> closing(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitFor([&] { return closing.isNull(); }, kWaitMs));
    }
    QAbstractButton* Link(const char* id) { return pane->findChild<QAbstractButton*>(id); }

    ScriptedPrompts prompts;
    std::unique_ptr<CPrjTreeDlg> pane;
    CPrjTreeCtrl* tree = nullptr;
    std::unique_ptr<QSignalSpy> modified;
};

// The image the strip holds at the index, as the icon of an item gives it.
bool ShowsImage(const QTreeWidgetItem* item, int index) {
    std::vector<QIcon> strip;
    if (!LoadBitmapImageList(strip, 360, QColor(255, 0, 255), 16) || index >= int(strip.size()))
        return false;
    return item->icon(0).pixmap(16, 16).toImage() == strip[index].pixmap(16, 16).toImage();
}

TEST_F(ProjectTree, WithoutPlansTheTreeMakesNewProjectBoldAndSelected) {
    Show();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), "Project Tree  -  (1 projects)");
    EXPECT_TRUE(ShowsImage(Root(), 0));
    ASSERT_EQ(g_planList.size(), 1u);
    EXPECT_EQ(g_curPlan, g_planList[0].get());
    ASSERT_EQ(Root()->childCount(), 1);
    QTreeWidgetItem* plan = PlanItem(0);
    EXPECT_EQ(plan->text(0), "New Project");
    EXPECT_TRUE(ShowsImage(plan, 6));
    EXPECT_EQ(BoldPlans(), QStringList{"New Project"});
    EXPECT_EQ(Selected(), plan);
    EXPECT_TRUE(plan->isExpanded());
    EXPECT_EQ(Labels(plan), (QStringList{"Finder Point", "Placemark"}));
    EXPECT_TRUE(ShowsImage(plan->child(0), 10));
    EXPECT_TRUE(ShowsImage(plan->child(1), 8));
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fZero = 0;"), "New Project\n");
    // The links below the tree; the mapping list's is hidden.
    EXPECT_EQ(Link("1273")->text(), "New Project");
    EXPECT_EQ(Link("1276")->text(), "Remove Current Project");
    EXPECT_FALSE(Link("1277")->isVisible());

    // Without an open project the tree is empty and adds nothing.
    mgr.CloseActiveProject();
    tree->Rebuild();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    Link("1273")->click();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->SelectedObject(), nullptr);
}

TEST_F(ProjectTree, NewPlansTakeTheNextNumberNeverUsedBefore) {
    Show();
    Heard heard;
    Link("1273")->click();
    Link("1273")->click();
    EXPECT_EQ(Labels(Root()), (QStringList{"New Project", "New Project2", "New Project3"}));
    EXPECT_EQ(Root()->text(0), "Project Tree  -  (3 projects)");
    EXPECT_EQ(BoldPlans(), QStringList{"New Project3"});
    EXPECT_EQ(Selected()->text(0), "New Project3");
    EXPECT_EQ(heard.codes, (std::vector<int>{22, 22}));
    EXPECT_EQ(modified->count(), 2);

    // Remove New Project2: selecting it makes it active; Cancel keeps it.
    Click(PlanItem(1));
    EXPECT_EQ(BoldPlans(), QStringList{"New Project2"});
    prompts.answers = {kXmbIdCancel};
    Link("1276")->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Are you sure you want to remove current project?");
    EXPECT_EQ(prompts.styles[0] & 0xF, uint32_t(kXmbOkCancel));
    EXPECT_EQ(g_planList.size(), 3u);
    Link("1276")->click();
    EXPECT_EQ(Labels(Root()), (QStringList{"New Project", "New Project3"}));
    EXPECT_EQ(BoldPlans(), QStringList{"New Project"});
    EXPECT_EQ(g_curPlan, g_planList[0].get());

    Link("1273")->click();
    EXPECT_EQ(Labels(Root()), (QStringList{"New Project", "New Project3", "New Project4"}));
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fZero = 0 ORDER BY fName;"),
              "New Project\nNew Project3\nNew Project4\n");
}

TEST_F(ProjectTree, RoutesFinderPointsAndPlacemarksEachShowOnceInTheirPlace) {
    CPlanProject* plan = Plan("Trip");
    CPlanRoute* coast = plan->AddNewRoute(false);
    coast->SetName(u"Coast");
    AddEquatorVertices(coast->GetLine(), 4);
    CPlanRoute* road = plan->AddNewRoute(true);
    road->SetName(u"Road");
    // In name order the finder numbers are 5, 3, 4, 6; B with 3 lies on the route as well.
    AddPlacemarkAt(plan, "A", nullptr, {1, 1})->SetFinderNum(true, 5);
    AddPlacemarkAt(plan, "B", coast, {0.1, 1})->SetFinderNum(true, 3);
    AddPlacemarkAt(plan, "C", nullptr, {1, 2})->SetFinderNum(true, 4);
    AddPlacemarkAt(plan, "D", nullptr, {1, 3})->SetFinderNum(true, 6);
    AddPlacemarkAt(plan, "Well", coast, {0.1, 3});
    AddPlacemarkAt(plan, "Spring", coast, {0.1, 2});
    // Markup in a name is shown as it was typed.
    AddPlacemarkAt(plan, "Camp</script><b>x</b>", nullptr, {2, 2});
    Show();

    QTreeWidgetItem* planItem = PlanItem(0);
    EXPECT_EQ(Labels(planItem), (QStringList{"Coast", "Road", "Finder Point", "Placemark"}));
    QTreeWidgetItem* coastItem = planItem->child(0);
    EXPECT_TRUE(ShowsImage(coastItem, 4));
    EXPECT_TRUE(ShowsImage(planItem->child(1), 5));
    // Along the route by distance; the finder point B only under its folder.
    EXPECT_EQ(Labels(coastItem), (QStringList{"Spring", "Well"}));
    EXPECT_TRUE(ShowsImage(coastItem->child(0), 7));
    QTreeWidgetItem* finders = planItem->child(2);
    EXPECT_EQ(Labels(finders), (QStringList{"B", "C", "A", "D"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ShowsImage(finders->child(i), 13 + i)) << i;
        EXPECT_EQ(tree->KindOfItem(finders->child(i)), TreeFinderPlacemark);
    }
    QTreeWidgetItem* others = planItem->child(3);
    EXPECT_EQ(Labels(others), QStringList{"Camp</script><b>x</b>"});
    EXPECT_TRUE(ShowsImage(others->child(0), 3));
    EXPECT_EQ(tree->KindOfItem(others->child(0)), TreePlacemark);
    EXPECT_EQ(tree->KindOfItem(Root()), TreeRoot);
    EXPECT_EQ(tree->KindOfItem(finders), TreeFinderFolder);
    EXPECT_EQ(tree->KindOfItem(others), TreePlacemarkFolder);
    EXPECT_EQ(tree->KindOfItem(nullptr), 0);
    // The model's own lists are in name order now.
    EXPECT_EQ(plan->GetPlacemarks().front()->GetName(), u"A");
    EXPECT_EQ(plan->GetRoutes().back().get(), road);
}

TEST_F(ProjectTree, RenamingInPlace) {
    CPlanProject* trip = Plan("Trip");
    Plan("Other");
    CPlanRoute* route = trip->AddNewRoute(false);
    route->SetName(u"Coast");
    CPlaceMark* hut = AddPlacemarkAt(trip, "Hut", nullptr, {1, 1});
    Show();
    g_curPlan = trip;
    tree->Rebuild();
    Heard heard;

    // A plan may not take another plan's name: the label stays, nothing is announced.
    Rename(ItemOf(trip), "Other");
    EXPECT_EQ(ItemOf(trip)->text(0), "Trip");
    EXPECT_EQ(trip->GetName(), u"Trip");
    EXPECT_EQ(modified->count(), 0);

    // An empty name opens the editor again on the same item; Escape then keeps the name.
    Rename(ItemOf(hut), "");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Editor() != nullptr; }, kWaitMs));
    EXPECT_EQ(tree->currentItem(), ItemOf(hut));
    EXPECT_EQ(Editor()->text(), "Hut");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(hut->GetName(), u"Hut");
    EXPECT_EQ(ItemOf(hut)->text(0), "Hut");

    // A placemark and a route take the name and announce the change.
    heard.Clear();
    Rename(ItemOf(hut), "Shelter");
    EXPECT_EQ(ItemOf(hut)->text(0), "Shelter");
    EXPECT_EQ(hut->GetName(), u"Shelter");
    Rename(ItemOf(route), "Shore");
    EXPECT_EQ(ItemOf(route)->text(0), "Shore");
    EXPECT_EQ(route->GetName(), u"Shore");
    // The placemark was selected already; the route is selected first.
    ASSERT_EQ(heard.codes, (std::vector<int>{12, 9, 12}));
    EXPECT_EQ(heard.operations, (std::vector<int>{kDBModEdited, kDBModEdited}));
    EXPECT_EQ(heard.objects[0], Obj(hut->GetPOI()));
    EXPECT_EQ(heard.objects[2], Obj(route->GetLine()));
    EXPECT_EQ(modified->count(), 2);

    // A plan of a free name: stored, the plans in their new order, still bold and active.
    Rename(ItemOf(trip), "A Trip");
    EXPECT_EQ(Labels(Root()), (QStringList{"A Trip", "Other"}));
    EXPECT_EQ(BoldPlans(), QStringList{"A Trip"});
    EXPECT_EQ(g_curPlan, trip);
    EXPECT_EQ(g_planList[0].get(), trip);
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fID = " +
                  std::to_string(wivObj_GetId(Obj(trip->GetPOI()))) + ";"),
              "A Trip\n");
    EXPECT_EQ(modified->count(), 3);
    // The new name is taken: "Trip" is free again, "A Trip" no longer.
    Rename(ItemOf(g_planList[1].get()), "A Trip");
    EXPECT_EQ(Labels(Root()), (QStringList{"A Trip", "Other"}));
    Rename(ItemOf(g_planList[1].get()), "Trip");
    EXPECT_EQ(Labels(Root()), (QStringList{"A Trip", "Trip"}));

    // The top item and the folders cannot be renamed.
    tree->setCurrentItem(Root());
    tree->editItem(Root());
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(ProjectTree, SelectingAPlacemarkOfAnotherPlanMovesTheBoldFirst) {
    CPlanProject* first = Plan("First");
    CPlanProject* second = Plan("Second");
    CPlanRoute* route = second->AddNewRoute(false);
    route->SetName(u"Coast");
    CPlaceMark* hut = AddPlacemarkAt(second, "Hut", nullptr, {1, 1});
    Show();
    ASSERT_EQ(BoldPlans(), QStringList{"First"});
    ASSERT_EQ(g_curPlan, first);
    Heard heard;

    Click(ItemOf(hut));
    EXPECT_EQ(heard.codes, (std::vector<int>{22, 8}));
    EXPECT_EQ(heard.objects, std::vector<wivObject_C*>{Obj(hut->GetPOI())});
    EXPECT_EQ(heard.flags, std::vector<bool>{true});
    EXPECT_EQ(BoldPlans(), QStringList{"Second"});
    EXPECT_EQ(g_curPlan, second);
    EXPECT_EQ(tree->SelectedObject(), hut);

    // A route of the active plan: only its selection.
    heard.Clear();
    Click(ItemOf(route));
    EXPECT_EQ(heard.codes, std::vector<int>{9});
    EXPECT_EQ(heard.objects, std::vector<wivObject_C*>{Obj(route->GetLine())});
    // A folder and the plan itself announce nothing more.
    heard.Clear();
    Click(ItemOf(second)->child(2));
    Click(ItemOf(second));
    EXPECT_TRUE(heard.codes.empty());
    EXPECT_EQ(tree->SelectedObject(), second);

    // The top item stands for the plan named like the store's project, when there is one.
    Click(Root());
    EXPECT_EQ(Selected(), Root());
    EXPECT_EQ(tree->SelectedObject(), nullptr);
    EXPECT_TRUE(heard.codes.empty());
    CPlanProject* named = Plan("plannerPrj");
    tree->Rebuild();
    Click(Root());
    EXPECT_EQ(Selected(), ItemOf(named));
    EXPECT_EQ(g_curPlan, named);
    EXPECT_EQ(heard.codes, std::vector<int>{22});
}

// "Heights from Terrain" of a route gives its vertices the terrain's height as one step of the
// edit history, says how many took it and marks the plans modified; undo takes it back.
TEST_F(ProjectTree, HeightsFromTerrainOfARouteIsOneStepOfTheHistory) {
    testsupport::TempFolder srtm;
    ASSERT_TRUE(testsupport::WriteBytes(srtm.File("N00E000.hgt"), testsupport::FlatHgt(777)));
    TerrainHeights::Instance().SetSrtmFolder(srtm.path());
    CPlanProject* plan = Plan("Trip");
    CPlanRoute* route = plan->AddNewRoute(false);
    route->SetName(u"Coast");
    AddVertices(route->GetLine(), {{1, 1}, {2, 2}, {3, 3}}, 12);
    Show();
    const auto heights = [route] {
        std::vector<double> h;
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route->GetLine()); wp;
             wp = wivWayPoint_GetNext(wp, kLevelNone))
            h.push_back(wp->fAltitude);
        return h;
    };
    RightClick(ItemOf(route), "Heights from Terrain");
    EXPECT_EQ(prompts.messages, (std::vector<QString>{"3 points took the terrain's height."}));
    EXPECT_EQ(heights(), std::vector<double>(3, 777));
    EXPECT_EQ(modified->count(), 1);
    ASSERT_TRUE(UndoMgr_CanUndo());
    EXPECT_EQ(UndoMgr_Undo()->status, kCmdSuccess);
    EXPECT_EQ(heights(), std::vector<double>(3, 12));
    TerrainHeights::Instance().SetSrtmFolder("");
}

TEST_F(ProjectTree, RightClickMenusByKind) {
    CPlanProject* plan = Plan("Trip");
    CPlanRoute* route = plan->AddNewRoute(false);
    route->SetName(u"Coast");
    CPlaceMark* hut = AddPlacemarkAt(plan, "Hut", nullptr, {1, 1});
    Show();
    qRegisterMetaType<CPlaceMark*>();
    qRegisterMetaType<CPlanRoute*>();
    QSignalSpy placemark(tree, &CPrjTreeCtrl::startPlaceMarker);
    QSignalSpy line(tree, &CPrjTreeCtrl::startLine);
    QSignalSpy properties(tree, &CPrjTreeCtrl::editPlacemarkProperties);
    QSignalSpy removeLine(tree, &CPrjTreeCtrl::removeLine);
    QSignalSpy editLine(tree, &CPrjTreeCtrl::editLine);

    // A folder is selected and shows no menu.
    QTreeWidgetItem* folder = ItemOf(plan)->child(1);
    EXPECT_TRUE(RightClick(folder, "Add Line").isEmpty());
    EXPECT_EQ(Selected(), folder);

    EXPECT_EQ(RightClick(ItemOf(plan), "Add Placemark"),
              (QStringList{"Add Placemark", "Add Line", "Remove Current Project"}));
    EXPECT_EQ(placemark.count(), 1);
    RightClick(ItemOf(plan), "Add Line");
    EXPECT_EQ(line.count(), 1);

    EXPECT_EQ(RightClick(ItemOf(hut), "Properties..."), (QStringList{"Remove", "Properties..."}));
    EXPECT_EQ(Selected(), ItemOf(hut));
    ASSERT_EQ(properties.count(), 1);
    EXPECT_EQ(properties[0][0].value<CPlaceMark*>(), hut);

    EXPECT_EQ(RightClick(ItemOf(route), "Remove"),
              (QStringList{"Edit", "Remove", "Heights from Terrain", "Properties..."}));
    ASSERT_EQ(removeLine.count(), 1);
    EXPECT_EQ(removeLine[0][0].value<CPlanRoute*>(), route);
    EXPECT_EQ(editLine.count(), 0);

    EXPECT_EQ(RightClick(Root(), "Add New Project"), QStringList{"Add New Project"});
    EXPECT_EQ(Labels(Root()), (QStringList{"New Project", "Trip"}));
    EXPECT_EQ(BoldPlans(), QStringList{"New Project"});

    // Removing the plans one by one, the last leaves a fresh "New Project".
    RightClick(ItemOf(g_curPlan), "Remove Current Project");
    EXPECT_EQ(Labels(Root()), QStringList{"Trip"});
    RightClick(PlanItem(0), "Remove Current Project");
    EXPECT_EQ(prompts.messages.size(), 2u);
    ASSERT_EQ(g_planList.size(), 1u);
    EXPECT_EQ(Labels(Root()), QStringList{"New Project"});
    EXPECT_EQ(BoldPlans(), QStringList{"New Project"});
    EXPECT_EQ(g_curPlan, g_planList[0].get());
    EXPECT_NE(g_curPlan, plan);
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fZero = 0;"), "New Project\n");
}

// What the tree does when another pane announces a change, step by step over one plan.
TEST_F(ProjectTree, FollowsTheEventsOfOtherPanes) {
    CPlanProject* plan = nullptr;
    CPlanRoute* route = nullptr;
    CPlaceMark* well = nullptr;
    CPlaceMark* camp = nullptr;
    auto fire = [](const auto& event) { CEventTrigger::Instance().Fire(kAnonymousSender, event); };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"0 reload",
         [&] {
             Plan("Zed");
             fire(EvtProjectChange{});
             EXPECT_EQ(Labels(Root()), (QStringList{"Trip", "Zed"}));
             EXPECT_EQ(modified->count(), 0);
         }},
        {"8 placemark",
         [&] {
             fire(EvtObjectSelect{Obj(camp->GetPOI()), true});
             EXPECT_EQ(tree->SelectedObject(), camp);
         }},
        {"9 route",
         [&] {
             fire(EvtTrackSelect{Obj(route->GetLine()), true});
             EXPECT_EQ(tree->SelectedObject(), route);
         }},
        {"12/0 placemark",
         [&] {
             camp->SetName(u"Base");
             fire(EvtDBModified{kDBModEdited, Obj(camp->GetPOI())});
             EXPECT_EQ(ItemOf(camp)->text(0), "Base");
             EXPECT_EQ(tree->SelectedObject(), camp);
         }},
        {"12/0 line",
         [&] {
             plan->finderCountStale = false;
             route->SetName(u"Shore");
             fire(EvtDBModified{kDBModEdited, Obj(route->GetLine())});
             EXPECT_EQ(ItemOf(route)->text(0), "Shore");
             EXPECT_EQ(tree->SelectedObject(), route);
             EXPECT_TRUE(plan->finderCountStale);
         }},
        {"12/1",
         [&] {
             CPlanRoute* added = plan->AddNewRoute(false);
             added->SetName(u"Added");
             fire(EvtDBModified{kDBModLineAdded, Obj(added->GetLine())});
             EXPECT_EQ(tree->SelectedObject(), added);
             EXPECT_EQ(Labels(ItemOf(plan)).mid(0, 2), (QStringList{"Added", "Shore"}));
         }},
        {"12/3",
         [&] {
             CPlaceMark* added = AddPlacemarkAt(plan, "New Hut", nullptr, {2, 2});
             fire(EvtDBModified{kDBModPOIAdded, Obj(added->GetPOI())});
             EXPECT_EQ(tree->SelectedObject(), added);
         }},
        {"12/4",
         [&] {
             tree->setCurrentItem(ItemOf(well));
             const uint32_t id = wivObj_GetId(Obj(well->GetPOI()));
             plan->RemovePlacemark(well);
             fire(EvtDBModified{kDBModPOIRemoved, nullptr, id});
             EXPECT_EQ(tree->SelectedObject(), route);
             EXPECT_TRUE(ItemOf(route)->isExpanded());
             EXPECT_EQ(ItemOf(route)->childCount(), 0);
         }},
        {"12/2",
         [&] {
             plan->RemoveRoute(route);
             fire(EvtDBModified{kDBModLineRemoved, Obj(nullptr)});
             EXPECT_EQ(ItemOf(route), nullptr);
             EXPECT_EQ(Labels(ItemOf(plan)), (QStringList{"Added", "Finder Point", "Placemark"}));
         }},
        {"22 from elsewhere",
         [&] {
             // The tree fires it; from another pane it changes nothing.
             Plan("Quiet");
             fire(EvtActivePlanChange{});
             EXPECT_EQ(Labels(Root()), (QStringList{"Trip", "Zed"}));
         }},
        {"16",
         [&] {
             Plan("Late");
             fire(EvtLanguageChange{});
             EXPECT_EQ(Labels(Root()), (QStringList{"Late", "Quiet", "Trip", "Zed"}));
             EXPECT_EQ(Link("1273")->text(), "New Project");
         }},
        {"0 after a reload of the model",
         [&] {
             // The plans are built again: the old active plan is gone, the first one is active.
             PlanModel_LoadAll(g_planList);
             fire(EvtProjectChange{});
             EXPECT_EQ(BoldPlans(), QStringList{"Late"});
             EXPECT_EQ(g_curPlan, g_planList[0].get());
         }},
    };
    plan = Plan("Trip");
    route = plan->AddNewRoute(false);
    route->SetName(u"Coast");
    AddEquatorVertices(route->GetLine(), 3);
    well = AddPlacemarkAt(plan, "Well", route, {0.1, 1});
    camp = AddPlacemarkAt(plan, "Camp", nullptr, {1, 1});
    Show();
    int modifiedBefore = 0;
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        modifiedBefore = modified->count();
        step();
        // Every store change marks the plans modified; other events do not.
        const bool dbModified = std::string(name).rfind("12/", 0) == 0;
        EXPECT_EQ(modified->count(), modifiedBefore + (dbModified ? 1 : 0));
    }
}

}  // namespace
}  // namespace plannertest
