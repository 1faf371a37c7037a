/*
 * Starts a print job and prints a table view page by page. PrintTableView collects the visible
 * columns, opens the painter through BeginPrintout and scales it, so that everything after that is
 * laid out in the view's pixels. Each page repeats the header row and then takes the next run of
 * rows.
 */
#include "app/ui/printout.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

namespace {

// Room between a cell's edge and its text, in the view's pixels.
constexpr int kCellMargin = 3;

// left and width are in the view's pixels. Three columns of 100, hidden and 60 give lefts 0 and
// 100 and a total of 160.
struct PrintedColumn {
    int column;
    int left;
    int width;
};

// Measures with the painter's current font, so the caller sets the font first. Qt's drawRect
// reaches one pixel past the width, so neighbouring cells share a line.
void PrintCell(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment) {
    painter.drawRect(cell);
    const QRect inside = cell.adjusted(kCellMargin, 0, -kCellMargin, 0);
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, inside.width());
    painter.drawText(inside, int(alignment | Qt::AlignVCenter), shown);
}

}  // namespace

bool BeginPrintout(QPainter& painter, QPrinter& printer, QWidget* owner) {
    if (painter.begin(&printer)) return true;
    Prompts().Message(
        owner,
        QApplication::translate("CMainFrame", "The printout could not be started on this printer."),
        kXmbOk | kXmbIconExclamation);
    return false;
}

void PrintTableView(QPrinter& printer, const QTableView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    std::vector<PrintedColumn> columns;
    int total = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (view.isColumnHidden(column)) continue;
        // At least 1, which keeps total above 0 for the division below.
        const int width = std::max(1, view.columnWidth(column));
        columns.push_back({column, total, width});
        total += width;
    }
    QPainter painter;
    if (!BeginPrintout(painter, printer, view.window())) return;
    const QSize page = printer.pageRect(QPrinter::DevicePixel).toRect().size();
    if (columns.empty() || page.isEmpty()) return;
    // The view's pixels at the printer's resolution, or smaller when the columns would not fit.
    const double scale = std::min(double(printer.resolution()) / std::max(1, view.logicalDpiX()),
                                  double(page.width()) / total);
    // With 1200 dots per inch on paper, 96 on screen, a page 9000 wide and columns of 900 in
    // total, the factors are 12.5 and 10, and the smaller wins. A page 14000 high then holds 1400
    // of the view's pixels.
    painter.scale(scale, scale);
    const int pageHeight = int(page.height() / scale);

    // A pixel size keeps the text in the view's proportions whatever the printer's resolution.
    QFont font = view.font();
    font.setPixelSize(QFontInfo(view.font()).pixelSize());
    QFont bold = font;
    bold.setBold(true);
    const int rowHeight = QFontMetrics(font).height() + 2 * kCellMargin;
    // One row's height goes to the header: 1400 pixels with rows of 20 give 69 rows. A very low
    // page still gets one, so that the loop below moves on.
    const int rowsPerPage = std::max(1, pageHeight / rowHeight - 1);
    const int rows = model->rowCount();
    painter.setPen(Qt::black);
    // The first pass runs even with no rows, so an empty table prints its header. 100 rows at 69 a
    // page make two pages, starting at rows 0 and 69.
    for (int first = 0; first == 0 || first < rows; first += rowsPerPage) {
        if (first > 0) printer.newPage();
        painter.setFont(bold);
        for (const PrintedColumn& c : columns) {
            const QRect cell(c.left, 0, c.width, rowHeight);
            painter.fillRect(cell, QColor(230, 230, 230));
            PrintCell(painter, cell,
                      model->headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString(),
                      Qt::AlignLeft);
        }
        painter.setFont(font);
        for (int row = first; row < std::min(rows, first + rowsPerPage); ++row) {
            const int top = (row - first + 1) * rowHeight;
            for (const PrintedColumn& c : columns) {
                const QModelIndex index = model->index(row, c.column);
                const QVariant aligned = index.data(Qt::TextAlignmentRole);
                // The vertical part is dropped, because PrintCell centres the text itself.
                const Qt::Alignment alignment =
                    aligned.isValid() ? Qt::Alignment(aligned.toInt()) & Qt::AlignHorizontal_Mask
                                      : Qt::Alignment(Qt::AlignLeft);
                PrintCell(painter, QRect(c.left, top, c.width, rowHeight),
                          index.data(Qt::DisplayRole).toString(), alignment);
            }
        }
    }
    painter.end();
}
