// The list of the read-log dialogs: a check column whose header ticks or unticks every row, then
// text columns (by default the name and the distance of each row).
#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <vector>

struct ReadLogDialogStyle;

class CCheckListGridWnd : public QTreeWidget {
    Q_OBJECT

  public:
    // The name and distance columns under the headers of the style.
    CCheckListGridWnd(QWidget* parent, const ReadLogDialogStyle& style);
    // The text columns' headers follow the check column.
    CCheckListGridWnd(QWidget* parent, const QStringList& headers);

    // Lists logs as the read-log dialogs do: named so, the name column wide and its texts
    // elided in the middle where the window is too narrow (a tip holds each whole), the other
    // columns 100 wide.
    void ShowLogs();
    // Empties the list; the header is ticked again.
    void ClearRows();
    void AddRow(const QString& name, const QString& distance, bool ticked);
    // One text for each text column.
    void AddRow(const QStringList& cells, bool ticked);
    // The same at the row (0 first), the rows from there on moving down.
    QTreeWidgetItem* InsertRow(int row, const QStringList& cells, bool ticked);
    // Sets a cell's text and its tip.
    static void SetCell(QTreeWidgetItem* item, int column, const QString& text);
    // The ticked rows, in row order.
    std::vector<int> CheckedRows() const;
    // Ticks or unticks every row, as a click on the header's check box does.
    void SetAllChecked(bool ticked);
    // Widens each text column to its longest text and its header (never narrower than it is);
    // the width the list needs to show every column whole.
    int FitColumns();
    bool HeaderChecked() const { return m_headerChecked; }

  private:
    void UpdateHeader();

    bool m_headerChecked = true;
};

// The distance column's text of a distance in km: value and unit in the formatter's short form
// ("12.3km"), empty when not above 0.
QString DistanceText(double km);
