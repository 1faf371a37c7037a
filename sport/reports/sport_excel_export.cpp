#include "sport/reports/sport_excel_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "platform/desktop_open.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"

namespace {

// The sheet's bounds in the file format.
constexpr int32_t kMaxRows = 1048576;
constexpr int32_t kMaxColumns = 16384;
constexpr double kMaxColumnWidth = 255;

bool IsHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "_x" and four hex digits and "_" at the place: what a reader takes for an escape.
bool LooksLikeEscape(const std::u16string& text, size_t at) {
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_') {
        return false;
    }
    return std::all_of(text.begin() + at + 2, text.begin() + at + 6, IsHex);
}

// One character of the cell: how many UTF-16 units it shows as, and what the writer gets.
struct CellChar {
    size_t shown;
    std::u16string written;
};

CellChar NextChar(const std::u16string& text, size_t& at) {
    const char16_t c = text[at];
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF) {
        at += 2;
        return {2, text.substr(at - 2, 2)};
    }
    const bool escaped = LooksLikeEscape(text, at);
    ++at;
    if (escaped) return {1, u"_x005F_"};
    if (c == 0) return {1, u"_x0000_"};
    if (c == 0xFFFE) return {1, u"_xFFFE_"};
    if (c == 0xFFFF) return {1, u"_xFFFF_"};
    // A lone surrogate becomes U+FFFD on its way to UTF-8.
    return {1, std::u16string(1, c)};
}

std::u16string Widen(const char* text) {
    return platform::FromUtf8(text ? text : "");
}

}  // namespace

void AddExportExcelCell(std::vector<CExportExcelCell>& cells, int32_t row, int32_t column,
                        const std::u16string& text) {
    cells.push_back({row, column, text});
}

std::string ExcelCellText(const std::u16string& text) {
    // Both what the reader shows and what the writer takes (code points) are held to a cell's
    // size; a cut text gives its last place to the ellipsis.
    std::vector<CellChar> kept;
    size_t shown = 0;
    size_t points = 0;
    const auto pointsOf = [](const CellChar& c) { return c.shown == 2 ? 1 : c.written.size(); };
    bool cut = false;
    for (size_t at = 0; at < text.size();) {
        CellChar next = NextChar(text, at);
        if (shown + next.shown > kExcelCellMaxChars ||
            points + pointsOf(next) > kExcelCellMaxChars) {
            cut = true;
            break;
        }
        shown += next.shown;
        points += pointsOf(next);
        kept.push_back(std::move(next));
    }
    while (cut && !kept.empty() &&
           (shown + 1 > kExcelCellMaxChars || points + 1 > kExcelCellMaxChars)) {
        shown -= kept.back().shown;
        points -= pointsOf(kept.back());
        kept.pop_back();
    }
    std::u16string written;
    written.reserve(points + 8);
    for (const CellChar& c : kept) written += c.written;
    if (cut) written += u'\u2026';
    return platform::ToUtf8(written);
}

std::u16string ExcelSheetName(const std::u16string& name) {
    std::u16string kept;
    for (char16_t c : name) {
        if (std::u16string_view(u"[]:*?/\\").find(c) == std::u16string_view::npos) kept += c;
    }
    // Counted in UTF-16 units as the format counts them; a pair is not cut in two.
    constexpr size_t kMaxSheetName = 31;
    if (kept.size() > kMaxSheetName) {
        size_t cut = kMaxSheetName;
        if (kept[cut - 1] >= 0xD800 && kept[cut - 1] <= 0xDBFF) --cut;
        kept.resize(cut);
    }
    while (!kept.empty() && kept.front() == u'\'') kept.erase(kept.begin());
    while (!kept.empty() && kept.back() == u'\'') kept.pop_back();
    return kept;
}

namespace {

// The cells into the sheet; the first error of the format's writer.
lxw_error WriteSheetCells(lxw_worksheet* sheet, const std::vector<CExportExcelCell>& cells) {
    std::map<int32_t, size_t> widths;
    for (const CExportExcelCell& cell : cells) {
        if (cell.row < 1 || cell.row > kMaxRows || cell.column < 1 || cell.column > kMaxColumns)
            return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
        const std::string text = ExcelCellText(cell.text);
        const lxw_error error =
            worksheet_write_string(sheet, static_cast<lxw_row_t>(cell.row - 1),
                                   static_cast<lxw_col_t>(cell.column - 1), text.c_str(), nullptr);
        if (error != LXW_NO_ERROR) return error;
        size_t& width = widths[cell.column];
        width = std::max(width, std::min(cell.text.size(), kExcelCellMaxChars));
    }
    for (const auto& [column, width] : widths) {
        const double characters = std::min(kMaxColumnWidth, static_cast<double>(width) + 2);
        const lxw_error error =
            worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1),
                                 static_cast<lxw_col_t>(column - 1), characters, nullptr);
        if (error != LXW_NO_ERROR) return error;
    }
    return LXW_NO_ERROR;
}

}  // namespace

bool WriteExcelSheets(const std::string& path, const std::vector<CExportExcelSheet>& sheets,
                      std::u16string& reason) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    lxw_workbook_options options{};
    // Its working files stay beside the file, out of the shared temporary folder.
    options.tmpdir = folder.empty() ? nullptr : const_cast<char*>(folder.c_str());
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    std::vector<lxw_worksheet*> made;
    std::set<std::u16string> taken;
    // Names are told apart without regard to case, as the spreadsheet programs tell them.
    const auto key = [](std::u16string name) {
        for (char16_t& c : name) c = c < 128 ? static_cast<char16_t>(std::tolower(c)) : c;
        return name;
    };
    for (size_t i = 0; workbook && i < std::max<size_t>(1, sheets.size()); ++i) {
        std::u16string name = i < sheets.size() ? ExcelSheetName(sheets[i].name) : u"";
        for (size_t n = i + 1; name.empty() || taken.count(key(name)); ++n)
            name = u"Sheet" + platform::FromUtf8(std::to_string(n));
        taken.insert(key(name));
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, platform::ToUtf8(name).c_str());
        if (!sheet) break;
        made.push_back(sheet);
    }
    if (made.size() != std::max<size_t>(1, sheets.size())) {
        reason = u"Out of memory.";
        if (workbook) workbook_close(workbook);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    lxw_error error = LXW_NO_ERROR;
    for (size_t i = 0; i < sheets.size() && error == LXW_NO_ERROR; ++i)
        error = WriteSheetCells(made[i], sheets[i].cells);
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    if (error == LXW_NO_ERROR) error = closed;
    if (error == LXW_NO_ERROR) return true;
    reason = Widen(lxw_strerror(error));
    if (closed != LXW_NO_ERROR && systemError != 0) {
        reason += u" (" + Widen(std::strerror(systemError)) + u")";
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

bool WriteExcelCells(const std::string& path, const std::vector<CExportExcelCell>& cells,
                     std::u16string& reason) {
    return WriteExcelSheets(path, {{u"", cells}}, reason);
}

namespace {

// The private folder of the exports, made at the first export and removed with everything in
// it when the program ends (the spreadsheet program has read its file by then, or keeps it
// open until the user saves it elsewhere).
class ExportFolder {
  public:
    ~ExportFolder() {
        if (m_folder.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(platform::ToUtf8(m_folder), ignored);
    }
    // A new file name in the folder: "Statistics.xlsx", then "Statistics-2.xlsx" and so on.
    // Empty when no folder can be made.
    std::u16string NextFile() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A folder that went meanwhile (a cleaner of the temporary folder) is made anew.
        std::error_code ignored;
        if (m_folder.empty() ||
            !std::filesystem::is_directory(platform::ToUtf8(m_folder), ignored)) {
            m_folder = platform::MakeUniqueTempFolder();
        }
        if (m_folder.empty()) return {};
        ++m_count;
        return m_folder + u"/Statistics" +
               (m_count == 1 ? u"" : u"-" + platform::FromUtf8(std::to_string(m_count))) + u".xlsx";
    }

  private:
    std::mutex m_mutex;
    std::u16string m_folder;
    int m_count = 0;
};

}  // namespace

ExcelExportOutcome ExportStatisticsToExcel(const std::vector<CExportExcelSheet>& sheets) {
    static ExportFolder folder;
    ExcelExportOutcome outcome;
    outcome.path = folder.NextFile();
    if (outcome.path.empty()) {
        outcome.path = u"Statistics.xlsx";
        outcome.reason = u"No private folder can be made in the temporary folder.";
        return outcome;
    }
    if (!WriteExcelSheets(platform::ToUtf8(outcome.path), sheets, outcome.reason)) return outcome;
    outcome.result = platform::OpenWithDesktop(outcome.path) ? ExcelExportOutcome::kOpened
                                                             : ExcelExportOutcome::kNotOpened;
    return outcome;
}
