// CCompareChart: two activities' series (activity_compare.h) on one chart, by time or by
// distance from each one's start: a band for each of power, heart rate, speed and height that
// either of them has, one above the other over a shared x axis, the first's lines in one colour
// and the second's in another, each band's values marked at round steps (chart_axis.h). A click
// or a drag puts the cursor at a place, drawn across the bands with the values marked there.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "sport/activity/activity_compare.h"

class CCompareChart : public QWidget {
    Q_OBJECT

  public:
    static const QColor kFirstColour;
    static const QColor kSecondColour;

    // What a band shows of a channel: its title with the unit, and how its values (W, bpm,
    // km/h, m) turn into the unit shown.
    struct Band {
        CompareChannel channel = CompareChannel::Power;
        QString title;
        double scale = 1;
    };

    explicit CCompareChart(QWidget* parent = nullptr);

    // The series shown (null: none), kept by the caller while shown; the bands offered, of
    // which those with a value in either series are drawn.
    void SetSeries(const CompareSeries* first, const CompareSeries* second,
                   std::vector<Band> bands);
    // By distance the x axis is in metres, shown in the unit of which one is perUnit metres
    // and titled so; by time in seconds, shown in minutes.
    void SetByDistance(bool byDistance, double metresPerUnit, const QString& distanceTitle,
                       const QString& timeTitle);
    bool ByDistance() const { return m_byDistance; }
    // The cursor's place in seconds or metres (NaN: none); not announced.
    void SetCursor(double x);
    double Cursor() const { return m_cursor; }
    // The bands drawn, in their order.
    std::vector<CompareChannel> DrawnBands() const;
    // The x value (s or m) of a column of the window, cut to the plot; NaN without series.
    double XAtColumn(double column) const;
    double ColumnOf(double x) const;
    QSize sizeHint() const override { return QSize(560, 360); }
    QSize minimumSizeHint() const override { return QSize(300, 200); }

  signals:
    // The user put the cursor there (s or m).
    void cursorMoved(double x);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QRectF PlotRect() const;
    double LastX() const;
    double XOf(const CompareSeries& series, size_t k) const;
    void PutCursor(double column);

    const CompareSeries* m_first = nullptr;
    const CompareSeries* m_second = nullptr;
    std::vector<Band> m_bands;
    bool m_byDistance = false;
    double m_metresPerUnit = 1000;
    QString m_distanceTitle;
    QString m_timeTitle;
    double m_cursor;
};
