#include "photo/ui/media_prop_grid_wnd.h"

#include <QHeaderView>

#include "app/main_wnd_link.h"
#include "app/ui/localized_text.h"
#include "photo/media_file.h"
#include "photo/media_pane_texts.h"

namespace {

const uint32_t kRowTitleIds[CMediaPropGridWnd::kRowCount] = {723, 105, 272, 273};
constexpr int kTitleWidth = 80;
constexpr int kValueWidth = 200;

}  // namespace

CMediaPropGridWnd::CMediaPropGridWnd(QWidget* parent) : QTableWidget(kRowCount, 1, parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    horizontalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(kValueWidth);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setFixedWidth(kTitleWidth);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Four rows, all in view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(kRowCount * verticalHeader()->defaultSectionSize() + 2 * frameWidth());
    for (int row = 0; row < kRowCount; ++row) {
        setVerticalHeaderItem(row, new QTableWidgetItem());
        setItem(row, 0, new QTableWidgetItem());
    }
    SetRowTitles();
}

void CMediaPropGridWnd::Reset() {
    m_shownPath.clear();
    for (int row = 0; row < kRowCount; ++row) SetValue(row, std::u16string());
}

void CMediaPropGridWnd::SetRowTitles() {
    for (int row = 0; row < kRowCount; ++row)
        verticalHeaderItem(row)->setText(LocalizedText(kRowTitleIds[row]));
}

void CMediaPropGridWnd::ShowMedia(const CMediaFile* media) {
    if (!media) {
        Reset();
        return;
    }
    const std::u16string path = MediaFullPath(*media);
    if (path == m_shownPath) return;
    CWaitCursor wait;
    Reset();
    m_shownPath = path;
    SetValue(kRowName, media->GetFileName());
    SetValue(kRowDateTime, MediaDateTimeText(*media));
}

void CMediaPropGridWnd::SetMediaInfo(const std::u16string& size, const std::u16string& duration) {
    SetValue(kRowVideoSize, size);
    SetValue(kRowDuration, duration);
}

QString CMediaPropGridWnd::GetValue(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

void CMediaPropGridWnd::SetValue(int row, const std::u16string& text) {
    item(row, 0)->setText(QString::fromStdU16String(text));
}
