/*
 * Splits a dump's records into tracks, lists them in a grid and removes the records of the tracks
 * left unticked. The constructor does the splitting and adds one row per entry of m_tracks in the
 * same order, so a row number is also an index into that vector. OnOk depends on this match when
 * it compares the ticked rows with the tracks. The records are changed only there, through the
 * caller's own buffer.
 */
#include "logger/ui/dlg_track_list_npz.h"

#include <algorithm>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "app/photo_library_link.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "logger/ui/check_list_grid.h"

namespace {

// Date and time in the system's own short formats, shifted into the photo library's display zone
// (whose offset follows UTC = local time + offset).
QString FixTimeText(int64_t seconds, int32_t offsetMinutes) {
    // Local time is UTC minus the offset: with an offset of -120, 7200 seconds are added and 10:00
    // UTC shows as 12:00. Qt::UTC keeps the system's own zone from being applied on top.
    const QDateTime shown =
        QDateTime::fromSecsSinceEpoch(seconds - int64_t(offsetMinutes) * 60, Qt::UTC);
    const QLocale locale = QLocale::system();
    return QStringLiteral("%1 %2").arg(locale.toString(shown.date(), QLocale::ShortFormat),
                                       locale.toString(shown.time(), QLocale::ShortFormat));
}

}  // namespace

CDlgTrackListNPZ::CDlgTrackListNPZ(LogRecordBuf_C& records, int32_t modelType,
                                   const std::string& userName, int32_t splitMinutes,
                                   QWidget* parent)
    : QDialog(parent),
      m_records(records),
      m_tracks(SplitDumpTracks(records, modelType, userName, splitMinutes)),
      m_grid(new CCheckListGridWnd(
          this, {LocalizedText(kStrTrackName), LocalizedText(kStrStartTime),
                 LocalizedText(kStrEndTime), LocalizedText(kStrTotalDistance)})) {
    setWindowTitle(LocalizedText(kStrSelectTrack));
    setSizeGripEnabled(true);
    m_grid->setObjectName(IdName(kCtlNpzTrackGrid));
    auto* prompt = new QLabel(LocalizedText(kStrSelectTracksToAdd), this);
    prompt->setObjectName(IdName(kCtlNpzTrackPrompt));
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgTrackListNPZ::OnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    // Without a library the offset is 0 and the times show in UTC. FixTimeText takes the value as
    // minutes.
    const int32_t offset = library ? library->GetSecondOffset() : 0;
    for (const DumpTrackSummary& track : m_tracks) {
        m_grid->AddRow({QString::fromStdU16String(track.name), FixTimeText(track.start, offset),
                        FixTimeText(track.end, offset), DistanceText(track.lengthKm)},
                       true);
    }
    resize(600, 340);
}

void CDlgTrackListNPZ::OnOk() {
    const std::vector<int> ticked = m_grid->CheckedRows();
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        // With three tracks and rows 0 and 2 ticked, only track 1 is dropped; with nothing ticked,
        // every track is.
        if (std::find(ticked.begin(), ticked.end(), static_cast<int>(i)) == ticked.end())
            DropDumpTrack(m_records, m_tracks[i]);
    }
    accept();
}
