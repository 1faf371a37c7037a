// The "Chart View" of the statistics: a bar per period of the chosen quantity (the periods
// spread over the plot's width, each bar a pixel wide at least) over a value axis of ten grid
// steps, the period labels under the bars, the average of the periods with activities as a
// line, each bar's value above it, and the full label and value of the period under the mouse.
// New data makes the bars grow in ten frames, 100 ms apart.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/sport_events.h"
#include "sport/reports/sport_chart_data.h"
#include "store/projects/event_trigger.h"

class CSportDB;
class QFontMetrics;
class QPainter;

class CChartWnd : public QWidget {
    Q_OBJECT

  public:
    // Over the program's sport store unless another is given; hasProject tells whether a
    // project is open (the project manager's answer unless given).
    explicit CChartWnd(QWidget* parent = nullptr, CSportDB* db = nullptr,
                       std::function<bool()> hasProject = {});
    ~CChartWnd() override;

    // Charts the quantity over from..to (both days included) by the grouping for the sport type
    // (8 for all), however many periods the span holds. A span that ends before it starts leaves
    // the chart as it is.
    void SetData(int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear,
                 int32_t toMonth, int32_t toDay, int32_t grouping, int32_t quantity,
                 int32_t sportType);

    const SportChartData& Data() const { return m_data; }
    // The period under the mouse, -1 for none.
    int GetHoverIndex() const { return m_hoverIndex; }
    // Frames of the growing bars still to paint, and whether their timer runs.
    int GetFramesLeft() const { return m_framesLeft; }
    bool IsAnimating() const { return m_timer.isActive(); }
    // The area of the bars, as the last paint laid it out: from its left and top edges to one
    // past its last pixels.
    QRect GetPlotRect() const {
        return QRect(m_plotLeft, m_plotTop, m_plotRight - m_plotLeft, m_plotBottom - m_plotTop);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // A hidden chart paints nothing: its frames wait for the next paint.
    void hideEvent(QHideEvent* event) override;

  private:
    void Rebuild();
    void OnActivityChange(const SportEvtActivityChange& change);
    void OnUnitChange(const SportEvtUnitChange& change);
    void Layout();
    // Where period i starts, bars (pad) or labels (offset), as the layout spreads the periods.
    int PeriodX(int64_t i, int offset) const;
    int ValueY(double value) const;
    const QImage* BarPicture();
    // The steps of a paint, in their order.
    void PaintGrid(QPainter& painter) const;
    void PaintValueAxes(QPainter& painter, const QRect& client) const;
    void PaintCaptions(QPainter& painter, const QRect& client) const;
    void PaintBars(QPainter& painter, double grown, int pad);
    void PaintAverageAndValues(QPainter& painter, const QFontMetrics& metrics, int pad) const;
    void PaintPeriodLabels(QPainter& painter, const QFontMetrics& metrics) const;
    void PaintHover(QPainter& painter, const QFontMetrics& metrics, const QColor& background,
                    int pad) const;

    CSportDB* m_db;
    std::function<bool()> m_hasProject;
    SportChartData m_data;
    bool m_dataSet = false;
    CSportDate m_from;
    CSportDate m_to;
    int32_t m_grouping = kSportGroupDay;
    int32_t m_quantity = kSportChartDistance;
    int32_t m_sportType = 8;
    int m_hoverIndex = -1;
    int m_plotLeft = 0;
    int m_plotTop = 0;
    int m_plotRight = 0;
    int m_plotBottom = 0;
    int m_stepHeight = 0;
    int m_slotWidth = 0;
    int m_framesLeft = 10;
    QTimer m_timer;
    QImage m_barPicture;
    bool m_pictureLoaded = false;
    CEventListener<&CChartWnd::OnActivityChange, &CChartWnd::OnUnitChange> m_events;
};
