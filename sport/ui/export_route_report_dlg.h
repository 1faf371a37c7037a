// CExportRouteReportDlg: a route line on the sport log's web map, in a modal dialog.
#pragma once

#include <QDialog>

class CGoogleMapHtmlCtrl;
class CTabPageWnds;
class QPushButton;
struct wivLine_C;

class CExportRouteReportDlg : public QDialog {
    Q_OBJECT

  public:
    CExportRouteReportDlg(wivLine_C* route, QWidget* parent);

    void ReloadTexts();

    CTabPageWnds* MapPages() const { return m_mapPages; }
    CGoogleMapHtmlCtrl* WebMap() const { return m_webMap; }
    wivLine_C* Route() const { return m_route; }

  private:
    CTabPageWnds* m_mapPages;
    CGoogleMapHtmlCtrl* m_webMap;
    QPushButton* m_close;
    wivLine_C* m_route;
};
