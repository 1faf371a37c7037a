// What the statistics table shows and exports, without its window: one row per period that
// holds activities, with its label and the totals of its activities, and the spreadsheet cells
// of those rows for the chosen fields.
#pragma once

#include <string>
#include <vector>

#include "sport/log/sport_totals.h"
#include "sport/reports/sport_excel_export.h"
#include "sport/reports/sport_stat_periods.h"

struct SportStatTableRow {
    std::u16string label;
    std::vector<CSportTrack*> activities;
    SportTotals totals;
};

// The rows of the periods that hold activities, in period order.
void BuildSportStatTableRows(const SportStatPeriods& periods, std::vector<SportStatTableRow>& rows);

// The captions of the export: the label column's and one per export field (the columns of
// g_SportTotalColumns but the last, the count).
struct SportStatExportCaptions {
    std::u16string firstColumn;
    std::u16string fields[kSportExportFieldCount];
};

// The spreadsheet cells of the periods: the header row (the label column's caption, then the
// caption of each flagged field), then a row per period with activities (its label, then the
// text of each flagged field's total), columns without gaps for the fields left out. No cells
// when the span has no periods.
void BuildSportStatExportCells(const SportStatPeriods& periods,
                               const bool flags[kSportExportFieldCount],
                               const SportStatExportCaptions& captions,
                               const std::u16string& countLabel,
                               std::vector<CExportExcelCell>& cells);

// The spreadsheet cells of the laps of the periods' activities (activity_lap_rows.h): the header
// row (the activity, the lap, its start, then each figure ours and the device's, the device's
// only where we work none out), then a row a lap, the activities in the periods' order. No cells
// where no activity has laps.
void BuildSportLapExportCells(const SportStatPeriods& periods,
                              std::vector<CExportExcelCell>& cells);
