/*
 * Keeps a web page with the map and the open plan in step, in both directions. A command text from
 * the page waits until no plan job runs, then goes through the command table to a handler, which
 * finds the object by its id, changes the plan, redraws it through Call and fires an event on the
 * bus. Events from the bus take the other way and become script calls. The page gets its
 * placemarks and routes only when OnInitGMap answers it, and m_pageLoaded decides whether a later
 * change merely asks for a reload or navigates again.
 */
#include "planner/ui/plan_map_view.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <cmath>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/ui/ui_prompts.h"
#include "base/json_value.h"
#include "base/x_message_box_params.h"
#include "planner/place_mark.h"
#include "planner/plan_map_args.h"
#include "planner/plan_map_edits.h"
#include "planner/plan_model.h"
#include "planner/plan_project.h"
#include "planner/plan_route.h"
#include "planner/plan_routing_args.h"
#include "planner/planner_options.h"
#include "planner/ui/line_prop_dlg.h"
#include "planner/ui/placemark_prop_dlg.h"
#include "planner/ui/plan_job_dialog.h"
#include "planner/ui/plan_map_tables.h"
#include "planner/ui/planner_ids.h"
#include "planner/ui/road_router.h"
#include "planner/ui/routing_texts.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "webmap/coordinate_text.h"
#include "webmap/file_url.h"
#include "webmap/map_page_language.h"
#include "webmap/map_tile_layers.h"
#include "webmap/tiles/ui/map_tiles_change.h"
#include "webmap/ui/web_browser.h"

namespace {

// The object kinds under which the store looks up points and lines. The page uses the same
// numbers: it sends them as "Type" and gets them back with a selection.
constexpr int kPoiKind = 9;
constexpr int kLineKind = 11;

// Held once for the process and not in the view, so the choice outlives a view and GetLastMapType
// can be static.
QString LastMapType = QStringLiteral("NormalMap");

// Asked anew at each use, because the active project can change between two commands. Null means
// no project is open, and the callers check for it.
wivProjectDB* StoreDB() {
    return CProjectMgr::g_PrjMgr().GetActiveDB();
}

}  // namespace

// Browser and router are children of this widget, so Qt deletes them with it and the destructor
// has nothing to do. The lambdas given to the overlay commands reach the page and the store only
// when they are called later.
CPlanMapView::CPlanMapView(QWidget* parent)
    : QWidget(parent),
      m_browser(new CWebBrowser2(this)),
      m_router(new CRoadRouter(this)),
      m_overlayCommands(
          MapTileView::kPlanner,
          [this](const char* function, const std::u16string& argument) {
              Call(function, {argument});
          },
          [this](uint32_t id, TrackColouring, TrackZoneBounds*) -> const wivLine_C* {
              // Only a line that belongs to a plan's route is handed out; with no project open, an
              // unknown id or a line outside the plans the overlay gets null.
              auto* line = StoreDB() ? reinterpret_cast<wivLine_C*>(
                                           wivProjectDB_FindObject(StoreDB(), kLineKind, id))
                                     : nullptr;
              return line && FindPlanRoute(line) ? line : nullptr;
          }) {
    m_browser->setObjectName(QString::number(plannerid::kCtlMapBrowser));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // A plan operation owns the plans while it runs: what the page asks waits for its end.
    connect(m_browser, &CWebBrowser2::pageCommand, this, [this](const QString& text) {
        // The text is captured by value: the run may come after the signal has returned, when its
        // reference argument no longer holds.
        RunWhenNoPlanJob(this, [this, text] { DispatchPageCommand(text); });
    });
    connect(m_router, &CRoadRouter::routed, this, &CPlanMapView::OnRouted);
    // A local tile set that opened after the page was drawn is offered to it.
    connect(&MapTilesChange::Instance(), &MapTilesChange::changed, this, [this] {
        // Before the page is loaded there is nobody to tell, and nothing is lost: OnInitGMap sends
        // the layers when the page starts.
        if (m_pageLoaded) Call("appSetTileLayers", {MapTileLayers_PageText(MapTileView::kPlanner)});
    });
    BuildCommandTable();
}

CPlanMapView::~CPlanMapView() = default;

QString CPlanMapView::GetLastMapType() {
    return LastMapType;
}

void CPlanMapView::BuildCommandTable() {
    using Member = bool (CPlanMapView::*)(const quvoJsonValue_C&);
    // Paired with kPlanMapCommands purely by position, so both lists must have the same order. The
    // static_assert notices a different count, but not two entries that changed places; a new
    // command goes into both lists at the same index.
    static const Member handlers[] = {
        &CPlanMapView::OnMapMouseMove,      &CPlanMapView::OnUserSelectObj,
        &CPlanMapView::OnUserAddPlacemark,  &CPlanMapView::OnUserEditPlacemark,
        &CPlanMapView::OnUserMovePlacemark, &CPlanMapView::OnUserRemovePlacemark,
        &CPlanMapView::OnUserAddLine,       &CPlanMapView::OnUserUpdateLine,
        &CPlanMapView::OnUserEditLine,      &CPlanMapView::OnUserRemoveLine,
        &CPlanMapView::OnUserAddRoute,      &CPlanMapView::OnUserUpdateRoute,
        &CPlanMapView::OnInitGMap,          &CPlanMapView::OnMapTypeChanged,
        &CPlanMapView::OnReloadPage,        &CPlanMapView::OnShowDebugMessage,
    };
    static_assert(std::size(handlers) == std::size(kPlanMapCommands));
    for (size_t i = 0; i < std::size(handlers); ++i) {
        // Each lambda keeps its own copy of the member pointer, which it needs because it runs
        // long after the loop has ended.
        const Member handler = handlers[i];
        m_commands.AddJson(kPlanMapCommands[i], [this, handler](const quvoJsonValue_C& arg) {
            // Every command carries an object; anything else is no command of the page's.
            return arg.GetObjectMap() != nullptr && (this->*handler)(arg);
        });
    }
    m_commands.AddJson(kPlanMapRoutingCommand, [this](const quvoJsonValue_C& arg) {
        return arg.GetObjectMap() != nullptr && OnRouteAlongRoads(arg);
    });
    // The overlays of the layer chooser: what the user set of them, and the heatmap's count
    // under the pointer.
    m_commands.AddJson(u"mapOverlays", [this](const quvoJsonValue_C& arg) {
        if (!arg.GetObjectMap()) return false;
        m_overlayCommands.TakeChoice(platform::ToUtf8(PageText(arg, u"Choice")));
        return true;
    });
    // The routes in the colours of their heights or slopes, as the page asks for them.
    m_commands.AddJson(u"lineColours", [this](const quvoJsonValue_C& arg) {
        if (!arg.GetObjectMap()) return false;
        m_overlayCommands.LineColours(platform::ToUtf8(PageText(arg, u"Colouring")),
                                      platform::ToUtf8(PageText(arg, u"Ids")));
        return true;
    });
    m_commands.AddJson(u"heatAt", [this](const quvoJsonValue_C& arg) {
        // All three numbers must be present, otherwise the command counts as not taken. The zoom
        // arrives as a double and loses its fraction, so 12.7 asks for level 12.
        double latitude = 0, longitude = 0, zoom = 0;
        if (!arg.GetObjectMap() || !PageNumber(arg, u"Lat", latitude) ||
            !PageNumber(arg, u"Lng", longitude) || !PageNumber(arg, u"Zoom", zoom))
            return false;
        m_overlayCommands.HeatAt(latitude, longitude, static_cast<int>(zoom));
        return true;
    });
}

bool CPlanMapView::DispatchPageCommand(const QString& text) {
    // The table takes a pointer and a length, so this string must stay alive until Dispatch
    // returns.
    const std::u16string command = text.toStdU16String();
    return m_commands.Dispatch(command.c_str(), static_cast<int>(command.size()), nullptr);
}

// --- The page ----------------------------------------------------------------------------------

void CPlanMapView::LoadMapPage() {
    // Qt stacks override cursors, so this one needs exactly one restore. Both branches run on to
    // the restore at the end; a return added between them would leave the wait cursor standing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_pageLoaded) {
        Call("appReload");
    } else {
        // The page is the program's own file, shown where it lies: it reaches nothing beyond
        // the machine but the tile server of the user's setting.
        const QString folder = QString::fromStdString(ProgramResourceFolder()) + "web/";
        const QString page = QString::fromStdU16String(PlanMapPageFile(GetMapLanguageId()));
        m_browser->NavigateFile(QDir(folder).filePath(page));
        // Set as soon as navigation is asked for, not when the page is ready. The plan's content
        // follows later, when the page's own command reaches OnInitGMap.
        m_pageLoaded = true;
    }
    QApplication::restoreOverrideCursor();
}

void CPlanMapView::ShowBlank() {
    // The map page is gone: the next project needs it shown again, not merely redrawn.
    m_pageLoaded = false;
    m_browser->Navigate(QUrl(QStringLiteral("about:blank")));
}

// Every argument travels as text and by position, so numbers go through Decimal or Fixed8 first
// and a truth value is sent as "true" or "false".
void CPlanMapView::Call(const char* function, const std::vector<std::u16string>& args) {
    QStringList list;
    for (const std::u16string& arg : args) list << QString::fromStdU16String(arg);
    m_browser->CallScript(QString::fromLatin1(function), list);
}

void CPlanMapView::AppAddPlacemark(CPlaceMark* placeMark) {
    Call("appAddPlacemark", PlacemarkPageArgs(placeMark, nullptr));
}

void CPlanMapView::AppUpdatePlacemark(CPlaceMark* placeMark) {
    Call("appUpdatePlacemark", PlacemarkPageArgs(placeMark, nullptr));
}

void CPlanMapView::AppAddRouteLine(CPlanRoute* route) {
    Call("appAddRouteLine", RouteArgs(route));
}

void CPlanMapView::AppUpdateRouteLine(CPlanRoute* route) {
    Call("appUpdateRouteLine", RouteArgs(route));
}

std::vector<std::u16string> CPlanMapView::RouteArgs(const CPlanRoute* route) const {
    std::vector<std::u16string> args = RoutePageArgs(route);
    // With fewer than four arguments there is nothing to attach failed legs to, and the list goes
    // out as it is. The legs' text is therefore always preceded by at least four others, which
    // matters because the page reads arguments by position.
    if (args.size() < 4) return args;
    // A route along roads shows which of its legs follow no road, and why, as when it was laid.
    const std::vector<PlanFailedLeg> failed = route->GetFailedLegs();
    const QString folder = QString::fromStdString(m_router->GetOptions().dataFolder);
    std::vector<std::u16string> messages;
    for (const PlanFailedLeg& leg : failed) {
        // The plan keeps only the failure and the leg's end, so a RouteLeg is filled with just
        // these two. That way the wording comes from the same RouteLegMessage that OnRouted uses
        // for a fresh answer.
        RouteLeg why;
        why.failure = leg.failure;
        why.waypoint = leg.end;
        messages.push_back(
            RouteLegMessage(why, route->GetRoutingProfile(), folder).toStdU16String());
    }
    // The messages run parallel to the failed legs, one for each and in the same order. A route
    // without failed legs still gets this argument, built from two empty lists.
    args.push_back(FailedLegsPageText(failed, messages));
    return args;
}

// Copying char by char into UTF-16 is right here because to_string yields only ASCII digits and a
// minus sign. The long long parameter holds every uint32_t id without a change of sign.
static std::u16string Decimal(long long number) {
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// The 'f' format never turns to an exponent, so 0.00001 becomes "0.00001000", and QString::number
// writes a dot whatever the user's locale. Eight decimals of a degree of latitude are about a
// millimetre on the ground.
static std::u16string Fixed8(double value) {
    const QString text = QString::number(value, 'f', 8);
    return text.toStdU16String();
}

void CPlanMapView::StartPlaceMarker() {
    Call("placeMarker");
}
void CPlanMapView::StartLine() {
    Call("startLine");
}

void CPlanMapView::EditLine(CPlanRoute* route) {
    // The page knows the line by its id alone, so a null route or one without a line is passed
    // over.
    if (route && route->GetLine()) Call("onEditLine", {Decimal(wivObj_GetId(route->GetLine()))});
}

// --- The bus ----------------------------------------------------------------------------------

void CPlanMapView::Fire(DBModifiedOp operation, wivObject_C* object, uint32_t deletedId) {
    EvtDBModified event{operation, object, deletedId};
    CEventTrigger::Instance().Fire(m_events.Get(), event);
}

// An event without an object is ignored, so it leaves the selection on the page as it was.
void CPlanMapView::OnObjectSelect(const EvtObjectSelect& event) {
    if (!StoreDB() || !event.object) return;
    Call("appSelectPlacemark",
         {Decimal(event.object->m_kind), Decimal(wivObj_GetId(event.object))});
}

void CPlanMapView::OnTrackSelect(const EvtTrackSelect& event) {
    if (!StoreDB() || !event.object) return;
    Call("appSelectRouteLine",
         {Decimal(event.object->m_kind), Decimal(wivObj_GetId(event.object))});
}

void CPlanMapView::OnDBModified(const EvtDBModified& event) {
    // Only edits are carried over to the page here; additions and removals announced on the bus
    // pass by without a call.
    if (event.operation != kDBModEdited || !event.object) return;
    // The kind has to be tested before the cast, since reinterpret_cast checks nothing. An object
    // that is no placemark or route of a plan is not found and draws nothing.
    if (event.object->m_kind == kPoiKind) {
        if (CPlaceMark* mark = FindPlaceMark(reinterpret_cast<const wivPOI_C*>(event.object)))
            AppUpdatePlacemark(mark);
    } else if (event.object->m_kind == kLineKind) {
        if (CPlanRoute* route = FindPlanRoute(reinterpret_cast<const wivLine_C*>(event.object)))
            AppUpdateRouteLine(route);
    }
}

void CPlanMapView::OnPositionChange(const EvtPositionChange& event) {
    Call("onPosition", {Fixed8(event.latitude), Fixed8(event.longitude)});
}

void CPlanMapView::OnLanguageChange(const EvtLanguageChange&) {
    // Each page file belongs to a language, so a reload of the data would keep the old one.
    // Clearing the flag makes LoadMapPage navigate to the file of the new language, provided a
    // project is open.
    m_pageLoaded = false;
    OnProjectChange(EvtProjectChange{});
}

// Language and plan changes come through here too, with an empty event. Nothing is read from it:
// what counts is whether a store is open now.
void CPlanMapView::OnProjectChange(const EvtProjectChange&) {
    if (StoreDB()) {
        LoadMapPage();
    } else {
        ShowBlank();
    }
}

void CPlanMapView::OnActivePlanChange(const EvtActivePlanChange&) {
    // The page is normally loaded by now, so this ends in "appReload" and not in a new navigation.
    OnProjectChange(EvtProjectChange{});
}

void CPlanMapView::OnRoutingChange(const EvtRoutingChange&) {
    // The router's options also hold the data folder that RouteArgs and OnRouted put into their
    // messages, so they are read again and not only passed to the page.
    m_router->ReadOptions();
    AppSetRouting();
}

// --- Routes along roads -------------------------------------------------------------------------

void CPlanMapView::AppSetRouting() {
    const std::string profile = PlannerOpt_GetRoutingProfile();
    // The profile is widened byte by byte, which holds for ASCII names only.
    Call("appSetRouting", {std::u16string(profile.begin(), profile.end()),
                           PlannerOpt_GetRoutingQuickest() ? u"true" : u"false"});
}

bool CPlanMapView::OnRouteAlongRoads(const quvoJsonValue_C& arg) {
    RoutingJob job;
    // A question that cannot be read is still a command of this view, so it returns true and
    // simply asks the router nothing.
    if (!ReadRoutingQuestion(arg, &job)) return true;
    // The choice on the map is the setting from now on.
    const RouteRequest& first = job.legs.front();
    if (first.profile != PlannerOpt_GetRoutingProfile())
        PlannerOpt_SetRoutingProfile(first.profile);
    if (first.quickest != PlannerOpt_GetRoutingQuickest())
        PlannerOpt_SetRoutingQuickest(first.quickest);
    // The reference first points into job.legs and must not be used after this move. The answer
    // arrives through the routed signal in OnRouted, not as a result here.
    m_router->Route(std::move(job));
    return true;
}

void CPlanMapView::OnRouted(const RoutingJob& job, const std::vector<RouteLeg>& legs) {
    const QString folder = QString::fromStdString(m_router->GetOptions().dataFolder);
    std::vector<std::u16string> messages;
    // Bounded by both lists because the profile comes from the question and the result from the
    // answer. Each message has the index of its leg: three results for two asked legs give two
    // messages.
    for (size_t i = 0; i < legs.size() && i < job.legs.size(); ++i)
        messages.push_back(RouteLegMessage(legs[i], job.legs[i].profile, folder).toStdU16String());
    Call("appRouteLegs", {RoutingAnswerText(job, legs, messages)});
}

void CPlanMapView::KeepRouting(CPlanRoute* route, const quvoJsonValue_C& arg, size_t waypoints) {
    std::string profile;
    int speed = 0;
    // An argument without routing details leaves the route's profile, speed and failed legs
    // untouched.
    if (!ReadRoutedRoute(arg, &profile, &speed)) return;
    // Legs that found no road tell no speed: the route keeps the one it was routed at, but
    // only by the same profile; a car's speed is no cyclist's. Without one the profile's usual
    // pace holds (ProfileMinutes).
    if (speed == 0 && profile == route->GetRoutingProfile()) speed = route->GetRoutingSpeed();
    route->SetRouting(profile, speed);
    // A route of 4 waypoints has 3 legs. The test for zero keeps the unsigned subtraction from
    // wrapping round to a huge number.
    route->SetFailedLegs(ReadFailedLegs(arg, waypoints > 0 ? waypoints - 1 : 0));
}

// --- Commands of the page's life ---------------------------------------------------------------

void CPlanMapView::SetStatus(const QString& text) {
    // Stored before the signal goes out, so a slot that calls GetStatusText already sees the new
    // text.
    m_statusText = text;
    emit statusText(text);
}

bool CPlanMapView::OnMapMouseMove(const quvoJsonValue_C& arg) {
    double lat = 0, lng = 0;
    // In the handlers true means the command was taken, even if nothing came of it; without
    // coordinates the old status text stays.
    if (!PageLatLng(arg, lat, lng)) return true;
    SetStatus(QString::fromStdU16String(LocationIndicatorText(lat, lng, Opt_GetLatLongUnit())));
    return true;
}

bool CPlanMapView::OnShowDebugMessage(const quvoJsonValue_C& arg) {
    SetStatus(QString::fromStdU16String(PageText(arg, u"message")) +
              QStringLiteral("            "));
    return true;
}

bool CPlanMapView::OnUserSelectObj(const quvoJsonValue_C& arg) {
    wivProjectDB* db = StoreDB();
    if (!db) return false;
    double kind = 0;
    uint32_t id = 0;
    if (!PageNumber(arg, u"Type", kind) || !PageId(arg, id)) return true;
    // The kind is compared while still a double, so only exactly 9 or 11 goes on to the cast; 9.5
    // is dropped and not rounded to a point.
    if (kind != kPoiKind && kind != kLineKind) return true;
    wivObject_C* object = wivProjectDB_FindObject(db, static_cast<int>(kind), id);
    if (!object) return true;
    // Points and lines are announced as different events, and listeners treat them differently:
    // the planner's graph shows the line of a selected track but empties itself when an object is
    // selected.
    if (kind == kPoiKind) {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtObjectSelect{object, true});
    } else {
        CEventTrigger::Instance().Fire(m_events.Get(), EvtTrackSelect{object, true});
    }
    return true;
}

// Gives a freshly started page all it needs: the tile layers, the string tables, the plan's
// objects and the routing choice. The page starts empty each time, so whatever it must show from
// the beginning has to be sent from here.
bool CPlanMapView::OnInitGMap(const quvoJsonValue_C&) {
    Call("appSetTileLayers", {MapTileLayers_PageText(MapTileView::kPlanner)});
    // The string tables lie beside the page, in the program's "web" folder that the script's
    // path names.
    Call("includeJavascriptFile", {FileUrl(platform::FromUtf8(ProgramResourceFolder()) +
                                           GetMapLanguageScript(GetMapLanguageId()))});
    if (g_curPlan) {
        // The placemarks by the thousand: a call each takes a plan of thousands minutes, and one
        // call of them all holds the whole text several times over on its way to the page.
        constexpr size_t kPlacemarksACall = 1000;
        const auto& marks = g_curPlan->GetPlacemarks();
        // Every batch carries the size of the whole plan, not its own. For 2500 placemarks the
        // calls start at 0, 1000 and 2000, each with "2500"; a plan without placemarks makes no
        // call.
        const std::u16string total = Decimal(static_cast<long long>(marks.size()));
        for (size_t first = 0; first < marks.size(); first += kPlacemarksACall) {
            Call("appAddPlacemarks", {PlacemarkListPageArg(marks, first, kPlacemarksACall), total});
        }
        for (const auto& route : g_curPlan->GetRoutes()) AppAddRouteLine(route.get());
        // Comes after the last object, because a fit can only take in what the page already has.
        Call("appFitAllObject");
    }
    // Stands outside the test for a plan, so the page learns the routing choice even when no plan
    // is active.
    AppSetRouting();
    return true;
}

bool CPlanMapView::OnMapTypeChanged(const quvoJsonValue_C& arg) {
    const QString type = QString::fromStdU16String(PageText(arg, u"MapType"));
    // Compared with the previous type before that is overwritten. A repeated report of the same
    // type asks for no reload, so a page that reports its type again after reloading does not
    // start a circle.
    if (type != LastMapType) Call("appReload");
    LastMapType = type;
    // The layer of tiles the user chose on the map, kept for the next page.
    MapTileLayers_Choose(MapTileView::kPlanner, type.toStdU16String());
    return true;
}

bool CPlanMapView::OnReloadPage(const quvoJsonValue_C&) {
    // With the flag still set LoadMapPage would only call "appReload"; cleared, it navigates to
    // the page file again.
    m_pageLoaded = false;
    LoadMapPage();
    return true;
}

// --- Editing commands --------------------------------------------------------------------------

CPlaceMark* CPlanMapView::PlaceMarkOfId(const quvoJsonValue_C& arg) const {
    uint32_t id = 0;
    if (!StoreDB() || !PageId(arg, id)) return nullptr;
    auto* poi = reinterpret_cast<wivPOI_C*>(wivProjectDB_FindObject(StoreDB(), kPoiKind, id));
    return poi ? FindPlaceMark(poi) : nullptr;
}

CPlanRoute* CPlanMapView::RouteOfId(const quvoJsonValue_C& arg) const {
    uint32_t id = 0;
    if (!StoreDB() || !PageId(arg, id)) return nullptr;
    auto* line = reinterpret_cast<wivLine_C*>(wivProjectDB_FindObject(StoreDB(), kLineKind, id));
    return line ? FindPlanRoute(line) : nullptr;
}

bool CPlanMapView::OnUserAddPlacemark(const quvoJsonValue_C& arg) {
    double lat = 0, lng = 0;
    if (!PageLatLng(arg, lat, lng)) return true;
    CPlanRoute* proposed = nullptr;
    if (const quvoJsonValue_C* onLine = PageMember(arg, u"OnLine")) {
        if (!StoreDB()) return false;
        const double id = onLine->GetDouble(0);
        // Tested before the cast, since converting a double outside the range of uint32_t is
        // undefined. Values such as 0, -3 or 5e9 propose no route, and the placemark can still be
        // added.
        if (id >= 1 && id <= 4294967295.0) {
            auto* line = reinterpret_cast<wivLine_C*>(
                wivProjectDB_FindObject(StoreDB(), kLineKind, static_cast<uint32_t>(id)));
            if (line) proposed = FindPlanRoute(line);
        }
    }
    // Without an active plan there is nothing to add to.
    if (!g_curPlan || !StoreDB()) return true;
    // The new placemark goes into the active plan, so a route of another plan cannot be offered
    // for it.
    if (proposed && proposed->GetPlan() != g_curPlan) proposed = nullptr;
    PlacemarkPropData data;
    data.name = u"My Placemark";
    data.latitude = lat;
    data.longitude = lng;
    data.description = PageText(arg, u"Description");
    data.route = proposed;
    CPlacemarkPropDlg dialog(data, g_curPlan, Opt_GetLatLongUnit(), Opt_GetDistanceUnit(), this);
    if (dialog.exec() != QDialog::Accepted) return true;
    CPlaceMark* mark = PlanEdit_AddPlacemark(*g_curPlan, dialog.GetData());
    // Without a placemark made there is nothing to draw or announce, so both steps wait for this
    // test.
    if (!mark) return true;
    AppAddPlacemark(mark);
    Fire(kDBModPOIAdded, reinterpret_cast<wivObject_C*>(mark->GetPOI()));
    return true;
}

bool CPlanMapView::OnUserEditPlacemark(const quvoJsonValue_C& arg) {
    // Without a store the command is refused, whereas an id that leads to no placemark counts as
    // handled.
    if (!StoreDB()) return false;
    CPlaceMark* mark = PlaceMarkOfId(arg);
    if (!mark) return true;
    EditPlacemarkProperties(mark);
    return true;
}

void CPlanMapView::EditPlacemarkProperties(CPlaceMark* placeMark) {
    if (!placeMark || !placeMark->GetPOI()) return;
    // Uses the placemark's own plan and not the active one, because callers outside the page can
    // pass any placemark. Nothing is written to it until the dialog is accepted.
    CPlacemarkPropDlg dialog(PlanEdit_PlacemarkData(*placeMark), placeMark->GetPlan(),
                             Opt_GetLatLongUnit(), Opt_GetDistanceUnit(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    PlanEdit_ApplyPlacemarkData(*placeMark, dialog.GetData());
    AppUpdatePlacemark(placeMark);
    Fire(kDBModEdited, reinterpret_cast<wivObject_C*>(placeMark->GetPOI()));
}

bool CPlanMapView::OnUserMovePlacemark(const quvoJsonValue_C& arg) {
    if (!StoreDB()) return false;
    double lat = 0, lng = 0;
    CPlaceMark* mark = PlaceMarkOfId(arg);
    if (!mark || !PageLatLng(arg, lat, lng)) return true;
    // The page has moved the marker itself: only the others hear of it.
    if (!PlanEdit_MovePlacemark(*mark, lat, lng)) return true;
    Fire(kDBModEdited, reinterpret_cast<wivObject_C*>(mark->GetPOI()));
    return true;
}

bool CPlanMapView::OnUserRemovePlacemark(const quvoJsonValue_C& arg) {
    if (CPlaceMark* mark = PlaceMarkOfId(arg)) RemovePlacemark(mark);
    return true;
}

void CPlanMapView::RemovePlacemark(CPlaceMark* placeMark) {
    if (!placeMark || !placeMark->GetPlan()) return;
    if (Prompts().Message(this, tr("Are you sure you want to remove this placemark?"),
                          kXmbOkCancel | kXmbIconQuestion) != kXmbIdOk) {
        return;
    }
    // Read before the removal, after which neither the placemark nor its point may be touched.
    // From here on the id alone identifies it, for the page as well as for the event.
    const uint32_t id = wivObj_GetId(reinterpret_cast<wivObject_C*>(placeMark->GetPOI()));
    Call("appRemovePlacemark", {Decimal(id)});
    placeMark->GetPlan()->RemovePlacemark(placeMark);
    Fire(kDBModPOIRemoved, nullptr, id);
}

bool CPlanMapView::OnUserAddLine(const quvoJsonValue_C& arg) {
    std::vector<wivGeoPos> points;
    if (!ReadPagePoints(PageMember(arg, u"PntAry"), points)) return true;
    // The route goes into the store: without it nothing is made, not even an empty route.
    if (!StoreDB()) return false;
    if (!g_curPlan) return true;
    double width = 0;
    PageNumber(arg, u"Width", width);
    LinePropData data;
    data.name = u"My Line";
    data.color = PlanMapColorToBgr(PageText(arg, u"Color"));
    // The bound keeps the conversion within the range of int: 7.9 becomes 7, while 1000, 1e12 or a
    // NaN becomes 0. A missing width has stayed 0 from its initial value.
    data.width = std::fabs(width) < 1000 ? static_cast<int>(width) : 0;
    data.distance = -1.0;
    CLinePropDlg dialog(data, Opt_GetDistanceUnit(), this);
    if (dialog.exec() != QDialog::Accepted) return true;
    CPlanRoute* route = PlanEdit_AddLine(*g_curPlan, dialog.GetData(), points);
    if (!route) return true;
    AppAddRouteLine(route);
    Fire(kDBModLineAdded, reinterpret_cast<wivObject_C*>(route->GetLine()));
    return true;
}

bool CPlanMapView::OnUserAddRoute(const quvoJsonValue_C& arg) {
    std::vector<wivGeoPos> path, wayPoints;
    if (!ReadPagePoints(PageMember(arg, u"PntAry"), path) ||
        !ReadPagePoints(PageMember(arg, u"WayPointAry"), wayPoints)) {
        return true;
    }
    if (!StoreDB()) return false;
    if (!g_curPlan) return true;
    LinePropData data;
    data.name = u"My Route";
    // The field holds blue in the high byte, as PlanMapColorToBgr delivers it for a drawn line, so
    // this is a dark blue and not a dark red.
    data.color = 0x800000;
    data.width = 5;
    data.distance = -1.0;
    CLinePropDlg dialog(data, Opt_GetDistanceUnit(), this);
    if (dialog.exec() != QDialog::Accepted) return true;
    CPlanRoute* route = PlanEdit_AddRoadRoute(*g_curPlan, dialog.GetData(), path, wayPoints);
    if (!route) return true;
    // Has to come before the drawing: RouteArgs reads the profile and the failed legs back from
    // the route, and the page would otherwise get the route without them.
    KeepRouting(route, arg, wayPoints.size());
    AppAddRouteLine(route);
    Fire(kDBModLineAdded, reinterpret_cast<wivObject_C*>(route->GetLine()));
    return true;
}

bool CPlanMapView::OnUserUpdateLine(const quvoJsonValue_C& arg) {
    if (!StoreDB()) return false;
    uint32_t id = 0;
    // Two kinds of miss are told apart: an id the store does not know is taken quietly with true,
    // while a line that exists but belongs to no plan route returns false just below.
    if (!PageId(arg, id) || !wivProjectDB_FindObject(StoreDB(), kLineKind, id)) return true;
    CPlanRoute* route = RouteOfId(arg);
    if (!route) return false;
    std::vector<wivGeoPos> points;
    if (!ReadPagePoints(PageMember(arg, u"PntAry"), points)) return true;
    PlanEdit_ReshapeLine(*route, points);
    AppUpdateRouteLine(route);
    Fire(kDBModEdited, reinterpret_cast<wivObject_C*>(route->GetLine()));
    return true;
}

bool CPlanMapView::OnUserUpdateRoute(const quvoJsonValue_C& arg) {
    if (!StoreDB()) return false;
    uint32_t id = 0;
    if (!PageId(arg, id) || !wivProjectDB_FindObject(StoreDB(), kLineKind, id)) return true;
    CPlanRoute* route = RouteOfId(arg);
    if (!route) return false;
    std::vector<wivGeoPos> path, wayPoints;
    if (!ReadPagePoints(PageMember(arg, u"PntAry"), path) ||
        !ReadPagePoints(PageMember(arg, u"WayPointAry"), wayPoints)) {
        return true;
    }
    PlanEdit_ReshapeRoadRoute(*route, path, wayPoints);
    // If the argument carries routing details, this replaces the failed legs found for the old
    // shape. It stands before the redraw, which sends them to the page.
    KeepRouting(route, arg, wayPoints.size());
    AppUpdateRouteLine(route);
    Fire(kDBModEdited, reinterpret_cast<wivObject_C*>(route->GetLine()));
    return true;
}

bool CPlanMapView::OnUserEditLine(const quvoJsonValue_C& arg) {
    if (!StoreDB()) return false;
    uint32_t id = 0;
    if (!PageId(arg, id) || !wivProjectDB_FindObject(StoreDB(), kLineKind, id)) return true;
    CPlanRoute* route = RouteOfId(arg);
    if (!route) return false;
    EditLineProperties(route);
    return true;
}

// Serves the page's command and callers outside the page alike, hence its own checks. A cancelled
// dialog leaves the route, the page and the bus untouched.
void CPlanMapView::EditLineProperties(CPlanRoute* route) {
    if (!route || !route->GetLine()) return;
    CLinePropDlg dialog(PlanEdit_LineData(*route), Opt_GetDistanceUnit(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    PlanEdit_ApplyLineData(*route, dialog.GetData());
    AppUpdateRouteLine(route);
    Fire(kDBModEdited, reinterpret_cast<wivObject_C*>(route->GetLine()));
}

bool CPlanMapView::OnUserRemoveLine(const quvoJsonValue_C& arg) {
    if (CPlanRoute* route = RouteOfId(arg)) RemoveLine(route);
    return true;
}

void CPlanMapView::RemoveLine(CPlanRoute* route) {
    if (!route || !route->GetPlan() || !route->GetLine()) return;
    if (Prompts().Message(this, tr("Are you sure you want to remove this line?"),
                          kXmbOkCancel | kXmbIconQuestion) != kXmbIdOk) {
        return;
    }
    // Collected while the route still exists, since it cannot be asked after RemoveRoute. The
    // pointers are used after the removal, so this counts on the placemarks staying in the plan
    // when their route goes; they are redrawn because they have lost it.
    const std::vector<CPlaceMark*> marks = route->CollectPlacemarks();
    const uint32_t id = wivObj_GetId(reinterpret_cast<wivObject_C*>(route->GetLine()));
    route->GetPlan()->RemoveRoute(route);
    for (CPlaceMark* mark : marks) AppUpdatePlacemark(mark);
    Call("appRemoveRouteLine", {Decimal(id)});
    Fire(kDBModLineRemoved, nullptr, id);
}
