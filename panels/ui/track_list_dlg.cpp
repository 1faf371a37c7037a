/*
 * Ties the track grid, the property list, the playback slider and the photo viewer together into
 * one pane. Choosing a track hands it to the slider and the property list; a timer then drives the
 * slider, and each step is announced on the program bus. With the slide show on, playback halts at
 * each photo's time before it goes on. The grid, the slider and the photo position hold raw
 * pointers into the store, so the event handlers drop or renew them when a line goes or the photos
 * change.
 */
#include "panels/ui/track_list_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_wnd_link.h"
#include "app/map_edit_events.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/track_cmd_object.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/terrain_heights_prompt.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/ui/track_grids.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/ui/icon_button.h"
#include "photo/ui/img_viewer.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/projects/track_line.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// The step used when the speed list has no valid entry selected.
constexpr int kNoSpeedStep = 10;
constexpr int64_t kMinute = 600000000;  // file-time units
// Has to match the entries of kSpeedSteps, and the caption ids counted up from kStrSpeedVeryFast.
constexpr int kSpeedCount = 5;

}  // namespace

CTrackListDlg::CTrackListDlg(CPhotoManager& library, QWidget* parent)
    : CObjectListPage(kKindLine, u">>CEventTrigger::ProjectChange/LogChange => CTrackListDlg\n",
                      parent),
      m_library(library),
      m_grid(new CTrackObjGridListWnd(this)),
      m_viewer(new CImgViewer(library, this)),
      m_delete(IconButton(kIconDelete, this)),
      m_drift(new QPushButton(this)),
      m_terrain(new QPushButton(this)),
      m_play(new QPushButton(this)),
      m_speed(new QComboBox(this)),
      m_slideShow(new QCheckBox(this)),
      m_slider(new CTrackSlider(this)),
      m_timeLabel(new QLabel(this)),
      m_propCaption(new QLabel(this)),
      m_propGrid(new CTrackPropGridWnd(this)) {
    Named(m_viewer, kCtlTrackListViewer);
    Named(m_delete, kCtlTrackListDelete);
    Named(m_drift, kCtlTrackListDrift);
    Named(m_terrain, kCtlTrackListTerrain);
    Named(m_play, kCtlTrackListPlay);
    Named(m_speed, kCtlTrackListSpeed);
    Named(m_slideShow, kCtlTrackListSlideShow);
    Named(m_timeLabel, kCtlTrackListTime);
    Named(m_propCaption, kCtlTrackListPropCaption);
    // The drift correction is offered beside the delete button.
    m_drift->setText(QStringLiteral("Drift Correction"));
    m_slider->SetTimeLabel(m_timeLabel);
    m_playTimer.setInterval(kPlayPeriodMs);

    LayOutControls();
    connect(m_play, &QPushButton::clicked, this, &CTrackListDlg::OnPlay);
    connect(m_slideShow, &QCheckBox::toggled, this, &CTrackListDlg::OnPhotoSlideShow);
    connect(m_delete, &QPushButton::clicked, this, &CTrackListDlg::OnDeleteTracks);
    connect(m_drift, &QPushButton::clicked, this, &CTrackListDlg::OnCorrectDrift);
    // The tracks are collected at the moment of the click, so the prompt works on the selection as
    // it is then.
    connect(m_terrain, &QPushButton::clicked, this, [this] {
        std::vector<wivLine_C*> tracks;
        m_grid->GetSelectedTracks(tracks);
        PromptHeightsFromTerrain(this, tracks, kAnonymousSender, TerrainPromptTexts::Localized());
    });
    connect(&m_playTimer, &QTimer::timeout, this, &CTrackListDlg::OnPlayTick);
    // This signal comes from the user's dragging. Playback moves the slider from code and makes
    // its own announcement in OnPlayTick.
    connect(m_slider, &QSlider::sliderMoved, this, [this] { NotifyPlayPosition(); });
    // A drag also raises this signal, as SliderMove; it is left out because sliderMoved above
    // already announces it.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks and keys move the slider after the action: announce where it went.
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, [this] { NotifyPlayPosition(); });
    });
    connect(m_grid, &CTrackObjGridListWnd::SelectionChanged, this,
            &CTrackListDlg::UpdateDeleteButton);

    FillSpeedList();
    // Has to follow FillSpeedList, which restores the index it found, and that is -1 for the list
    // when it is still empty. Index 2 is the middle one of the five speeds.
    m_speed->setCurrentIndex(2);
    // The grid is filled before the calls below, since they read its focused track and its
    // selection.
    m_grid->Fill();
    m_propGrid->ShowTrack(m_grid->GetFocusedTrack());
    ResetCaptions();
    UpdateDeleteButton();
    UpdateControlVisibility();
}

CTrackListDlg::~CTrackListDlg() = default;

void CTrackListDlg::LayOutControls() {
    // The picture box lies over the grid while the slide show shows it.
    auto* top = new QGridLayout;
    // The grid and the viewer share cell 0, 0, so showing the viewer covers the grid without
    // moving anything else.
    top->addWidget(m_grid, 0, 0);
    top->addWidget(m_viewer, 0, 0);
    m_viewer->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_terrain);
    buttons->addWidget(m_drift);
    buttons->addWidget(m_delete);
    auto* playback = new QHBoxLayout;
    playback->addWidget(m_play);
    playback->addWidget(m_speed);
    playback->addWidget(m_slideShow);
    playback->addStretch();
    auto* position = new QHBoxLayout;
    position->addWidget(m_slider, 1);
    position->addWidget(m_timeLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    layout->addLayout(playback);
    layout->addLayout(position);
    layout->addWidget(m_propCaption);
    layout->addWidget(m_propGrid);
}

// Clearing the list loses the selection, so the index is kept and set again. A change of language
// thus leaves the chosen speed as it was.
void CTrackListDlg::FillSpeedList() {
    const int selected = m_speed->currentIndex();
    m_speed->clear();
    for (int item = 0; item < kSpeedCount; ++item)
        m_speed->addItem(LocalizedText(kStrSpeedVeryFast + static_cast<uint32_t>(item)));
    m_speed->setCurrentIndex(selected);
}

void CTrackListDlg::ResetCaptions() {
    m_propGrid->ReloadCaptions();
    m_propCaption->setText(LocalizedText(kStrTrackProperties));
    m_delete->setToolTip(LocalizedText(kStrRemoveSelectedItems));
    m_terrain->setText(LocalizedText(kStrHeightsFromTerrain));
    // The caption depends on whether playback runs, so a change of language in the middle of it
    // still shows the text for stopping.
    m_play->setText(LocalizedText(m_playing ? kStrStop : kStrPlay));
    // This puts the plain caption in place of an elapsed time; the next UpdateTimeLabel writes the
    // time again.
    m_timeLabel->setText(LocalizedText(kStrTimeColon));
    m_slideShow->setText(LocalizedText(kStrPhotoSlideShow));
    FillSpeedList();
    // Makes the header ask the model for its captions again; the model looks them up on each call.
    m_grid->GetModel()->headerDataChanged(Qt::Horizontal, 0, TrackGridModel::kColumnCount - 1);
}

void CTrackListDlg::ShowCursorPosition(double, double) {}

void CTrackListDlg::SetGlobeView(bool globe) {
    m_globeView = globe;
    UpdateControlVisibility();
}

// Reads the focus from the grid, so it has to be called after each change of the grid's rows or
// focus. The playback controls are hidden without a focused track and in the globe view.
void CTrackListDlg::UpdateControlVisibility() {
    const bool shown = m_grid->GetFocusedTrack() && !m_globeView;
    for (QWidget* control : {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_slider),
                             static_cast<QWidget*>(m_speed), static_cast<QWidget*>(m_timeLabel),
                             static_cast<QWidget*>(m_slideShow)})
        control->setVisible(shown);
}

void CTrackListDlg::UpdateDeleteButton() {
    std::vector<wivLine_C*> selected;
    const bool any = m_grid->GetSelectedTracks(selected) > 0;
    m_delete->setEnabled(any);
    m_drift->setEnabled(any);
    m_terrain->setEnabled(any);
}

void CTrackListDlg::Fill() {
    m_grid->Fill();
    // The focus is read after the refill, because the rows may have changed; the property list and
    // the slider then follow the same track.
    wivLine_C* focused = m_grid->GetFocusedTrack();
    m_propGrid->ShowTrack(focused);
    m_slider->SetTrack(focused);
    UpdateControlVisibility();
    UpdateDeleteButton();
}

void CTrackListDlg::SelectTrack(wivLine_C* line) {
    m_slider->SetTrack(line);
    // The grid's focus has to be set before UpdateControlVisibility, which decides by it.
    m_grid->FocusTrack(line);
    m_propGrid->ShowTrack(line);
    UpdateControlVisibility();
    UpdateDeleteButton();
}

void CTrackListDlg::ShowObject(wivObject_C* object) {
    SelectTrack(static_cast<wivLine_C*>(object));
}

// --- Events ----------------------------------------------------------------------------------

void CTrackListDlg::LetGo() {
    // Playback stops first, so that no timer tick works on a track being let go. Then each holder
    // of a line or photo pointer is emptied, and the controls are brought up to date last, when
    // the grid has no rows.
    StopPlayback();
    m_slider->SetTrack(nullptr);
    m_grid->Clear();
    m_propGrid->ShowTrack(nullptr);
    m_slidePhoto = nullptr;
    UpdateControlVisibility();
    UpdateDeleteButton();
}

// Compares pointers to see whether the slider plays this line; only then do playback and the
// property list have to end. The grid's row goes in either case, and the controls are updated
// after that because they depend on the rows.
void CTrackListDlg::LetGoOf(const wivObject_C* line) {
    if (m_slider->Timeline().GetTrack() == line) {
        StopPlayback();
        m_slider->SetTrack(nullptr);
        m_propGrid->ShowTrack(nullptr);
    }
    m_grid->GetModel()->RemoveTrack(line);
    UpdateControlVisibility();
    UpdateDeleteButton();
}

void CTrackListDlg::OnDBModified(const EvtDBModified& event) {
    switch (event.operation) {
        case kDBModLineRemoved:
            // The rows and the slider may hold the line that went.
            LetGoOf(event.object);
            // The reload may be put off, which is why LetGoOf has dropped the pointers beforehand.
            Refresh();
            break;
        case kDBModEdited:
        case kDBModLineAdded:
        case kDBModWayPointsRemoved:
        case kDBModWayPointMoved: {
            // Remembered before Refresh, so the slider can be given the same track again if the
            // reload has to wait.
            wivLine_C* playing = m_slider->Timeline().GetTrack();
            Refresh();
            // The slider's leaves follow the edit even while the reload waits.
            if (IsRefreshPending() && playing) m_slider->SetTrack(playing);
            ShowIfKind(event.object);
            break;
        }
        default:
            break;
    }
}

void CTrackListDlg::OnPhotoChange(const EvtPhotoChange&) {
    // The photo the slide show waits for may be gone: it goes on from the first one.
    if (m_playing) m_slidePhoto = m_library.GetFirstPhoto();
    // Ends a pause that belonged to the earlier photo. The tick counter needs no reset, since the
    // next pause sets it anew.
    m_photoPause = false;
}

// --- Playback --------------------------------------------------------------------------------

int CTrackListDlg::SpeedStep() const {
    const int item = m_speed->currentIndex();
    return item >= 0 && item < kSpeedCount ? kSpeedSteps[item] : kNoSpeedStep;
}

// The same button starts and stops. Starting keeps the slider where it stands but goes back to the
// library's first photo, so with the slider at 500 a photo at position 300 is shown at once.
void CTrackListDlg::OnPlay() {
    if (m_playing) {
        StopPlayback();
        return;
    }
    if (m_slideShow->isChecked()) m_viewer->show();
    m_playing = true;
    m_playTimer.start();
    m_play->setText(LocalizedText(kStrStop));
    m_slidePhoto = m_library.GetFirstPhoto();
    m_photoPause = false;
    m_pauseCount = 0;
}

// Does nothing when playback is not running, so callers need not check. The slider keeps its
// position.
void CTrackListDlg::StopPlayback() {
    if (!m_playing) return;
    m_playTimer.stop();
    m_playing = false;
    m_play->setText(LocalizedText(kStrPlay));
    m_viewer->hide();
}

void CTrackListDlg::OnPlayTick() {
    if (!m_playing) return;
    int step = SpeedStep();
    // The photo is only looked at outside a pause; during one the slider stands still and the
    // ticks are just counted.
    if (m_slideShow->isChecked() && m_slidePhoto && !m_photoPause) {
        // The clock offset is in minutes and is brought to file-time units: 60 * 600000000 =
        // 36000000000, one hour. That is too large for 32 bits, hence the 64-bit arithmetic.
        const int64_t photoTime = static_cast<int64_t>(m_slidePhoto->GetShotTime()) +
                                  int64_t{m_slidePhoto->GetClockOffset()} * kMinute;
        const int photo = m_slider->TimeToPosition(photoTime);
        const int current = m_slider->value();
        // A photo is due once the slider has reached or passed its position. The step is otherwise
        // shortened to land on it: at 295 with a step of 10 and a photo at 300 the slider moves by
        // 5, and the next tick starts the pause.
        if (current >= photo) {
            m_photoPause = true;
            m_pauseCount = kPhotoPauseTicks;
            CEventTrigger::Instance().Fire(GetKey(), EvtPhotoSelect{m_slidePhoto});
            m_viewer->Refresh();
        } else if (current + step >= photo) {
            step = photo - current;
        }
    }
    if (m_photoPause) {
        // The tick that starts the pause is counted too. With a count of 3 the slider stands for
        // three ticks and moves on the fourth.
        if (--m_pauseCount <= 0) {
            m_photoPause = false;
            // After the last photo this becomes null, and playback goes on to the end without
            // further pauses.
            if (m_slidePhoto) m_slidePhoto = m_slidePhoto->GetNext();
        }
        return;
    }
    // At the end Advance has put the slider back to 0 and playback stops. The announcement below
    // still runs, so the label and the listeners learn of the return to the start.
    if (!m_slider->Advance(step) && m_playing) StopPlayback();
    NotifyPlayPosition();
}

void CTrackListDlg::OnPhotoSlideShow() {
    // Outside a pause the viewer is left as it is. OnPlay reads the box when playback starts, and
    // each tick reads it again.
    if (m_photoPause) m_viewer->setVisible(m_slideShow->isChecked());
}

// The common path for dragging, clicks, keys and playback, so the time label and the bus stay in
// step.
void CTrackListDlg::NotifyPlayPosition() {
    m_slider->UpdateTimeLabel();
    m_slider->NotifyPosition();
}

// --- Delete and drift ------------------------------------------------------------------------

void CTrackListDlg::OnDeleteTracks() {
    std::vector<wivObject_C*> tracks;
    m_grid->GetSelected(tracks);
    // The store's removal records the command and can be undone; it removes the activities too.
    if (RemoveAfterAsking(tracks, LocalizedText(kStrAskDeleteSelection))) Refresh();
}

void CTrackListDlg::OnCorrectDrift() {
    std::vector<wivLine_C*> tracks;
    if (m_grid->GetSelectedTracks(tracks) == 0) return;
    CWaitCursor wait;
    // Each track has its own undo step and its own message, so three selected tracks give three
    // messages, one after the other. The number shown is what CorrectDrift returns for that track.
    for (wivLine_C* line : tracks) {
        // One undoable edit a track, announced as the track commands announce theirs.
        const int corrected = trackCmdObj_C::Instance()->CorrectDrift(line);
        Prompts().Message(this, QString::asprintf("%d drift points corrected", corrected), kXmbOk);
    }
}
