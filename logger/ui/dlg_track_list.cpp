#include "logger/ui/dlg_track_list.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <cstring>

#include "app/ui/localized_text.h"
#include "logger/ui/check_list_grid.h"

namespace {

constexpr uint32_t kCaptionText = 550;
constexpr uint32_t kOkText = 61195;
constexpr uint32_t kCancelText = 61196;

// The display name as the device gave it: its bytes widened one by one, up to the first zero.
QString EntryName(const TrackIndexEntry& entry) {
    QString name;
    for (size_t i = 0; i < 64 && entry.displayName[i] != 0; ++i)
        name += QChar(static_cast<unsigned char>(entry.displayName[i]));
    return name;
}

}  // namespace

CDlgTrackList::CDlgTrackList(std::vector<TrackIndexEntry>& entries, QWidget* parent)
    : QDialog(parent), m_entries(entries), m_grid(new CCheckListGridWnd(this)) {
    setWindowTitle(LocalizedText(kCaptionText));
    setSizeGripEnabled(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(LocalizedText(kOkText), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("1"));
    buttons->addButton(LocalizedText(kCancelText), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgTrackList::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    for (const TrackIndexEntry& entry : m_entries)
        m_grid->AddRow(EntryName(entry), DistanceText(entry.LengthMetres() / 1000.0), true);
}

void CDlgTrackList::OnOk() {
    for (int row : m_grid->CheckedRows()) m_entries[static_cast<size_t>(row)].selected = 1;
    accept();
}
