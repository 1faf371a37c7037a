// CPowerCurveChart: power curves on a logarithmic time axis, from 1 s to the longest curve's
// duration, watts upwards from 0; each curve a line of its own colour named in a legend (a curve
// without points is neither drawn nor named).
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "sport/figures/activity_effort.h"

class CPowerCurveChart : public QWidget {
    Q_OBJECT

  public:
    struct Curve {
        QString name;
        QColor colour;
        std::vector<CurvePoint> points;  // ascending durations
    };

    explicit CPowerCurveChart(QWidget* parent = nullptr);

    void SetCurves(std::vector<Curve> curves);
    const std::vector<Curve>& Curves() const { return m_curves; }
    // The plot's horizontal place of a duration in the window as it is.
    double XOf(double seconds) const;
    QSize sizeHint() const override { return QSize(480, 260); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The plot's place in the window: room left for the watts, above for the legend, below
    // for the durations.
    QRectF PlotRect() const;
    // Where each named curve's entry of the legend starts: its line's middle.
    std::vector<QPointF> LegendPlaces() const;

    std::vector<Curve> m_curves;
    double m_longest = 1;
};
