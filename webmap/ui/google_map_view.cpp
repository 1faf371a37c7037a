/*
 * Keeps a web page that draws the open project's map in step with the program. Project and photo
 * events become script calls on the page or a new write of it, and texts from the page go through
 * a command table to handlers that move the view, select objects or open editors. While the pane
 * is hidden behind another tab, writes, selections and zooms are remembered, and focus on the pane
 * catches up with them. Objects are remembered by kind and id and looked up again before use,
 * since the project may change in between.
 */
#include "webmap/ui/google_map_view.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <vector>

#include "app/debug_dump_file.h"
#include "app/installation_values.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/track_cmd_object.h"
#include "app/ui/area_map_wnd.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/status_bar.h"
#include "app/ui/ui_prompts.h"
#include "base/json_value.h"
#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "platform/utf16.h"
#include "store/exchange/map_page_records.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/ui/window_bitmap.h"
#include "store/values/china_grid.h"
#include "store/values/coord_value.h"
#include "webmap/coordinate_text.h"
#include "webmap/file_url.h"
#include "webmap/map_commands_link.h"
#include "webmap/map_cursor_texts.h"
#include "webmap/map_page_language.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_panels_link.h"
#include "webmap/map_photo_library.h"
#include "webmap/map_tile_layers.h"
#include "webmap/map_viewport.h"
#include "webmap/nearest_track_point.h"
#include "webmap/tiles/ui/map_tiles_change.h"
#include "webmap/ui/page_file.h"
#include "webmap/ui/thin_frame.h"
#include "webmap/user_placemark.h"

namespace {

// These values are compared with m_kind, sent to the page by CallKindAndId and read back by
// OnCmdOnSelectPOI, so the page and the records have to agree on them.
constexpr uint8_t kPOIKind = 9;
constexpr uint8_t kLineKind = 11;

constexpr char16_t kStartPage[] = u"googleMap_init_en.htm";
constexpr char16_t kRewriteTrace[] =
    u">>CEventTrigger::ProjectChange/LogChange/DestinationFileImport => CGoogleMapView\n";

// The status bar pane that shows the cursor's position.
constexpr int kCursorPaneId = kPaneLocationInfo;
constexpr int kCaptureDelayMs = 1000;
constexpr char16_t kGlobeMapType[] = u"Earth";

// The map type the page reported last.
std::u16string& LastMapType() {
    // One value for the whole program: it outlives the pane, so a pane made later still compares
    // the page's next report with the type reported before.
    static std::u16string type = u"NormalMap";
    return type;
}

QString Coordinate(double degrees) {
    // Fixed notation with eight decimals, whatever the locale: 7.5 becomes "7.50000000", and a
    // tiny value such as 0.00001 does not turn into "1e-05".
    return QString::number(degrees, 'f', 8);
}

// The wait cursor for the time of a page write.
class WaitCursor {
  public:
    // Qt stacks override cursors, so each set needs its restore. Tying the pair to a scope covers
    // the early ends of a write as well; a copy would restore twice, which is why copying is
    // deleted.
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::u16string ResourceFolder() {
    // Callers append a file name directly, so the folder text has to end with a separator.
    return platform::FromUtf8(ProgramResourceFolder());
}

}  // namespace

CGoogleMapView::CGoogleMapView(QWidget* parent)
    : QWidget(parent),
      m_pViewport(&MapViewport::Instance()),
      m_wndBrowser(new CGoogleMapBrowser(this)),
      m_events(this),
      m_overlayCommands(
          MapTileView::kWebMap,
          [this](const char* function, const std::u16string& argument) {
              Call(function, {QString::fromStdU16String(argument)});
          },
          [this](uint32_t id, TrackColouring, TrackZoneBounds*) -> const wivLine_C* {
              // The line is looked up by id at the time of the call, so one deleted since the page
              // was drawn gives null. The kind is checked before the cast because Resolve hands
              // back the common object type.
              const wivObject_C* object = ActiveDB() ? Resolve({kLineKind, id}) : nullptr;
              return object && object->m_kind == kLineKind
                         ? reinterpret_cast<const wivLine_C*>(object)
                         : nullptr;
          }),
      m_captureTimer(new QTimer(this)) {
    m_wndBrowser->setObjectName(IdName(kCtlMapBrowser));
    MapPane_AddCommands(m_commandTable, *this);
    m_overlayCommands.AddTo(m_commandTable);
    m_captureTimer->setSingleShot(true);
    connect(m_captureTimer, &QTimer::timeout, this, &CGoogleMapView::OnTimer);
    // The pane takes the focus itself (the tab container gives it to the page) so that it
    // learns it was chosen, then hands it to the map.
    setFocusPolicy(Qt::StrongFocus);
    // Focus that moves to a child such as the browser still counts as inside. Focus that leaves
    // the pane, or the program (now is null), ends the visit, so the next focus on the pane counts
    // as a new choice.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || (now != this && !isAncestorOf(now))) m_focusInside = false;
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndBrowser);
    // The fragment is dropped before the comparison, so a jump to an anchor within the map page
    // does not make it count as a foreign page.
    connect(m_wndBrowser, &CWebBrowser2::navigateComplete, this, [this](const QUrl& url) {
        m_strCurrentUrl = url.toString();
        // A page reached from ours (a link) cannot take our data.
        if (url.adjusted(QUrl::RemoveFragment) != m_mapPageUrl) m_mapPageShown = false;
    });
    connect(m_wndBrowser, &CWebBrowser2::loadFailed, this, &CGoogleMapView::OnPageLoadFailed);
    // The page's appReload asks for the page to be written again with the project as it is now.
    connect(m_wndBrowser, &CWebBrowser2::reloadRequested, this,
            [this] { WriteMapPage(true, nullptr, false); });
    // The browser hands texts on once the engine's call has returned, so handlers may open
    // modal dialogs.
    connect(m_wndBrowser, &CWebBrowser2::pageCommand, this,
            [this](const QString& text) { DispatchPageCmd(text, nullptr); });
    // Without a map page on display there is nothing to tell: WriteMapPage reads the tile layers
    // afresh for the page it writes.
    connect(&MapTilesChange::Instance(), &MapTilesChange::changed, this, [this] {
        if (m_mapPageShown)
            Call("appSetTileLayers",
                 {QString::fromStdU16String(MapTileLayers_PageText(MapTileView::kWebMap))});
    });
}

CGoogleMapView::~CGoogleMapView() {
    // Focus moves while the window is taken down; this is no pane any more by then.
    disconnect(m_focusWatch);
}

bool CGoogleMapView::OnInitDialog() {
    // A second call changes nothing. After a failed wrap m_frame is null again, so the call can be
    // repeated.
    if (m_frame) return true;
    m_frame = new CThinFrame();
    if (!m_frame->WrapWindow(m_wndBrowser)) {
        delete m_frame;
        m_frame = nullptr;
        return false;
    }
    m_bChinaOffset = Opt_GetUseChinaGoogleMap();
    ShowStartPage();
    return true;
}

void CGoogleMapView::ShowStartPage() {
    const bool withLogo = !Install_GetText(u"LogoFileName").empty();
    // With m_bPageShown false, a later photo or media change writes the page through Rewrite
    // instead of calling appReload on a page that is not the map. The flags are cleared here
    // because the blank page below goes straight to the browser and not through Navigate.
    m_bPageShown = false;
    m_pageDrawing = false;
    m_mapPageShown = false;
    if (withLogo) {
        Navigate(QUrl::fromLocalFile(QString::fromStdU16String(ResourceFolder() + kStartPage)));
    } else {
        m_wndBrowser->Navigate(QUrl(QStringLiteral("about:blank")));
    }
}

void CGoogleMapView::Navigate(const QUrl& url) {
    // Only the program's own map page reports its drawing.
    m_pageDrawing = false;
    m_mapPageShown = false;
    // The engine never shows dialogs for a page's script errors, so there is nothing to silence.
    m_wndBrowser->Navigate(url);
}

bool CGoogleMapView::IsActiveTab() const {
    if (!m_pTabContainer) return false;
    // With no current tab the index is negative, and the pane then counts as not active.
    const int current = m_pTabContainer->currentIndex();
    const QWidget* page = current >= 0 ? m_pTabContainer->widget(current) : nullptr;
    // The pane may be the page itself or sit inside it (in its thin frame).
    return page && (page == this || page->isAncestorOf(this));
}

bool CGoogleMapView::IsPaneVisible() const {
    // A pane without a tab container counts as visible, so its calls go out at once.
    return !m_pTabContainer || IsActiveTab();
}

bool CGoogleMapView::IsChinaMap() const {
    // Both have to hold. Switching the option off ends the offset at once, while m_bChinaOffset
    // can keep it off with the option on, for map types that are drawn unshifted.
    return Opt_GetUseChinaGoogleMap() && m_bChinaOffset;
}

wivProjectDB* CGoogleMapView::ActiveDB() const {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    // A project that exists but is not open counts as none, so callers need just the null test.
    return db && db->IsOpen() ? db : nullptr;
}

CGoogleMapView::ObjectRef CGoogleMapView::RefOf(const wivObject_C* object) {
    ObjectRef ref;
    // Null gives the default reference, the same value that clears a remembered selection.
    if (object) {
        ref.kind = object->m_kind;
        ref.id = object->m_ownId;
    }
    return ref;
}

wivObject_C* CGoogleMapView::Resolve(const ObjectRef& ref) const {
    wivProjectDB* db = ActiveDB();
    if (!db || ref.kind == 0) return nullptr;
    // An object may still be found while marked deleted; it is treated as gone, so no selection or
    // edit reaches it. Null also comes back for kind 0, the empty reference.
    wivObject_C* object = wivProjectDB_FindObject(db, ref.kind, ref.id);
    return object && !object->m_deleted ? object : nullptr;
}

bool CGoogleMapView::CurrentPhotoObject(wivObject_C*& object) const {
    const CPhoto* photo = m_photos ? m_photos->GetCurPhoto() : nullptr;
    // The result tells whether there is a current photo, not whether an object is bound to it. On
    // false the caller's pointer is left as it was, so callers start it at null.
    if (!photo) return false;
    object = m_photos->GetBoundObject(photo);
    return true;
}

bool CGoogleMapView::CurrentMediaObject(wivObject_C*& object) const {
    const CMediaFile* media = m_photos ? m_photos->GetCurMedia() : nullptr;
    if (!media) return false;
    object = m_photos->GetBoundObject(media);
    return true;
}

// --- The page ----------------------------------------------------------------------------------

void CGoogleMapView::WriteMapPage(bool force, const char16_t* status, bool reRead) {
    if (reRead) m_bChinaOffset = Opt_GetUseChinaGoogleMap();
    // A hidden pane puts the write off until OnSetFocus. Several postponed writes become one, with
    // the status of the last; a null status is kept as an empty text and turned back into null
    // there.
    if (!force && m_pTabContainer && !IsActiveTab()) {
        m_bPendingWrite = true;
        m_strPendingStatus = status ? status : u"";
        return;
    }
    const WaitCursor wait;
    const std::u16string resources = ResourceFolder();
    MapPaneInputs in;
    in.db = ActiveDB();
    in.viewZoom = m_pViewport->GetZoomLevel();
    in.viewLat = m_pViewport->GetCenterLat();
    in.viewLon = m_pViewport->GetCenterLon();
    in.status = status;
    // A status text describes the view to show, so it wins over fitting. The fit then stays
    // pending for a later write without a status.
    in.fitToTrack = m_bFitPending && !status;
    if (m_photos) in.photoCount = m_photos->GetPhotoCount();
    in.serverId = Opt_GetMapServerId();
    in.languageIndex = GetMapLanguageId2();
    in.chinaMap = IsChinaMap();
    in.screenCapture = m_bScreenCapture;
    in.width = m_wndBrowser->width();
    in.height = m_wndBrowser->height();
    in.webBase = FileUrl(resources);
    in.productPath = resources;
    in.tileLayers = MapTileLayers_ForMap(MapTileView::kWebMap);
    in.chosenLayer = MapTileLayers_Chosen(MapTileView::kWebMap, in.tileLayers);

    // Our page for the same map, drawn or still loading, keeps its map, tiles and view and takes
    // the new data in place of its own (a loading page once it has loaded); one for another map,
    // language or view status is written whole.
    const bool sameFrame = !status && !reRead && MapPanePage::SameFrame(in, m_pageInputs);
    const MapPanePage page(in);
    quvoWTextBuf_C text;
    // Matching inputs are not enough: after a link or a failed load m_pageInputs still describes
    // our page although another is on display, and only our page has appTakeData.
    if (sameFrame && m_mapPageShown) {
        if (page.WriteData(text)) {
            m_pageDrawing = true;
            // A fit once asked for stays noted for as long as the page lives. If a page written to
            // fit gets further data without a fit and its load then fails, the replacement written
            // by OnPageLoadFailed is still fitted.
            m_mapPageFits = m_mapPageFits || in.fitToTrack;
            m_wndBrowser->CallWithValues(QStringLiteral("appTakeData"),
                                         QString::fromUtf16(text.GetText(), text.GetLength()));
        }
    } else if (page.Write(text) && ShowPageFile(text, MapPane_NextPageFile(PageFileFolder()))) {
        m_mapPageFits = in.fitToTrack;
        m_pageInputs = in;
        // The status points into the caller's text, which may be gone after this call, so the
        // pointer must not be kept.
        m_pageInputs.status = nullptr;
    }
    m_bPageShown = true;
    m_bPendingWrite = false;
    m_strPendingStatus.clear();
    // Cleared only when this write used it; a write with a status leaves the fit waiting.
    if (in.fitToTrack) m_bFitPending = false;
}

bool CGoogleMapView::ShowPageFile(const quvoWTextBuf_C& page, const std::u16string& path) {
    // When saving fails, the flags and the address still describe the page on display, which
    // stays.
    if (!SavePageFile(this, page, path.c_str())) return false;
    // The state is set before the navigation starts, because the navigateComplete and loadFailed
    // handlers compare the reported address with m_mapPageUrl. The browser is called directly
    // since Navigate would clear both flags.
    m_pageDrawing = true;
    m_mapPageShown = true;
    m_mapPageUrl = QUrl::fromLocalFile(QString::fromStdU16String(path));
    m_wndBrowser->NavigateFile(QString::fromStdU16String(path));
    return true;
}

void CGoogleMapView::OnPageLoadFailed(const QUrl& url) {
    // Failures of other pages, and late reports about a page already replaced, are ignored.
    if (!m_mapPageShown || url.adjusted(QUrl::RemoveFragment) != m_mapPageUrl) return;
    m_pageDrawing = false;
    // Clearing this first makes WriteMapPage write a whole page; otherwise it could hand data to
    // the page that has just failed to load.
    m_mapPageShown = false;
    // Only a page whose file has gone is written again. If the file is there the load failed for
    // another reason, and writing once more could go round without end.
    if (QFileInfo::exists(m_mapPageUrl.toLocalFile())) return;
    // The data the page was given goes to the new one, fitted as it would have been.
    if (m_mapPageFits) m_bFitPending = true;
    WriteMapPage(false, nullptr, false);
}

// --- Calls of the page's functions --------------------------------------------------------------

void CGoogleMapView::Call(const char* function, const QStringList& args) {
    m_wndBrowser->CallScript(QString::fromLatin1(function), args);
}

void CGoogleMapView::CallKindAndId(const char* function, const wivObject_C* object) {
    Call(function, {QString::number(object->m_kind), QString::number(object->m_ownId)});
}

void CGoogleMapView::CallMarker(const char* function, wivObject_C* poi) {
    // Does nothing without an open project or a placemark. Without a photo library the record is
    // written with an empty folder and no media.
    if (!ActiveDB() || !poi) return;
    quvoWStr_C record;
    std::u16string folder;
    if (m_photos) folder = m_photos->GetTempFolder();
    WritePOIMarkerJS(reinterpret_cast<const wivPOI_C*>(poi), record, folder.c_str(), IsChinaMap(),
                     0, nullptr, m_photos ? m_photos->GetPageMedia() : nullptr);
    Call(function, {QString::fromStdU16String(record.GetBuffer())});
}

void CGoogleMapView::CallLine(const char* function, wivObject_C* line) {
    if (!ActiveDB() || !line) return;
    quvoWStr_C record;
    WriteLineJS(reinterpret_cast<wivLine_C*>(line), record, IsChinaMap(), false);
    Call(function, {QString::fromStdU16String(record.GetBuffer())});
}

void CGoogleMapView::CallAppReload() {
    Call("appReload");
}

void CGoogleMapView::CallOnSelectPOI(wivObject_C* object, bool force) {
    // Remembered even when the pane is hidden, so that OnSetFocus can repeat the selection; null
    // clears it. Unlike the line's, this reference is kept after the call and is sent again at the
    // next choice of the pane.
    m_pSelPoi = RefOf(object);
    if (!force && !IsPaneVisible()) return;
    if (ActiveDB() && object) CallKindAndId("onSelectPOI", object);
}

void CGoogleMapView::CallOnSelectLine(wivObject_C* line, bool force) {
    // A hidden pane only remembers the line; a visible one is told at once and the memory is
    // cleared. A line chosen while hidden is therefore sent once, when the pane is next chosen.
    if (!force && !IsPaneVisible()) {
        m_pSelLine = RefOf(line);
        return;
    }
    if (!ActiveDB() || !line) return;
    CallKindAndId("onSelectLine", line);
    m_pSelLine = ObjectRef();
}

void CGoogleMapView::CallWndZoomTo(double longitude, double latitude, int zoomLevel, bool force) {
    // A visible pane sends the viewport's own view, not the arguments; those are used only below,
    // when the pane is hidden. The page takes latitude first, while this method and SetView take
    // longitude first.
    if (force || IsPaneVisible()) {
        if (m_pViewport->IsFresh()) return;
        Call("wndZoomTo",
             {Coordinate(m_pViewport->GetCenterLat()), Coordinate(m_pViewport->GetCenterLon()),
              QString::number(m_pViewport->GetZoomLevel())});
        return;
    }
    // The place asked for replaces a pending fit. A postponed write then starts at this view,
    // which WriteMapPage reads from the viewport, instead of fitting the page to the project.
    m_bFitPending = false;
    m_pViewport->SetView(longitude, latitude, zoomLevel, m_wndBrowser->width(),
                         m_wndBrowser->height());
}

void CGoogleMapView::CallOnToggleTrackDisplay(const EvtTrackDisplayToggle& list) {
    if (!ActiveDB() || !list.cells || list.count <= 0) return;
    quvoJsonValue_C rows(kJsonArray);
    for (int32_t i = 0; i < list.count; ++i) {
        const EvtTrackDisplayCell& cell = list.cells[i];
        auto* row = new quvoJsonValue_C(kJsonObject);
        auto* id = new quvoJsonValue_C(kJsonInteger);
        // A cell without a line goes out with id 0, so the rows keep the number and order of the
        // cells. The check is sent as the text "true" or "false", not as a JSON boolean.
        id->SetInt64(static_cast<int64_t>(cell.line ? cell.line->m_ownId : 0));
        row->ObjectAdd(u"id", id);
        row->ObjectAdd(u"check", new quvoJsonValue_C(cell.checked ? u"true" : u"false"));
        rows.ArrayAppend(row);
    }
    Call("onToggleTrackDisplay", {QString::fromStdU16String(rows.ToString(u"", true))});
}

void CGoogleMapView::CallOnPosition(double longitude, double latitude) {
    // The arguments swap here: longitude comes in first, the page expects latitude first.
    Call("onPosition", {Coordinate(latitude), Coordinate(longitude)});
}

void CGoogleMapView::CallOnUpdatePoiInfoWindow(wivObject_C* object) {
    if (ActiveDB() && object) CallKindAndId("OnUpdatePoiInfoWindow", object);
}

void CGoogleMapView::CallOnAddPOI(wivObject_C* poi) {
    CallMarker("onAddPOI", poi);
}

void CGoogleMapView::CallOnEditPOI(wivObject_C* poi) {
    CallMarker("onEditPOI", poi);
}

void CGoogleMapView::CallOnAddDest(wivObject_C* poi) {
    CallMarker("onAddDest", poi);
}

void CGoogleMapView::CallOnDelPOI(uint32_t id) {
    // Works from the id because the removal event names the placemark by deletedId.
    if (ActiveDB()) Call("onDelPOI", {QString::number(id)});
}

void CGoogleMapView::CallOnAddLine(wivObject_C* line) {
    CallLine("onAddLine", line);
}

void CGoogleMapView::CallOnEditLine(wivObject_C* line) {
    CallLine("onEditLine", line);
}

void CGoogleMapView::CallOnPhotoShow(bool show, CPhoto* photo) {
    // Closing needs neither a photo nor a library, so it comes before their check.
    if (!show) {
        Call("onPhotoClose");
        return;
    }
    if (!photo || !m_photos) return;
    quvoWStr_C path(m_photos->GetFilePath(photo).c_str());
    path.EscapeJs();
    Call("onPhotoShow", {QString::fromStdU16String(path.GetBuffer()),
                         QString::fromStdU16String(m_photos->GetFileName(photo))});
}

// --- Events and focus ---------------------------------------------------------------------------

void CGoogleMapView::Rewrite() {
    CDebugDumpFile::Instance().WriteLine(kRewriteTrace);
    wivObject_C* bound = nullptr;
    // The object bound to the current photo becomes the remembered selection, which OnSetFocus
    // sends to the page when the pane is next chosen.
    if (CurrentPhotoObject(bound)) m_pSelPoi = RefOf(bound);
    // Has to be set before the write, which reads it. If the pane is hidden it stays set, and the
    // postponed write still fits the map.
    m_bFitPending = true;
    WriteMapPage(false, nullptr, false);
}

void CGoogleMapView::PhotoOrMediaChange(bool hasCurrent, wivObject_C* bound) {
    if (hasCurrent) m_pSelPoi = RefOf(bound);
    // The page's appReload comes back as reloadRequested and ends in a forced WriteMapPage, which
    // keeps the view unless a fit is pending. Before the first write there is no such page, so
    // Rewrite makes one and fits it.
    if (m_bPageShown) {
        CallAppReload();
    } else {
        Rewrite();
    }
}

// References are looked up in whichever project is open, so one that was kept could match an
// unrelated object with the same kind and id in the next project.
void CGoogleMapView::OnProjectClose(const EvtProjectClose&) {
    // What was remembered belongs to the project that closed.
    m_pSelPoi = m_pSelLine = ObjectRef();
}

void CGoogleMapView::OnPhotoChange(const EvtPhotoChange& change) {
    wivObject_C* bound = nullptr;
    // Read after the change, so this is the photo that is current now. After a removal the
    // selection moves to that photo's object; with no current photo the selection stays as it was.
    const bool current = CurrentPhotoObject(bound);
    if (change.operation == kPhotosAdded) {
        PhotoOrMediaChange(current, bound);
    } else if (change.operation == kPhotosRemoved && current) {
        CallOnSelectPOI(bound, false);
    } else if (change.operation == kPhotoAltered && current) {
        CallOnUpdatePoiInfoWindow(bound);
    }
}

void CGoogleMapView::OnMediaChange(const EvtMediaChange& change) {
    wivObject_C* bound = nullptr;
    const bool current = CurrentMediaObject(bound);
    if (change.operation == kMediaAdded) {
        PhotoOrMediaChange(current, bound);
    } else if (change.operation == kMediaRemoved && current) {
        CallOnSelectPOI(bound, false);
    }
}

void CGoogleMapView::OnPhotoSelect(const EvtPhotoSelect& select) {
    if (select.photo && m_photos) CallOnSelectPOI(m_photos->GetBoundObject(select.photo), false);
}

void CGoogleMapView::OnMediaSelect(const EvtMediaSelect& select) {
    if (select.media && m_photos) CallOnSelectPOI(m_photos->GetBoundObject(select.media), false);
}

void CGoogleMapView::OnObjectSelect(const EvtObjectSelect& select) {
    // Only a selection is passed on; when an object is deselected the page keeps what it shows.
    if (select.selected) CallOnSelectPOI(select.object, false);
}

void CGoogleMapView::OnTrackSelect(const EvtTrackSelect& select) {
    if (select.selected) CallOnSelectLine(select.object, false);
}

void CGoogleMapView::OnDBModified(const EvtDBModified& change) {
    // Single additions, edits and placemark removals go to the page as one call for the object
    // concerned. A removed line and shifted photo times make the page reload instead.
    switch (change.operation) {
        case kDBModEdited:
            OnObjectEdited(change.object);
            break;
        case kDBModLineAdded:
            CallOnAddLine(change.object);
            break;
        case kDBModPOIAdded:
            CallOnAddPOI(change.object);
            break;
        case kDBModPOIRemoved:
            CallOnDelPOI(change.deletedId);
            break;
        case kDBModWayPointsRemoved:
        case kDBModWayPointMoved:
            // The event carries the line the way points belong to, and the whole line is sent
            // again.
            CallOnEditLine(change.object);
            break;
        case kDBModLineRemoved:
            CallAppReload();
            break;
        case kDBModPhotoTimesShifted: {
            wivObject_C* bound = nullptr;
            // The remembered selection is renewed before the reload, so that it names the object
            // the current photo is bound to now.
            if (CurrentPhotoObject(bound)) m_pSelPoi = RefOf(bound);
            CallAppReload();
            break;
        }
        default:
            break;
    }
}

void CGoogleMapView::OnObjectEdited(wivObject_C* object) {
    // An edit that names no object may concern anything, so the page reloads. Objects of kinds
    // other than placemark and line are ignored.
    if (!object) {
        CallAppReload();
    } else if (object->m_kind == kPOIKind) {
        CallOnEditPOI(object);
    } else if (object->m_kind == kLineKind) {
        CallOnEditLine(object);
    }
}

void CGoogleMapView::OnPositionChange(const EvtPositionChange& position) {
    wivGeoPos pos;
    wivGeoPos_Set(pos, position.longitude, position.latitude, kGeoNoValue);
    // The event brings unshifted coordinates, while the China map is drawn shifted. This is the
    // counterpart of OnCmdMapMouseMove, which takes the offset off again.
    if (IsChinaMap()) pos = ChinaGrid_ApplyOffset(pos);
    CallOnPosition(pos.lon, pos.lat);
}

void CGoogleMapView::OnPOIChoose(const EvtPOIChoose& choose) {
    if (choose.poi) CallOnSelectPOI(choose.poi, false);
}

void CGoogleMapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Focus that comes back from the map inside (the tab container gives it to the page again
    // after the page's own focus handling did) is no new choice of the pane: the page hears of
    // one choice once.
    if (!m_focusInside) OnSetFocus();
    // Set before the focus moves on to the browser. It stays true until the focus watch made in
    // the constructor sees the focus leave the pane.
    m_focusInside = true;
    m_wndBrowser->setFocus(Qt::OtherFocusReason);
}

void CGoogleMapView::OnSetFocus() {
    bool fitted = false;
    // The order matters: the postponed write comes first, then the view, then the selections, so
    // that the later calls meet the new page.
    if (m_bPendingWrite) {
        const std::u16string status = m_strPendingStatus;
        // Worked out before the write, because WriteMapPage clears both the pending fit and the
        // pending status.
        fitted = m_bFitPending && status.empty();
        WriteMapPage(true, status.empty() ? nullptr : status.c_str(), false);
    }
    // A page that fits itself to new data is not sent back to the view shown before.
    if (!fitted) {
        CallWndZoomTo(m_pViewport->GetCenterLon(), m_pViewport->GetCenterLat(),
                      m_pViewport->GetZoomLevel(), true);
    }
    // Objects deleted while the pane was hidden resolve to null and are skipped. The calls are
    // forced, so they do not depend on the tab container's current page.
    if (wivObject_C* poi = Resolve(m_pSelPoi)) CallOnSelectPOI(poi, true);
    if (wivObject_C* line = Resolve(m_pSelLine)) CallOnSelectLine(line, true);
}

// --- Commands of the page -----------------------------------------------------------------------

bool CGoogleMapView::DispatchPageCmd(const QString& url, bool* cancel) {
    const std::u16string text = url.toStdU16String();
    return m_commandTable.Dispatch(text.data(), static_cast<int>(text.size()), cancel);
}

bool CGoogleMapView::HasProjectDB() const {
    return ActiveDB() != nullptr;
}

bool CGoogleMapView::HasDocument() const {
    return CProjectMgr::g_PrjMgr().GetProjectDoc() != nullptr;
}

std::u16string CGoogleMapView::GetLastMapType() {
    return LastMapType();
}

wivPOI_C* CGoogleMapView::PlacemarkOf(const std::u16string& idToken) const {
    // An id of 0 or below means no placemark. Asking Resolve for the placemark kind is what makes
    // the cast below valid.
    const int32_t id = MapPane_ReadNumber(idToken);
    wivObject_C* object = id > 0 ? Resolve({kPOIKind, static_cast<uint32_t>(id)}) : nullptr;
    return reinterpret_cast<wivPOI_C*>(object);
}

bool CGoogleMapView::OnCmdMapMouseMove(const PageCommand& cmd) {
    double lat = 0, lon = 0;
    // A text without a readable position is dropped, yet it counts as handled.
    if (!MapPane_ReadPosition(cmd, 2, lat, lon)) return true;
    // The page reports positions on its shifted map; the offset is removed so that the track
    // search and the status bar work with the project's own coordinates.
    if (IsChinaMap()) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, lon, lat, kGeoNoValue);
        pos = ChinaGrid_RemoveOffset(pos);
        lat = pos.lat;
        lon = pos.lon;
    }
    m_cursorLat = lat;
    m_cursorLon = lon;
    // Mouse moves can come faster than the tip and the track search can follow, so one queued call
    // serves them together. If three moves arrive before ShowCursor runs, it runs once and shows
    // the third position.
    if (!m_cursorPending) {
        m_cursorPending = true;
        QMetaObject::invokeMethod(this, &CGoogleMapView::ShowCursor, Qt::QueuedConnection);
    }
    return true;
}

void CGoogleMapView::ShowCursor() {
    // Cleared first, so that a move arriving during the work below queues a new call.
    m_cursorPending = false;
    ShowPointInfoTip(m_cursorLat, m_cursorLon);
    if (auto* frame = dynamic_cast<CMainFrame*>(GetMainWndIfCreated()))
        frame->ShowCursorPosition(m_cursorLon, m_cursorLat);
    auto* bar = window()->findChild<CMyStatusBar*>();
    const int pane = bar ? bar->CommandToIndex(kCursorPaneId) : -1;
    // Negative when the window has no such status bar or the bar lacks this pane.
    if (pane < 0) return;
    bar->SetPaneText(pane, QString::fromStdU16String(
                               LocationIndicatorText(m_cursorLat, m_cursorLon, g_LatLongUnit)));
}

void CGoogleMapView::ShowPointInfoTip(double latitude, double longitude) {
    // The search takes the viewport as well as the position; without a point found, a tip from an
    // earlier move is taken down.
    if (wivWayPoint_C* wp = FindNearestTrackPoint(ActiveDB(), *m_pViewport, latitude, longitude)) {
        TrackPointTipUnits units;
        units.distanceUnit = g_DistanceUnit;
        units.latLongUnit = g_LatLongUnit;
        if (m_photos) units.displayBias = m_photos->GetDisplayBias();
        ShowInfoTip(QString::fromStdU16String(MapPane_TrackPointTipText(wp, units)));
    } else if (m_tipShown) {
        // QToolTip is shared by the whole program. The flag limits hiding to a tip this pane has
        // shown, so tips of other windows are not taken away at each mouse move.
        QToolTip::hideText();
        m_tipShown = false;
    }
}

void CGoogleMapView::ShowInfoTip(const QString& text) {
    QToolTip::showText(QCursor::pos(), text, m_wndBrowser);
    m_tipShown = true;
}

bool CGoogleMapView::OnCmdMapTypeChanged(const PageCommand& cmd) {
    const std::u16string& type = cmd.GetToken(2);
    const bool globe = type == kGlobeMapType;
    if (globe && m_commands) m_commands->ViewInGlobeViewer();
    if (m_panels) m_panels->SetGlobeView(globe);
    // The comparison needs the previous type, so LastMapType is updated only afterwards. With the
    // option on, a change from "NormalMap" to "Earth" sets m_bChinaOffset to false, and the reload
    // then writes the data without the offset. A repeated report of the same type causes no
    // reload.
    if (Opt_GetUseChinaGoogleMap() && type != LastMapType()) {
        // Only the provider's own maps are drawn shifted.
        m_bChinaOffset = type == u"NormalMap" || type == u"PhysicalMap";
        CallAppReload();
    }
    LastMapType() = type;
    // A layer of tiles the user chose on the map is shown again on the next page.
    MapTileLayers_Choose(MapTileView::kWebMap, type);
    return true;
}

bool CGoogleMapView::OnCmdOnSelectPOI(const PageCommand& cmd) {
    const int32_t kind = MapPane_ReadNumber(cmd.GetToken(2));
    const int32_t id = MapPane_ReadNumber(cmd.GetToken(3));
    // The kind is checked before it is narrowed to eight bits; otherwise 265 would become 9 and
    // pass for a placemark.
    if ((kind != kPOIKind && kind != kLineKind) || id <= 0) return true;
    wivObject_C* object = Resolve({static_cast<uint8_t>(kind), static_cast<uint32_t>(id)});
    if (!object) return true;
    // Placemarks and lines have separate events, so the listeners of each hear only of their own.
    // Both go out under this pane's listener id.
    if (kind == kPOIKind) {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtObjectSelect{object, true});
    } else {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtTrackSelect{object, true});
    }
    return true;
}

bool CGoogleMapView::OnCmdWndZoomTo(const PageCommand& cmd) {
    double lat = 0, lon = 0;
    if (!MapPane_ReadPosition(cmd, 2, lat, lon)) return true;
    const int level = MapPane_ReadNumber(cmd.GetToken(4));
    // The view the user moved to is recorded, so that the next page written and the next
    // CallWndZoomTo start from it.
    m_pViewport->SetView(lon, lat, level, m_wndBrowser->width(), m_wndBrowser->height());
    // The area map shows the same place; it does not send the view back to the page.
    auto* frame = dynamic_cast<CMainFrame*>(GetMainWndIfCreated());
    // Without a main frame or an active area map there is nothing to centre; the viewport has been
    // updated all the same.
    if (AreaMapWnd_A* area = frame ? frame->GetActiveView() : nullptr) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, lon, lat, kGeoNoValue);
        area->CenterOn(pos, level);
    }
    return true;
}

bool CGoogleMapView::OnCmdRefreshStatus(const PageCommand& cmd) {
    const std::u16string status = cmd.Join(2, 7);
    // A visible pane writes at once, and WriteMapPage clears this again; a hidden one keeps it for
    // OnSetFocus. The local copy is what the write reads from. With a status the page is written
    // whole, not given data.
    m_strPendingStatus = status;
    if (IsPaneVisible()) {
        WriteMapPage(true, status.c_str(), false);
    } else {
        m_bPendingWrite = true;
    }
    return true;
}

bool CGoogleMapView::OnCmdReloadGoogleMapPage(const PageCommand&) {
    // Forced, so the page that asked is written even if its tab is not the current one.
    WriteMapPage(true, nullptr, false);
    return true;
}

bool CGoogleMapView::OnCmdPOIPropertyEdit(const PageCommand& cmd) {
    wivPOI_C* poi = PlacemarkOf(cmd.GetToken(2));
    // A placemark that is gone, or a pane without panels, makes this do nothing; the command still
    // counts as handled.
    if (poi && m_panels) m_panels->EditPlacemark(poi);
    return true;
}

bool CGoogleMapView::OnCmdDestPropertyEdit(const PageCommand& cmd) {
    wivPOI_C* poi = PlacemarkOf(cmd.GetToken(2));
    if (poi && m_panels) m_panels->EditDestination(poi, MapPanelsLink_A::kEditDestination);
    return true;
}

bool CGoogleMapView::OnCmdUserAddPOI(const PageCommand& cmd) {
    UserAddPOIArgs args;
    if (!MapPane_ReadUserAddPOI(cmd, args)) return false;
    // The placemark is created before its editor opens, and the flag passes on whether the
    // position came from a shifted map.
    wivPOI_C* poi = MapPane_CreateUserPlacemark(ActiveDB(), args, IsChinaMap());
    if (!poi) return true;
    // The id is taken now, because the pointer may no longer be valid once the dialog has run.
    // Without panels no dialog is shown and the placemark is kept as created.
    const uint32_t id = poi->m_ownId;
    if (!m_panels || m_panels->EditPlacemark(poi)) {
        CallOnAddPOI(Resolve({kPOIKind, id}));
        return true;
    }
    // The dialog may have let the project go meanwhile: the placemark is found again by id.
    wivObject_C* left = Resolve({kPOIKind, id});
    if (!left) return true;
    // Taken away as the user's own removal would be, so that undo brings it back.
    std::vector<wivObject_C*> objects{left};
    trackCmdObj_C::Instance()->RemoveObjects(objects);
    return true;
}

bool CGoogleMapView::OnCmdUserAddDest(const PageCommand& cmd) {
    UserAddDestArgs args;
    if (!m_panels || !ActiveDB() || !MapPane_ReadUserAddDest(cmd, args)) return false;
    // Here the offset is removed by hand, since AddDestination receives plain coordinates and no
    // flag for the shifted map.
    if (IsChinaMap()) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, args.longitude, args.latitude, kGeoNoValue);
        pos = ChinaGrid_RemoveOffset(pos);
        args.latitude = pos.lat;
        args.longitude = pos.lon;
    }
    wivPOI_C* poi = m_panels->AddDestination(args.name, m_panels->GetCategoryName(0), args.text,
                                             args.latitude, args.longitude);
    if (!poi) return true;
    // As for placemarks, only the id is carried across the dialog, and the destination is looked
    // up again afterwards. If it has gone, neither the page call nor the deletion takes place.
    const uint32_t id = poi->m_ownId;
    const bool ok = m_panels->EditDestination(poi, MapPanelsLink_A::kNewDestination);
    wivObject_C* left = Resolve({kPOIKind, id});
    if (!left) return true;
    if (ok) {
        CallOnAddDest(left);
    } else {
        // A cancelled editor takes back the destination that was added before it opened.
        m_panels->DeleteDestination(reinterpret_cast<wivPOI_C*>(left));
    }
    return true;
}

bool CGoogleMapView::OnCmdPOISaveAsTarget(const PageCommand&) {
    // Placemarks are not kept as destinations this way; the page does not offer it.
    return true;
}

bool CGoogleMapView::OnCmdOnInitLayout(const PageCommand&) {
    // The engine's page is reachable from the start: there is no document to attach.
    return true;
}

// The page has drawn the data it was written with or given.
bool CGoogleMapView::OnCmdOnInitGMap(const PageCommand&) {
    // Ends the drawing state that WriteMapPage or ShowPageFile set, which IsDrawing reports to the
    // pane's owner.
    m_pageDrawing = false;
    return true;
}

bool CGoogleMapView::OnCmdScreenCapture(const PageCommand&) {
    if (!m_bScreenCapture) return true;
    const QString path =
        Prompts().SaveFile(this, QStringLiteral("BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||"),
                           QStringLiteral("bmp"), LocalizedText(kStrScreenCapture));
    // A cancelled dialog keeps the previous path and starts no timer.
    if (path.isEmpty()) return false;
    m_strCapturePath = path;
    // The picture is taken one second later, from the event loop, so the window can repaint after
    // the dialog closes. Choosing another file within that second restarts the wait, and only the
    // later path is saved.
    m_captureTimer->start(kCaptureDelayMs);
    return true;
}

void CGoogleMapView::OnTimer() {
    m_captureTimer->stop();
    if (m_strCapturePath.isEmpty()) return;
    const std::u16string path = m_strCapturePath.toStdU16String();
    // The picture is of the browser widget alone, without the frame or the tabs around it.
    SaveWindowPicture(m_wndBrowser, path.c_str(), true);
}
