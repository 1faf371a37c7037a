/*
 * Lists tracks with check boxes and reports which are checked. The model keeps the row texts made
 * at fill time, the grid wraps the model and sizes its columns, and the dialog adds a prompt and
 * an OK button that follows the checks. The dialog fills the grid once from the caller's vector
 * and afterwards pairs row n with element n, so that vector must stay alive and unchanged while
 * the dialog is in use.
 */
#include "panels/ui/select_track_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/main_wnd_link.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ok_cancel_buttons.h"
#include "panels/ui/track_texts.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"

namespace {

// Starting widths by column number, the check box column first; Fill also uses them as the least
// widths of the text columns.
constexpr int kColumnWidths[] = {22, 150, 140, 140, 100};
// The 0 only holds the place of the check box column; headerData does not look it up.
constexpr uint32_t kColumnCaptions[] = {0, kStrTrackName, kStrStartTime, kStrEndTime,
                                        kStrTotalDistance};

}  // namespace

// The texts of the rows as they were when the list was filled.
class SelTrackGridModel : public CheckedRowsModel {
  public:
    using CheckedRowsModel::CheckedRowsModel;

    void Fill(const std::vector<wivLine_C*>& tracks) {
        m_texts.clear();
        for (wivLine_C* track : tracks) {
            const char16_t* name = wivLine_GetName(track);
            m_texts.push_back({name ? QString::fromUtf16(name) : QString(), TrackStartText(track),
                               TrackEndText(track), TrackLengthText(track)});
        }
        // CellData indexes m_texts by row without a bounds check, so the texts must be complete
        // before the new rows go in.
        Clear();
        SetCheckedObjects({tracks.begin(), tracks.end()});
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : CSelTrackGridListWnd::kColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Vertical) return QString();
        const bool captioned = section > kCheck && section < CSelTrackGridListWnd::kColumnCount;
        return captioned ? LocalizedText(kColumnCaptions[section]) : QString();
    }

  protected:
    QVariant CellData(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        // The check box column has no text here, so the columns are shifted by one: kName (1)
        // reads element 0 and kLength (4) element 3.
        return m_texts[static_cast<size_t>(index.row())][static_cast<size_t>(index.column() - 1)];
    }

  private:
    // One element per row, in row order: name, start, end, length.
    std::vector<std::array<QString, 4>> m_texts;
};

// The model is made without a parent because the view is not yet constructed when the base class
// needs it; setParent then hands it to the view, which deletes it. The cast holds because
// CheckedModel gives back the model passed in here.
CSelTrackGridListWnd::CSelTrackGridListWnd(QWidget* parent)
    : CheckedGridView(new SelTrackGridModel(), parent),
      m_model(static_cast<SelTrackGridModel*>(CheckedModel())) {
    m_model->setParent(this);
    setObjectName(IdName(kCtlSelectTrackGrid));
    for (int column = 0; column < kColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
}

void CSelTrackGridListWnd::Fill(const std::vector<wivLine_C*>& tracks) {
    CWaitCursor wait;
    m_model->Fill(tracks);
    // The rows have all just been checked, so the header box is set to match, whatever it showed
    // before.
    GetHeader()->SetChecked(true);
    // Each text column as wide as its texts (the times of the user's locale among them), never
    // narrower than it starts.
    for (int column = kName; column < kColumnCount; ++column)
        setColumnWidth(column, std::max(kColumnWidths[column], sizeHintForColumn(column)));
}

void CSelTrackGridListWnd::FillTracks() {
    std::vector<wivLine_C*> tracks;
    // With no active project the list stays empty, and Fill then clears the rows of an earlier
    // fill.
    if (wivProjectDB* db = ActiveProjectDB()) {
        wivObjList lines;
        wivProjectDB_ListLines(db, lines, nullptr, true);
        for (auto* pos = lines.GetHeadPosition(); pos;) {
            if (auto* line = static_cast<wivLine_C*>(lines.GetNext(pos))) tracks.push_back(line);
        }
    }
    Fill(tracks);
}

bool CSelTrackGridListWnd::IsChecked(int row) const {
    return m_model->IsChecked(row);
}

void CSelTrackGridListWnd::SetChecked(int row, bool checked) {
    m_model->SetChecked(row, checked);
}

int CSelTrackGridListWnd::RowCount() const {
    return m_model->rowCount();
}

QString CSelTrackGridListWnd::Text(int row, int column) const {
    return m_model->index(row, column).data().toString();
}

std::vector<int> CSelTrackGridListWnd::CheckedRows() const {
    return m_model->CheckedRows();
}

std::vector<wivLine_C*> CSelTrackGridListWnd::CheckedTracks() const {
    std::vector<wivLine_C*> tracks;
    for (int row : CheckedRows())
        tracks.push_back(static_cast<wivLine_C*>(m_model->GetObject(row)));
    // The casts above hold because Fill puts nothing but lines into the model.
    return tracks;
}

CSelectTrackDlg::CSelectTrackDlg(const std::vector<wivLine_C*>& tracks, QWidget* parent)
    : QDialog(parent),
      m_tracks(tracks),
      m_prompt(new QLabel(this)),
      m_grid(new CSelTrackGridListWnd(this)) {
    setSizeGripEnabled(true);
    Named(m_prompt, kCtlSelectTrackPrompt);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    // Set before the connection and the fill below, since UpdateOkButton uses it and a change of
    // checks may call that.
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

// Sets the prompt again because the caller may have changed m_nPromptID since the constructor ran.
int CSelectTrackDlg::exec() {
    m_prompt->setText(LocalizedText(m_nPromptID));
    UpdateOkButton();
    return QDialog::exec();
}

// Tracks the dialog does not list are ignored, and an empty list unticks every row, which turns OK
// off.
void CSelectTrackDlg::TickOnly(const std::vector<wivLine_C*>& tracks) {
    for (size_t row = 0; row < m_tracks.size(); ++row) {
        const bool tick = std::find(tracks.begin(), tracks.end(), m_tracks[row]) != tracks.end();
        m_grid->SetChecked(static_cast<int>(row), tick);
    }
    UpdateOkButton();
}

// Reads the grid's current state, so it must be called while the dialog still exists, after exec
// as well.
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
    m_ok->setEnabled(!m_grid->CheckedRows().empty());
}
