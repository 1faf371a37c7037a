/*
 * Hosts the speed and altitude chart with its controls. The chart is handed the scroll bar, zoom
 * buttons, track combo and axis buttons, while the pane itself handles the series choice, the
 * layout and the saving of a picture. Project, log and selection events pass a line to
 * UpdateSeriesChoices, which picks barometric or plain altitude for the series combo and the chart
 * axes. Saving runs in two steps, joined by m_strPath and a single-shot timer.
 */
#include "panels/ui/speed_altitude_view_dlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include "app/options_store.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "areamap/graph_series.h"
#include "areamap/ui/sorvel_graph_wnd.h"
#include "store/objects/line.h"
#include "store/projects/track_line.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/ui/window_bitmap.h"

namespace {

// Serves only to name the timer object; the delay is the next constant.
constexpr int kCaptureTimer = 100;
constexpr int kCaptureDelayMs = 1000;
// Below this height the pane keeps its controls where they are.
constexpr int kLeastLayoutHeight = 100;
// The second row of controls ends at 46, which leaves 3 pixels above the chart.
constexpr int kChartTop = 49;
constexpr int kScrollBarHeight = 18;

GraphCaptionTexts CaptionTexts() {
    GraphCaptionTexts texts =
        LoadGraphCaptionTexts({kStrMovingSpeed, kStrGraphTotalAscent, kStrTotalDescent});
    texts.totalAscent += u"(+)";
    texts.totalDescent += u"(-)";
    return texts;
}

// Checks m_kind first, because static_cast would not notice an object of another kind.
wivLine_C* LineOf(wivObject_C* object) {
    return object && object->m_kind == kKindLine ? static_cast<wivLine_C*>(object) : nullptr;
}

}  // namespace

CSpeedAltitudeViewDlg::CSpeedAltitudeViewDlg(QWidget* parent)
    : QWidget(parent),
      m_chart(new CSorvelGraphWnd(Opt_GetDistanceUnit(), this)),
      m_trackCombo(new QComboBox(this)),
      m_seriesCombo(new QComboBox(this)),
      m_zoomIn(new QPushButton(QStringLiteral("+"), this)),
      m_zoomOut(new QPushButton(QStringLiteral("-"), this)),
      m_save(new QPushButton(this)),
      m_time(new QRadioButton(this)),
      m_distance(new QRadioButton(this)),
      m_scrollBar(new QScrollBar(Qt::Horizontal, this)),
      m_captureTimer(new QTimer(this)) {
    Named(m_chart, kCtlSpeedAltChart);
    Named(m_trackCombo, kCtlSpeedAltTrack);
    Named(m_seriesCombo, kCtlSpeedAltSeries);
    Named(m_zoomIn, kCtlSpeedAltZoomIn);
    Named(m_zoomOut, kCtlSpeedAltZoomOut);
    Named(m_save, kCtlSpeedAltSave);
    Named(m_time, kCtlSpeedAltTime);
    Named(m_distance, kCtlSpeedAltDistance);
    Named(m_scrollBar, kCtlSpeedAltScrollBar);
    m_captureTimer->setObjectName(IdName(kCaptureTimer));
    m_captureTimer->setSingleShot(true);
    m_zoomIn->setToolTip(QStringLiteral("Zoom In"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom Out"));

    m_chart->SetScrollBar(m_scrollBar);
    m_chart->SetZoomButtons(m_zoomIn, m_zoomOut);
    m_chart->SetTrackCombo(m_trackCombo);
    m_chart->SetAxisButtons(m_distance, m_time);

    connect(m_trackCombo, qOverload<int>(&QComboBox::activated), this,
            [this](int) { OnTrackSelChange(); });
    // The activated signal comes only from a choice by the user, not from clear() or
    // setCurrentIndex(), so code that refills the combo has to call OnSeriesChange itself.
    connect(m_seriesCombo, qOverload<int>(&QComboBox::activated), this,
            [this](int) { OnSeriesChange(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSaveChart(); });
    connect(m_captureTimer, &QTimer::timeout, this, [this] { OnTimer(); });

    resize(618, 644);  // the template's 309 x 322 dialog units
    ResetCaptions();
    // Runs after ResetCaptions has filled the combo and selected entry 0, so the chart starts with
    // speed and altitude.
    OnSeriesChange();
}

CSpeedAltitudeViewDlg::~CSpeedAltitudeViewDlg() = default;

FramePaneFactory CSpeedAltitudeViewDlg::Factory() {
    return [](CTabPageWnds*, QWidget* parent) -> FramePane_A* {
        return new CSpeedAltitudeViewDlg(parent);
    };
}

void CSpeedAltitudeViewDlg::ResetCaptions() {
    m_chart->SetCaptionTexts(CaptionTexts());
    m_distance->setText(LocalizedText(kStrDistance));
    m_time->setText(LocalizedText(kStrTime));
    FillSeriesCombo();
    m_save->setText(LocalizedText(kStrScreenCaptureButton));
    m_chart->update();
}

// The index is read before clear() loses it, so the user's choice survives new captions; on the
// first call it is -1 and becomes 0. The order of the items must match the cases in
// OnSeriesChange.
void CSpeedAltitudeViewDlg::FillSeriesCombo() {
    const int selected = std::max(0, m_seriesCombo->currentIndex());
    const QString speed = LocalizedText(kStrGraphSpeed);
    const QString altitude = LocalizedText(m_hasBaroAltitude ? kStrBarAltitude : kStrGpsAltitude);
    m_seriesCombo->clear();
    m_seriesCombo->addItem(QStringLiteral("%1/%2").arg(speed, altitude));
    m_seriesCombo->addItem(speed);
    m_seriesCombo->addItem(altitude);
    m_seriesCombo->addItem(QStringLiteral("%1/%2").arg(altitude, LocalizedText(kStrGraphTerrain)));
    m_seriesCombo->setCurrentIndex(selected);
}

// Each case sets both axes, with kSeriesNone for an unused one, so no series of the previous
// choice stays on the chart. An index outside 0 to 3 leaves the axes as they are.
void CSpeedAltitudeViewDlg::OnSeriesChange() {
    const int altitude = m_hasBaroAltitude ? kSeriesBaroAltitude : kSeriesAltitude;
    switch (m_seriesCombo->currentIndex()) {
        case 0:
            m_chart->SetAxisSeries(0, kSeriesSpeed);
            m_chart->SetAxisSeries(1, altitude);
            break;
        case 1:
            m_chart->SetAxisSeries(0, kSeriesSpeed);
            m_chart->SetAxisSeries(1, kSeriesNone);
            break;
        case 2:
            m_chart->SetAxisSeries(0, kSeriesNone);
            m_chart->SetAxisSeries(1, altitude);
            break;
        case 3:
            // The terrain under the track beside its recorded heights, on one scale.
            m_chart->SetAxisSeries(0, kSeriesGroundElevation);
            m_chart->SetAxisSeries(1, altitude);
            break;
        default:
            break;
    }
    m_chart->update();
}

// Works only when the kind of altitude differs from the last one. Refilling the combo changes the
// caption but no axis, so OnSeriesChange must follow; the index is kept, so a user who was viewing
// altitude still does, now from the other source.
void CSpeedAltitudeViewDlg::UpdateSeriesChoices(wivLine_C* line) {
    const bool had = m_hasBaroAltitude;
    m_hasBaroAltitude = HasTrackBaroHeight(line);
    if (!line) return;
    if (m_hasBaroAltitude == had) return;
    FillSeriesCombo();
    OnSeriesChange();
}

// Each rectangle from its edges in the client area, in the order the controls are moved.
void CSpeedAltitudeViewDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int l = 0, t = 0, r = width(), b = height();
    // At a height of 100 the chart still gets 100 - 49 - 18 = 33 pixels; below 67 its height would
    // be negative.
    if (b - t < kLeastLayoutHeight) return;
    struct Place {
        QWidget* control;
        int left, top, right, bottom;
    };
    // The upper combos share one row, the series combo with a fixed 153 pixels and the track combo
    // taking the rest. At a width of 618 they run from 3 to 462 and from 462 to 615.
    const Place places[] = {
        {m_trackCombo, l + 3, t + 3, r - 156, t + 23},
        {m_seriesCombo, r - 156, t + 3, r - 3, t + 23},
        {m_zoomIn, l + 3, t + 26, l + 23, t + 46},
        {m_zoomOut, l + 26, t + 26, l + 46, t + 46},
        {m_save, l + 49, t + 26, l + 169, t + 46},
        {m_time, r - 166, t + 26, r - 86, t + 46},
        {m_distance, r - 83, t + 26, r - 3, t + 46},
        {m_chart, l, t + kChartTop, r, b - kScrollBarHeight},
        {m_scrollBar, l, b - kScrollBarHeight, r, b},
    };
    // The right and bottom edges are exclusive, so plain differences give the sizes setGeometry
    // wants.
    for (const Place& p : places)
        p.control->setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

// The chart was given the track combo in the constructor, so it reads the choice from there.
void CSpeedAltitudeViewDlg::OnTrackSelChange() {
    m_chart->SelectTrackFromCombo();
    m_chart->update();
}

// The picture is taken a second after the file dialog has closed, so that the dialog is gone
// from the screen and the chart has painted again.
void CSpeedAltitudeViewDlg::OnSaveChart() {
    const QString path =
        Prompts().SaveFile(this, QStringLiteral("BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||"),
                           QStringLiteral("bmp"), LocalizedText(kStrScreenCapture));
    // An empty path starts no capture and leaves the earlier m_strPath in place.
    if (path.isEmpty()) return;
    m_strPath = path;
    // Starting a running QTimer restarts it, so a second save within the second yields one
    // picture, under the newer path.
    m_captureTimer->start(kCaptureDelayMs);
}

void CSpeedAltitudeViewDlg::OnTimer() {
    m_captureTimer->stop();
    if (m_strPath.isEmpty()) return;
    // The temporary string lives until the call returns, so the pointer must not be kept beyond
    // it.
    SaveWindowPicture(m_chart, m_strPath.toStdU16String().c_str(), false);
}

void CSpeedAltitudeViewDlg::OnProjectChange(const EvtProjectChange&) {
    // The first line of the project decides the altitude kind here, whichever track is selected;
    // without an active project the choices stay.
    if (ActiveProjectDB()) UpdateSeriesChoices(FirstProjectLine());
}

void CSpeedAltitudeViewDlg::OnLogChange(const EvtLogChange&) {
    if (ActiveProjectDB()) UpdateSeriesChoices(FirstProjectLine());
}

void CSpeedAltitudeViewDlg::OnTrackSelect(const EvtTrackSelect& select) {
    // An object that is not a line arrives as null, and the combo and the axes then stay as they
    // are.
    UpdateSeriesChoices(LineOf(select.object));
}
