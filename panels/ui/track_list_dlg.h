// CTrackListDlg: the "Track List" page of the main window's panel tabs. The active project's
// tracks in a grid (show or hide, colour, width, rename), the focused track's properties, and
// its playback along a slider, optionally pausing on each photo as a slide show, while the maps
// follow the point under the slider. Selected tracks are deleted (recorded and undoable, with
// their activities) or drift-corrected. Reloads wait while another page of the tab container is
// shown.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "panels/ui/object_list_page.h"

class CImgViewer;
class CPhoto;
class CPhotoManager;
class CTrackObjGridListWnd;
class CTrackPropGridWnd;
class CTrackSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
struct wivLine_C;

class CTrackListDlg : public CObjectListPage {
    Q_OBJECT

  public:
    // Slider steps per tick of the speed list's items, fastest first; none selected moves 10.
    static constexpr int kSpeedSteps[] = {40, 20, 8, 5, 1};
    static constexpr int kPlayPeriodMs = 200;
    // Ticks that playback holds on a photo of the slide show.
    static constexpr int kPhotoPauseTicks = 12;

    // The photo library gives the slide show its photos and outlives the pane.
    explicit CTrackListDlg(CPhotoManager& library, QWidget* parent = nullptr);
    ~CTrackListDlg() override;

    // What the main window makes its "Track List" page with.
    static FramePaneFactory Factory(CPhotoManager& library) {
        return FactoryOf<CTrackListDlg>(library);
    }

    void SetTexts() override { ResetCaptions(); }
    void ResetCaptions();
    // The map's cursor; the pane shows nothing of it.
    void ShowCursorPosition(double longitude, double latitude) override;
    // The web map shows the globe: playback is hidden meanwhile.
    void SetGlobeView(bool globe);
    void UpdateControlVisibility();
    void SelectTrack(wivLine_C* line);
    void UpdateDeleteButton();

    void OnPlay();
    // One tick of playback (the play timer's timeout).
    void OnPlayTick();
    void OnDeleteTracks();
    void OnCorrectDrift();
    void NotifyPlayPosition();

    bool IsPlaying() const { return m_playing; }
    CTrackObjGridListWnd* GetGrid() const { return m_grid; }
    CTrackPropGridWnd* GetPropGrid() const { return m_propGrid; }
    CTrackSlider* GetSlider() const { return m_slider; }
    QTimer& GetPlayTimer() { return m_playTimer; }
    QPushButton* GetPlayButton() const { return m_play; }
    QPushButton* GetDeleteButton() const { return m_delete; }
    QPushButton* GetDriftButton() const { return m_drift; }
    QPushButton* GetTerrainButton() const { return m_terrain; }
    QComboBox* GetSpeedList() const { return m_speed; }
    QCheckBox* GetSlideShowBox() const { return m_slideShow; }
    QLabel* GetTimeLabel() const { return m_timeLabel; }
    CImgViewer* GetViewer() const { return m_viewer; }

  protected:
    // Refills the grid; no track is focused after it.
    void Fill() override;
    void ShowObject(wivObject_C* object) override;
    // Stops playback and lets go of every track.
    void LetGo() override;
    void OnTrackSelect(const EvtTrackSelect& event) override { ShowIfKind(event.object); }
    void OnDBModified(const EvtDBModified& event) override;
    void OnPhotoChange(const EvtPhotoChange& event) override;

  private:
    // The grid with the picture box over it, the buttons, the playback controls, the property
    // grid.
    void LayOutControls();
    // Lets go of the one line.
    void LetGoOf(const wivObject_C* line);
    void StopPlayback();
    void OnPhotoSlideShow();
    int SpeedStep() const;
    void FillSpeedList();

    CPhotoManager& m_library;
    CTrackObjGridListWnd* m_grid;
    CImgViewer* m_viewer;
    QPushButton* m_delete;
    QPushButton* m_drift;
    QPushButton* m_terrain;
    QPushButton* m_play;
    QComboBox* m_speed;
    QCheckBox* m_slideShow;
    CTrackSlider* m_slider;
    QLabel* m_timeLabel;
    QLabel* m_propCaption;
    CTrackPropGridWnd* m_propGrid;
    QTimer m_playTimer;
    bool m_playing = false;
    CPhoto* m_slidePhoto = nullptr;
    bool m_photoPause = false;
    int m_pauseCount = 0;
    bool m_globeView = false;
};
