// The statistics table in a small host window under the offscreen platform: its rows and texts,
// the limit of periods it shows, the removal of the activities of its selected rows (judged by
// sqlite3) and its spreadsheet export (read back by a spreadsheet reader), with failures told
// to the user through the prompts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "app/resource_ids.h"
#include "sport/log/sport_totals.h"
#include "sport/log/sport_track.h"
#include "store/projects/project_db.h"
#include "tests/sport/xlsx_reader.h"
#include "tests/sport_ui/stat_table_host.h"
#include "tests/support/fake_opener.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace sporttest {
namespace {

TEST_F(StatTableWndTest, RowsShowTheTotalsOfTheirPeriods) {
    table->SetData(2009, 3, 1, 2009, 3, 14, kSportGroupWeek, 8);
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 2);
    // The label, the totals of distance to cadence, of power and load, and the count.
    const QStringList power{"Average Power", "Max Power", "Weighted Power", "Power Intensity",
                            "Training Load", "Work",      "Heart-Rate Load"};
    ASSERT_EQ(model->columnCount(), 16 + power.size());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Total Distance");
    EXPECT_EQ(model->headerData(14, Qt::Horizontal).toString(), "Max Cadence");
    for (int k = 0; k < power.size(); ++k)
        EXPECT_EQ(model->headerData(15 + k, Qt::Horizontal).toString(), power[k]);
    EXPECT_EQ(model->headerData(22, Qt::Horizontal).toString(), "Number of Activity");
    // The columns' widths are floors: a caption that needs more gets it.
    EXPECT_EQ(table->columnWidth(0), 120);
    EXPECT_GE(table->columnWidth(4), 120);
    EXPECT_GE(table->columnWidth(22), 140);
    // The first week: 1 to 7 March, 28 km, 2 h 48 min, fastest 27 km/h, seven rides.
    EXPECT_EQ(Cell(0, 0), "2009/3/1 ~ 2009/3/7");
    EXPECT_EQ(Cell(0, 1), "28.0 km");
    EXPECT_EQ(Cell(0, 2), "04hr:40min");
    EXPECT_EQ(Cell(0, 6), "27.00 km/h");
    // Their power averaged, their loads and work summed; no heart-rate load where there is power.
    QStringList powerCells;
    for (int k = 0; k < power.size(); ++k) powerCells << Cell(0, 15 + k);
    EXPECT_EQ(powerCells, (QStringList{"150 W", "400 W", "160 W", "0.64", "280", "3780 kJ", "--"}));
    EXPECT_EQ(Cell(0, 22), " 7");
    EXPECT_EQ(Cell(1, 0), "2009/3/8 ~ 2009/3/14");
    EXPECT_EQ(N(table->GetRowLabel(1)), "2009/3/8 ~ 2009/3/14");
    // A row of an activity tells its date with the year, as the rows of periods do.
    table->SetData(2009, 3, 1, 2009, 3, 14, kSportGroupActivity, 8);
    EXPECT_EQ(Cell(0, 0), "2009/3/1 Ride 1");
    table->SetData(2009, 3, 1, 2009, 3, 14, kSportGroupWeek, 8);
    // The column labels of the user's language, and the count's.
    std::vector<std::u16string> labels(kSportTotalColumnCount);
    labels[0] = u"Distanz";
    labels[8] = u"Anzahl";
    labels[17] = u"Gewichtete Leistung";
    labels[21] = u"Herzfrequenzlast";
    store->SetTotalsLabels(labels);
    store->SetLabelText(u"#");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Distanz");
    EXPECT_EQ(model->headerData(17, Qt::Horizontal).toString(), "Gewichtete Leistung");
    EXPECT_EQ(model->headerData(21, Qt::Horizontal).toString(), "Herzfrequenzlast");
    EXPECT_EQ(model->headerData(22, Qt::Horizontal).toString(), "Anzahl");
    EXPECT_EQ(Cell(0, 22), "# 7");
}

// The table follows the sport bus as the chart does: an activity removed elsewhere leaves its
// row at once, not when the time unit is switched.
TEST_F(StatTableWndTest, AChangedActivityIsShownAtOnce) {
    table->SetData(2009, 3, 1, 2009, 3, 14, kSportGroupWeek, 8);
    ASSERT_EQ(Cell(0, 22), " 7");
    CSportTrack* ride = nullptr;
    for (CSportTrack* activity : store->GetActiveUser()->GetActivities()) {
        if (activity->GetName() == u"Ride 3") ride = activity;
    }
    ASSERT_NE(ride, nullptr);
    ride->Delete(false);
    GetSportEventTrigger().Fire(kAnonymousSender,
                                SportEvtActivityChange{kSportActivityRemoved, nullptr, ride});
    EXPECT_EQ(Cell(0, 22), " 6");
    std::vector<std::vector<CSportTrack*>> lists;
    SelectRows({0});
    ASSERT_EQ(table->GetSelectedRowLists(lists), 1);
    EXPECT_EQ(std::count(lists[0].begin(), lists[0].end(), ride), 0);
}

TEST_F(StatTableWndTest, MoreThan5000PeriodsKeepWhatTheTableShows) {
    table->SetData(2009, 3, 5, 2009, 3, 31, kSportGroupDay, 8);
    ASSERT_EQ(table->model()->rowCount(), 8);
    // 1 March 2009 and 5000 days after it: 5001 days.
    table->SetData(2009, 3, 1, 2022, 11, 8, kSportGroupDay, 8);
    EXPECT_EQ(table->model()->rowCount(), 8);
    table->SetData(2009, 3, 1, 2022, 11, 7, kSportGroupDay, 8);
    EXPECT_EQ(table->model()->rowCount(), 12);
    table->SetData(2009, 3, 5, 2009, 3, 31, kSportGroupDay, 8);
    // Every day there is: far beyond the limit.
    table->SetData(1, 1, 1, 9999, 12, 31, kSportGroupDay, 8);
    EXPECT_EQ(table->model()->rowCount(), 8);
    // A century of months is few enough.
    table->SetData(2000, 1, 1, 2099, 12, 31, kSportGroupMonth, 8);
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "2009/Mar");
    // A span that ends before it starts: the columns and no rows.
    table->SetData(2009, 3, 31, 2009, 3, 1, kSportGroupDay, 8);
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_EQ(table->model()->columnCount(), 1 + kSportTotalColumnCount);
}

TEST_F(StatTableWndTest, RemovingRowsDeletesTheirActivitiesNotTheirTracks) {
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupWeek, 8);
    std::vector<std::vector<CSportTrack*>> lists;
    EXPECT_EQ(table->GetSelectedRowLists(lists), 0);
    SelectRows({1});
    ASSERT_EQ(table->GetSelectedRowLists(lists), 1);
    EXPECT_EQ(lists[0].size(), 5u);
    table->RemoveSelected();
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Sql("SELECT count(*) FROM Line WHERE fName LIKE 'Ride %'"), "7\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM Line WHERE fName IN ('Ride 8', 'Ride 12')"), "0\n");
    // The tracks stay in their project.
    wivObjList tracks;
    EXPECT_EQ(wivProjectDB_ListLines(trackDB_, tracks, nullptr, true), 12);
    table->Fill();
    EXPECT_EQ(table->model()->rowCount(), 1);
}

TEST_F(StatTableWndTest, TheExportCarriesTheTablesTexts) {
    testsupport::FakeOpener opener;
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupActivity, 8);
    // Distance, the fastest speed, the weighted power and the load.
    table->BuildExcelCells(Flags({0, 5, 16, 18}));
    ASSERT_EQ(opener.Calls().size(), 1u);
    std::string expected = Line(1, 1, u"Date") + Line(1, 2, u"Distance") +
                           Line(1, 3, u"Max Speed") + Line(1, 4, u"Weighted Power") +
                           Line(1, 5, u"Training Load");
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        expected += Line(row + 2, 1, Cell(row, 0).toStdU16String()) +
                    Line(row + 2, 2, Cell(row, 1).toStdU16String()) +
                    Line(row + 2, 3, Cell(row, 6).toStdU16String()) +
                    Line(row + 2, 4, Cell(row, 17).toStdU16String()) +
                    Line(row + 2, 5, Cell(row, 19).toStdU16String());
    }
    EXPECT_EQ(Cell(11, 19), "120");
    EXPECT_EQ(table->model()->rowCount(), 12);
    EXPECT_EQ(ReadBack(opener.Calls()[0][0]), expected);
    EXPECT_TRUE(prompts.messages.empty());
    // Days without activities: the header alone.
    table->SetData(2008, 3, 1, 2008, 3, 31, kSportGroupDay, 8);
    table->BuildExcelCells(Flags({0}));
    ASSERT_EQ(opener.Calls().size(), 2u);
    EXPECT_EQ(ReadBack(opener.Calls()[1][0]), Line(1, 1, u"Date") + Line(1, 2, u"Distance"));
    // No days at all: nothing.
    table->SetData(2008, 3, 31, 2008, 3, 1, kSportGroupDay, 8);
    table->BuildExcelCells(Flags({0}));
    EXPECT_EQ(opener.Calls().size(), 2u);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StatTableWndTest, AnExportThatFailsTellsTheUserWhere) {
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupMonth, 8);
    {
        // No program to open it: the user is told where the file is.
        testsupport::TempFolder nothing;
        const std::string oldPath = getenv("PATH");
        setenv("PATH", nothing.path().c_str(), 1);
        table->BuildExcelCells(Flags({0}));
        setenv("PATH", oldPath.c_str(), 1);
    }
    ASSERT_EQ(prompts.messages.size(), 1u);
    const QString message = prompts.messages[0];
    EXPECT_TRUE(message.startsWith("No program opened the statistics file /"))
        << message.toStdString();
    const QString path = QRegularExpression("file (/\\S+\\.xlsx)\\.").match(message).captured(1);
    EXPECT_TRUE(std::filesystem::exists(path.toStdString())) << path.toStdString();
    EXPECT_EQ(prompts.styles[0] & kXmbIconMask, uint32_t{kXmbIconExclamation});

    // No folder to write it in.
    std::filesystem::remove_all(std::filesystem::path(path.toStdString()).parent_path());
    testsupport::TempFolder tmp;
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("file"), "x"));
    testsupport::FakeOpener opener;
    const std::string oldTmp = getenv("TMPDIR");
    setenv("TMPDIR", tmp.File("file").c_str(), 1);
    table->BuildExcelCells(Flags({0}));
    setenv("TMPDIR", oldTmp.c_str(), 1);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].startsWith("The statistics cannot be written to the file"))
        << prompts.messages[1].toStdString();
    EXPECT_EQ(prompts.styles[1] & kXmbIconMask, uint32_t{kXmbIconHand});
    EXPECT_TRUE(opener.Calls().empty());
}

// A click on a column's header sorts the rows by its figures (the label column by period), the
// next click the other way; the order stays through a refill, and a selected row stands for its
// own activities whatever its place.
TEST_F(StatTableWndTest, AHeaderClickSortsByTheFiguresNotTheirTexts) {
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupDay, 8);
    ASSERT_EQ(table->model()->rowCount(), 12);
    QHeaderView* header = table->horizontalHeader();
    const auto clickHeader = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    const auto labels = [this] {
        QStringList shown;
        for (int row = 0; row < table->model()->rowCount(); ++row) shown << Cell(row, 0);
        return shown.join(' ');
    };
    const QString byDay =
        "2009/3/1 2009/3/2 2009/3/3 2009/3/4 2009/3/5 2009/3/6 2009/3/7 2009/3/8 2009/3/9 "
        "2009/3/10 2009/3/11 2009/3/12";
    EXPECT_EQ(labels(), byDay);
    // The distances are 1 to 12 km: "10.0 km" is more than "9.0 km".
    clickHeader(1);
    EXPECT_EQ(labels(), byDay);
    clickHeader(1);
    EXPECT_EQ(Cell(0, 1), "12.0 km");
    EXPECT_TRUE(labels().startsWith("2009/3/12 2009/3/11 2009/3/10 2009/3/9 "))
        << labels().toStdString();
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupDay, 8);
    EXPECT_EQ(Cell(0, 1), "12.0 km");
    SelectRows({0});
    std::vector<std::vector<CSportTrack*>> lists;
    ASSERT_EQ(table->GetSelectedRowLists(lists), 1);
    ASSERT_EQ(lists[0].size(), 1u);
    EXPECT_EQ(N(lists[0][0]->GetName()), "Ride 12");
    // The label column sorts by period, not as text.
    clickHeader(0);
    EXPECT_EQ(labels(), byDay);
}

// Every caption shows whole; the right-click menu's print preview prints the rows as they are
// shown, with those captions.
TEST_F(StatTableWndTest, CaptionsShowWholeAndThePreviewPrintsTheRowsAsShown) {
    table->SetData(2009, 3, 1, 2009, 3, 31, kSportGroupDay, 8);
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_GE(table->columnWidth(0), 120);
    for (int column = 1; column < table->model()->columnCount(); ++column) {
        EXPECT_GE(table->columnWidth(column), header->sectionSizeHint(column)) << column;
        EXPECT_GE(table->columnWidth(column), g_SportTotalColumns[column - 1].width) << column;
    }
    table->sortByColumn(1, Qt::DescendingOrder);

    testsupport::TempFolder tmp;
    const std::string pdf = tmp.File("table.pdf");
    prompts.previewPrinter = [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    QAction* preview = nullptr;
    for (QAction* action : table->actions()) {
        if (action->objectName() == QString::number(kCmdPrintPreview)) preview = action;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(table->contextMenuPolicy(), Qt::ActionsContextMenu);
    preview->trigger();
    EXPECT_EQ(prompts.previews, 1);
    std::string text;
    ASSERT_EQ(testsupport::RunTool({"pdftotext", "-layout", pdf, "-"}, &text), 0);
    for (const char* caption : {"Date", "Average Moving Speed", "Average Heart Rate(%)",
                                "Weighted Power", "Heart-Rate Load", "Number of Activity"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
    const size_t twelfth = text.find("2009/3/12");
    const size_t eleventh = text.find("2009/3/11");
    const size_t first = text.find("2009/3/1 ");
    ASSERT_NE(twelfth, std::string::npos) << text;
    EXPECT_LT(twelfth, eleventh);
    EXPECT_LT(eleventh, first);
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace sporttest
