// The "Table View" of the statistics: for a date span, a grouping and a sport type, the active
// user's activities as rows of totals (one row per day, week or month that holds activities, or
// one per activity). A click on a column's header sorts the rows by it, by the figures rather
// than their texts (the label column by period); its right-click menu prints the rows as shown,
// through a preview. It removes the activities of the selected rows and exports its rows with
// the chosen columns as a spreadsheet file. It follows the sport bus as the chart beside it
// does: a changed or removed activity, or another distance unit, fills it again.
#pragma once

#include <QTableView>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/sport_events.h"
#include "sport/reports/sport_stat_table.h"
#include "store/projects/event_trigger.h"

class CSportDB;
class CSportTrack;
class QPrinter;
class QSortFilterProxyModel;

class CSportStatTableWnd : public QTableView {
    Q_OBJECT

  public:
    // Over the program's sport store unless another is given.
    explicit CSportStatTableWnd(QWidget* parent = nullptr, CSportDB* db = nullptr);
    ~CSportStatTableWnd() override;

    // Twenty-two captions: the first eight export captions, the label column's caption, then the
    // other thirteen export captions (SportStatExportCaptions); fewer change nothing.
    void SetTexts(const std::vector<std::u16string>& texts);
    // Stores the span (both days included), grouping and sport type (8 for all) and fills.
    void SetData(int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear,
                 int32_t toMonth, int32_t toDay, int32_t grouping, int32_t sportType);
    // Rebuilds the rows; with more than 5000 periods the table keeps what it shows.
    void Fill();
    // The label of a row of the last fill, in period order.
    std::u16string GetRowLabel(int row) const;
    // Empties out and appends the activities of each selected row in the order shown; their
    // count.
    int GetSelectedRowLists(std::vector<std::vector<CSportTrack*>>& out) const;
    // Deletes every activity of the selected rows; their tracks stay in their projects. The
    // caller saves the store and fills again.
    void RemoveSelected();
    // Exports the rows of the stored span with the flagged fields (every column but the count)
    // to a spreadsheet file opened by the desktop; a failure is reported to the user.
    void BuildExcelCells(const bool flags[kSportExportFieldCount]);
    // The print preview of the rows as shown (the right-click menu's command).
    void OnPrintPreview();

  private:
    class Model;
    // Each column at least as wide as its caption needs.
    void FitColumns();

    void OnActivityChange(const SportEvtActivityChange&);
    void OnUnitChange(const SportEvtUnitChange&);

    CSportDB* m_db;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<QSortFilterProxyModel> m_sorted;
    // The printer's settings are kept from one preview to the next.
    std::unique_ptr<QPrinter> m_printer;
    CSportDate m_from;
    CSportDate m_to;
    int32_t m_grouping = kSportGroupDay;
    int32_t m_sportType = 8;
    // Whether a span was given: before that there is nothing to fill again.
    bool m_hasData = false;
    SportStatExportCaptions m_captions;
    CEventListener<&CSportStatTableWnd::OnActivityChange, &CSportStatTableWnd::OnUnitChange>
        m_events;
};
