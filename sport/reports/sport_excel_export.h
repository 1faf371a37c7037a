// The spreadsheet export of the statistics: a list of text cells written as the first sheet of
// an .xlsx file in a private folder of its own (removed when the program ends), which is then
// handed to the desktop's program for spreadsheets. Every cell is a string, never a formula or
// a number, whatever its text looks like.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One cell: row and column from 1, and its text.
struct CExportExcelCell {
    int32_t row = 1;
    int32_t column = 1;
    std::u16string text;
};

// Appends the cell {row, column, text}.
void AddExportExcelCell(std::vector<CExportExcelCell>& cells, int32_t row, int32_t column,
                        const std::u16string& text);

// The most characters a spreadsheet cell holds.
constexpr size_t kExcelCellMaxChars = 32767;

// The UTF-8 text to hand the file writer for a cell: texts longer than a cell holds are cut and
// end in "…", and what the file format would otherwise read as an escape ("_x0041_") or cannot
// hold (NUL, U+FFFE, U+FFFF) is written in the format's own escapes, so that the spreadsheet
// reads back exactly the text (the writer escapes the other control characters itself).
std::string ExcelCellText(const std::u16string& text);

// A sheet of the file: its name and its cells.
struct CExportExcelSheet {
    std::u16string name;
    std::vector<CExportExcelCell> cells;
};

// The name of a sheet as the file format takes it: at most 31 characters, none of []:*?/\,
// not beginning or ending in an apostrophe; empty where nothing is left.
std::u16string ExcelSheetName(const std::u16string& name);

// Writes the sheets in order into a new .xlsx file at path: each sheet's cells in list order (a
// later cell replaces an earlier one of the same place), each column as wide as its longest
// text. A sheet without a name, or whose name a sheet before it took, is "Sheet<n>" (n its place,
// or the next number free). False with the reason when the file cannot be written; no part of it is
// left then.
bool WriteExcelSheets(const std::string& path, const std::vector<CExportExcelSheet>& sheets,
                      std::u16string& reason);
// The cells as the only sheet.
bool WriteExcelCells(const std::string& path, const std::vector<CExportExcelCell>& cells,
                     std::u16string& reason);

// How an export ended, with the file's path and, when it could not be written, the reason.
struct ExcelExportOutcome {
    enum Result { kOpened, kNotWritten, kNotOpened };
    Result result = kNotWritten;
    std::u16string path;
    std::u16string reason;
};

// Writes the sheets to a new file of the private export folder and opens it with the desktop's
// program for it.
ExcelExportOutcome ExportStatisticsToExcel(const std::vector<CExportExcelSheet>& sheets);
