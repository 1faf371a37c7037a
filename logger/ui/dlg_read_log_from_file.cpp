/*
 * Lists log files as a background scan dates them, picks default ticks, and returns the ticked
 * paths. List starts each listing under a new generation number; the scan's batches come back
 * through the event loop to OnDated and OnMeasured, which pass over those of an older generation.
 * m_rows and the grid's rows must match index for index, since notes, distances, ticks and the
 * final paths are looked up across them. Default ticks are worked out anew until the user changes
 * one, and an OK pressed too early waits for OnAllDated.
 */
#include "logger/ui/dlg_read_log_from_file.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/ui/check_list_grid.h"
#include "platform/removable_drives.h"

namespace {

// More ticked files than this make reading slow enough to ask first.
constexpr size_t kManyFiles = 20;

// The file's start in local time, to the minute; empty for none.
QString DateText(int64_t seconds) {
    if (seconds <= 0) return {};
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

QString FolderLabel(const std::vector<std::u16string>& folders) {
    QStringList lines;
    for (const std::u16string& folder : folders) lines << QString::fromStdU16String(folder);
    return lines.join(u'\n');
}

}  // namespace

CDlgReadLogFromFile::CDlgReadLogFromFile(Mode mode, const QString& caption, QWidget* parent,
                                         const ReadLogDialogStyle& style)
    : QDialog(parent),
      m_mode(mode),
      m_style(style),
      m_note(new QLabel(this)),
      m_folder(new QLabel(this)),
      m_grid(new CCheckListGridWnd(
          this, QStringList{style.fileName, style.date, style.distance, style.note})),
      m_ticks(new QLabel(this)) {
    setWindowTitle(caption.isEmpty() ? style.caption : caption);
    setSizeGripEnabled(true);
    // The constructor used for this grid takes plain headers and does not apply the log list's
    // look by itself.
    m_grid->ShowLogs();
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    m_folder->setObjectName(IdName(kCtlReadLogFileFolder));
    m_ticks->setObjectName(QStringLiteral("ticks"));
    // Changes the dialog makes to the grid itself are wrapped in a QSignalBlocker, so that a
    // change in the check column can be read as the user's.
    connect(m_grid, &QTreeWidget::itemChanged, this, &CDlgReadLogFromFile::OnItemChanged);
    auto* dir = new QPushButton(style.dir, this);
    dir->setObjectName(IdName(kCtlReadLogFileBrowse));
    connect(dir, &QPushButton::clicked, this, &CDlgReadLogFromFile::OnDir);
    QDialogButtonBox* buttons = OkCancelButtons(this, style.ok, style.cancel);
    m_ok = buttons->findChild<QPushButton*>(IdName(kCtlOk));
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

    // Comes last because List uses the grid, the labels and m_ok, which must all exist by then.
    LogDriveFolders found = FindLogDriveFolders(platform::RemovableDrives());
    List(FolderLabel(found.folders), std::move(found.paths));
}

// Calls still queued for the dialog when it goes are dropped by Qt, so none runs on a destroyed
// object.
CDlgReadLogFromFile::~CDlgReadLogFromFile() {
    // The scan hands its batches to this dialog until it has ended.
    m_scan.reset();
}

void CDlgReadLogFromFile::SetNote(const QString& reason, const QString& drives) {
    // Kept apart from the drives' text so that OnDir can show the reason again alone.
    m_reason = reason;
    const QString note =
        reason.isEmpty() || drives.isEmpty() ? reason + drives : reason + u' ' + drives;
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

// Rows may already be listed, so their notes are shown anew and the default ticks recounted: a row
// that now counts as read before gives its tick to the next eligible one.
void CDlgReadLogFromFile::SetReadBefore(std::set<int64_t> starts) {
    m_readBefore = std::move(starts);
    for (size_t i = 0; i < m_rows.size(); ++i)
        ShowNote(m_grid->topLevelItem(static_cast<int>(i)), m_rows[i]);
    ApplyDefaultTicks();
}

void CDlgReadLogFromFile::List(const QString& folders, std::vector<std::u16string> paths) {
    if (m_scan) m_scan->Stop();
    m_scan.reset();
    // Stopping the scan does not take back batches already queued. They still arrive, but with the
    // old number, and are passed over.
    const int generation = ++m_generation;
    m_folder->setText(folders);
    m_rows.clear();
    m_grid->ClearRows();
    // Counted here because the paths are moved into the scan further down.
    m_found = paths.size();
    m_dated = false;
    m_measured = false;
    m_userTicked = false;
    // An OK pressed while the old list was dated was for that list, not for this one.
    m_okWaiting = false;
    // OnOk disables the button while it waits, so a new listing has to give it back.
    m_ok->setEnabled(true);
    // The scan's thread only hands its batches over: they are taken in on this dialog's, by the
    // handler given, with the listing they belong to.
    const auto handOver = [this, generation](auto handler) {
        // The batch is captured by copy, so the queued call does not depend on data of the scan's
        // thread. Being queued, it cannot run before List has returned.
        return [this, generation, handler](auto&&... batch) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, handler, batch...] { (this->*handler)(generation, batch...); },
                Qt::QueuedConnection);
        };
    };
    LogFileScan::Callbacks callbacks;
    callbacks.dated = handOver(&CDlgReadLogFromFile::OnDated);
    callbacks.allDated = handOver(&CDlgReadLogFromFile::OnAllDated);
    callbacks.measured = handOver(&CDlgReadLogFromFile::OnMeasured);
    callbacks.allMeasured = handOver(&CDlgReadLogFromFile::OnAllMeasured);
    m_scan = std::make_unique<LogFileScan>(std::move(paths), std::move(callbacks));
    ShowTicks();
}

void CDlgReadLogFromFile::OnDated(int generation, const std::vector<DatedLogFile>& batch) {
    if (generation != m_generation) return;
    {
        // Without this, each tip and note set on a new row would call OnItemChanged and count the
        // ticks again.
        const QSignalBlocker quiet(m_grid);
        for (const DatedLogFile& file : batch) {
            // upper_bound puts a file after those it ties with. The same index serves both lists:
            // a file that belongs third gives row 2 and goes in at 2 in m_rows and in the grid.
            const auto at =
                std::upper_bound(m_rows.begin(), m_rows.end(), file, LogFile_ListedBefore);
            const int row = static_cast<int>(at - m_rows.begin());
            m_rows.insert(at, file);
            // A row that comes after the user ticked is theirs to tick, but for clearing, where
            // every log but a course is ticked.
            const bool ticked = m_userTicked && m_mode == kClear && !file.course;
            // The folders are named above the list: a row names its file, its tip the path.
            const QString path = QString::fromStdU16String(file.path);
            QTreeWidgetItem* item = m_grid->InsertRow(
                row, {QFileInfo(path).fileName(), DateText(file.time), QString(), QString()},
                ticked);
            // Replaces the tip InsertRow has just set, which holds the file name only, so it must
            // come after it.
            item->setToolTip(kNameColumn, path);
            ShowNote(item, file);
        }
    }
    // A newer file can push an older one out of the first rows, so the default ticks are set again
    // after each batch. With five ticked, an eligible file arriving on top gets a tick and the
    // fifth of the old ones loses its own.
    ApplyDefaultTicks();
    FitWidth();
}

void CDlgReadLogFromFile::OnAllDated(int generation) {
    if (generation != m_generation) return;
    // Set before the calls below: ShowTicks chooses its text by it, and OnOk would go back to
    // waiting if it were still false.
    m_dated = true;
    ApplyDefaultTicks();
    FitWidth();
    emit Dated();
    if (m_okWaiting) {
        m_okWaiting = false;
        // OnOk may return without closing when the user declines the question about many files, so
        // the button must work again.
        m_ok->setEnabled(true);
        OnOk();
    }
}

void CDlgReadLogFromFile::OnMeasured(int generation,
                                     const std::vector<std::pair<std::u16string, double>>& batch) {
    if (generation != m_generation) return;
    // Distances are matched by path because the scan's batches say nothing of the row a file has
    // been given.
    std::unordered_map<std::u16string, double> distances(batch.begin(), batch.end());
    {
        const QSignalBlocker quiet(m_grid);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const auto found = distances.find(m_rows[i].path);
            if (found == distances.end()) continue;
            CCheckListGridWnd::SetCell(m_grid->topLevelItem(static_cast<int>(i)), kDistanceColumn,
                                       DistanceText(found->second));
        }
    }
    FitWidth();
}

void CDlgReadLogFromFile::OnAllMeasured(int generation) {
    if (generation != m_generation) return;
    m_measured = true;
    emit Measured();
}

void CDlgReadLogFromFile::OnItemChanged(QTreeWidgetItem*, int column) {
    // Column 0 holds the check boxes. A click on the header also ends the default ticks if it
    // changes a row, since SetAllChecked does not block signals.
    if (column == 0) m_userTicked = true;
    ShowTicks();
}

bool CDlgReadLogFromFile::ReadBefore(const DatedLogFile& file) const {
    // A trackStart of 0 means no start is known, so it does not match even if the set holds 0.
    return file.trackStart != 0 && m_readBefore.count(file.trackStart) > 0;
}

bool CDlgReadLogFromFile::Eligible(const DatedLogFile& file) const {
    return (!file.course || m_style.tickCourses) && !ReadBefore(file);
}

void CDlgReadLogFromFile::ShowNote(QTreeWidgetItem* item, const DatedLogFile& file) const {
    const bool readBefore = ReadBefore(file);
    // A course's note goes before the one for a log read before, but the grey follows readBefore
    // alone: a course read before shows the course note in grey.
    const QString note = file.course ? m_style.course : readBefore ? m_style.readBefore : QString();
    // Blockers nest: when the caller already holds one, the grid stays quiet after this one ends.
    const QSignalBlocker quiet(m_grid);
    CCheckListGridWnd::SetCell(item, kNoteColumn, note);
    const QBrush text =
        m_grid->palette().brush(readBefore ? QPalette::Disabled : QPalette::Active, QPalette::Text);
    for (int column = kNameColumn; column <= kNoteColumn; ++column)
        item->setForeground(column, text);
}

void CDlgReadLogFromFile::ApplyDefaultTicks() {
    if (m_userTicked) return;
    {
        const QSignalBlocker quiet(m_grid);
        size_t ticked = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            // Rows that are not eligible do not use up the count. With courses not ticked and rows
            // of a course, a new log, one read before and then five new ones, the ticks go to rows
            // 1, 3, 4, 5 and 6, counted from 0, and row 7 stays unticked. Clear mode has no limit.
            const bool tick =
                m_mode == kClear ? !m_rows[i].course : ticked < kTickedRows && Eligible(m_rows[i]);
            if (tick) ++ticked;
            m_grid->topLevelItem(static_cast<int>(i))
                ->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
        }
    }
    ShowTicks();
}

void CDlgReadLogFromFile::ShowTicks() {
    const int rows = m_grid->topLevelItemCount();
    if (!m_dated) {
        // While files are being dated the text tells how many are in the list out of those found,
        // such as 12 and 40.
        m_ticks->setText(m_style.dating.arg(rows).arg(m_found));
    } else {
        const QString& ticked = rows == 1 ? m_style.oneTicked : m_style.ticked;
        m_ticks->setText(ticked.arg(m_grid->CheckedRows().size()).arg(rows));
    }
    m_ticks->setVisible(m_found > 0);
}

void CDlgReadLogFromFile::FitWidth() {
    const QMargins margins = layout()->contentsMargins();
    int wanted = m_grid->FitColumns() + margins.left() + margins.right();
    // Capped at the screen's usable width, so a long file name cannot push the window past its
    // edge.
    if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableSize().width());
    // Never narrower than the user made it.
    const bool sized = testAttribute(Qt::WA_Resized);
    // resize() itself sets WA_Resized, so this branch gives the first size only. Later calls just
    // widen the window and leave its height alone.
    if (!sized) {
        resize(std::max(wanted, sizeHint().width()), sizeHint().height());
    } else if (wanted > width()) {
        resize(wanted, height());
    }
}

void CDlgReadLogFromFile::OnDir() {
    const QString folder = Prompts().ChooseFolder(this, m_style.selectFolder);
    // A cancelled browse leaves the list, its ticks and the running scan as they are.
    if (folder.isEmpty()) return;
    List(folder, FindLogFiles(folder.toStdU16String()));
    // Without the second text the note drops the drives, which no longer describe the files
    // listed.
    SetNote(m_reason);
}

void CDlgReadLogFromFile::OnOk() {
    // The default ticks are known once every file is in its place.
    if (!m_dated) {
        m_okWaiting = true;
        m_ok->setEnabled(false);
        return;
    }
    std::vector<std::u16string> checked;
    for (int row : m_grid->CheckedRows()) checked.push_back(m_rows[static_cast<size_t>(row)].path);
    // Exactly 20 ticked files are read without a question; 21 bring it up. Any answer but Yes
    // keeps the dialog open with its ticks, and m_checked is not touched.
    if (m_mode == kRead && m_style.askOverMany && checked.size() > kManyFiles &&
        Prompts().Message(this, LocalizedText(kStrAskReadManyFiles),
                          kXmbYesNo | kXmbIconQuestion) != kXmbIdYes) {
        return;
    }
    m_checked = std::move(checked);
    accept();
}

// accept() and reject() both end here, so the scan is stopped whichever way the dialog closes.
void CDlgReadLogFromFile::done(int result) {
    // What the list still measures is of no use once the dialog is answered.
    if (m_scan) m_scan->Stop();
    // Makes batches already queued out of date. With m_okWaiting cleared as well, a late
    // OnAllDated cannot accept a dialog that was cancelled.
    ++m_generation;
    m_okWaiting = false;
    QDialog::done(result);
}
