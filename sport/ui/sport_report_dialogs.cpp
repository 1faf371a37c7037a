/*
 * Each report dialog lives on the stack and blocks its caller until closed; its parent is the
 * active modal widget, else the active window, which may be null.
 */
#include "sport/ui/sport_report_dialogs.h"

#include <QApplication>

#include "sport/ui/export_route_report_dlg.h"
#include "sport/ui/export_track_report_dlg.h"

namespace {

QWidget* FrontWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

}  // namespace

void SportReportDialogs::OpenTrackReport(wivLine_C* line) {
    CExportTrackReportDlg dialog(line, FrontWindow());
    dialog.exec();
}

void SportReportDialogs::OpenRouteReport(wivLine_C* route) {
    CExportRouteReportDlg dialog(route, FrontWindow());
    dialog.exec();
}
