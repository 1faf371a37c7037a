// The main window at the sizes users run it at, offscreen: every tab of every tab row can be
// reached (all of it in view, no scroll arrows, its title whole) and no caption of the property
// grids is cut.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <set>
#include <string>

#include "app/resource_ids.h"
#include "app/ui/tab_page_wnds.h"
#include "photo/ui/prop_grid_wnd.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/tab_title_room.h"

namespace {

using apptest::InProcessTrackerTest;

// What is wrong with the shown tab rows of the window, one line each; the first title of each
// row looked at goes to *rows.
std::string CutTabs(QWidget& window, std::set<std::string>* rows) {
    std::string wrong;
    for (CTabPageWnds* tabs : window.findChildren<CTabPageWnds*>()) {
        QTabBar* bar = tabs->tabBar();
        if (!tabs->isVisible() || !bar->isVisible()) continue;
        rows->insert(bar->tabText(0).toStdString());
        for (QToolButton* arrow : bar->findChildren<QToolButton*>()) {
            if (arrow->isVisible())
                wrong += "scroll arrows beside " + bar->tabText(0).toStdString() + "\n";
        }
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            const QString text = bar->tabText(i);
            const bool inView =
                bar->rect().contains(tab) &&
                tabs->rect().contains(QRect(bar->mapTo(tabs, tab.topLeft()), tab.size()));
            // A row of empty titles would fit anywhere: every shown tab has its title.
            if (!inView || text.isEmpty() || !testsupport::TabTitleIsWhole(bar, i)) {
                wrong += "tab \"" + text.toStdString() + "\" at " + std::to_string(tab.left()) +
                         "+" + std::to_string(tab.width()) + " (title " +
                         std::to_string(bar->fontMetrics().horizontalAdvance(text)) + " in " +
                         std::to_string(testsupport::TabTitleRoom(bar, i).width()) +
                         ") in a row of " + std::to_string(bar->width()) + "\n";
            }
        }
    }
    return wrong;
}

std::string CutCaptions(QWidget& window, int* grids) {
    std::string wrong;
    for (PropGridWnd* grid : window.findChildren<PropGridWnd*>()) {
        if (!grid->isVisible()) continue;
        ++*grids;
        QHeaderView* captions = grid->verticalHeader();
        const int margin =
            2 * captions->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, captions);
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString caption = grid->GetCaption(row);
            const int needed = captions->fontMetrics().horizontalAdvance(caption) + margin;
            if (captions->width() < needed || grid->width() < captions->width() + 40) {
                wrong += "caption \"" + caption.toStdString() + "\" needs " +
                         std::to_string(needed) + " in " + std::to_string(captions->width()) +
                         " of a grid of " + std::to_string(grid->width()) + "\n";
            }
        }
    }
    return wrong;
}

// Delivers what showing a page set going: the layout requests it posted, and those that these
// post in turn, so that the page is measured as it is laid out.
void LayOut() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

TEST_F(InProcessTrackerTest, EveryTabAndCaptionIsWholeAtCommonWindowSizes) {
    Start();
    CMainFrame& frame = Frame();
    frame.show();
    // The row of views too, which users may show.
    Command(kCmdShowViewTabs);
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 768)}) {
        frame.showNormal();
        frame.resize(size);
        std::set<std::string> rows;
        for (int view = 0; view < frame.ViewTabs()->count(); ++view) {
            frame.ViewTabs()->setCurrentIndex(view);
            LayOut();
            EXPECT_EQ(CutTabs(frame, &rows), "")
                << size.width() << "x" << size.height() << " view " << view;
        }
        frame.ViewTabs()->setCurrentIndex(0);
        // The grids sit on the photo and media list pages.
        int grids = 0;
        for (int page = 0; page < frame.PanelTabs()->count(); ++page) {
            frame.PanelTabs()->setCurrentIndex(page);
            LayOut();
            EXPECT_EQ(CutCaptions(frame, &grids), "")
                << size.width() << "x" << size.height() << " page "
                << frame.PanelTabs()->tabText(page).toStdString();
        }
        EXPECT_GE(grids, 2);
        // The rows of the views, the map and the panels, and the analysis view's own, each
        // known by its first title.
        std::string seen;
        for (const std::string& row : rows) seen += "[" + row + "]";
        for (const char* row : {"Tour", "Google Map", "Track List", "Summary"})
            EXPECT_EQ(rows.count(row), 1u) << size.width() << "x" << size.height() << ": " << seen;
        EXPECT_EQ(frame.size(), size);
    }
    Command(kCmdShowViewTabs);
}
