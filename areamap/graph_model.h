// GraphModel: a profile chart without its window. It holds what the chart shows of one line of
// the project (the samples a derived chart builds, the photo marks, two value axes with their
// series, ticks and ranges, the x range with its window, the cursor and the two markers) and
// works out the layout in window pixels, the hover, the mouse's drag states and the texts. The
// chart window (areamap/ui/graph_wnd.h) paints it and feeds it the mouse.
//
// Work is limited by three flags: dirty (the samples must be rebuilt, by the derived chart),
// relayout (the plot's size, the zoom or the samples changed) and rewindow (the window was
// scrolled). Each step does its work only when its flag is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "areamap/graph_axis_index.h"
#include "areamap/graph_records.h"
#include "areamap/graph_series.h"
#include "areamap/graph_x_range.h"
#include "store/values/track_profile.h"
#include "webmap/map_marker_range.h"
#include "webmap/track_colours.h"

struct wivLine_C;
struct wivWayPoint_C;

// The texts a chart's owner gives in the user's language, in the order it gives them. The
// series names and units among them change the tables every chart shares (GraphSeriesTexts).
struct GraphCaptionTexts {
    std::u16string speed;        // series 1 and the speed caption
    std::u16string sensorSpeed;  // series 12
    std::u16string gpsAltitude;  // series 2 and the altitude caption
    std::u16string time;         // series 4 and the time caption
    std::u16string distance;     // series 3 and the distance caption
    std::u16string movingTime;
    std::u16string stoppedTime;
    std::u16string maxSpeed;
    std::u16string averageSpeed;
    std::u16string totalAscent;  // also series 7
    std::u16string totalDescent;
    std::u16string km;                    // also the metric distance unit
    std::u16string mi;                    // also the imperial distance unit
    std::u16string metricSpeedUnit;       // series 1 and 12
    std::u16string imperialSpeedUnit;     // series 1 and 12
    std::u16string metricAltitudeUnit;    // series 2, 10 and 11
    std::u16string imperialAltitudeUnit;  // series 2, 10 and 11
    std::u16string groundElevation;       // series 10
    std::u16string barometric;            // series 11
    std::u16string setCursor;             // the right-click menu
    std::u16string setMarker1;
    std::u16string setMarker2;
    std::u16string grade;        // series 6 and the grade caption
    std::u16string heartRate;    // series 9
    std::u16string cadence;      // series 8
    std::u16string temperature;  // series 13
};

// What a derived chart's rebuild finds out about the line, for the information header.
struct GraphTrackStats {
    double maxSpeed = 0;      // km/h
    int64_t stoppedTime = 0;  // 100 ns units
    // The steps into points that end a pause (100 ns units): neither moving nor stopped.
    int64_t pausedTime = 0;
    double ascent = 0;   // metres
    double descent = 0;  // metres
    bool noBaroAltitude = true;
};

// The information header: four rows of two texts.
struct GraphHeaderTexts {
    std::u16string rows[4][2];
};

// The hover tip of an axis: where its point is and three lines about its sample.
struct GraphHoverTip {
    int axis = -1;
    GraphPoint at;
    std::u16string lines[3];  // the axis' value, the time and the distance
};

class GraphModel {
  public:
    enum MouseState { kIdle = 0, kPressed = 1, kZoomDrag = 2, kMarkerDrag = 3 };
    // What releasing the left button did.
    struct Release {
        enum Kind { kNothing, kMarkersChanged, kZoomed, kCursorSet } kind = kNothing;
        int sampleIndex = -1;  // kCursorSet
    };

    // distanceUnit: 0 km, 1 miles, 2 nautical miles.
    explicit GraphModel(int64_t distanceUnit);
    GraphModel(const GraphModel&) = delete;
    GraphModel& operator=(const GraphModel&) = delete;

    // --- The line and the axes ---------------------------------------------------------------

    // Null shows none.
    void SetLine(wivLine_C* line) { m_line = line; }
    wivLine_C* Line() const { return m_line; }
    // Marks the samples dirty; with a line, the whole range becomes 1 % longer than the track
    // and the window shows all of it.
    void ResetXRange();
    void SetTimeMode(bool timeMode);
    bool TimeMode() const { return m_timeMode; }
    // Axis 0 (left) or 1 (right); 0 turns it off. Marks the samples dirty.
    void SetAxisSeries(int axis, int series);
    int AxisSeries(int axis) const { return m_series[axis]; }
    // 0xRRGGBB.
    void SetAxisColour(int axis, uint32_t rgb) { m_colour[axis] = rgb; }
    uint32_t AxisColour(int axis) const { return m_colour[axis]; }
    void SetDistanceUnit(int64_t unit);
    int64_t DistanceUnit() const { return m_distanceUnit; }
    void EnableMarkers(bool on) { m_markersEnabled = on; }
    bool MarkersEnabled() const { return m_markersEnabled; }
    void MarkDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    void SetShowInfoHeader(bool show) { m_showHeader = show; }
    bool ShowInfoHeader() const { return m_showHeader; }

    void SetCaptionTexts(const GraphCaptionTexts& texts);
    // The ground elevation's caption and series 10's name and units (nautical as imperial).
    void SetElevationCaptions(const std::u16string& name, const std::u16string& metricUnit,
                              const std::u16string& imperialUnit);
    const GraphCaptionTexts& Captions() const { return m_captions; }
    // "km", "mi" or "NM" for units 0, 1 and 2, else empty.
    std::u16string GetDistanceUnitText() const;
    // The unit text of a series in the chart's unit system.
    std::u16string UnitText(int series) const;
    // The axis title: "name(unit)", "hr:min" for times.
    std::u16string AxisTitle(int axis) const;
    // The x axis' caption: the time caption, or "distance (unit)"; empty for a unit out of
    // range.
    std::u16string XAxisCaption() const;

    // --- Samples -------------------------------------------------------------------------------

    // The start of a derived chart's rebuild: clears dirty, sets relayout and empties the
    // samples and the photo marks, which it returns to be filled.
    std::vector<GraphSample_S>& BeginRebuild();
    const std::vector<GraphSample_S>& Samples() const { return m_samples; }
    std::vector<GraphPhotoMark_S>& PhotoMarks() { return m_photoMarks; }
    const std::vector<GraphPhotoMark_S>& PhotoMarks() const { return m_photoMarks; }
    // The line's points as a derived chart's rebuild lists them; kept with their room from one
    // rebuild to the next, so that a long track is not allocated afresh each time.
    std::vector<TrackSample>& TrackPoints() { return m_trackPoints; }
    GraphTrackStats& Stats() { return m_stats; }
    const GraphTrackStats& Stats() const { return m_stats; }
    // The boundaries a derived chart's rebuild draws between the line's stretches, by their x.
    std::vector<GraphBoundary>& Boundaries() { return m_boundaries; }
    const std::vector<GraphBoundary>& Boundaries() const { return m_boundaries; }
    // The x value of a boundary in the chart's mode.
    int64_t BoundaryX(const GraphBoundary& b) const { return XOf(b.time, b.distance); }

    // The series' value at a sample (graph_series_value.h).
    int64_t GetSeriesValue(int series, int sampleIndex, double ascent, double grade,
                           bool& missing) const;
    // Every sample's value and missing flag on both axes by their series, without ascent or
    // grade; or on one axis.
    void FillAxisValues();
    void FillAxisValues(int axis);
    void SetAxisRange(int axis, int64_t minimum, int64_t maximum);
    // Each axis' range over every sample's value, missing ones included.
    void SetAxisRangesFromSamples();
    int64_t AxisMinimum(int axis) const { return m_minimum[axis]; }
    int64_t AxisMaximum(int axis) const { return m_maximum[axis]; }
    // ChooseTickStep for both axes with their series' candidates.
    void ChooseAxisTicks();
    int64_t TickStep(int axis) const { return m_tickStep[axis]; }
    int64_t FirstTick(int axis) const { return m_firstTick[axis]; }
    // The six labels of each axis, from its first tick up.
    void FormatTickLabels();
    const std::u16string& TickLabel(int axis, int k) const { return m_tickLabels[axis][k]; }

    // --- Layout --------------------------------------------------------------------------------

    // A plot of another size sets relayout.
    void SetPlotRect(const GraphRect& plot);
    const GraphRect& PlotRect() const { return m_plot; }
    // With relayout: the photo marks' places, the x tick step, and the visible points again.
    void LayoutSamples();
    // With rewindow: the points of each axis in the window, in window pixels.
    void UpdateVisiblePoints();
    const std::vector<GraphLayoutPoint_S>& VisiblePoints(int axis) const { return m_visible[axis]; }
    const std::vector<GraphScreenPoint>& ScreenPoints(int axis) const { return m_screen[axis]; }
    // The measure the first axis' curve is drawn in the colours of, as the maps draw the line
    // (track_colours.h); kNone draws it in the axis' colour.
    void SetColouring(TrackColouring colouring);
    TrackColouring Colouring() const { return m_colouring; }
    // The colour (0xRRGGBB) of the step into each of the axis' screen points by the line's
    // scale of the measure; empty where no measure is chosen or no line is shown.
    std::vector<uint32_t> ScreenColours(int axis);
    int64_t XTickStep() const { return m_xTickStep; }

    // --- The x range -----------------------------------------------------------------------------

    const GraphXRange& XRange() const { return m_x; }
    // The whole range and the window on it, as a chart whose range does not come from a line
    // sets them.
    void SetXRange(int64_t total, int64_t start, int64_t span);
    // The window on the x values from..to, kept within the whole range and at least as wide as
    // the narrowest zoom.
    void SetXWindow(int64_t from, int64_t to);
    void ZoomIn();
    void ZoomOut();
    // The new scroll position, or -1 when the window did not move.
    int64_t ScrollByBar(GraphScroll code, int64_t position, int64_t given);

    // --- Cursor and markers --------------------------------------------------------------------

    // Whole seconds and the distance unit.
    void SetCursorValue(int64_t time, double distance);
    bool CursorSet() const { return m_cursorSet; }
    // The cursor's x value in the chart's mode.
    int64_t CursorX() const;
    // The cursor at the sample's time and distance.
    void SetCursorAtSample(int sampleIndex);
    void SetMarker(int marker, int64_t value) { m_markers[marker] = value; }
    int64_t Marker(int marker) const { return m_markers[marker]; }
    void SetMarkerHandle(int marker, const GraphRect& handle) { m_handles[marker] = handle; }
    // The x value under the window column x, cut to the plot.
    int64_t ValueAtColumn(int x) const;
    // graph_marker_range.h; false when the markers are off or no line is shown.
    bool GetMarkerRangeInfo(MarkerRangeInfo_S& info) const;

    // --- Mouse -----------------------------------------------------------------------------------

    void LeftButtonDown(GraphPoint point);
    void MouseMove(GraphPoint point);
    Release LeftButtonUp(GraphPoint point);
    // The sample a right click there offers its menu for: the hovered one, within 19 pixels
    // left or right; -1 without markers or hover.
    int RightClickSample(GraphPoint point) const;
    void EndMouse() { m_mouseState = kIdle; }
    MouseState State() const { return m_mouseState; }
    GraphPoint PressPoint() const { return m_press; }
    GraphPoint CurrentPoint() const { return m_current; }
    int HoverIndex(int axis) const { return m_hover[axis]; }
    int HoveredPhoto() const { return m_hoveredPhoto; }
    // The first axis whose hovered point has a sample with a waypoint: that sample, and the
    // point's window column in screenX; -1 when there is none.
    int HoveredSample(int* screenX) const;
    // The tip of the hovered point; false when none is hovered.
    bool HoverTip(GraphHoverTip* tip) const;

    // --- Texts -----------------------------------------------------------------------------------

    // The header of the line shown (all empty without one).
    GraphHeaderTexts HeaderTexts() const;

  private:
    // Whether a sample between the two (the later one among them) ends a pause.
    bool PauseBetween(int sampleA, int sampleB) const;
    void HitTestSamples(GraphPoint point);
    void HitTestPhotos(GraphPoint point);
    int64_t XOf(int64_t time, int64_t distance) const { return m_timeMode ? time : distance; }

    int64_t m_distanceUnit;
    wivLine_C* m_line = nullptr;
    bool m_timeMode = false;
    int m_series[kGraphAxes] = {kSeriesSpeed, kSeriesAltitude};
    uint32_t m_colour[kGraphAxes] = {0x009600, 0x0000A0};
    int64_t m_tickStep[kGraphAxes] = {10, 10};
    int64_t m_firstTick[kGraphAxes] = {0, 0};
    int64_t m_minimum[kGraphAxes] = {0, 0};
    int64_t m_maximum[kGraphAxes] = {0, 0};
    std::u16string m_tickLabels[kGraphAxes][6];

    std::vector<GraphSample_S> m_samples;
    std::vector<TrackSample> m_trackPoints;
    std::vector<GraphPhotoMark_S> m_photoMarks;
    std::vector<GraphBoundary> m_boundaries;
    // The samples that end a pause, in order; indexed with the axes.
    std::vector<int> m_pauses;
    GraphAxisIndex m_index[kGraphAxes];
    bool m_indexStale = true;
    std::vector<GraphLayoutPoint_S> m_visible[kGraphAxes];
    std::vector<GraphScreenPoint> m_screen[kGraphAxes];
    TrackColouring m_colouring = TrackColouring::kNone;
    // Each sample's colour by the measure, made when first asked after a rebuild.
    std::vector<uint32_t> m_sampleColours;
    bool m_coloursStale = true;

    GraphXRange m_x;
    int64_t m_xTickStep = 10000;
    bool m_dirty = true;
    bool m_relayout = true;
    bool m_rewindow = true;
    GraphRect m_plot;

    GraphTrackStats m_stats;
    GraphCaptionTexts m_captions;
    bool m_showHeader = true;

    bool m_cursorSet = false;
    int64_t m_cursorTime = 0;
    double m_cursorDistance = 0;
    bool m_markersEnabled = false;
    int64_t m_markers[2] = {0, 0};
    GraphRect m_handles[2];
    int m_draggedMarker = -1;

    MouseState m_mouseState = kIdle;
    GraphPoint m_press;
    GraphPoint m_current;
    int m_hover[kGraphAxes] = {-1, -1};
    int m_hoveredPhoto = -1;
};
