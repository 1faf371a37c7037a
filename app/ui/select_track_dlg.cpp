/*
 * Builds a list with one checkable row per track and finds the ticked tracks again by row number.
 * The rows must therefore keep the order and number of the caller's vector, which is held by
 * reference. Every change of a tick recomputes whether OK is enabled.
 */
#include "app/ui/select_track_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "store/objects/line.h"

CSelectTrackDlg::CSelectTrackDlg(const std::vector<wivLine_C*>& tracks, QWidget* parent)
    : QDialog(parent), m_tracks(tracks), m_prompt(new QLabel(this)), m_grid(new QListWidget(this)) {
    setWindowTitle(LocalizedText(kStrSelectTrack));
    setSizeGripEnabled(true);
    m_grid->setObjectName(QString::number(kGridId));
    for (const wivLine_C* track : m_tracks) {
        auto* item = new QListWidgetItem(QString::fromUtf16(wivLine_GetName(track)), m_grid);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    QDialogButtonBox* buttons = OkCancelButtons(this);
    // The OK button is looked up by its object name, "1"; UpdateOkButton uses the pointer without
    // a null check.
    m_ok = buttons->findChild<QPushButton*>(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Connected only after the rows are filled and m_ok is set: setting a check state emits
    // itemChanged, which would otherwise reach UpdateOkButton too early.
    connect(m_grid, &QListWidget::itemChanged, this, [this] { UpdateOkButton(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
}

// The prompt is set here because the caller may change m_nPromptID after construction. The button
// update covers an empty list, which starts with OK disabled.
int CSelectTrackDlg::exec() {
    m_prompt->setText(LocalizedText(m_nPromptID));
    UpdateOkButton();
    return QDialog::exec();
}

std::vector<wivLine_C*> CSelectTrackDlg::CheckedTracks() const {
    std::vector<wivLine_C*> checked;
    for (int row = 0; row < m_grid->count(); ++row) {
        if (m_grid->item(row)->checkState() == Qt::Checked)
            checked.push_back(m_tracks[static_cast<size_t>(row)]);
    }
    return checked;
}

void CSelectTrackDlg::UpdateOkButton() {
    m_ok->setEnabled(!CheckedTracks().empty());
}
