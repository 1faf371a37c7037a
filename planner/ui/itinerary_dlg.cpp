/*
 * Shows a route's itinerary as an HTML page in a browser view and keeps it in step with selection
 * and database events. These lead to WriteItineraryPage, which notes the current route and stop,
 * writes the page file and navigates to it; the page then talks back through commands, and
 * OnUserInitItinerary sends it the contents by script. While the view is hidden only m_dirty is
 * set, and the pane has the page written when it is shown, painted or focused. Route and stop are
 * kept as ids and looked up at each use.
 */
#include "planner/ui/itinerary_dlg.h"

#include <QVBoxLayout>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/ui/ui_prompts.h"
#include "base/json_value.h"
#include "base/x_message_box_params.h"
#include "photo/media_player_page_files.h"
#include "planner/itinerary_page.h"
#include "planner/place_mark.h"
#include "planner/plan_model.h"
#include "planner/plan_route.h"
#include "planner/ui/plan_job_dialog.h"
#include "planner/ui/planner_ids.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "store/values/unit_formatter.h"
#include "webmap/file_url.h"
#include "webmap/map_page_language.h"

namespace {

// The m_kind values of placemark points and of lines. They serve both as lookup keys and as the
// test before the casts below.
constexpr int kPoiKind = 9;
constexpr int kLineKind = 11;

wivProjectDB* StoreDB() {
    return CProjectMgr::g_PrjMgr().GetActiveDB();
}

// The pointer must be to a store object, a POI or a line here, as it is read as a wivObject_C.
// Null gives 0, the id that stands for no object.
uint32_t IdOf(const void* object) {
    return object ? wivObj_GetId(static_cast<const wivObject_C*>(object)) : 0;
}

wivObject_C* FindObject(int kind, uint32_t id) {
    wivProjectDB* db = StoreDB();
    return db && id != 0 ? wivProjectDB_FindObject(db, kind, id) : nullptr;
}

CPlaceMark* PlaceMarkOf(const wivObject_C* object) {
    // The kind is tested first because the cast is right only for a POI; any other object gives
    // null.
    if (!object || object->m_kind != kPoiKind) return nullptr;
    return FindPlaceMark(reinterpret_cast<const wivPOI_C*>(object));
}

CPlanRoute* RouteOf(const wivObject_C* object) {
    if (!object || object->m_kind != kLineKind) return nullptr;
    return FindPlanRoute(reinterpret_cast<const wivLine_C*>(object));
}

std::u16string WithSlash(std::u16string folder) {
    // An empty folder stays empty, as a lone slash would name the root.
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    return folder;
}

}  // namespace

CItineraryWebWnd::CItineraryWebWnd(QWidget* parent) : CWebBrowser2(parent) {
    setObjectName(QString::number(plannerid::kCtlItineraryPage));
    // A plan operation owns the plans while it runs: what the page asks waits for its end.
    connect(this, &CWebBrowser2::pageCommand, this, [this](const QString& text) {
        RunWhenNoPlanJob(this, [this, text] { DispatchPageCommand(text); });
    });
    connect(this, &CWebBrowser2::navigateComplete, this,
            [this](const QUrl& url) { m_currentUrl = url.toString(); });
    BuildCommandTable();
}

CItineraryWebWnd::~CItineraryWebWnd() = default;

CPlanRoute* CItineraryWebWnd::GetCurrentRoute() const {
    // Looked up on each call, so a line no longer found in the active database gives null instead
    // of a stale pointer. Callers must expect null.
    return RouteOf(FindObject(kLineKind, m_routeLineId));
}

CPlaceMark* CItineraryWebWnd::GetSelectedPlacemark() const {
    return PlaceMarkOf(FindObject(kPoiKind, m_selectedPoiId));
}

void CItineraryWebWnd::SetCurrent(CPlaceMark* placeMark, CPlanRoute* route) {
    m_routeLineId = route ? IdOf(route->GetLine()) : 0;
    m_selectedPoiId = placeMark ? IdOf(placeMark->GetPOI()) : 0;
}

void CItineraryWebWnd::NoteSelection(CPlaceMark* placeMark, CPlanRoute* route) {
    // Remembers the event chain in which the selection came, together with its ids, so that
    // OnDBModified can tell whether a change belongs to the same chain.
    m_selectionChain = CEventTrigger::Instance().Cascade();
    m_selectionRouteId = route ? IdOf(route->GetLine()) : 0;
    m_selectionPoiId = placeMark ? IdOf(placeMark->GetPOI()) : 0;
}

void CItineraryWebWnd::BuildCommandTable() {
    using Member = bool (CItineraryWebWnd::*)(const quvoJsonValue_C&);
    // Handlers are paired with kItineraryCommands by position. The assertion below compares only
    // the counts, so a change of order must be made in both lists.
    static const Member handlers[] = {
        &CItineraryWebWnd::OnUserInitItinerary,
        &CItineraryWebWnd::OnUserUpdateItinerary,
        &CItineraryWebWnd::OnUserQuerySelPlacemark,
        &CItineraryWebWnd::OnUserSelPlansection,
    };
    static_assert(std::size(handlers) == std::size(kItineraryCommands));
    for (size_t i = 0; i < std::size(handlers); ++i) {
        const Member handler = handlers[i];
        m_commands.AddJson(kItineraryCommands[i], [this, handler](const quvoJsonValue_C& arg) {
            // Every command carries an object; anything else is no command of the page's.
            return arg.GetObjectMap() != nullptr && (this->*handler)(arg);
        });
    }
}

bool CItineraryWebWnd::DispatchPageCommand(const QString& text) {
    const std::u16string command = text.toStdU16String();
    return m_commands.Dispatch(command.c_str(), static_cast<int>(command.size()), nullptr);
}

// --- The page ----------------------------------------------------------------------------------

void CItineraryWebWnd::WriteItineraryPage(CPlaceMark* placeMark, CPlanRoute* route) {
    // Done before the visibility test, so that a write put off until later still finds the route
    // through GetCurrentRoute.
    SetCurrent(placeMark, route);
    if (!isVisible()) {
        m_dirty = true;
        return;
    }
    const int unit = Opt_GetDistanceUnit();
    GetUnitFormatter().m_nDistanceUnit = unit;
    const int language = GetMapLanguageId();
    ItineraryPageInputs in;
    // The page names the scripts by address, so no folder name can end or change the page's
    // attributes and strings.
    in.programFolder = FileUrl(WithSlash(platform::FromUtf8(ProgramResourceFolder())));
    in.distanceUnit = unit;
    in.localeScript = GetExtLocaleScriptName(language);
    in.languageScript = MapLanguageScriptName(language);
    const std::u16string folder = WithSlash(CProjectMgr::g_PrjMgr().GetWorkspacePath());
    std::u16string path;
    const std::u16string written = MediaPlayerPageFiles::Instance().Write(
        u"ItineraryTemp", ItineraryPageText(in), folder, &path);
    // Cleared even when the write failed; otherwise each repaint of the pane would try again and
    // bring up the message anew.
    m_dirty = false;
    if (written.empty()) {
        // No older page of the name is shown in its place.
        Prompts().Message(this,
                          QStringLiteral("Failed to write out the html file: ") +
                              QString::fromStdU16String(path.empty() ? folder : path),
                          kXmbOk | kXmbIconExclamation);
        return;
    }
    m_pagePath = written;
    NavigateFile(QString::fromStdU16String(written));
}

void CItineraryWebWnd::RefreshIfDirty() {
    if (m_dirty) WriteItineraryPage(nullptr, GetCurrentRoute());
}

void CItineraryWebWnd::AppSelectNode(CPlaceMark* placeMark) {
    CPlanRoute* route = GetCurrentRoute();
    if (!placeMark || !route) return;
    // Noted even when the view is hidden, and before the page is told.
    m_selectedPoiId = IdOf(placeMark->GetPOI());
    if (!isVisible()) {
        m_dirty = true;
        return;
    }
    // A negative index means there is no node to select, and the page is told nothing.
    const int node = ItineraryNodeIndex(*route, placeMark);
    if (node >= 0) {
        CallScript(QStringLiteral("appSelectNode"),
                   {QString::number(node), QStringLiteral("true")});
    }
}

void CItineraryWebWnd::FireModified(wivObject_C* object) {
    CEventTrigger::Instance().Fire(m_events.Get(), EvtDBModified{kDBModEdited, object});
}

// --- The page's commands -----------------------------------------------------------------------

bool CItineraryWebWnd::OnUserInitItinerary(const quvoJsonValue_C&) {
    CPlanRoute* route = GetCurrentRoute();
    // Without a route the command still counts as handled; the page just gets no contents.
    if (!route) return true;
    CUnitFormatter& units = GetUnitFormatter();
    units.m_nDistanceUnit = Opt_GetDistanceUnit();
    const std::u16string contents = ItineraryContents(*route, GetSelectedPlacemark(), units);
    CallScript(QStringLiteral("appAddItineraryContents"), {QString::fromStdU16String(contents)});
    return true;
}

bool CItineraryWebWnd::OnUserUpdateItinerary(const quvoJsonValue_C& arg) {
    CPlanRoute* route = GetCurrentRoute();
    if (!route) return true;
    // Each placemark returned by the update is announced on its own, then the line once, even if
    // the list was empty.
    for (CPlaceMark* mark : ItineraryApplyUpdate(*route, arg))
        FireModified(reinterpret_cast<wivObject_C*>(mark->GetPOI()));
    FireModified(reinterpret_cast<wivObject_C*>(route->GetLine()));
    return true;
}

bool CItineraryWebWnd::OnUserQuerySelPlacemark(const quvoJsonValue_C&) {
    // Sends the noted stop to the page again by the same path as a selection from outside.
    if (CPlaceMark* mark = GetSelectedPlacemark()) AppSelectNode(mark);
    return true;
}

bool CItineraryWebWnd::OnUserSelPlansection(const quvoJsonValue_C& arg) {
    CPlanRoute* route = GetCurrentRoute();
    if (!route) return true;
    CPlaceMark* stop = ItineraryRowStop(*route, arg);
    if (!stop || !stop->GetPOI()) return true;
    // The page made this selection itself. The guard makes OnObjectSelect ignore the event while
    // Fire runs, so the choice is not sent back to the page.
    m_echoGuard = true;
    CEventTrigger::Instance().Fire(
        m_events.Get(), EvtObjectSelect{reinterpret_cast<wivObject_C*>(stop->GetPOI()), true});
    m_echoGuard = false;
    return true;
}

// --- The bus -----------------------------------------------------------------------------------

void CItineraryWebWnd::OnProjectChange(const EvtProjectChange&) {
    // Both ids are cleared, as they were taken from objects of the project shown before.
    WriteItineraryPage(nullptr, nullptr);
}

void CItineraryWebWnd::OnActivePlanChange(const EvtActivePlanChange&) {
    WriteItineraryPage(nullptr, nullptr);
}

void CItineraryWebWnd::OnObjectSelect(const EvtObjectSelect& event) {
    if (m_echoGuard) return;
    CPlaceMark* mark = PlaceMarkOf(event.object);
    if (!mark) return;
    NoteSelection(mark, mark->GetRoute());
    // A stop on the route already shown only moves the selection within the page; a stop on
    // another route needs a new page. If neither the mark nor the page has a route, the two nulls
    // are equal and AppSelectNode returns without telling the page.
    if (mark->GetRoute() == GetCurrentRoute()) {
        AppSelectNode(mark);
    } else {
        WriteItineraryPage(mark, mark->GetRoute());
    }
}

void CItineraryWebWnd::OnTrackSelect(const EvtTrackSelect& event) {
    // A line that is no plan route gives null here, and the page is then written without a route.
    CPlanRoute* route = RouteOf(event.object);
    NoteSelection(nullptr, route);
    if (route != GetCurrentRoute()) WriteItineraryPage(nullptr, route);
}

void CItineraryWebWnd::OnDBModified(const EvtDBModified& event) {
    const uint64_t chain = CEventTrigger::Instance().Cascade();
    // For example, a selection noted in chain 7 is restored by a change in chain 7, while a change
    // in chain 8 goes on to the tests below. Chain 0 never matches, so a selection noted outside a
    // chain is not taken for an answer to a change.
    if (chain != 0 && chain == m_selectionChain) {
        // A pane answered this very change with a selection, heard before the change: the
        // selection stands, its sections as the change left them.
        WriteItineraryPage(PlaceMarkOf(FindObject(kPoiKind, m_selectionPoiId)),
                           RouteOf(FindObject(kLineKind, m_selectionRouteId)));
        return;
    }
    if (event.operation != kDBModEdited) {
        // A line or placemark came or went: the sections may be others now.
        WriteItineraryPage(nullptr, nullptr);
        return;
    }
    // An edited placemark brings up its own route, an edited line its own; an edit of any other
    // object leaves the page alone.
    if (CPlaceMark* mark = PlaceMarkOf(event.object)) {
        WriteItineraryPage(nullptr, mark->GetRoute());
    } else if (CPlanRoute* route = RouteOf(event.object)) {
        WriteItineraryPage(nullptr, route);
    }
}

void CItineraryWebWnd::OnLanguageChange(const EvtLanguageChange&) {
    // The script names are chosen while the page is written, so a new language needs a new page;
    // the route stays.
    WriteItineraryPage(nullptr, GetCurrentRoute());
}

// --- The pane ----------------------------------------------------------------------------------

CItineraryDlg::CItineraryDlg(QWidget* parent) : QWidget(parent), m_view(new CItineraryWebWnd) {
    setObjectName(QString::number(plannerid::kDlgItinerary));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view was made without a parent; adding it to the layout makes it a child of the pane,
    // which then deletes it.
    layout->addWidget(m_view);
    // Lets the pane take focus by click and by Tab, which focusInEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
}

CItineraryDlg::~CItineraryDlg() = default;

void CItineraryDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Should the view still count as hidden here, the write only sets m_dirty again and a later
    // paint or focus takes it up.
    m_view->RefreshIfDirty();
}

// Several paints may queue several calls; the first successful or failed write clears the flag,
// and the rest do nothing.
void CItineraryDlg::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // After the paint: writing may have to tell the user of a failure.
    if (m_view->IsDirty())
        QMetaObject::invokeMethod(m_view, &CItineraryWebWnd::RefreshIfDirty, Qt::QueuedConnection);
}

void CItineraryDlg::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_view->RefreshIfDirty();
}
