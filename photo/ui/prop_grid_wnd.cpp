/*
 * Builds a table that cannot be edited or selected, with one row per caption id. The constructor
 * makes the cells, then ReloadCaptions fills the header side; subclasses fill the value side
 * through SetValue and ClearValues. Both sides only change the texts of existing items, so
 * captions can be rewritten without touching the values.
 */
#include "photo/ui/prop_grid_wnd.h"

#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "app/ui/localized_text.h"

namespace {

constexpr int kCaptionWidth = 80;
constexpr int kValueWidth = 200;

}  // namespace

PropGridWnd::PropGridWnd(std::vector<uint32_t> captionIds, QWidget* parent)
    : QTableWidget(static_cast<int>(captionIds.size()), 1, parent),
      m_captionIds(std::move(captionIds)) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    horizontalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(kValueWidth);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setFixedWidth(kCaptionWidth);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar would show that rows are cut off, so the height is computed to fit them: ten
    // rows of 20 pixels and a frame of 1 give 202.
    setFixedHeight(rowCount() * verticalHeader()->defaultSectionSize() + 2 * frameWidth());
    // ReloadCaptions and SetValue use these items without a null check, so they must exist first.
    for (int row = 0; row < rowCount(); ++row) {
        setVerticalHeaderItem(row, new QTableWidgetItem());
        setItem(row, 0, new QTableWidgetItem());
    }
    ReloadCaptions();
}

void PropGridWnd::ReloadCaptions() {
    // The caption column is as wide as the longest caption of the language needs.
    QHeaderView* captions = verticalHeader();
    const int margin =
        2 * captions->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, captions) + 4;
    // Starts from the minimum again on each call, so the column can also shrink after a change of
    // language.
    int width = kCaptionWidth;
    for (int row = 0; row < rowCount(); ++row) {
        const QString text = LocalizedText(m_captionIds[row]);
        verticalHeaderItem(row)->setText(text);
        width = std::max(width, captions->fontMetrics().horizontalAdvance(text) + margin);
    }
    captions->setFixedWidth(width);
}

QString PropGridWnd::GetCaption(int row) const {
    const QTableWidgetItem* cell = verticalHeaderItem(row);
    return cell ? cell->text() : QString();
}

QString PropGridWnd::GetValue(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

void PropGridWnd::ClearValues() {
    for (int row = 0; row < rowCount(); ++row) SetValue(row, std::u16string());
}

void PropGridWnd::SetValue(int row, const std::u16string& text) {
    item(row, 0)->setText(QString::fromStdU16String(text));
}
