// CExportTrackReportDlg: one track line of the project on the web map or the area map, with its
// six key values, written as an RTF report with a picture of the shown map. "Export..." asks for
// the file; a second later the shown map is captured into "MapCapture.bmp" beside it and the
// report is written. A capture that fails is said so and the report has no picture; a report
// that cannot be written is said so and the dialog stays open.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "photo/ui/prop_grid_wnd.h"

class CGoogleMapHtmlCtrl;
class CMainAreaMapWnd;
class CTabPageWnds;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
struct wivLine_C;

// The six values of the track: name, start, end, duration, distance and way point count.
class CExportTrackPropGridWnd : public PropGridWnd {
    Q_OBJECT

  public:
    enum Row { kName = 0, kStart, kEnd, kDuration, kDistance, kWayPoints, kRowCount };

    explicit CExportTrackPropGridWnd(QWidget* parent = nullptr);

    // Keeps the line and shows its values; null shows none.
    void Fill(wivLine_C* line);
    // Writes the report of the kept line with the picture file (empty: none), whose cell is as
    // wide as a map of mapWidth pixels; false when the report file could not be written whole.
    bool WriteReport(const std::u16string& reportPath, const std::u16string& picturePath,
                     int mapWidth);

  private:
    wivLine_C* m_line = nullptr;
};

class CExportTrackReportDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kTimerId = 100;
    static constexpr int kTimerMs = 1000;
    // The map pages.
    static constexpr int kWebMapPage = 0;
    static constexpr int kAreaMapPage = 1;

    CExportTrackReportDlg(wivLine_C* line, QWidget* parent);
    ~CExportTrackReportDlg() override;

    void ReloadTexts();
    // Shows the track on both maps and fills the grid.
    void LoadTrack();
    // The box chooses the map page: checked the web map, else the area map.
    void OnWithMap();
    // Asks for the report file and arms the timer.
    void OnExport();
    // The timer: captures the shown map and writes the report.
    void OnTimer();

    CTabPageWnds* MapPages() const { return m_mapPages; }
    CGoogleMapHtmlCtrl* WebMap() const { return m_webMap; }
    CMainAreaMapWnd* AreaMap() const { return m_areaMap; }
    CExportTrackPropGridWnd* Grid() const { return m_grid; }
    QCheckBox* WithMapBox() const { return m_withMap; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* CancelButton() const { return m_cancel; }
    QTimer* Timer() const { return m_timer; }
    const std::u16string& PicturePath() const { return m_picturePath; }
    const std::u16string& ReportPath() const { return m_reportPath; }

    // The name of the map picture written beside the report.
    static constexpr char16_t kPictureName[] = u"MapCapture.bmp";

  public slots:
    void done(int result) override;

  private:
    CTabPageWnds* m_mapPages;
    CGoogleMapHtmlCtrl* m_webMap;
    CMainAreaMapWnd* m_areaMap;
    CExportTrackPropGridWnd* m_grid;
    QCheckBox* m_withMap;
    QLabel* m_title;
    QPushButton* m_export;
    QPushButton* m_cancel;
    QTimer* m_timer;
    wivLine_C* m_line;
    std::u16string m_picturePath;
    std::u16string m_reportPath;
};
