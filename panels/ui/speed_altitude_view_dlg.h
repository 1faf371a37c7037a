// CSpeedAltitudeViewDlg: the main window's speed and altitude pane. It hosts the tracker's profile
// chart (CSorvelGraphWnd) with a track chooser, a series chooser (speed and height, speed,
// height, or height and the terrain's; barometric height when the track has it), zoom buttons, a
// scroll bar, a switch between a time and a distance axis, and a button that saves the chart as
// a BMP or JPEG picture.
#pragma once

#include <QString>
#include <QWidget>

#include "app/ui/frame_panes.h"
#include "store/projects/program_events.h"

class CSorvelGraphWnd;
class QComboBox;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
struct wivLine_C;

class CSpeedAltitudeViewDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    // Controls are named by their ids (kCtlSpeedAlt... in app/resource_ids.h); "100" is the
    // capture's timer.
    explicit CSpeedAltitudeViewDlg(QWidget* parent = nullptr);
    ~CSpeedAltitudeViewDlg() override;

    static FramePaneFactory Factory();

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { ResetCaptions(); }

    void ResetCaptions();
    // The series entry chosen (0 speed and height, 1 speed, 2 height, 3 terrain and height) on
    // the chart's axes.
    void OnSeriesChange();
    // The series entries for the line's data: barometric height when any point has it.
    void UpdateSeriesChoices(wivLine_C* line);
    bool HasBarometricAltitude() const { return m_hasBaroAltitude; }
    CSorvelGraphWnd* Chart() const { return m_chart; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void OnTrackSelChange();
    void OnSaveChart();
    void OnTimer();
    void FillSeriesCombo();
    void OnProjectChange(const EvtProjectChange&);
    void OnLogChange(const EvtLogChange&);
    void OnTrackSelect(const EvtTrackSelect& select);

    CSorvelGraphWnd* m_chart;
    QComboBox* m_trackCombo;
    QComboBox* m_seriesCombo;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
    QPushButton* m_save;
    QRadioButton* m_time;
    QRadioButton* m_distance;
    QScrollBar* m_scrollBar;
    QTimer* m_captureTimer;
    bool m_hasBaroAltitude = false;
    QString m_strPath;  // the picture's file, chosen in the save dialog
    CEventListener<&CSpeedAltitudeViewDlg::OnProjectChange, &CSpeedAltitudeViewDlg::OnLogChange,
                   &CSpeedAltitudeViewDlg::OnTrackSelect>
        m_events{this};
};
