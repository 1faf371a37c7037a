/*
 * Builds the statistics table's rows from the periods and lays them out as spreadsheet cells. The
 * export calls the row builder itself, so it needs the periods set up beforehand but no rows from
 * the caller. Header and rows walk the fields in one order, numbering columns from 2 after the
 * label.
 */
#include "sport/sport_stat_table.h"

#include <utility>

void BuildSportStatTableRows(const SportStatPeriods& periods,
                             std::vector<SportStatTableRow>& rows) {
    std::vector<SportStatRow> found;
    periods.Collect(found);
    rows.clear();
    rows.reserve(found.size());
    for (SportStatRow& period : found) {
        SportStatTableRow row;
        // front() needs a list with something in it, which Collect gives for its rows; the move
        // two lines down empties it, so label and totals come first.
        row.label = periods.GetLabel(period.period, period.activities.front());
        row.totals = SportTotals(period.activities);
        row.activities = std::move(period.activities);
        rows.push_back(std::move(row));
    }
}

void BuildSportStatExportCells(const SportStatPeriods& periods,
                               const bool flags[kSportExportFieldCount],
                               const SportStatExportCaptions& captions,
                               const std::u16string& countLabel,
                               std::vector<CExportExcelCell>& cells) {
    cells.clear();
    if (periods.GetCount() <= 0) return;
    AddExportExcelCell(cells, 1, 1, captions.firstColumn);
    int32_t column = 2;
    for (int field = 0; field < kSportExportFieldCount; ++field) {
        if (flags[field]) AddExportExcelCell(cells, 1, column++, captions.fields[field]);
    }
    std::vector<SportStatTableRow> rows;
    BuildSportStatTableRows(periods, rows);
    int32_t r = 2;
    std::u16string text;
    for (const SportStatTableRow& row : rows) {
        AddExportExcelCell(cells, r, 1, row.label);
        column = 2;
        for (int field = 0; field < kSportExportFieldCount; ++field) {
            if (!flags[field]) continue;
            // The field's place picks its code in g_SportTotalColumns, while captions.fields is
            // indexed by the place itself.
            const int32_t code = g_SportTotalColumns[field].code;
            FormatSportTotal(text, code, row.totals.Value(code), countLabel);
            AddExportExcelCell(cells, r, column++, text);
        }
        ++r;
    }
}
