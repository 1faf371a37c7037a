/*
 * Shows totals per period in a sortable table and exports the same span as a spreadsheet. SetData
 * stores the span, grouping and sport type; Fill turns them into rows, hands these to Model and
 * fits the columns, and the bus handlers call Fill again once a span is stored. A sorting proxy
 * sits between Model and the view, so view rows and model rows are different numberings, and
 * anything read from the selection has to be mapped back. The export doesn't read the model: it
 * computes the periods afresh from the stored fields.
 */
#include "sport/ui/sport_stat_table_wnd.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPrinter>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <utility>

#include "app/main_wnd_link.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/printout.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"

namespace {

// The label column's width in pixels; the totals' come with their columns.
constexpr int kLabelColumnWidth = 120;
// What the rows sort by: the period's place for the label column, the figure for the others.
constexpr int kSortRole = Qt::UserRole;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

// The rows of the last fill: the label column, then one column per entry of the column table.
// Texts are made when the view asks for them, in the unit options of that moment.
class CSportStatTableWnd::Model : public QAbstractTableModel {
  public:
    explicit Model(CSportDB* db) : m_db(db) {}

    void Reset(std::vector<SportStatTableRow> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        // Set between begin and end of the reset, so the view learns of rows and columns together.
        // It stays set, so a later fill without rows still shows the headers.
        m_hasColumns = true;
        endResetModel();
    }
    void SetFirstCaption(const std::u16string& caption) {
        m_firstCaption = caption;
        // Before the first Reset there is no section 0 to announce; the stored caption is then
        // read when the columns appear.
        if (m_hasColumns) headerDataChanged(Qt::Horizontal, 0, 0);
    }
    const std::vector<SportStatTableRow>& Rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() || !m_hasColumns ? 0 : 1 + kSportTotalColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role != Qt::DisplayRole && role != kSortRole) || !index.isValid()) return {};
        const SportStatTableRow& row = m_rows[static_cast<size_t>(index.row())];
        if (role == kSortRole) {
            // The model keeps its rows in period order, so the row number sorts the labels by
            // period where their texts would sort alphabetically.
            if (index.column() == 0) return index.row();
            // Column 0 is the label, so the column table is offset by one: model column 3 reads
            // g_SportTotalColumns[2].
            return row.totals.Value(g_SportTotalColumns[index.column() - 1].code);
        }
        if (index.column() == 0) return Q(row.label);
        const int32_t code = g_SportTotalColumns[index.column() - 1].code;
        std::u16string text;
        FormatSportTotal(text, code, row.totals.Value(code), m_db->GetLabelText());
        return Q(text);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // A column clicked for the first time sorts upwards, whichever way the last one went.
        if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
            return int(Qt::AscendingOrder);
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        if (section == 0) return Q(m_firstCaption);
        return Q(m_db->GetTotalLabel(g_SportTotalColumns[section - 1].code));
    }

  private:
    CSportDB* m_db;
    std::vector<SportStatTableRow> m_rows;
    bool m_hasColumns = false;
    std::u16string m_firstCaption;
};

// m_db is declared before m_model, so the fallback to the program's store is settled by the time
// Model receives the pointer.
CSportStatTableWnd::CSportStatTableWnd(QWidget* parent, CSportDB* db)
    : QTableView(parent),
      m_db(db ? db : &CSportDB::Instance()),
      m_model(new Model(m_db)),
      m_sorted(new QSortFilterProxyModel),
      m_events(this, GetSportEventTrigger()) {
    m_sorted->setSourceModel(m_model.get());
    m_sorted->setSortRole(kSortRole);
    setModel(m_sorted.get());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Unsorted (in period order) until a header is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's current indicator, which is why the
    // indicator is set to -1 first.
    setSortingEnabled(true);
    // A new caption may need more room, so a header change that the proxy passes on fits the
    // widths again.
    connect(m_sorted.get(), &QAbstractItemModel::headerDataChanged, this,
            &CSportStatTableWnd::FitColumns);
    auto* preview =
        new QAction(QApplication::translate("CSportStatTableWnd", "Print Preview..."), this);
    preview->setObjectName(QString::number(kCmdPrintPreview));
    connect(preview, &QAction::triggered, this, &CSportStatTableWnd::OnPrintPreview);
    addAction(preview);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

CSportStatTableWnd::~CSportStatTableWnd() {
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void CSportStatTableWnd::SetTexts(const std::vector<std::u16string>& texts) {
    if (texts.size() < size_t{kSportExportFieldCount} + 1) return;
    for (int i = 0; i < kSportExportFieldCount; ++i) {
        // The label column's caption sits at index 8 and is skipped here: field 7 takes texts[7],
        // field 8 takes texts[9] and the last field, 20, takes texts[21].
        m_captions.fields[i] = texts[static_cast<size_t>(i < 8 ? i : i + 1)];
    }
    m_captions.firstColumn = texts[8];
    m_model->SetFirstCaption(m_captions.firstColumn);
}

void CSportStatTableWnd::SetData(int32_t fromYear, int32_t fromMonth, int32_t fromDay,
                                 int32_t toYear, int32_t toMonth, int32_t toDay, int32_t grouping,
                                 int32_t sportType) {
    m_from = {fromYear, fromMonth, fromDay};
    m_to = {toYear, toMonth, toDay};
    m_grouping = grouping;
    m_sportType = sportType;
    // From here on the bus handlers may refill, because the stored fields describe a real span.
    m_hasData = true;
    Fill();
}

void CSportStatTableWnd::OnActivityChange(const SportEvtActivityChange&) {
    // Rows of a removed activity must not outlive it either.
    if (m_hasData) Fill();
}

void CSportStatTableWnd::OnUnitChange(const SportEvtUnitChange&) {
    // The texts follow the unit on request, but the view has to ask for them again and the
    // captions may change width; the reset and FitColumns in Fill bring about both.
    if (m_hasData) Fill();
}

void CSportStatTableWnd::Fill() {
    CWaitCursor wait;
    SportStatPeriods periods;
    periods.Set(m_db->GetActiveUser(), m_from, m_to, m_grouping, m_sportType);
    // Tested before any row is built, so rows, widths and selection stay as they were; a count
    // equal to the limit still fills.
    if (periods.GetCount() > kSportMaxShownPeriods) return;
    std::vector<SportStatTableRow> rows;
    BuildSportStatTableRows(periods, rows);
    // The reset drops the view's selection.
    m_model->Reset(std::move(rows));
    FitColumns();
}

void CSportStatTableWnd::FitColumns() {
    // Without columns, that is before the first Reset, there is nothing to measure.
    if (m_model->columnCount() == 0) return;
    const QHeaderView* header = horizontalHeader();
    setColumnWidth(0, std::max(kLabelColumnWidth, header->sectionSizeHint(0)));
    for (int i = 0; i < kSportTotalColumnCount; ++i) {
        // The wider of the two wins: a table width of 80 with a caption that needs 95 gives 95.
        // Entry i of the column table is view column i + 1.
        setColumnWidth(i + 1,
                       std::max(g_SportTotalColumns[i].width, header->sectionSizeHint(i + 1)));
    }
}

void CSportStatTableWnd::OnPrintPreview() {
    // Made at the first preview and then kept by the window.
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Prompts().PrintPreview(this, *m_printer,
                           [this](QPrinter& printer) { PrintTableView(printer, *this); });
}

// The index addresses the model's rows directly, so a row number taken from the sorted view must
// be mapped to the source first. A negative or too large row gives an empty text.
std::u16string CSportStatTableWnd::GetRowLabel(int row) const {
    const auto& rows = m_model->Rows();
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].label
                                                              : std::u16string();
}

int CSportStatTableWnd::GetSelectedRowLists(std::vector<std::vector<CSportTrack*>>& out) const {
    out.clear();
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0) return 0;
    QModelIndexList selected = selectionModel()->selectedRows();
    // The selection model lists rows in no promised order; sorting by view row gives the order on
    // screen.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        // With the table sorted, view row 0 may be model row 4; reading Rows() without the mapping
        // would return another period's activities.
        const int row = m_sorted->mapToSource(index).row();
        out.push_back(m_model->Rows()[static_cast<size_t>(row)].activities);
    }
    return static_cast<int>(out.size());
}

void CSportStatTableWnd::RemoveSelected() {
    std::vector<std::vector<CSportTrack*>> lists;
    // The lists are copies, so a refill that replaces the model's rows during the deletions leaves
    // this loop's lists intact.
    GetSelectedRowLists(lists);
    for (const auto& activities : lists) {
        for (CSportTrack* activity : activities) activity->Delete(false);
    }
}

void CSportStatTableWnd::BuildExcelCells(const bool flags[kSportExportFieldCount]) {
    ExcelExportOutcome outcome;
    {
        // The inner scope ends the wait cursor before a message box can open.
        CWaitCursor wait;
        SportStatPeriods periods;
        // Computed anew from the stored span, so the header sort has no effect on the file, and
        // the display limit of Fill isn't applied here.
        periods.Set(m_db->GetActiveUser(), m_from, m_to, m_grouping, m_sportType);
        std::vector<CExportExcelSheet> sheets(1);
        BuildSportStatExportCells(periods, flags, m_captions, m_db->GetLabelText(),
                                  sheets[0].cells);
        // Nothing to export ends quietly: no file and no message.
        if (sheets[0].cells.empty()) return;
        // The laps of the activities counted, where their devices gave any, on a sheet of their
        // own.
        CExportExcelSheet laps{LocalizedText(kStrLapsSheet).toStdU16String(), {}};
        BuildSportLapExportCells(periods, laps.cells);
        if (!laps.cells.empty()) sheets.push_back(std::move(laps));
        outcome = ExportStatisticsToExcel(sheets);
    }
    const QString path = Q(outcome.path);
    // Only these two outcomes are reported; any other ends without a message.
    if (outcome.result == ExcelExportOutcome::kNotWritten) {
        Prompts().Message(
            this, LocalizedFormat(kStrStatisticsFileNotWritten, path) + u'\n' + Q(outcome.reason),
            kXmbOk | kXmbIconHand);
    } else if (outcome.result == ExcelExportOutcome::kNotOpened) {
        Prompts().Message(this, LocalizedFormat(kStrStatisticsFileNotOpened, path),
                          kXmbOk | kXmbIconExclamation);
    }
}
