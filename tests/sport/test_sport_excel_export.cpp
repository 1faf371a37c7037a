// The spreadsheet file of the statistics, read back by a spreadsheet reader (openpyxl) and
// unzip: every cell a string with exactly its text, whatever the text looks like; failures to
// write or to open the file reported as such.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/utf16.h"
#include "sport/reports/sport_excel_export.h"
#include "tests/sport/xlsx_reader.h"
#include "tests/support/fake_opener.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

using sporttest::Line;
using sporttest::ReadBack;
using testsupport::N;

// Names of activities that look like formulas, numbers or escapes, or hold what XML cannot.
const std::u16string kTexts[] = {
    u"=1+2",
    u"+1",
    u"-1",
    u"@SUM(A1:A2)",
    u"\tTabbed",
    u"=HYPERLINK(\"http://127.0.0.1/\",\"x\")",
    u"12.50",
    u"Bell\a and \x1f unit \x1b",
    std::u16string(u"nul\0in", 6),
    u"_x0041_ stays as typed",
    u"\uFFFE\uFFFF",
    u"\U0001F6B4 ride",
    u" leading and trailing ",
    u"line\nbreak",
    u"",
};

TEST(SportExcelExport, EveryCellIsTheStringOfItsText) {
    testsupport::TempFolder tmp;
    std::vector<CExportExcelCell> cells;
    std::string expected;
    int row = 1;
    for (const std::u16string& text : kTexts) {
        AddExportExcelCell(cells, row, 2, text);
        if (!text.empty()) expected += Line(row, 2, text);
        ++row;
    }
    // An unpaired surrogate becomes the replacement character.
    AddExportExcelCell(cells, row, 2, u"lone \xD800");
    expected += Line(row, 2, u"lone \uFFFD");
    std::u16string reason;
    const std::string path = tmp.File("cells.xlsx");
    ASSERT_TRUE(WriteExcelCells(path, cells, reason)) << N(reason);
    EXPECT_EQ(ReadBack(path), expected);
    std::string sheet;
    ASSERT_EQ(testsupport::RunTool({"unzip", "-p", path, "xl/worksheets/sheet1.xml"}, &sheet), 0);
    EXPECT_EQ(sheet.find("<f>"), std::string::npos);
    EXPECT_EQ(sheet.find("<f "), std::string::npos);
    EXPECT_NE(sheet.find("t=\"s\""), std::string::npos);
    EXPECT_EQ(testsupport::RunTool({"unzip", "-tq", path}), 0);
}

TEST(SportExcelExport, OverLongTextsAreCutWithAnEllipsis) {
    testsupport::TempFolder tmp;
    const std::u16string longName(40000, u'a');
    // Escapes take room in the file but one place in the cell.
    std::u16string escapes;
    for (int i = 0; i < 6000; ++i) escapes += u"_x0041_";
    std::u16string pairs;
    for (int i = 0; i < 20000; ++i) pairs += u"\U0001F6B4";
    const std::vector<CExportExcelCell> cells = {
        {1, 1, longName}, {2, 1, escapes}, {3, 1, pairs}, {4, 1, std::u16string(32767, u'b')}};
    std::u16string reason;
    const std::string path = tmp.File("long.xlsx");
    ASSERT_TRUE(WriteExcelCells(path, cells, reason)) << N(reason);
    const std::u16string cut = longName.substr(0, 32766) + u"\u2026";
    // The file holds "_x005F_" for the underscore of each: 13 characters, at most 32767 in all.
    const std::u16string escapesCut = escapes.substr(0, 32766 / 13 * 7) + u"\u2026";
    const std::u16string pairsCut = pairs.substr(0, 32766 / 2 * 2) + u"\u2026";
    EXPECT_EQ(ReadBack(path), Line(1, 1, cut) + Line(2, 1, escapesCut) + Line(3, 1, pairsCut) +
                                  Line(4, 1, std::u16string(32767, u'b')));
}

TEST(SportExcelExport, AFileThatCannotBeWrittenIsReportedAndNotLeft) {
    testsupport::TempFolder tmp;
    std::u16string reason;
    const std::vector<CExportExcelCell> cells = {{1, 1, u"Date"}};
    EXPECT_FALSE(WriteExcelCells(tmp.File("missing/stats.xlsx"), cells, reason));
    EXPECT_FALSE(reason.empty());
    // A cell beyond the sheet's last row.
    reason.clear();
    EXPECT_FALSE(WriteExcelCells(tmp.File("big.xlsx"), {{1048577, 1, u"x"}}, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(tmp.File("big.xlsx")));
}

TEST(SportExcelExport, TheExportHandsItsFileToTheDesktop) {
    testsupport::FakeOpener opener;
    const std::vector<CExportExcelSheet> sheets = {{u"", {{1, 1, u"Date"}, {1, 2, u"Distance"}}}};
    const ExcelExportOutcome first = ExportStatisticsToExcel(sheets);
    EXPECT_EQ(first.result, ExcelExportOutcome::kOpened) << N(first.reason);
    const std::string path = N(first.path);
    EXPECT_EQ(opener.Calls(), (std::vector<std::vector<std::string>>{{path}}));
    EXPECT_EQ(ReadBack(path), Line(1, 1, u"Date") + Line(1, 2, u"Distance"));
    // Private to the user.
    struct stat info {};
    ASSERT_EQ(stat(std::filesystem::path(path).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A second export is a file of its own, as the first may still be open.
    const ExcelExportOutcome second = ExportStatisticsToExcel(sheets);
    EXPECT_NE(second.path, first.path);
    EXPECT_TRUE(std::filesystem::exists(path));

    // An opener that fails, and none at all.
    opener.SetAnswer(3);
    const ExcelExportOutcome failed = ExportStatisticsToExcel(sheets);
    EXPECT_EQ(failed.result, ExcelExportOutcome::kNotOpened);
    EXPECT_TRUE(std::filesystem::exists(N(failed.path)));
    const std::string oldPath = getenv("PATH");
    testsupport::TempFolder empty;
    setenv("PATH", empty.path().c_str(), 1);
    const ExcelExportOutcome none = ExportStatisticsToExcel(sheets);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(none.result, ExcelExportOutcome::kNotOpened);
}

TEST(SportExcelExport, NoPrivateFolderMeansNoFile) {
    testsupport::FakeOpener opener;
    const std::vector<CExportExcelSheet> sheets = {{u"", {{1, 1, u"Date"}}}};
    // The folder of earlier exports goes, and none can be made anew.
    const ExcelExportOutcome before = ExportStatisticsToExcel(sheets);
    std::filesystem::remove_all(std::filesystem::path(N(before.path)).parent_path());
    testsupport::TempFolder tmp;
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("file"), "x"));
    const std::string oldTmp = getenv("TMPDIR");
    setenv("TMPDIR", tmp.File("file").c_str(), 1);
    const ExcelExportOutcome outcome = ExportStatisticsToExcel(sheets);
    setenv("TMPDIR", oldTmp.c_str(), 1);
    EXPECT_EQ(outcome.result, ExcelExportOutcome::kNotWritten);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(opener.Calls().size(), 1u);
}

// What a spreadsheet program shows, as Debian's spreadsheet reader (openpyxl) loads the sheet:
// every cell a text with its value as written, none of them a number, a date, a truth value or a
// formula, however much it looks like one, and nothing beyond the cells written.
TEST(SportExcelExport, ASpreadsheetReaderTakesEveryCellForItsText) {
    testsupport::TempFolder tmp;
    const std::vector<CExportExcelCell> cells = {
        {1, 1, u"Date"},     {1, 2, u"=1+2"}, {2, 1, u"3/9 Ride"}, {2, 2, u"12.50"},
        {3, 1, u"2009/Mar"}, {3, 2, u"1e5"},  {4, 1, u"TRUE"},     {4, 2, u"45%"},
        {5, 1, u"0:42:10"},  {5, 2, u"-7"}};
    std::u16string reason;
    ASSERT_TRUE(WriteExcelCells(tmp.File("s.xlsx"), cells, reason)) << N(reason);
    const char* script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(ws.max_row, ws.max_column)
for row in ws.iter_rows():
    for c in row:
        print(c.coordinate, c.data_type, type(c.value).__name__, c.value)
)";
    std::string out;
    ASSERT_EQ(testsupport::RunTool({sporttest::kPython, "-c", script, tmp.File("s.xlsx")}, &out),
              0);
    EXPECT_EQ(out,
              "5 2\n"
              "A1 s str Date\nB1 s str =1+2\n"
              "A2 s str 3/9 Ride\nB2 s str 12.50\n"
              "A3 s str 2009/Mar\nB3 s str 1e5\n"
              "A4 s str TRUE\nB4 s str 45%\n"
              "A5 s str 0:42:10\nB5 s str -7\n");
}

}  // namespace
