/*
 * Turns the periods into table rows and then into spreadsheet cells. Both exports go through
 * BuildSportStatTableRows, so they hold the same activities in the same order as the table's rows.
 * Cells carry their own row and column, row 1 being the header and the data starting at row 2. The
 * column is counted anew for a row with the same tests as in the header, which keeps the captions
 * over their values.
 */
#include "sport/reports/sport_stat_table.h"

#include <utility>

#include "app/resource_ids.h"
#include "sport/activity/activity_lap_rows.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_track.h"

void BuildSportStatTableRows(const SportStatPeriods& periods,
                             std::vector<SportStatTableRow>& rows) {
    std::vector<SportStatRow> found;
    periods.Collect(found);
    rows.clear();
    rows.reserve(found.size());
    for (SportStatRow& period : found) {
        SportStatTableRow row;
        // Collect gives no row without an activity, so front() is there to take. Label and totals
        // are read before the list is moved out of period below.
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
        // The column advances only for a flagged field: with fields 0 and 2 flagged they land in
        // columns 2 and 3. The loop over the rows has to skip by the same flags.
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
            const int32_t code = g_SportTotalColumns[field].code;
            FormatSportTotal(text, code, row.totals.Value(code), countLabel);
            AddExportExcelCell(cells, r, column++, text);
        }
        ++r;
    }
}

void BuildSportLapExportCells(const SportStatPeriods& periods,
                              std::vector<CExportExcelCell>& cells) {
    cells.clear();
    std::vector<SportStatTableRow> rows;
    BuildSportStatTableRows(periods, rows);
    int32_t r = 2;
    for (const SportStatTableRow& row : rows) {
        for (CSportTrack* activity : row.activities) {
            for (const SportLapRow& lap : SportLapRowsOf(*activity)) {
                AddExportExcelCell(cells, r, 1, activity->GetName());
                AddExportExcelCell(cells, r, 2, training_texts::Printed("%.0f", lap.number));
                AddExportExcelCell(cells, r, 3, lap.start);
                int32_t column = 4;
                // A figure takes two columns where ours exists and one where it does not; the
                // caption loop at the end must take the same steps, or the captions shift against
                // the values.
                for (int32_t figure = 0; figure < kLapFigureCount; ++figure) {
                    if (SportLapFigureIsOurs(figure))
                        AddExportExcelCell(cells, r, column++, lap.ours[figure]);
                    AddExportExcelCell(cells, r, column++, lap.device[figure]);
                }
                ++r;
            }
        }
    }
    // The header comes after the rows so that no lap at all leaves the sheet empty; its late place
    // in the list does not matter, as its cells name row 1 themselves.
    if (cells.empty()) return;
    const std::pair<int32_t, uint32_t> leading[] = {
        {1, kStrBestEffortActivity}, {2, kStrLapNumber}, {3, kStrStartTime}};
    for (const auto& [column, label] : leading)
        AddExportExcelCell(cells, 1, column, training_texts::Label(label));
    int32_t column = 4;
    for (int32_t figure = 0; figure < kLapFigureCount; ++figure) {
        if (SportLapFigureIsOurs(figure))
            AddExportExcelCell(cells, 1, column++, SportLapFigureCaption(figure));
        AddExportExcelCell(cells, 1, column++, SportLapDeviceCaption(figure));
    }
}
