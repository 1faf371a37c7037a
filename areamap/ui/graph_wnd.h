// CGraphWnd: the profile chart window that the speed and altitude pane, the sport log's activity
// pages and the planner share. It plots one track of the project on two value axes over time or
// distance (GraphModel holds what it shows), zooms and scrolls along x, shows a hover tip, a
// cursor, two range markers with the figures between them, and the track's photos on the curves.
//
// The chart is abstract: a derived chart builds the samples in DrawContent when the model is
// dirty (Model().BeginRebuild(), the values, the axis ranges, ChooseAxisTicks,
// FormatTickLabels and LayoutSamples) and hears the cursor in OnCursorSet.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "areamap/graph_model.h"
#include "photo/thumb_cache.h"
#include "store/records/store_db.h"
#include "webmap/map_marker_range.h"

class QAbstractButton;
class QComboBox;
class QPainter;
class QScrollBar;
struct wivLine_C;
struct wivWayPoint_C;

// The open project's lines, any place, all levels, as the track combo lists them; none without
// an open project.
void ListProjectLines(wivObjList& lines);

// The string ids of the chart's texts in which the tracker's speed and altitude pane and the
// sport log's graph differ; all other texts they take alike.
struct GraphCaptionIds {
    uint32_t averageSpeed;
    uint32_t totalAscent;
    uint32_t totalDescent;
};
// The chart's texts in the UI language, with those of the owner's own ids.
GraphCaptionTexts LoadGraphCaptionTexts(const GraphCaptionIds& own);

// What a chart announces on the program bus when a sample became the cursor: the waypoint
// (EvtTrackPointSelect), then its place (EvtPositionChange), both under the chart's key.
void AnnounceGraphCursor(int32_t sender, wivWayPoint_C* waypoint);

class CGraphWnd : public QWidget, public MapMarkerRange_A {
    Q_OBJECT

  public:
    // distanceUnit: 0 km, 1 miles, 2 nautical miles.
    explicit CGraphWnd(int64_t distanceUnit, QWidget* parent = nullptr);
    ~CGraphWnd() override;

    // Shows the line (null: none), listing the project's lines in the track combo first when
    // fillCombo is set.
    void SetTrack(wivLine_C* line, bool fillCombo);
    // The project's lines in the track combo, the given one selected.
    void FillTrackCombo(wivLine_C* line);
    void ResetXRange();
    void SetXAxisTime();
    void SetXAxisDistance();
    // Takes effect at the next rebuild; does not repaint.
    void SetAxisSeries(int axis, int series);
    void SetAxisColour(int axis, const QColor& colour);
    void SetDistanceUnit(int64_t unit);
    // The markers, the right-click menu and the marker range figures.
    void EnableMarkers(bool enabled);
    void MarkDirty();
    void SetCaptionTexts(const GraphCaptionTexts& texts);
    void SetElevationCaptions(const std::u16string& name, const std::u16string& metricUnit,
                              const std::u16string& imperialUnit);
    void ZoomIn();
    void ZoomOut();
    // Shows the x values from..to (GraphModel::SetXWindow).
    void ShowXWindow(int64_t from, int64_t to);
    // What the scroll bar asks for; position is a thumb's new position.
    void ScrollByBar(GraphScroll code, int position);
    void SetCursorValue(int64_t time, double distance);
    std::u16string GetDistanceUnitText() const { return m_model.GetDistanceUnitText(); }
    bool GetMarkerRangeInfo(MarkerRangeInfo_S& info) override;

    // The owner's controls, each may be null: the scroll bar and the zoom buttons drive the
    // chart and follow its window; the combo lists the project's lines.
    void SetScrollBar(QScrollBar* bar);
    void SetZoomButtons(QAbstractButton* zoomIn, QAbstractButton* zoomOut);
    void SetTrackCombo(QComboBox* combo);
    QComboBox* TrackCombo() const;
    // The owner's x-axis pair: shows the chart's axis now, and a click on either switches it
    // (FollowXAxisButtons).
    void SetAxisButtons(QAbstractButton* distance, QAbstractButton* time);

    GraphModel& Model() { return m_model; }
    const GraphModel& Model() const { return m_model; }

  protected:
    // Draws the x axis' caption centred at the top of the area.
    virtual void DrawTitle(QPainter& painter, const QRect& area);
    // Rebuilds the samples when the model is dirty.
    virtual void DrawContent() = 0;
    virtual void OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) = 0;
    virtual void OnMarkersChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void UpdateScrollState();
    void OnScrollAction(int action);
    void ShowMarkerMenu(const QPoint& at);
    void DrawHeader(QPainter& painter, const QRect& band);
    void DrawVerticalGrid(QPainter& painter);
    void DrawBoundaries(QPainter& painter);
    void DrawCurvesAndPhotos(QPainter& painter, const QRect& area);
    void DrawMarkers(QPainter& painter);
    void DrawValueAxes(QPainter& painter, const QRect& area);
    void DrawAxisTitles(QPainter& painter, const QRect& area);
    void DrawHoverTip(QPainter& painter);
    void DrawThumbnail(QPainter& painter);
    void DrawCursor(QPainter& painter);

    GraphModel m_model;
    QPointer<QScrollBar> m_scrollBar;
    QPointer<QAbstractButton> m_zoomIn;
    QPointer<QAbstractButton> m_zoomOut;
    QPointer<QComboBox> m_combo;
    ThumbCache m_thumbs;
};

// Follows a click on one of a pair of x-axis buttons (distance, time): the pair shows one choice,
// the clicked button's when it is checked and the other's when not, and the chart takes it.
void FollowXAxisButtons(CGraphWnd& chart, QAbstractButton& distance, QAbstractButton& time,
                        bool distanceClicked);
