/*
 * Runs the logger commands' questions as modal dialogs over the owner window and turns each
 * outcome into a plain return value. The chooser methods build a dialog on the stack, block in
 * exec() and return true only when it was accepted. AskClearFullMemory may answer from a saved
 * reply without showing anything. Pause waits in an event loop of its own.
 */
#include "logger/ui/gps_cmd_ui_qt.h"

#include <QEventLoop>
#include <QTimer>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/message_box_answers.h"
#include "base/x_message_box_params.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "logger/ui/dlg_track_list.h"
#include "logger/ui/dlg_track_list_npz.h"

namespace {

// Where the full-memory prompt keeps the answer of a user who ticked "Don't show again".
constexpr char16_t kFullMemorySite[] = u"gpsReadLog.fullMemory";
// The note over the drives' logs: why they are offered, and where they come from.
constexpr char kNoSerialLoggerNote[] = "No logger answered on a serial port.";
constexpr char kLogsOnDrivesNote[] = "These are the logs found on removable drives.";

}  // namespace

bool GpsCmdUiQt::ChooseIndexTracks(std::vector<TrackIndexEntry>& entries) {
    CDlgTrackList dialog(entries, m_owner);
    return dialog.exec() == QDialog::Accepted;
}

bool GpsCmdUiQt::ChooseDumpRecords(LogRecordBuf_C& records, int32_t modelFamily,
                                   const std::string& userName, int32_t splitMinutes) {
    CDlgTrackListNPZ dialog(records, modelFamily, userName, splitMinutes, m_owner);
    return dialog.exec() == QDialog::Accepted;
}

bool GpsCmdUiQt::ChooseLogFiles(bool clearMode, const std::u16string& note,
                                const std::set<int64_t>& readBefore,
                                std::vector<std::u16string>& files) {
    CDlgReadLogFromFile dialog(clearMode ? CDlgReadLogFromFile::kClear : CDlgReadLogFromFile::kRead,
                               clearMode ? LocalizedText(kStrClearLog) : QString(), m_owner);
    dialog.SetReadBefore(readBefore);
    // A logger that shows itself as a drive is no fault: the note is a warning only when there
    // is nothing to read either.
    if (dialog.FoundFiles() > 0) {
        dialog.SetNote(QString::fromLatin1(kNoSerialLoggerNote),
                       QString::fromLatin1(kLogsOnDrivesNote));
    } else {
        dialog.SetNote(QString::fromStdU16String(note));
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    // Written only after OK, so on Cancel the caller's list stays as it was.
    files = dialog.CheckedFiles();
    return true;
}

int32_t GpsCmdUiQt::ShowMessage(const std::u16string& text, uint32_t style) {
    return Prompts().Message(m_owner, QString::fromStdU16String(text), style);
}

bool GpsCmdUiQt::AskClearFullMemory(int32_t percent) {
    const std::u16string site = XMessageBox_ValueName(kFullMemorySite, 0);
    uint32_t answer = XMessageBox_ReadSaved(u"", site.c_str());
    // The check box bit marks a reply that was saved to be reused; without it the user is asked.
    if (!(answer & kXmbCheckBoxMask)) {
        QString text = LocalizedText(kStrAskClearFullMemory);
        // The number goes in before "%s" becomes a percent sign, since that sign followed by a "d"
        // would look like another placeholder. With 90, "%d%s" becomes "90%".
        text.replace(QStringLiteral("%d"), QString::number(percent));
        text.replace(QStringLiteral("%s"), QStringLiteral("%"));
        answer = static_cast<uint32_t>(
            Prompts().Message(m_owner, text, kXmbOkCancel | kXmbIconAsterisk | kXmbDontShowAgain,
                              LocalizedText(kStrMemoryNearlyFull)));
        // The button is saved along with the bit, so a ticked Cancel is remembered too and later
        // calls return false without asking.
        if (answer & kXmbCheckBoxMask) XMessageBox_WriteSaved(u"", site.c_str(), answer);
    }
    // The check box bit must be masked off, or a ticked OK would not equal kXmbIdOk.
    return (answer & ~kXmbCheckBoxMask) == kXmbIdOk;
}

void GpsCmdUiQt::Pause(int32_t ms) {
    // Paints, timers and user input are still handled while this loop runs, so callers must expect
    // other slots to run before Pause returns.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
