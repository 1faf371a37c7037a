// CActivityGraphDlg: the lower pane of the activity page's "Graph" tab. The selected activity's
// graph with two lists choosing the curves of its left and right axes (power among them when the
// activity has it), zoom buttons, distance or time along the x axis and a scroll bar, with the
// values at the cursor beside it; below it Play and a position slider that walk the activity,
// announcing each sample on the sport bus. A sample announced by another part (the slider, the
// graph's own cursor) moves the graph's cursor line. While a map shows the globe view the play
// controls are off. It loads a newly selected activity only while its tab is shown, otherwise at
// its next painting.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/sport_events.h"
#include "store/projects/event_trigger.h"
#include "webmap/sport_map_globe_view.h"

class CSportGraphWnd;
class CSportTrack;
class CSportTrackSlider;
class CTabPageWnds;
class CTrackPlayPropWeb;
class CXWRadioButton;
class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollBar;
class QTimer;
struct CSportSample;

class CActivityGraphDlg : public QWidget, public SportMapGlobeView_A {
    Q_OBJECT

  public:
    // The playback's period and the slider positions of one tick.
    static constexpr int kPlayPeriodMs = 200;
    static constexpr int kPlayStep = 6;

    // Installs itself as the sport maps' globe view until it goes.
    explicit CActivityGraphDlg(QWidget* parent = nullptr);
    ~CActivityGraphDlg() override;

    void SetPageContainer(CTabPageWnds* container, int tabIndex);
    // Makes the activity (null: none) current and gives the slider its line; loads it into the
    // graph when the tab is shown or force is set. A running playback goes on.
    void LoadActivity(CSportTrack* activity, bool force);
    // Play and the slider are on with an activity and without the globe view.
    void UpdatePlayControls();
    bool IsTabActive() const;
    void ReloadTexts();
    // Selects the stretch [start, end) (file times) of the activity on the graph
    // (CSportGraphWnd::SelectTimeRange).
    void SelectRange(uint64_t start, uint64_t end);
    // Moves the graph's cursor line to the sample.
    void OnCursorSample(const CSportSample& sample);
    // The slider moved: it announces its sample.
    void OnSliderMoved();
    // One tick of the playback.
    void OnPlayTick();
    bool IsPlaying() const;

    // SportMapGlobeView_A.
    void ViewInGoogleEarth() override;
    void SetGraphGlobeView(bool globe) override;

    CSportGraphWnd* GraphWnd() const { return m_graph; }
    CSportTrackSlider* Slider() const { return m_slider; }
    QPushButton* PlayButton() const { return m_play; }
    QComboBox* LeftList() const { return m_leftList; }
    QComboBox* RightList() const { return m_rightList; }
    CXWRadioButton* DistanceRadio() const { return m_distanceRadio; }
    CXWRadioButton* TimeRadio() const { return m_timeRadio; }
    QTimer* PlayTimer() const { return m_playTimer; }
    CTrackPlayPropWeb* PlayPage() const { return m_playPage; }
    CSportTrack* CurrentActivity() const { return m_activity; }
    bool RefreshPending() const { return m_refreshPending; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The parts of the construction.
    void NameChildren();
    void LayOut();
    void Connect();
    void OnPlay();
    void OnQuantityChanged();
    void FillSeriesList(QComboBox* list);
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnLanguageChange(const SportEvtLanguageChange&) { ReloadTexts(); }
    void OnCursorSampleEvent(const SportEvtCursorSample& event);

    CSportGraphWnd* m_graph;
    QScrollBar* m_scrollBar;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
    CXWRadioButton* m_distanceRadio;
    CXWRadioButton* m_timeRadio;
    QComboBox* m_leftList;
    QComboBox* m_rightList;
    QGroupBox* m_playGroup;
    QPushButton* m_play;
    CSportTrackSlider* m_slider;
    QTimer* m_playTimer;
    CTabPageWnds* m_playContainer;
    CTrackPlayPropWeb* m_playPage;
    CTabPageWnds* m_pageContainer = nullptr;
    int m_ownTab = -1;
    bool m_refreshPending = true;
    CSportTrack* m_activity = nullptr;
    bool m_earthView = false;
    // Whether the lists offer power: the loaded activity has it.
    bool m_powerListed = false;
    bool m_balanceListed = false;
    CEventListener<&CActivityGraphDlg::OnSelectActivity, &CActivityGraphDlg::OnLanguageChange,
                   &CActivityGraphDlg::OnCursorSampleEvent>
        m_events{this, GetSportEventTrigger()};
};
