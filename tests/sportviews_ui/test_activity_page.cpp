// The activity page: a day picked in its calendar selects in its tree, its tabs follow the
// language, and its calendar keeps its height as the page grows.
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/ui/tab_page_wnds.h"
#include "sport/log/sport_track.h"
#include "sportviews/ui/activity_graph_dlg.h"
#include "sportviews/ui/activity_map_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "tests/sportviews_ui/activity_view_fixture.h"
#include "tests/support/test_files.h"

namespace viewtest {
namespace {

// Adds to the view fixture a way to pick a day as the user does, through a mouse click on the
// calendar's own grid, so the tests run the page's reaction to the widget and not a call made in
// its place.
class ActivityPageTest : public ActivityViewTest {
  protected:
    // Clicks the day's cell in the page's calendar.
    static void ClickDay(CActivityPageDlg& page, const QDate& day) {
        QCalendarWidget* calendar = page.Calendar();
        // QCalendarWidget gives no access to its day grid, so the inner table view is found as a
        // child. Item views take their mouse events on the viewport, hence the click goes there,
        // with the cell's centre mapped from calendar coordinates.
        auto* view = calendar->findChild<QTableView*>();
        const QRect cell = DayCells(*calendar).at(day);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->viewport()->mapFrom(calendar, cell.center()));
    }
};

TEST_F(ActivityPageTest, APickedDaySelectsItsFirstActivityAndADayWithoutNoneChangesNothing) {
    // The two activities of 2 August have names that sort against their times, so a choice by name
    // would give "a later" and fail the test.
    Activity(u"July", {2009, 7, 14}, 9, CSportObj::Running);
    CSportTrack* early = Activity(u"z early", {2009, 8, 2}, 7, CSportObj::Running);
    Activity(u"a later", {2009, 8, 2}, 9, CSportObj::Running);
    CSportTrack* latest = Activity(u"Latest", {2009, 8, 20}, 9, CSportObj::Running);
    CActivityPageDlg page;
    page.resize(300, 600);
    page.show();
    Reload();
    CActivityTreeCtrl& tree = *page.Tree();
    EXPECT_EQ(tree.GetSelectedActivity(), latest);
    // The calendar followed the tree.
    EXPECT_EQ(page.Calendar()->selectedDate(), QDate(2009, 8, 20));
    QTreeWidgetItem* august = tree.ItemOf(early)->parent();
    // Folded here so that the expanded month below can only come from the click.
    august->setExpanded(false);

    // Listening starts after the reload, so the log holds nothing of the reload's own selection.
    BusLog bus;
    ClickDay(page, QDate(2009, 8, 2));
    EXPECT_EQ(tree.GetSelectedActivity(), early);
    EXPECT_TRUE(august->isExpanded());
    ASSERT_FALSE(bus.selected.empty());
    EXPECT_EQ(bus.selected.back(), early);

    // Emptied so that the check below sees the second click alone.
    bus.Clear();
    ClickDay(page, QDate(2009, 8, 5));
    EXPECT_EQ(tree.GetSelectedActivity(), early);
    EXPECT_TRUE(bus.selected.empty());

    // The user's item selects no activity: the calendar shows today.
    tree.setCurrentItem(tree.topLevelItem(0));
    // The log was still empty, so this also proves that exactly one event came, carrying null.
    EXPECT_EQ(bus.selected, std::vector<CSportTrack*>{nullptr});
    EXPECT_EQ(page.Calendar()->selectedDate(), QDate::currentDate());
}

TEST_F(ActivityPageTest, TheTabsFollowTheLanguage) {
    testsupport::TempFolder resources;
    std::filesystem::create_directories(resources.File("strings"));
    std::filesystem::copy_file(ProgramResourceFolder() + "/strings/1033.txt",
                               resources.File("strings/1033.txt"));
    // The literal is split after the two UTF-8 bytes because a hex escape takes every hex digit
    // that follows, and the "be" would join it.
    testsupport::WriteBytes(resources.File("strings/1031.txt"),
                            "456\t\xc3\x9c"
                            "bersicht\n519\tDiagramm\n24300\tRunden\n");
    // The English table was copied from the old folder before this switch; the tables are read
    // again only after it.
    SetProgramResourceFolder(resources.File(""));
    ReloadStringTables();
    QWidget pane;
    new QVBoxLayout(&pane);
    CActivityPageDlg page;
    page.CreateTabPages(&pane);
    CTabPageWnds* tabs = page.TabContainer();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Summary");
    EXPECT_EQ(tabs->tabText(1), "Graph");
    EXPECT_EQ(tabs->tabText(2), "Power");
    EXPECT_EQ(tabs->tabText(3), "Laps");
    EXPECT_FALSE(tabs->tabBar()->isHidden());

    // 0x0407 is 4 * 256 + 7 = 1031, the number in the German file's name.
    SetDesiredUILanguage(0x0407);
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtLanguageChange{});
    // Copied while German is set; the language and folder are then put back before the comparison.
    // Tab 2 is left out, as the German file has no text for it.
    const QStringList texts{tabs->tabText(0), tabs->tabText(1), tabs->tabText(3)};
    SetDesiredUILanguage(kNeutralUILanguage);
    SetProgramResourceFolder(Resources());
    ReloadStringTables();
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("\xc3\x9c"
                                                    "bersicht"),
                                  "Diagramm", "Runden"}));
    // The map and the graph of the second tab sit in containers that show no tab strip.
    for (QWidget* inner :
         {static_cast<QWidget*>(page.MapPage()), static_cast<QWidget*>(page.GraphPage())}) {
        // A tab widget keeps its pages in an inner stacked widget, so the container is the page's
        // grandparent. The pane is never shown, so isHidden, which tells of an explicit hide, is
        // asked instead of isVisible.
        auto* container = qobject_cast<CTabPageWnds*>(inner->parentWidget()->parentWidget());
        ASSERT_NE(container, nullptr);
        EXPECT_TRUE(container->tabBar()->isHidden());
    }
}

TEST_F(ActivityPageTest, GrowingThePageWidensTheCalendarAndGivesTheHeightToTheTree) {
    CActivityPageDlg page;
    page.resize(250, 500);
    page.show();
    QApplication::processEvents();
    const QSize calendar = page.Calendar()->size();
    const QSize tree = page.Tree()->size();
    page.resize(400, 800);
    // The layout must have run before sizes are compared: 250 to 400 gives both widgets 150 more
    // width, and all 300 of the added height goes to the tree.
    QApplication::processEvents();
    EXPECT_EQ(page.Calendar()->height(), calendar.height());
    EXPECT_EQ(page.Calendar()->width(), calendar.width() + 150);
    EXPECT_EQ(page.Tree()->height(), tree.height() + 300);
    EXPECT_EQ(page.Tree()->width(), tree.width() + 150);
    // The page paints a white ground.
    const QImage picture = page.grab().toImage();
    EXPECT_EQ(picture.pixelColor(page.Tree()->geometry().topLeft() - QPoint(0, 2)).rgb(),
              QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace viewtest
