// The shell's commands: the project file items of the File menu, "Options...", the icon
// manager, the Help menu and About, the commands that do nothing, and the area map's on-map
// buttons, which act on the map window the track editor shows, with its printing, and the keys
// that move the focus between the panes beside it.
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <memory>

#include "app/cmd_result.h"
#include "app/help_cmd_object.h"
#include "app/resource_ids.h"
#include "app/ui/area_map_wnd.h"
#include "app/ui/icon_mgr_dialog.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/my_poi_doc.h"
#include "app/ui/options_dlg.h"
#include "app/ui/printout.h"
#include "app/ui/splitter_wnd.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/track_editor_pages.h"
#include "app/ui/ui_prompts.h"
#include "program/frame_commands.h"
#include "store/projects/project_manager.h"

namespace {

struct HelpCommand {
    int id;
    cmdResult_S* (helpCmdObj_C::*method)();
};

constexpr HelpCommand kHelpCommands[] = {
    {kCmdAbout, &helpCmdObj_C::AboutProg},
    {kCmdUsersManual, &helpCmdObj_C::ShowUserManual},
    {kCmdOnlineSupport, &helpCmdObj_C::ShowOnlineSupport},
    {kCmdSoftwareUpdate, &helpCmdObj_C::ShowSoftwareUpdate},
};

constexpr int kSilentCommandIds[] = {kCmdProjectManager, kCmdNothingKey, kCmdNothing};

// The map window commands need a project loaded, open or not.
bool ProjectLoaded() {
    return CProjectMgr::g_PrjMgr().GetActiveDB() != nullptr;
}

void AddProjectFileCommands(CMainFrame& frame, CmyPOIDoc& document) {
    frame.SetCommandHandler(kCmdNewProject, [&document] { document.OnFileNew(); });
    frame.SetCommandHandler(kCmdOpenProject, [&document] { document.OnFileOpen(); });
    frame.SetCommandHandler(kCmdSaveProject, [&document] {
        document.SaveProjectFileDialog(CProjectMgr::g_PrjMgr().GetActiveProjectName(), true);
    });
    frame.SetCommandHandler(kCmdSaveProjectAs, [&document] {
        document.SaveProjectFileDialog(CProjectMgr::g_PrjMgr().GetActiveProjectName(), false);
    });
}

void AddToolCommands(CMainFrame& frame, IconPool& icons) {
    frame.SetCommandHandler(kCmdImportIcons, [&frame, &icons] {
        CIconMgrDlg dialog(icons, &frame);
        dialog.SetImportFirst(true);
        dialog.DoModal();
    });
    frame.SetCommandHandler(kCmdIconManager, [&frame, &icons] {
        CIconMgrDlg dialog(icons, &frame);
        dialog.DoModal();
    });
    frame.SetCommandHandler(kCmdOptions, [&frame] {
        COptionsDlg dialog(&frame);
        dialog.DoModal();
    });
    for (int id : kSilentCommandIds) frame.SetCommandHandler(id, [] {});
}

void AddHelpCommands(CMainFrame& frame) {
    for (const HelpCommand& command : kHelpCommands) {
        const auto method = command.method;
        frame.SetCommandHandler(command.id, [method] { (helpCmdObj_C::Instance()->*method)(); });
    }
}

// The Track menu's commands on the map's selection run the window's own commands.
void AddMapObjectCommands(CMainFrame& frame, CTrackEditorPages& pages) {
    struct ObjectCommand {
        int id;
        bool (AreaMapWnd_A::*can)() const;
        void (AreaMapWnd_A::*run)();
    };
    const ObjectCommand commands[] = {
        {kCmdSplitTrack, &AreaMapWnd_A::CanSplitTrack, &AreaMapWnd_A::OnSplitTrack},
        {kCmdSplitTrackAtPoint, &AreaMapWnd_A::CanSplitTrack, &AreaMapWnd_A::OnSplitTrack},
        {kCmdRemoveSelectedObject, &AreaMapWnd_A::CanDeleteSelectedObject,
         &AreaMapWnd_A::OnDeleteSelectedObject},
        {kCmdProperties, &AreaMapWnd_A::CanEditProperties, &AreaMapWnd_A::OnProperties},
    };
    for (const ObjectCommand& command : commands) {
        const auto can = command.can;
        const auto run = command.run;
        frame.SetCommandHandler(command.id, [&pages, run] {
            if (AreaMapWnd_A* wnd = pages.GetActiveMapWnd()) (wnd->*run)();
        });
        frame.SetUpdateHandler(command.id, [&pages, can](CCmdUI& state) {
            AreaMapWnd_A* wnd = pages.GetActiveMapWnd();
            state.Enable(wnd && (wnd->*can)());
        });
    }
}

// Each map command acts on the window shown, and does nothing without one.
void AddAreaMapCommands(CMainFrame& frame, CmyPOIDoc& document) {
    CTrackEditorPages& pages = document.MapPages();
    const auto onActive = [&pages](void (*act)(AreaMapWnd_A&)) {
        return [&pages, act] {
            if (AreaMapWnd_A* wnd = pages.GetActiveMapWnd()) act(*wnd);
        };
    };
    const auto withImage = [&pages](bool (AreaMapWnd_A::*checked)() const) {
        return [&pages, checked](CCmdUI& state) {
            AreaMapWnd_A* wnd = pages.GetActiveMapWnd();
            state.Enable(wnd && wnd->HasImage());
            if (checked) state.SetCheck(wnd && (wnd->*checked)());
        };
    };
    frame.SetCommandHandler(kCmdInsertMap, [&document, &pages] {
        if (pages.InsertMap()) document.SetModifiedFlag(true);
    });
    frame.SetUpdateHandler(kCmdInsertMap, [](CCmdUI& state) { state.Enable(ProjectLoaded()); });
    frame.SetCommandHandler(kCmdAddPoi,
                            onActive([](AreaMapWnd_A& wnd) { wnd.ToggleAddPoiMode(); }));
    frame.SetUpdateHandler(kCmdAddPoi, withImage(&AreaMapWnd_A::IsAddPoiMode));
    frame.SetCommandHandler(kCmdZoomIn, [&pages] {
        AreaMapWnd_A* wnd = pages.GetActiveMapWnd();
        if (!wnd || !wnd->HasImage() || !ProjectLoaded()) return;
        wnd->ZoomIn();
        pages.ActivateMapWnd();
    });
    frame.SetCommandHandler(kCmdZoom100, [] {});
    frame.SetUpdateHandler(kCmdZoom100, withImage(nullptr));
    frame.SetCommandHandler(kCmdFitToWindow,
                            onActive([](AreaMapWnd_A& wnd) { wnd.FitToWindow(); }));
    frame.SetUpdateHandler(kCmdFitToWindow, withImage(nullptr));
    frame.SetCommandHandler(kCmdAreaZoom,
                            onActive([](AreaMapWnd_A& wnd) { wnd.ToggleAreaZoom(); }));
    frame.SetUpdateHandler(kCmdAreaZoom, withImage(&AreaMapWnd_A::IsAreaZoomMode));
    AddMapObjectCommands(frame, pages);
}

// The printer of the print commands: made on first use, its settings kept from one command to
// the next while the program runs.
class KeptPrinter {
  public:
    QPrinter& Get() {
        if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return *m_printer;
    }

  private:
    std::unique_ptr<QPrinter> m_printer;
};

// The printout of the map window shown: the framework's printing of its view, one page.
void AddPrintCommands(CMainFrame& frame, CmyPOIDoc& document) {
    CTrackEditorPages& pages = document.MapPages();
    auto printer = std::make_shared<KeptPrinter>();
    const auto paint = [&frame, &pages](QPrinter& device) {
        AreaMapWnd_A* wnd = pages.GetActiveMapWnd();
        if (!wnd) return;
        QPainter painter;
        if (!BeginPrintout(painter, device, &frame)) return;
        const QSize page = device.pageRect(QPrinter::DevicePixel).toRect().size();
        wnd->PrintPage(painter, QRect(QPoint(0, 0), page));
        painter.end();
    };
    frame.SetCommandHandler(kCmdPrint, [&frame, printer, paint] {
        if (Prompts().PrintDialog(&frame, printer->Get())) paint(printer->Get());
    });
    frame.SetCommandHandler(kCmdPrintDirect, [printer, paint] { paint(printer->Get()); });
    frame.SetCommandHandler(kCmdPrintPreview, [&frame, printer, paint] {
        Prompts().PrintPreview(&frame, printer->Get(), paint);
    });
    frame.SetCommandHandler(kCmdPrintSetup,
                            [&frame, printer] { Prompts().PageSetup(&frame, printer->Get()); });
    // The view prints while it holds a picture of a project's map.
    const auto printable = [&pages](CCmdUI& state) {
        AreaMapWnd_A* wnd = pages.GetActiveMapWnd();
        state.Enable(wnd && wnd->HasImage() && ProjectActive());
    };
    for (int id : {kCmdPrint, kCmdPrintDirect, kCmdPrintPreview})
        frame.SetUpdateHandler(id, printable);
}

// The columns of the splitter that holds the map window shown: the map tabs and the panel tabs
// beside them. The focus goes to the page shown in the next column (the previous with back),
// round from the last to the first.
void ActivateNextPane(CTrackEditorPages& pages, bool back) {
    AreaMapWnd_A* wnd = pages.GetActiveMapWnd();
    QWidget* column = wnd ? wnd->Widget() : nullptr;
    CExtSplitterWnd* splitter = nullptr;
    while (column && !(splitter = qobject_cast<CExtSplitterWnd*>(column->parentWidget())))
        column = column->parentWidget();
    if (!splitter || splitter->count() < 2) return;
    int at = 0;
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < splitter->count(); ++i) {
        if (focus && (splitter->widget(i) == focus || splitter->widget(i)->isAncestorOf(focus)))
            at = i;
    }
    const int count = splitter->count();
    QWidget* next = splitter->widget((at + (back ? count - 1 : 1)) % count);
    if (auto* tabs = qobject_cast<CTabPageWnds*>(next); tabs && tabs->currentWidget())
        next = tabs->currentWidget();
    next->setFocus(Qt::ShortcutFocusReason);
}

void AddPaneCommands(CMainFrame& frame, CmyPOIDoc& document) {
    CTrackEditorPages& pages = document.MapPages();
    frame.SetCommandHandler(kCmdNextPane, [&pages] { ActivateNextPane(pages, false); });
    frame.SetCommandHandler(kCmdPrevPane, [&pages] { ActivateNextPane(pages, true); });
}

}  // namespace

void AddShellCommands(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    CmyPOIDoc& document = *app.Document();
    AddToolCommands(frame, app.SystemIcons());
    AddHelpCommands(frame);
    AddProjectFileCommands(frame, document);
    AddAreaMapCommands(frame, document);
    AddPrintCommands(frame, document);
    AddPaneCommands(frame, document);
}
