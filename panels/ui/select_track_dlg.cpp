#include "panels/ui/select_track_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/main_wnd_link.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ok_cancel_buttons.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_texts.h"
#include "store/objects/line.h"

namespace {

constexpr int kColumnWidths[] = {22, 150, 140, 140, 100};
constexpr uint32_t kColumnCaptions[] = {0, kStrTrackName, kStrStartTime, kStrEndTime,
                                        kStrTotalDistance};
constexpr int kColumns = 5;

}  // namespace

CSelTrackGridListWnd::CSelTrackGridListWnd(QWidget* parent)
    : QTableView(parent),
      m_model(new QStandardItemModel(this)),
      m_header(new TrackGridHeader(this)) {
    setObjectName(IdName(kCtlSelectTrackGrid));
    setHorizontalHeader(m_header);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    connect(m_header, &TrackGridHeader::CheckBoxEvent, this, [this](bool checked) {
        for (int row = 0; row < RowCount(); ++row) SetChecked(row, checked);
        emit ChecksChanged();
    });
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->column() == 0) emit ChecksChanged();
    });
}

void CSelTrackGridListWnd::Fill(const std::vector<wivLine_C*>& tracks) {
    CWaitCursor wait;
    m_model->clear();
    m_model->setColumnCount(kColumns);
    QStringList captions;
    for (uint32_t id : kColumnCaptions) captions << (id ? LocalizedText(id) : QString());
    m_model->setHorizontalHeaderLabels(captions);
    m_header->SetChecked(true);
    for (wivLine_C* track : tracks) {
        QList<QStandardItem*> row;
        auto* check = new QStandardItem();
        check->setCheckable(true);
        check->setCheckState(Qt::Checked);
        row << check;
        const char16_t* name = wivLine_GetName(track);
        row << new QStandardItem(name ? QString::fromUtf16(name) : QString());
        row << new QStandardItem(TrackStartText(track));
        row << new QStandardItem(TrackEndText(track));
        row << new QStandardItem(TrackLengthText(track));
        m_model->appendRow(row);
    }
    for (int column = 0; column < kColumns; ++column) setColumnWidth(column, kColumnWidths[column]);
    m_header->setSectionResizeMode(0, QHeaderView::Fixed);
}

bool CSelTrackGridListWnd::IsChecked(int row) const {
    const QStandardItem* item = m_model->item(row, 0);
    return item && item->checkState() == Qt::Checked;
}

void CSelTrackGridListWnd::SetChecked(int row, bool checked) {
    if (QStandardItem* item = m_model->item(row, 0))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int CSelTrackGridListWnd::RowCount() const {
    return m_model->rowCount();
}

QString CSelTrackGridListWnd::Text(int row, int column) const {
    const QStandardItem* item = m_model->item(row, column);
    return item ? item->text() : QString();
}

CSelectTrackDlg::CSelectTrackDlg(const std::vector<wivLine_C*>& tracks, QWidget* parent)
    : QDialog(parent),
      m_tracks(tracks),
      m_prompt(new QLabel(this)),
      m_grid(new CSelTrackGridListWnd(this)) {
    setSizeGripEnabled(true);
    Named(m_prompt, kCtlSelectTrackPrompt);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    m_ok = buttons->findChild<QPushButton*>(IdName(kCtlOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_grid, &CSelTrackGridListWnd::ChecksChanged, this, [this] { UpdateOkButton(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(600, 300);
    // The map's balloon would stand over the dialog.
    HideActiveMapPopups();
    m_grid->Fill(m_tracks);
    setWindowTitle(LocalizedText(kStrSelectTrack));
    m_prompt->setText(LocalizedText(m_nPromptID));
    UpdateOkButton();
}

int CSelectTrackDlg::exec() {
    m_prompt->setText(LocalizedText(m_nPromptID));
    UpdateOkButton();
    return QDialog::exec();
}

std::vector<std::pair<wivLine_C*, bool>> CSelectTrackDlg::GetTrackChecks() const {
    std::vector<std::pair<wivLine_C*, bool>> checks;
    for (size_t row = 0; row < m_tracks.size(); ++row)
        checks.emplace_back(m_tracks[row], m_grid->IsChecked(static_cast<int>(row)));
    return checks;
}

std::vector<wivLine_C*> CSelectTrackDlg::CheckedTracks() const {
    std::vector<wivLine_C*> checked;
    for (const auto& [track, on] : GetTrackChecks()) {
        if (on) checked.push_back(track);
    }
    return checked;
}

void CSelectTrackDlg::UpdateOkButton() {
    bool any = false;
    for (int row = 0; row < m_grid->RowCount(); ++row) any = any || m_grid->IsChecked(row);
    m_ok->setEnabled(any);
}
