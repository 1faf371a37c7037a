#include "logger/ui/dlg_read_log_from_file.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/gpx_calories.h"
#include "logger/log_drive_files.h"
#include "logger/ui/check_list_grid.h"
#include "platform/removable_drives.h"

namespace {

// Rows ticked from the start when reading.
constexpr size_t kTickedRows = 5;
// More ticked files than this make reading slow enough to ask first.
constexpr size_t kManyFiles = 20;

}  // namespace

CDlgReadLogFromFile::CDlgReadLogFromFile(Mode mode, const QString& caption, QWidget* parent,
                                         const ReadLogDialogStyle& style)
    : QDialog(parent),
      m_mode(mode),
      m_style(style),
      m_note(new QLabel(this)),
      m_folder(new QLabel(this)),
      m_grid(new CCheckListGridWnd(this, style)),
      m_ticks(new QLabel(this)) {
    setWindowTitle(caption.isEmpty() ? style.caption : caption);
    setSizeGripEnabled(true);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    m_folder->setObjectName(IdName(kCtlReadLogFileFolder));
    m_ticks->setObjectName(QStringLiteral("ticks"));
    connect(m_grid, &QTreeWidget::itemChanged, this, &CDlgReadLogFromFile::ShowTicks);
    auto* dir = new QPushButton(style.dir, this);
    dir->setObjectName(IdName(kCtlReadLogFileBrowse));
    connect(dir, &QPushButton::clicked, this, &CDlgReadLogFromFile::OnDir);
    QDialogButtonBox* buttons = OkCancelButtons(this, style.ok, style.cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgReadLogFromFile::OnOk);
    auto* top = new QHBoxLayout;
    top->addWidget(m_folder, 1);
    top->addWidget(dir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_ticks);
    layout->addWidget(buttons);

    const LogDriveFiles found = FindLogDriveFiles(platform::RemovableDrives());
    SetFiles(QString::fromStdU16String(found.folder), found.paths);
}

void CDlgReadLogFromFile::SetNote(const QString& reason, const QString& drives) {
    m_reason = reason;
    const QString note =
        reason.isEmpty() || drives.isEmpty() ? reason + drives : reason + u' ' + drives;
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void CDlgReadLogFromFile::SetFiles(const QString& folder,
                                   const std::vector<std::u16string>& paths) {
    m_folder->setText(folder);
    m_paths = paths;
    m_grid->ClearRows();
    for (size_t i = 0; i < m_paths.size(); ++i) {
        m_grid->AddRow(QString::fromStdU16String(m_paths[i]),
                       DistanceText(LogFileDistanceKm(m_paths[i])),
                       m_mode == kClear || i < kTickedRows);
    }
    ShowTicks();
    FitWidth();
}

void CDlgReadLogFromFile::ShowTicks() {
    const int rows = m_grid->topLevelItemCount();
    m_ticks->setText(
        QStringLiteral("%1 of %2 files ticked").arg(m_grid->CheckedRows().size()).arg(rows));
    m_ticks->setVisible(rows > 0);
}

void CDlgReadLogFromFile::FitWidth() {
    const QMargins margins = layout()->contentsMargins();
    int wanted = m_grid->FitNameColumn() + margins.left() + margins.right();
    if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableSize().width());
    // Never narrower than the user made it.
    const bool sized = testAttribute(Qt::WA_Resized);
    if (!sized) {
        resize(std::max(wanted, sizeHint().width()), sizeHint().height());
    } else if (wanted > width()) {
        resize(wanted, height());
    }
}

void CDlgReadLogFromFile::OnDir() {
    const QString folder = Prompts().ChooseFolder(this, m_style.selectFolder);
    if (folder.isEmpty()) return;
    SetFiles(folder, FindLogFiles(folder.toStdU16String()));
    SetNote(m_reason);
}

void CDlgReadLogFromFile::OnOk() {
    std::vector<std::u16string> checked;
    for (int row : m_grid->CheckedRows()) checked.push_back(m_paths[static_cast<size_t>(row)]);
    if (m_mode == kRead && m_style.askOverMany && checked.size() > kManyFiles &&
        Prompts().Message(this, LocalizedText(kStrAskReadManyFiles),
                          kXmbYesNo | kXmbIconQuestion) != kXmbIdYes) {
        return;
    }
    m_checked = std::move(checked);
    accept();
}
