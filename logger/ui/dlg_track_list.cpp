/*
 * Shows the entries of a track index as rows that all start ticked, and on OK sets selected in the
 * entries whose rows are still ticked. Rows are added in the entries' order and none is moved, so
 * a row's number is its entry's index.
 */
#include "logger/ui/dlg_track_list.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <cstring>

#include "app/ui/ok_cancel_buttons.h"
#include "logger/ui/check_list_grid.h"

namespace {

// The display name as the device gave it: its bytes widened one by one, up to the first zero.
QString EntryName(const TrackIndexEntry& entry) {
    // The name may fill all 64 bytes without a closing zero, hence the bound. Going through
    // unsigned char keeps bytes above 127 positive: 0xE9 becomes U+00E9.
    QString name;
    for (size_t i = 0; i < 64 && entry.displayName[i] != 0; ++i)
        name += QChar(static_cast<unsigned char>(entry.displayName[i]));
    return name;
}

}  // namespace

CDlgTrackList::CDlgTrackList(std::vector<TrackIndexEntry>& entries, QWidget* parent,
                             const ReadLogDialogStyle& style)
    : QDialog(parent), m_entries(entries), m_grid(new CCheckListGridWnd(this, style)) {
    setWindowTitle(style.caption);
    setSizeGripEnabled(true);
    QDialogButtonBox* buttons = OkCancelButtons(this, style.ok, style.cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgTrackList::OnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    // DistanceText takes kilometres, so 12300 metres are passed as 12.3.
    for (const TrackIndexEntry& entry : m_entries)
        m_grid->AddRow(EntryName(entry), DistanceText(entry.LengthMetres() / 1000.0), true);
}

void CDlgTrackList::OnOk() {
    // Entries are changed only here, so cancelling the dialog marks none.
    for (int row : m_grid->CheckedRows()) m_entries[static_cast<size_t>(row)].selected = 1;
    accept();
}
