/*
 * Shows the selected activity as a graph with playback controls and keeps the two in step through
 * the sport bus. A selection on the bus reaches LoadActivity, which gives the slider its line at
 * once but fills the graph only if the tab is shown or no page container is set; otherwise
 * m_refreshPending makes paintEvent load it later. Playback is a timer that steps the slider,
 * which announces the sample at its position; samples arriving from the bus move the graph's
 * cursor line and fill the values on the play page. The two series lists set the curves of the
 * left (0) and right (1) axis.
 */
#include "sportviews/ui/activity_graph_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/options_store.h"
#include "app/prj_cmd_object.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/graph_series.h"
#include "sport/log/sport_track.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/ui/sport_track_slider.h"
#include "sportviews/ui/track_play_prop_web.h"
#include "sportviews/ui/xw_radio_button.h"
#include "store/values/unit_formatter.h"

namespace {

// The entries of both series lists, in their order: the string (0 for the blank entry), the
// text after it and the series code.
struct SeriesEntry {
    // With 0 no string is looked up and the suffix is the whole text: the space of the blank
    // entry, or "Power", which therefore reads the same in every language.
    uint32_t text;
    const char16_t* suffix;
    // Stored as the item's data, so the axis code is read from the chosen entry and not worked out
    // from its index.
    int series;
};
// The entries here take indices 0 to 12, so power, when listed, is 13 and the W' balance 14.
// FillSeriesList restores a choice by index, so optional entries belong at the end: one in the
// middle would shift the choices behind it.
constexpr SeriesEntry kSeriesEntries[] = {
    {0, u" ", kSeriesNone},
    {kStrSpeed, u"(GPS)", kSeriesSpeed},
    {kStrSensorSpeed, u"", kSeriesSensorSpeed},
    {kStrGpsAltitude, u"", kSeriesAltitude},
    {kStrBarAltitude, u"", kSeriesBaroAltitude},
    {kStrEarthSurfaceHeight, u"", kSeriesGroundElevation},
    {kStrGrade, u"", kSeriesGrade},
    {kStrDistance, u"", kSeriesDistance},
    {kStrTime, u"", kSeriesTime},
    {kStrAcceleration, u"", kSeriesAcceleration},
    {kStrTotalAscent, u"", kSeriesAscent},
    {kStrCadence, u"", kSeriesCadence},
    {kStrHeartRate, u"", kSeriesHeartRate},
};
// Last in both lists while the activity has power.
constexpr SeriesEntry kPowerEntry = {0, u"Power", kSeriesPower};
// After it while the activity has a W' balance.
constexpr SeriesEntry kBalanceEntry = {kStrGraphWPrimeBalance, u"", kSeriesWPrimeBalance};
// Indices into kSeriesEntries. The constructor also passes the matching series codes to the graph
// directly, so a change here or in the table's order needs a change there.
constexpr int kFirstLeftEntry = 1;   // speed
constexpr int kFirstRightEntry = 4;  // barometric altitude

constexpr int kPlayPageWidth = 270;
// The play timer's id, its object name.
constexpr int kPlayTimer = 20;

}  // namespace

// Members are initialized in the order of their declaration in the class, so m_playGroup has to
// stay declared before the button and slider it parents, and m_playContainer before m_playPage.
CActivityGraphDlg::CActivityGraphDlg(QWidget* parent)
    : QWidget(parent),
      m_graph(new CSportGraphWnd(Opt_GetDistanceUnit(), this)),
      m_scrollBar(new QScrollBar(Qt::Horizontal, this)),
      m_zoomIn(new QPushButton(QStringLiteral("+"), this)),
      m_zoomOut(new QPushButton(QStringLiteral("-"), this)),
      m_distanceRadio(new CXWRadioButton(this)),
      m_timeRadio(new CXWRadioButton(this)),
      m_leftList(new QComboBox(this)),
      m_rightList(new QComboBox(this)),
      m_playGroup(new QGroupBox(this)),
      m_play(new QPushButton(m_playGroup)),
      m_slider(new CSportTrackSlider(m_playGroup)),
      m_playTimer(new QTimer(this)),
      m_playContainer(CTabPageWnds::WithoutStrip(this)),
      m_playPage(new CTrackPlayPropWeb(m_playContainer)) {
    NameChildren();
    m_playTimer->setInterval(kPlayPeriodMs);
    // Qt would otherwise treat the two radios, being children of one parent, as an exclusive group
    // and switch them itself; their state is left to the graph, which receives both below.
    m_distanceRadio->setAutoExclusive(false);
    m_timeRadio->setAutoExclusive(false);
    m_zoomIn->setFixedWidth(24);
    m_zoomOut->setFixedWidth(24);
    LayOut();

    // The graph works these controls itself once it has them, which is why Connect() makes no
    // connections for them.
    m_graph->SetScrollBar(m_scrollBar);
    m_graph->SetZoomButtons(m_zoomIn, m_zoomOut);
    m_graph->SetAxisButtons(m_distanceRadio, m_timeRadio);
    m_graph->EnableMarkers(true);
    // The lists have to be filled before an entry can be chosen in them.
    ReloadTexts();
    m_leftList->setCurrentIndex(kFirstLeftEntry);
    m_rightList->setCurrentIndex(kFirstRightEntry);
    // Choosing an entry from code does not emit QComboBox::activated, so the graph is told the
    // series explicitly.
    m_graph->SetAxisSeries(0, kSeriesSpeed);
    m_graph->SetAxisSeries(1, kSeriesBaroAltitude);
    Connect();

    // No page container is set yet, so this loads the empty state at once and clears the initial
    // m_refreshPending.
    LoadActivity(nullptr, false);
    UpdatePlayControls();
    SetSportMapGlobeView(this);
}

void CActivityGraphDlg::NameChildren() {
    setObjectName(QStringLiteral("dlg%1").arg(kDlgActivityGraph));
    Named(m_graph, kCtlActivityChart);
    Named(m_scrollBar, kCtlActivityGraphScrollBar);
    Named(m_zoomIn, kCtlActivityGraphZoomIn);
    Named(m_zoomOut, kCtlActivityGraphZoomOut);
    Named(m_distanceRadio, kCtlActivityDistance);
    Named(m_timeRadio, kCtlActivityTime);
    Named(m_leftList, kCtlActivityGraphLeftSeries);
    Named(m_rightList, kCtlActivityGraphRightSeries);
    Named(m_playGroup, kCtlActivityGraphPlayGroup);
    Named(m_play, kCtlActivityGraphPlay);
    Named(m_slider, kCtlActivityGraphSlider);
    m_playTimer->setObjectName(IdName(kPlayTimer));
    Named(m_playContainer, kCtlActivityGraphPlayPages);
}

// The lists and zoom buttons over the graph, its scroll bar under it with the x-axis radios
// beside it (the x axis' own controls, and no row of their own: the page fits beside the
// Analysis view's calendar in a window of 1024 pixels), the play group under them, the play
// properties on the right.
void CActivityGraphDlg::LayOut() {
    auto* top = new QHBoxLayout;
    top->addWidget(m_leftList);
    top->addWidget(m_rightList);
    top->addWidget(m_zoomIn);
    top->addWidget(m_zoomOut);
    top->addStretch(1);
    auto* axis = new QHBoxLayout;
    axis->addWidget(m_scrollBar, 1);
    axis->addWidget(m_timeRadio);
    axis->addWidget(m_distanceRadio);
    auto* play = new QHBoxLayout(m_playGroup);
    play->addWidget(m_play);
    play->addWidget(m_slider, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(m_graph, 1);
    left->addLayout(axis);
    left->addWidget(m_playGroup);
    m_playContainer->addTab(m_playPage, QStringLiteral("Track Play Properties"));
    m_playContainer->setFixedWidth(kPlayPageWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(left, 1);
    layout->addWidget(m_playContainer);
}

// The lists use activated, which reports choices by the user and not setCurrentIndex; refilling a
// list therefore does not run OnQuantityChanged halfway through.
void CActivityGraphDlg::Connect() {
    connect(m_leftList, QOverload<int>::of(&QComboBox::activated), this,
            &CActivityGraphDlg::OnQuantityChanged);
    connect(m_rightList, QOverload<int>::of(&QComboBox::activated), this,
            &CActivityGraphDlg::OnQuantityChanged);
    connect(m_play, &QPushButton::clicked, this, &CActivityGraphDlg::OnPlay);
    connect(m_slider, &QSlider::valueChanged, this, &CActivityGraphDlg::OnSliderMoved);
    connect(m_playTimer, &QTimer::timeout, this, &CActivityGraphDlg::OnPlayTick);
}

// Another view may have installed itself since; its registration must not be cleared here.
CActivityGraphDlg::~CActivityGraphDlg() {
    if (GetSportMapGlobeView() == this) SetSportMapGlobeView(nullptr);
}

// The tab index is compared with the container's current index, so it has to be given anew if the
// page's position changes.
void CActivityGraphDlg::SetPageContainer(CTabPageWnds* container, int tabIndex) {
    m_pageContainer = container;
    m_ownTab = tabIndex;
}

bool CActivityGraphDlg::IsTabActive() const {
    return m_pageContainer && m_pageContainer->currentIndex() == m_ownTab;
}

bool CActivityGraphDlg::IsPlaying() const {
    return m_playTimer->isActive();
}

// Rebuilds the entries in the current language and puts the former choice back by index. With
// power chosen (13) and the next activity lacking it, the list has 13 entries, 13 < 13 fails and
// the blank entry 0 is chosen. The axis is not updated here; a caller that changes the set of
// entries must do that.
void CActivityGraphDlg::FillSeriesList(QComboBox* list) {
    const int selected = list->currentIndex();
    list->clear();
    const auto add = [list](const SeriesEntry& entry) {
        const QString text = entry.text ? LocalizedText(entry.text) : QString();
        list->addItem(text + QString::fromStdU16String(entry.suffix), entry.series);
    };
    for (const SeriesEntry& entry : kSeriesEntries) add(entry);
    if (m_powerListed) add(kPowerEntry);
    if (m_balanceListed) add(kBalanceEntry);
    // The power entry gone, its axis shows nothing.
    list->setCurrentIndex(selected < list->count() ? selected : 0);
}

void CActivityGraphDlg::ReloadTexts() {
    FillSeriesList(m_leftList);
    FillSeriesList(m_rightList);
    m_zoomIn->setToolTip(LocalizedText(kStrZoomIn));
    m_zoomOut->setToolTip(LocalizedText(kStrZoomOut));
    m_distanceRadio->setText(LocalizedText(kStrDistance));
    m_timeRadio->setText(LocalizedText(kStrTimeColon));
    m_playGroup->setTitle(LocalizedText(kStrPlayControl));
    // A language change can come during playback, so the caption follows the timer's state.
    m_play->setText(LocalizedText(IsPlaying() ? kStrStop : kStrPlay));
    GraphCaptionTexts captions = LoadGraphCaptionTexts(
        {kStrSportGraphMovingSpeed, kStrTotalAscent, kStrSportGraphTotalDescent});
    // The caption gets the same "(GPS)" as the list entry, which tells this curve from the
    // sensor's speed.
    captions.speed = LocalizedText(kStrGraphSpeed).toStdU16String() + u"(GPS)";
    m_graph->SetCaptionTexts(captions);
    m_graph->update();
}

void CActivityGraphDlg::LoadActivity(CSportTrack* activity, bool force) {
    m_activity = activity;
    m_slider->SetLine(activity ? activity->GetLine() : nullptr);
    // Without a container there is no tab to wait for, so the activity is loaded at once. When the
    // load is put off, m_activity is already the new one and paintEvent passes it back with force
    // set.
    if (!force && m_pageContainer && !IsTabActive()) {
        m_refreshPending = true;
        return;
    }
    m_playPage->Reset();
    const bool power = activity && activity->HasPower();
    // Requiring power first also keeps GetEffort() from being called for no activity or one
    // without power.
    const bool balance = power && activity->GetEffort().hasBalance;
    // The lists are refilled only when the offered entries change. Both axes are then read back
    // from the lists, since a choice may have fallen back to the blank entry.
    if (power != m_powerListed || balance != m_balanceListed) {
        m_powerListed = power;
        m_balanceListed = balance;
        FillSeriesList(m_leftList);
        FillSeriesList(m_rightList);
        m_graph->SetAxisSeries(0, m_leftList->currentData().toInt());
        m_graph->SetAxisSeries(1, m_rightList->currentData().toInt());
    }
    m_graph->SetTrack(activity ? activity->GetLine() : nullptr, false);
    m_refreshPending = false;
    UpdatePlayControls();
}

void CActivityGraphDlg::UpdatePlayControls() {
    // Called after a load as well as on a globe view change, since either can alter one half of
    // this condition.
    const bool on = m_activity && !m_earthView;
    m_play->setEnabled(on);
    m_slider->setEnabled(on);
}

void CActivityGraphDlg::SelectRange(uint64_t start, uint64_t end) {
    m_graph->SelectTimeRange(start, end);
}

void CActivityGraphDlg::OnCursorSample(const CSportSample& sample) {
    m_playPage->UpdateValues(&sample);
    // A copy, so that setting the graph's own distance unit leaves the shared formatter as it was.
    // The cursor's distance must be in the unit of the graph's x axis to land at the right place.
    CUnitFormatter units = GetUnitFormatter();
    units.m_nDistanceUnit = static_cast<int>(m_graph->Model().DistanceUnit());
    // Elapsed time is held in ticks and the graph takes seconds; both x values are passed, so the
    // line can be placed on a time or a distance axis.
    m_graph->SetCursorValue(sample.elapsed / kTicksPerSecond,
                            units.ConvertDistance(sample.distance));
    m_graph->update();
}

void CActivityGraphDlg::OnSliderMoved() {
    m_slider->SetPosition();
}

void CActivityGraphDlg::OnPlay() {
    if (IsPlaying()) {
        m_playTimer->stop();
        m_play->setText(LocalizedText(kStrPlay));
    } else {
        m_playTimer->start();
        m_play->setText(LocalizedText(kStrStop));
    }
}

// At 6 positions every 200 ms the slider advances 30 positions a second. When Step reports that it
// cannot go on, the timer stops and the button returns to Play, but the position reached is still
// announced.
void CActivityGraphDlg::OnPlayTick() {
    if (!m_slider->Step(kPlayStep) && IsPlaying()) {
        m_playTimer->stop();
        m_play->setText(LocalizedText(kStrPlay));
    }
    OnSliderMoved();
}

// Shared by both lists, so it sets both axes without asking which list changed.
void CActivityGraphDlg::OnQuantityChanged() {
    m_graph->SetAxisSeries(0, m_leftList->currentData().toInt());
    m_graph->SetAxisSeries(1, m_rightList->currentData().toInt());
    m_graph->update();
    update();
}

void CActivityGraphDlg::ViewInGoogleEarth() {
    prjCmdObj_C::Instance()->ViewInGoogleEarth();
}

void CActivityGraphDlg::SetGraphGlobeView(bool globe) {
    m_earthView = globe;
    UpdatePlayControls();
}

// The forced load clears m_refreshPending, so later paintings do not load the activity again.
void CActivityGraphDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
    if (m_refreshPending) LoadActivity(m_activity, true);
}

// A repeated announcement of the current activity is ignored, which spares the reload and the
// reset of the play page.
void CActivityGraphDlg::OnSelectActivity(const SportEvtSelectActivity& select) {
    if (select.activity != m_activity) LoadActivity(select.activity, false);
}

// An event without a sample leaves the cursor line and the values where they were.
void CActivityGraphDlg::OnCursorSampleEvent(const SportEvtCursorSample& event) {
    if (event.sample) OnCursorSample(*event.sample);
}
