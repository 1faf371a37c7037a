/*
 * Fills the main frame's command table: the Add functions tie command ids to a handler and, where
 * it matters, to a condition that enables them, and AddFrameCommands runs them in turn. The
 * conditions look up the active project, its lines or the photo library afresh each time they are
 * asked. A typical handler asks the user in a dialog, stops when that is cancelled, and passes the
 * answer to one of the command objects. The time zone controls are wired to Qt signals instead,
 * and the chosen line is shared by the export handlers.
 */
#include "program/frame_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/option_key.h"
#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/photo_library_link.h"
#include "app/prj_cmd_object.h"
#include "app/program_resources.h"
#include "app/progress_runner.h"
#include "app/resource_ids.h"
#include "app/time_zone_list.h"
#include "app/track_cmd_object.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/my_poi_doc.h"
#include "app/ui/prj_mgr_dlg.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/commands/activity_cmd_object.h"
#include "logger/ui/activity_export_dlg.h"
#include "panels/gpx_poi_fields.h"
#include "panels/ui/select_track_dlg.h"
#include "photo/html_export_photos.h"
#include "photo/photo_manager.h"
#include "photo/ui/export_html_dlg.h"
#include "photo/ui/shift_photo_time_dlg.h"
#include "platform/child_process.h"
#include "platform/utf16.h"
#include "program/chosen_line.h"
#include "sport/log/sport_track.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "store/objects/line.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "webmap/export_page.h"
#include "webmap/map_page_language.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_tile_layers.h"
#include "webmap/map_viewport.h"

namespace {

// The view tabs' commands, in the order of the tabs.
constexpr int kViewTabIds[] = {kCmdTour, kCmdAnalysis, kCmdStatistics};
// The place of kCmdAnalysis in kViewTabIds; the two must change together.
constexpr int kAnalysisView = 1;
// Kept in the menus and the tool bar with no work behind them.
constexpr int kIdleIds[] = {kCmdDownloadHotStartData,
                            kCmdImportDestinationFile,
                            kCmdExportDestinationFile,
                            kCmdDownloadAgps,
                            kCmdImportPoi,
                            kCmdImportPoiLine};
// The same, enabled only with a project.
constexpr int kIdleWithProjectId = kCmdSaveAsTemplate;
// The project file commands, enabled only with a project.
constexpr int kDocumentSaveIds[] = {kCmdSaveProject, kCmdSaveProjectAs};

// Labels and pattern lists take turns, parted by '|', and "||" ends the filter. The first pair
// covers all the media types at once.
const QString kMediaFilter = QStringLiteral(
    "Media File (all media "
    "type)|*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;*.TIF;*.TIFF;*.PNG;*dvr-ms;*.mid;*."
    "rmi;*.midi;*.asf;*.wm;*.wma;*.wmv;*.wmd;*.avi;*.wav;*.snd;*.au;*aif;*.aifc;*.aiff;*.mp3;*."
    "wax;*.m3u;*.wpl;*.wvx;*.wmx;*.mpeg;*.mpg;*.mlv;*.mp2;*.mpa;*.mpe;*.ifo;*.vob;*.mov;*.mp4|"
    "BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.JPG;*.JPEG;*."
    "JPE;*.JFIF|GIF (*.GIF)|*.GIF|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|All "
    "files|*.*||");
const QString kKmzFilter = QStringLiteral("Google Earth KMZ File (*.kmz)|*.kmz||");
// The export takes its format from the extension of the path that comes back, not from the filter
// entry picked.
const QString kTrackFilter = QStringLiteral(
    "GPX File(*.gpx)|*.gpx|NMEA0183 File(*.nmea)|*.nmea|KML File(*.kml)|*.kml|Excel "
    "File(*.csv)|*.csv||");

// Where each planner's path is stored, and the program beside the tracker's folder.
const char16_t kPlannerKey[] = u"Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle";
// One planner program: its command, the option value that may hold its path, and the place to
// look, relative to this program's folder, when that value is empty. The value names are lookup
// keys, so a changed spelling would no longer find a stored path.
struct Planner {
    int id;
    const char16_t* valueName;
    const char* sibling;
};
constexpr Planner kPlanners[] = {
    {kCmdPlanner, u"PannnerPath", "../Kalvermont/Kalvermont"},
    {kCmdBrescovanPlanner, u"PannnerPathVX", "../Brescovan_Planner/Brescovan_Planner"},
};

// Null both when no project is active and when the active one is not open, so callers need a
// single test.
wivProjectDB* ActiveDB() {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    return db && db->IsOpen() ? db : nullptr;
}

// The lines of the active project, or an empty vector without one. The vector holds plain pointers
// and owns nothing, so it is fetched anew for each command rather than kept.
std::vector<wivLine_C*> ProjectLines() {
    std::vector<wivLine_C*> lines;
    wivProjectDB* db = ActiveDB();
    if (!db) return lines;
    wivObjList list;
    wivProjectDB_ListLines(db, list, nullptr, true);
    for (auto* pos = list.GetHeadPosition(); pos;)
        lines.push_back(static_cast<wivLine_C*>(list.GetNext(pos)));
    return lines;
}

// The open project's tracks: its lines but its routes.
std::vector<wivLine_C*> ProjectTracks() {
    // Takes the routes out by address: with lines A, B, C and route B the result is A, C, in the
    // same order. This relies on both lists handing out the same objects.
    std::vector<wivLine_C*> lines = ProjectLines();
    wivObjList routes;
    // Without routes every line is a track, and the set need not be built.
    if (ListProjectRoutes(ActiveDB(), routes) == 0) return lines;
    std::unordered_set<const wivObject_C*> isRoute;
    for (auto* pos = routes.GetHeadPosition(); pos;) isRoute.insert(routes.GetNext(pos));
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&isRoute](const wivLine_C* line) { return isRoute.count(line); }),
                lines.end());
    return lines;
}

// No library counts as no photos.
int32_t PhotoCount() {
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    return library ? library->GetPhotoCount() : 0;
}

// Empty stands for "no current photo", also when there is no library; the remove command relies on
// that.
std::u16string CurrentPhoto() {
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    return library ? library->GetCurPhoto() : std::u16string();
}

// Null when there is no document or it is of another type, so callers test it before use.
CmyPOIDoc* Document() {
    return dynamic_cast<CmyPOIDoc*>(GetPrjDocument());
}

// The tracks the user ticks in the select-track dialog with the prompt, every one of the lines
// ticked at first unless the lines ticked are given; false when cancelled.
bool ChooseTracks(CMainFrame& frame, const std::vector<wivLine_C*>& lines, uint32_t prompt,
                  std::vector<wivLine_C*>& chosen,
                  const std::vector<wivLine_C*>* ticked = nullptr) {
    // On cancel, chosen is left as it was. Accepting with nothing ticked returns true with an
    // empty list, so callers that need tracks have to check for that.
    CSelectTrackDlg dialog(lines, &frame);
    dialog.m_nPromptID = prompt;
    // A null list and an empty one differ: null leaves the dialog's own start, with every line
    // ticked, while an empty list starts with none.
    if (ticked) dialog.TickOnly(*ticked);
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.CheckedTracks();
    return true;
}

void AddPhotoCommands(CMainFrame& frame) {
    AddFrameCommand(
        frame, {kCmdAddMediaFromFolder, kCmdAddMediaFromFolderButton},
        [&frame] {
            // An empty answer means the dialog was cancelled, and nothing is added.
            const QString folder = Prompts().ChooseFolder(&frame, LocalizedText(kStrSelectFolder));
            if (!folder.isEmpty())
                photoCmdObj_C::Instance()->AddPhotoFromFolder(folder.toStdU16String());
        },
        ProjectActive);
    AddFrameCommand(
        frame, {kCmdAddMediaFromFiles, kCmdAddMediaFromFilesButton},
        [&frame] {
            std::vector<std::u16string> files;
            for (const QString& file : Prompts().OpenFiles(&frame, kMediaFilter))
                files.push_back(file.toStdU16String());
            if (!files.empty()) photoCmdObj_C::Instance()->AddPhotoFromFiles(files);
        },
        ProjectActive);
    AddFrameCommand(
        frame, {kCmdRemovePhoto},
        [] {
            // The photo is looked up when the command runs, not when it is registered. It is
            // tested again although the condition below asks the same, since a handler does not
            // depend on the condition having been checked.
            const std::u16string photo = CurrentPhoto();
            if (!photo.empty()) photoCmdObj_C::Instance()->RemovePhoto(photo);
        },
        [] { return ProjectActive() && !CurrentPhoto().empty(); });
    AddFrameCommand(
        frame, {kCmdWriteGpsInfoIntoPhotos, kCmdWriteGpsInfoIntoPhotosButton},
        [] { photoCmdObj_C::Instance()->PhotoGeoTag(); }, ProjectHasPhotos);
}

// The track of the activity the Analysis view shows, where that view is the one shown; null
// otherwise.
wivLine_C* AnalysedLine(CMainFrame& frame) {
    // Any missing link gives null: another tab shown, a pane of another type, no activity
    // selected, or an activity without a line.
    if (frame.ViewTabs()->currentIndex() != kAnalysisView) return nullptr;
    auto* page = dynamic_cast<CActivityPageDlg*>(frame.Pane(FramePaneKind::kActivityPage));
    CSportTrack* activity = page ? page->Tree()->GetSelectedActivity() : nullptr;
    return activity ? activity->GetLineQuietly() : nullptr;
}

// What an export of activities or courses offers ticked: the line the user chose in the view
// the command came from (the activity the Analysis view shows, else the track or route chosen
// last in a list or on a map), else the only line offered, else none (never every line of the
// project, which nobody means to send at once).
std::vector<wivLine_C*> TickedForExport(CMainFrame& frame, const CChosenLine& chosen,
                                        const std::vector<wivLine_C*>& offered) {
    const wivLine_C* analysed = AnalysedLine(frame);
    // The analysed line counts only if it is on offer. A line that the command does not offer
    // falls through to the next rule.
    for (wivLine_C* line : offered) {
        if (line == analysed) return {line};
    }
    // Among looks the line up by its id in the fresh list, so a line that has gone from the
    // project is not returned. With A, B, C offered and B chosen last, only B is ticked; if the
    // chosen line is not among them, none is.
    if (wivLine_C* line = chosen.Among(offered)) return {line};
    // With a single line on offer nothing else can be meant, so it is ticked without having been
    // chosen.
    if (offered.size() == 1) return offered;
    return {};
}

// Tracks out as activities, tracks and routes out as courses (to files or to a sport device),
// each chosen in the select-track dialog.
void AddActivityExportCommands(CMainFrame& frame) {
    // One listener shared by all the handlers below, whose copies of the pointer keep it alive
    // after this function returns. CChosenLine cannot be copied, so the handlers could not hold it
    // by value. It learns of choices made from here on.
    const auto chosen = std::make_shared<CChosenLine>();
    // Activities of the tracks, courses of the tracks and routes, in either format.
    struct LineExport {
        int id;
        ActivityFileFormat format;
        bool course;
    };
    // The course flag decides three things below: which lines are offered, which prompt is shown
    // and which export runs. An activity export offers tracks only, a course export routes as
    // well.
    const LineExport exports[] = {
        {kCmdExportActivityFit, ActivityFileFormat::kFit, false},
        {kCmdExportActivityTcx, ActivityFileFormat::kTcx, false},
        {kCmdExportCourseFit, ActivityFileFormat::kFit, true},
        {kCmdExportCourseTcx, ActivityFileFormat::kTcx, true},
    };
    // Each e is captured by value, because the table is a local that no longer exists when a
    // handler runs.
    for (const LineExport& e : exports) {
        // A function and not a list, so that the handler and the enable condition both see the
        // project as it is at that moment.
        const auto offered = [e] { return e.course ? ProjectLines() : ProjectTracks(); };
        AddFrameCommand(
            frame, {e.id},
            [&frame, e, offered, chosen] {
                std::vector<wivLine_C*> lines;
                const uint32_t prompt =
                    e.course ? kStrSelectCoursesToExport : kStrSelectActivitiesToExport;
                // Fetched once per run, so the ticked lines are taken from the same list that the
                // dialog shows.
                const std::vector<wivLine_C*> offer = offered();
                const std::vector<wivLine_C*> ticked = TickedForExport(frame, *chosen, offer);
                if (!ChooseTracks(frame, offer, prompt, lines, &ticked)) return;
                if (e.course) {
                    ExportCoursesAsked(&frame, lines, e.format);
                } else {
                    ExportActivitiesAsked(&frame, lines, e.format);
                }
            },
            [offered] { return !offered().empty(); });
    }
    AddFrameCommand(
        frame, {kCmdSendCourseToDevice},
        [&frame, chosen] {
            std::vector<wivLine_C*> lines;
            // A course may be a track or a route, so all lines are offered, as in the course
            // exports above.
            const std::vector<wivLine_C*> offer = ProjectLines();
            const std::vector<wivLine_C*> ticked = TickedForExport(frame, *chosen, offer);
            if (ChooseTracks(frame, offer, kStrSelectCoursesToSend, lines, &ticked))
                activityCmdObj_C::Instance()->SendCourseToDevice(lines);
        },
        [] { return !ProjectLines().empty(); });
}

void AddExportCommands(CMainFrame& frame) {
    AddFrameCommand(
        frame, {kCmdViewInGoogleEarth, kCmdViewInGoogleEarthButton},
        [] { prjCmdObj_C::Instance()->ViewInGoogleEarth(); }, ProjectActive);
    AddFrameCommand(
        frame, {kCmdExportAsKmz, kCmdExportAsKmzButton},
        [&frame] {
            // An empty path means that the user cancelled, and nothing is written.
            const QString path = Prompts().SaveFile(&frame, kKmzFilter, QStringLiteral("kmz"));
            if (!path.isEmpty()) prjCmdObj_C::Instance()->ExportKMZ(path.toStdU16String());
        },
        ProjectActive);
    AddFrameCommand(
        frame, {kCmdExportTracks},
        [&frame] {
            const std::vector<wivLine_C*> lines = ProjectLines();
            std::vector<wivLine_C*> tracks;
            // No ticked list is passed, so unlike the activity and course exports this one starts
            // with every line ticked.
            if (lines.empty() || !ChooseTracks(frame, lines, kStrSelectTracksToExport, tracks))
                return;
            // The path is asked for after the tracks; cancelling either dialog ends the command
            // before anything is written.
            const QString path = Prompts().SaveFile(&frame, kTrackFilter, QStringLiteral("gpx"));
            if (path.isEmpty()) return;
            // The format is named in lower case, whatever case the typed name's extension has.
            prjCmdObj_C::Instance()->ExportTrack(
                QFileInfo(path).suffix().toLower().toStdU16String(), path.toStdU16String(), tracks);
        },
        [] { return !ProjectLines().empty(); });
    AddActivityExportCommands(frame);
}

// The open project's page as the map pane shows it: its view, language, tiles and photos.
// Every write (the preview, then the saved page) copies the photos again under a progress
// dialog; a cancelled copy still writes the page, which then misses the rest of the photos.
bool WriteProjectPage(const std::u16string& folder, const std::u16string& path,
                      const std::u16string& title, bool archive) {
    // Everything is gathered again at each call, so every write takes the view, language and tile
    // settings of that moment.
    const MapViewport& view = MapViewport::Instance();
    ExportPageInputs in;
    in.db = ActiveDB();
    in.viewZoom = view.GetZoomLevel();
    in.viewLat = view.GetCenterLat();
    in.viewLon = view.GetCenterLon();
    in.chinaMap = Opt_GetUseChinaGoogleMap();
    in.languageIndex = GetMapLanguageId2();
    in.resources = platform::FromUtf8(ProgramResourceFolder());
    in.tileUrl = MapPane_UsableTileUrl(Opt_GetMapTileUrl());
    // Worked out from in.tileUrl, so it has to follow the line that sets it: the attribution then
    // belongs to the tiles the page really uses.
    in.tileAttribution = MapTileLayers_OnlineAttribution(in.tileUrl);
    // Declared before photos, which is given its address for the progress reports, and therefore
    // destroyed after it.
    cmdProgress_C progress(LocalizedText(kStrPreparingPhotoList).toStdU16String(),
                           LocalizedText(kStrCancel).toStdU16String());
    HtmlExportPhotos photos(CPhotoManager::Instance(), cmdProgress_C::Report, &progress);
    // Must come before ExportPage_Write, which takes the filled inputs.
    photos.Fill(in);
    return ExportPage_Write(in, folder, path, title, archive);
}

// "Export as Html...", for the open project only.
void AddExportHtmlCommand(CMainFrame& frame) {
    AddFrameCommand(
        frame, {kCmdExportAsHtml},
        [] {
            // The function itself is passed: the dialog supplies folder, path, title and the
            // archive flag when it wants a page written.
            CExportHtmlDlg dialog(WriteProjectPage);
            dialog.exec();
        },
        ProjectActive);
}

void AddShiftPhotoTimeCommand(CMainFrame& frame) {
    AddFrameCommand(
        frame, {kCmdShiftPhotoTime, kCmdShiftPhotoTimeButton},
        [&frame] { OnShiftPhotoTime(CPhotoManager::Instance(), &frame); }, ProjectHasPhotos);
}

void AddTrackCommands(CMainFrame& frame) {
    AddFrameCommand(
        frame, {kCmdMergeTracks},
        [&frame] {
            // Read again at run time; with fewer than two lines, or after a cancelled dialog, the
            // command ends without a message.
            const std::vector<wivLine_C*> lines = ProjectLines();
            std::vector<wivLine_C*> tracks;
            if (lines.size() < 2 || !ChooseTracks(frame, lines, kStrSelectTracksToMerge, tracks))
                return;
            // The size is tested first, so MergeTrack is never called with fewer than two tracks.
            // Ticking just one of five lines therefore leads to the same failure message as a
            // merge that did not succeed.
            if (tracks.size() >= 2 &&
                trackCmdObj_C::Instance()->MergeTrack(tracks)->status == kCmdSuccess)
                return;
            Prompts().Message(&frame, LocalizedText(kStrFailedMergeTracks), kXmbOk | kXmbIconHand);
        },
        [] { return ProjectLines().size() > 1; });
}

void AddArchiveCommands(CMainFrame& frame) {
    AddFrameCommand(
        frame, {kCmdImportProjectArchive},
        [&frame] {
            CmyPOIDoc* document = Document();
            if (!document) return;
            CPrjMgrDlg dialog(*document, &frame);
            // Has to be set before DoModal, which does not return until the dialog is closed.
            dialog.SetImportMode(true);
            dialog.DoModal();
        },
        nullptr);
    AddFrameCommand(
        frame, {kCmdExportProjectArchive},
        [] {
            if (CmyPOIDoc* document = Document())
                document->SaveProjectFileDialog(CProjectMgr::g_PrjMgr().GetActiveProjectName(),
                                                false);
        },
        ProjectActive);
    // Only the enabled state is set here. AddFrameCommand would not do, because it also installs a
    // command handler for each id.
    for (int id : kDocumentSaveIds)
        frame.SetUpdateHandler(id, [](CCmdUI& state) { state.Enable(ProjectActive()); });
}

// Hides just the bar with the tabs. The pages stay, and the view commands can still switch between
// them.
void ApplyShowViewTab(CMainFrame& frame) {
    frame.ViewTabs()->tabBar()->setVisible(Opt_GetShowViewTab() == 1);
}

void AddViewCommands(CMainFrame& frame) {
    // The same number picks the command in kViewTabIds and the page of the tab widget, so 0 is the
    // tour, 1 the analysis and 2 the statistics. It is captured by value, since the loop variable
    // is gone when the handlers run.
    for (int page = 0; page < 3; ++page) {
        const int id = kViewTabIds[page];
        frame.SetCommandHandler(id, [&frame, page] { frame.ViewTabs()->setCurrentIndex(page); });
        frame.SetUpdateHandler(id, [&frame, page](CCmdUI& state) {
            state.SetRadio(frame.ViewTabs()->currentIndex() == page);
        });
    }
    frame.SetCommandHandler(kCmdShowViewTabs, [&frame] {
        // Only 1 counts as shown, so any other stored value turns to 1 at the first toggle.
        Opt_SetShowViewTab(Opt_GetShowViewTab() == 1 ? 0 : 1);
        ApplyShowViewTab(frame);
    });
    frame.SetUpdateHandler(kCmdShowViewTabs,
                           [](CCmdUI& state) { state.SetCheck(Opt_GetShowViewTab() == 1); });
    for (const Planner& planner : kPlanners) {
        const int id = planner.id;
        frame.SetCommandHandler(id, [&frame, id] {
            // Worked out at each run, so a path stored in the meantime is used.
            const QString path = PlannerProgramPath(id);
            // Set going to live on its own: it stays up when the tracker ends.
            if (!platform::StartDetached({QFile::encodeName(path).toStdString()})) {
                Prompts().Message(&frame, LocalizedFormat(kStrPlannerNotStarted, path),
                                  kXmbOk | kXmbIconExclamation);
            }
        });
    }
    // The bars are found by the ids they carry as names.
    for (int id : kBarToggleIds) {
        // Id 100, for example, stands for the widget whose object name is "100".
        const QString name = QString::number(id);
        frame.SetCommandHandler(id, [&frame, name] {
            // The bar is searched for at each run, so one that does not exist does nothing here
            // and is shown disabled by the update handler. isHidden tells whether the bar itself
            // was hidden; isVisible would also be false while the frame is not on screen.
            if (QWidget* bar = frame.findChild<QWidget*>(name)) bar->setHidden(!bar->isHidden());
        });
        frame.SetUpdateHandler(id, [&frame, name](CCmdUI& state) {
            QWidget* bar = frame.findChild<QWidget*>(name);
            state.Enable(bar != nullptr);
            state.SetCheck(bar && !bar->isHidden());
        });
    }
    for (int id : kIdleIds) frame.SetCommandHandler(id, [] {});
    AddFrameCommand(
        frame, {kIdleWithProjectId}, [] {}, ProjectActive);
}

// The offset of the zone chosen in the box (with its daylight bias when the option says so)
// goes to the photo library and to every listener; the zone is kept as the display zone.
void ApplyDisplayTimeZone(CMainFrame& frame) {
    // Stays 0 when no zone is selected or the name is not in the list. The offset is still sent
    // out in that case, but the stored display zone is left alone.
    int32_t offset = 0;
    const QComboBox* box = frame.TimeZoneCombo();
    if (box->currentIndex() >= 0) {
        const std::u16string name = box->currentData().toString().toStdU16String();
        if (const platform::TimeZoneInfo* zone = frame.TimeZones().Find(name)) {
            Opt_SetDispTimeZone(name);
            offset = ZoneOffsetMinutes(*zone, Opt_GetDaylightSaving() == 1);
        }
    }
    // The library is set before the event is fired, so that a listener which turns to it in
    // response finds the new offset there.
    if (PhotoLibraryLink_A* library = GetPhotoLibraryLink()) library->SetSecondOffset(offset);
    CEventTrigger::Instance().Fire(frame.ListenerId(), EvtDisplayTimeChange{offset});
}

void ConnectTimeZoneControls(CMainFrame& frame) {
    // This signal comes for changes made by code as well as by the user, so filling or presetting
    // the box after this point also applies a zone.
    QObject::connect(frame.TimeZoneCombo(), &QComboBox::currentIndexChanged, &frame,
                     [&frame] { ApplyDisplayTimeZone(frame); });
    // clicked is sent for the user's clicks but not for setChecked, so setting the box inside the
    // handler does not call it again.
    QObject::connect(frame.DaylightSavingBox(), &QCheckBox::clicked, &frame, [&frame] {
        // The option is what gets toggled, and the box is then set from it, so the two agree even
        // if they differed before. The new value must be stored before ApplyDisplayTimeZone reads
        // it.
        Opt_SetDaylightSaving(Opt_GetDaylightSaving() == 1 ? 0 : 1);
        frame.DaylightSavingBox()->setChecked(Opt_GetDaylightSaving() == 1);
        ApplyDisplayTimeZone(frame);
    });
}

}  // namespace

// Each id gets its own copy of handler and condition, so whatever they capture by reference must
// live as long as the frame uses them.
void AddFrameCommand(CMainFrame& frame, std::initializer_list<int> ids,
                     std::function<void()> handler, std::function<bool()> enabled) {
    for (int id : ids) {
        frame.SetCommandHandler(id, handler);
        // Passing nullptr gives an empty function: no update handler is then installed. Otherwise
        // the condition runs at every update of the command's state, so it should stay quick and
        // change nothing.
        if (enabled)
            frame.SetUpdateHandler(id, [enabled](CCmdUI& state) { state.Enable(enabled()); });
    }
}

bool ProjectActive() {
    return ActiveDB() != nullptr;
}

bool ProjectHasPhotos() {
    // Photos count only with an open project, and the library is not asked without one.
    return ProjectActive() && PhotoCount() > 0;
}

// A stored path wins over the default place. With nothing stored and the program in /opt/app, the
// second planner gives "/opt/app/../Brescovan_Planner/Brescovan_Planner". Whether the file exists
// is not checked here: the caller reports a start that fails. An id that belongs to no planner
// gives an empty string.
QString PlannerProgramPath(int commandId) {
    for (const Planner& planner : kPlanners) {
        if (planner.id != commandId) continue;
        QString path =
            QString::fromStdU16String(OptionKey(OptionKey::kRead, OptionKey::WholePath{kPlannerKey})
                                          .ReadText(planner.valueName, u""));
        if (path.isEmpty())
            path = QCoreApplication::applicationDirPath() + u'/' +
                   QString::fromLatin1(planner.sibling);
        return path;
    }
    return {};
}

void AddFrameCommands(CMorrowvaneApp& app) {
    // The main frame must exist before this is called, as the pointer is used without a test. The
    // handlers keep references to it.
    CMainFrame& frame = *app.MainFrame();
    AddShellCommands(app);
    AddLoggerCommands(frame);
    AddExportHtmlCommand(frame);
    AddPhotoCommands(frame);
    AddExportCommands(frame);
    AddTrackCommands(frame);
    AddArchiveCommands(frame);
    AddViewCommands(frame);
    // From here on a change in the zone box is applied at once.
    ConnectTimeZoneControls(frame);
    AddShiftPhotoTimeCommand(frame);
}
