/*
 * Keeps the sport log, a project database of its own in which users, equipment, maintenance and
 * daily records are points and activities are lines, told apart by their type. Opening resolves
 * the folder, takes the lock, opens or creates the database and then builds the objects in memory
 * over its records. Tracks of the active project are bound to activities that are already there or
 * made into new ones, after which figures are computed, the log is saved and listeners are told.
 * The name and line index, the type cache and the changed flag are shared by all these steps, and
 * most methods expect the log to be open.
 */
#include "sport/log/sport_db.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

#include "app/sport_events.h"
#include "platform/folders.h"
#include "platform/utf16.h"
#include "sport/figures/power_analysis.h"
#include "sport/log/sport_calories.h"
#include "sport/log/sport_equipment.h"
#include "sport/log/sport_workspace.h"
#include "store/objects/field_definition.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/projects/staged_file_ops.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_registry.h"
#include "store/values/geo_box.h"
#include "store/values/time_value.h"

namespace {

// Project-manager results come back one higher, so that they differ from the store's own.
int32_t MapProjectResult(int32_t result) {
    if (result == 0) return 0;
    // The store's 3 becomes 4 and its 24 becomes 25; a result outside 1 to 24, such as 30 or -2,
    // becomes the general 1.
    return result >= 1 && result <= 24 ? result + 1 : 1;
}

// Keeps the order of the list. A null type matches nothing, so a type that could not be made gives
// an empty list and not every object. The cast is unchecked: T must be the class that objects of
// this type have.
template <class T>
std::vector<T*> ListOfType(wivObjList& list, const wivType_C* type) {
    std::vector<T*> out;
    for (auto* pos = list.GetHeadPosition(); pos;) {
        auto* object = static_cast<T*>(list.GetNext(pos));
        if (type && wivObj_GetType(object) == type) out.push_back(object);
    }
    return out;
}

}  // namespace

CSportDB::CSportDB() {
    // The stores' registry must outlive the store this object closes when it goes.
    wivStoreRegistry::Process();
}

CSportDB::~CSportDB() {
    Close();
}

CSportDB& CSportDB::Instance() {
    static CSportDB store;
    return store;
}

wivStore* CSportDB::GetStore() const {
    return m_db ? m_db->GetStore() : nullptr;
}

// Keeps the message for later, shows it, and hands the code back so that a caller can report and
// return in one statement.
int32_t CSportDB::Fail(int32_t code, const std::u16string& message) {
    m_message = message;
    PrjMessageBox(message, kPrjMessageError);
    return code;
}

// --- Opening ---------------------------------------------------------------------------------

int32_t CSportDB::Open(const std::u16string&, const std::u16string& workspace,
                       const std::u16string&) {
    // Only the workspace counts; the other two texts are ignored.
    return OpenWorkspace(workspace);
}

namespace {

// Whether the project folder's database was made and never written: a file of no bytes and no
// journal beside it that SQLite would want to roll back into it.
bool NeverSaved(const std::u16string& projectFolder) {
    namespace fs = std::filesystem;
    const std::string db = platform::ToUtf8(projectFolder + u"ulvouser.poi");
    std::error_code ec;
    // symlink_status does not follow links, so a linked database is never taken for an empty one
    // and removed. When the size cannot be read, file_size gives the largest value, which is not 0
    // either.
    if (!fs::is_regular_file(fs::symlink_status(db, ec)) || fs::file_size(db, ec) != 0 || ec)
        return false;
    return !fs::exists(db + "-journal", ec) && !fs::exists(db + "-wal", ec);
}

}  // namespace

int32_t CSportDB::OpenWorkspace(const std::u16string& workspace) {
    // An open log stays as it is, even when another workspace is asked for; Close has to come
    // first.
    if (m_db) return kSportOpenOk;
    m_message.clear();
    std::u16string dbFolder;
    std::u16string reason;
    const int32_t resolved = SportResolveWorkspace(workspace, dbFolder, reason);
    if (resolved != kSportOpenOk) return Fail(resolved, reason);
    const int32_t rooted = MapProjectResult(CProjectMgr::g_PrjMgr().SetWorkspacePath(dbFolder));
    if (rooted != kSportOpenOk)
        return Fail(rooted, u"The workspace folder \"" + dbFolder + u"\" cannot be used.");
    m_dbFolder = dbFolder + u"/";
    const std::u16string folder = m_dbFolder + kSportProjectName;
    if (!StagedExists(folder) && !platform::MakeFolders(platform::ToUtf8(folder)))
        return Fail(kSportOpenNoDatabase, u"Can not open DB\n\nThe folder \"" + folder +
                                              u"\" could not be made. The sport log is off.");
    // The lock is taken before the database is looked at. Without it, a database that another
    // tracker has just created and not yet written would pass for one never saved, and be removed
    // below.
    if (!m_lock.TryLock(folder))
        return Fail(kSportOpenNoDatabase,
                    u"Can not open DB\n\nThe sport log \"" + folder +
                        u"\" is in use by another running tracker. This one runs without it.");
    // A sport project is never thrown away or made anew over what is there: when its database
    // does not open, the program runs without the sport log and the files stay for the user.
    m_doc = std::make_unique<wivProjectDoc_C>();
    const std::u16string projectFolder = folder + u"/";
    bool hasProject = StagedExists(projectFolder + u"ulvouser.ulvox");
    if (hasProject && NeverSaved(projectFolder)) {
        // A run that ended before the sport project's first save left its database without a
        // byte: there is nothing in it to keep, and refusing it would keep the sport log off
        // for good.
        std::error_code ec;
        std::filesystem::remove(platform::ToUtf8(projectFolder + u"ulvouser.poi"), ec);
        // From here on the folder is treated as one without a project, so Create runs and the new
        // database is committed.
        hasProject = false;
    }
    wivProjectDB* db =
        hasProject ? m_doc->Open(projectFolder.c_str()) : m_doc->Create(projectFolder.c_str(), 0);
    // A new sport project is written at once, so that an ended run cannot leave it half made.
    if (!hasProject && db && db->IsOpen()) m_doc->Commit();
    if (!db || !db->IsOpen()) {
        // The message is copied before the document that supplied it goes. m_db is still null on
        // this path, so the log counts as closed and opening can be tried again later.
        const char16_t* message = m_doc->GetMessage();
        const std::u16string detail = message ? message : u"";
        m_doc.reset();
        m_lock.Unlock();
        return Fail(kSportOpenNoDatabase,
                    u"Can not open DB\n\nThe sport log \"" + folder +
                        u"\" could not be opened; it was left as it is and the program runs "
                        u"without it." +
                        (detail.empty() ? u"" : u"\n\n" + detail));
    }
    // Has to be set before Load, since Load and the type lookups it relies on give up while m_db
    // is null.
    m_db = db;
    Load();
    return kSportOpenOk;
}

void CSportDB::OpenTrackReport(CSportTrack* activity) {
    OpenLineReport(activity ? GetLine(activity) : nullptr);
}

void CSportDB::OpenLineReport(wivLine_C* line) {
    if (m_reports && line) m_reports->OpenTrackReport(line);
}

void CSportDB::OpenRouteReport(wivLine_C* route) {
    if (m_reports && route) m_reports->OpenRouteReport(route);
}

// Takes things down in the reverse of their dependence: the index points to activities, and the
// objects point to records in the store, so both go before the document. The lock is released
// last, when the files are no longer in use here. Nothing is saved by this method itself; changes
// to be kept need Save or SaveIfChanged first.
void CSportDB::Close() {
    m_activeUser = nullptr;
    m_index.Clear();
    m_users.clear();
    m_activities.clear();
    m_equipment.clear();
    m_maintainRecords.clear();
    m_types.clear();
    m_db = nullptr;
    m_doc.reset();
    m_lock.Unlock();
    m_changed = false;
}

// --- Types and fields ------------------------------------------------------------------------

wivType_C* CSportDB::FindType(uint8_t objKind, const char16_t* name) {
    // Compares object kind and name together, as a point type and a line type may share a name. A
    // type that is not found is created, which is a change to the log that has to be saved.
    if (!m_db) return nullptr;
    wivObjList types;
    wivProjectDB_ListTypes(m_db, types, nullptr);
    for (auto* pos = types.GetHeadPosition(); pos;) {
        auto* type = static_cast<wivType_C*>(types.GetNext(pos));
        const char16_t* typeName = wivType_GetName(type);
        if (wivType_GetObjKind(type) == objKind && typeName && std::u16string(typeName) == name)
            return type;
    }
    wivType_C* made = wivStore_CreateType(GetStore(), name, name, nullptr, nullptr, objKind, true);
    if (made) MarkChanged();
    return made;
}

// Looks among the type's definitions for the key and creates one only when make is set, so a mere
// lookup adds nothing to the database.
wivFieldDef_C* CSportDB::FindFieldType(wivType_C* type, const char16_t* key, bool make) {
    if (!m_db || !type) return nullptr;
    wivObjList defs;
    wivType_ListValDefs(type, defs, false);
    for (auto* pos = defs.GetHeadPosition(); pos;) {
        auto* def = static_cast<wivFieldDef_C*>(defs.GetNext(pos));
        const char16_t* defName = wivValD_GetName(def);
        if (wivValD_GetObjType(def) == 1 && defName && std::u16string(defName) == key) return def;
    }
    if (!make) return nullptr;
    wivFieldDef_C* made = wivValD_Create(GetStore(), key, type, 1, nullptr, false);
    if (made) MarkChanged();
    return made;
}

// Cached by type name after the first lookup. A lookup that failed leaves null in the cache and is
// repeated at the next call. The pointers are good only while the store's definitions stay in
// place, which is why Close and ReloadActivities empty the cache.
wivType_C* CSportDB::RecordType(const SportRecordKind& kind) {
    if (!m_db) return nullptr;
    RecordTypeCache& cache = m_types[kind.typeName];
    if (!cache.type) cache.type = FindType(kind.objKind, kind.typeName);
    return cache.type;
}

// RecordType comes first because it creates the cache entry whose defs are used next. For each key
// the cache holds nothing, a null for a key looked up and missing, or the definition. With make
// set, a cached null does not end the search, so a creation that failed is tried again.
wivFieldDef_C* CSportDB::RecordFieldDef(const SportRecordKind& kind, const char16_t* key,
                                        bool make) {
    wivType_C* type = RecordType(kind);
    if (!type) return nullptr;
    auto& defs = m_types[kind.typeName].defs;
    const auto known = defs.find(key);
    // A key found missing is not looked for again until a write makes it.
    if (known != defs.end() && (known->second || !make)) return known->second;
    wivFieldDef_C* def = FindFieldType(type, key, make);
    defs[key] = def;
    return def;
}

// --- Loading ---------------------------------------------------------------------------------

void CSportDB::Load() {
    // The order matters: activities and equipment look for their user, maintenance records look
    // for their equipment, and the activities' equipment lists are set last, when both sides are
    // there.
    if (!m_db) return;
    m_users.clear();
    m_activeUser = nullptr;
    wivObjList pois;
    wivProjectDB_ListPOIs(m_db, pois, nullptr, wivGeoBox());
    for (wivPOI_C* poi : ListOfType<wivPOI_C>(pois, RecordType(kSportUserKind))) {
        m_users.push_back(std::make_unique<CSportUser>(this, poi));
        // Should several users be flagged active, the last one listed becomes the active user.
        if (m_users.back()->IsActive()) m_activeUser = m_users.back().get();
    }
    wivObjList lines;
    wivProjectDB_ListLines(m_db, lines, nullptr, true);
    for (wivLine_C* line : ListOfType<wivLine_C>(lines, RecordType(kSportActivityKind)))
        AdoptActivity(line);
    for (wivPOI_C* poi : ListOfType<wivPOI_C>(pois, RecordType(kSportDateRecordKind)))
        CSportUser::LoadDailyRecord(this, poi);
    LoadEquipment();
    LoadMaintainRecords();
    for (const auto& user : m_users)
        for (CSportTrack* activity : user->GetActivities()) activity->SetEquipmentList();
    // No activity has its track yet: the figures of an activity computed by an older version
    // are computed again when its track comes with its project (MakeActivities).
}

void CSportDB::LoadEquipment() {
    wivObjList pois;
    wivProjectDB_ListPOIs(m_db, pois, nullptr, wivGeoBox());
    for (wivPOI_C* poi : ListOfType<wivPOI_C>(pois, RecordType(kSportEquipmentKind))) {
        auto equipment = std::make_unique<CSportEquipment>(this, poi);
        equipment->owner = FindUserById(equipment->ownerId);
        // Equipment whose user is not found is not taken into memory, so maintenance records that
        // belong to it find no owner and are passed over as well.
        if (!equipment->owner) continue;
        equipment->linked = true;
        // The user's map gets the plain pointer before ownership moves into m_equipment. Moving a
        // unique_ptr does not move the object, so the pointer stays valid.
        equipment->owner->Equipment()[equipment->Fields().GetObjectId()] = equipment.get();
        m_equipment.push_back(std::move(equipment));
    }
}

void CSportDB::LoadMaintainRecords() {
    wivObjList pois;
    wivProjectDB_ListPOIs(m_db, pois, nullptr, wivGeoBox());
    for (wivPOI_C* poi : ListOfType<wivPOI_C>(pois, RecordType(kSportMaintainRecordKind))) {
        auto record = std::make_unique<CSportMaintainRecord>(this, poi);
        // The owner of a maintenance record is a piece of equipment, not a user, and its id is
        // searched for through the equipment of each user until one has it.
        for (const auto& user : m_users) {
            const auto found = user->Equipment().find(record->ownerId);
            if (found == user->Equipment().end()) continue;
            record->owner = found->second;
            break;
        }
        if (!record->owner) continue;
        record->owner->maintainRecords.push_back(record.get());
        m_maintainRecords.push_back(std::move(record));
    }
}

void CSportDB::UpdateStatistics(const std::vector<CSportTrack*>& activities) {
    bool shown = false;
    if (m_progress) {
        m_progress->SetTitle(u"Updating DB");
        m_progress->SetText(1, u"");
    }
    const int count = static_cast<int>(activities.size());
    for (int i = 0; i < count; ++i) {
        CSportTrack* activity = activities[static_cast<size_t>(i)];
        if (m_progress) {
            m_progress->SetPos(i + 1, count);
            m_progress->SetText(2, activity->GetName());
        }
        // Only an activity with its track can have its figures computed; the others keep
        // their version, so that they are computed when their track comes.
        if (!activity->IsLinked() || !activity->IsStatisticsOutdated()) continue;
        // The window is shown at the first activity that needs computing, so a list in which
        // nothing is outdated never brings it up.
        if (m_progress && !shown) {
            m_progress->Show();
            shown = true;
        }
        activity->ComputeStatistics();
    }
    if (m_progress) m_progress->Close();
}

// --- Users -----------------------------------------------------------------------------------

std::vector<CSportUser*> CSportDB::FindUsers() {
    std::vector<CSportUser*> users;
    for (const auto& user : m_users) users.push_back(user.get());
    return users;
}

uint64_t CSportDB::Now() const {
    if (m_clock) return m_clock();
    // File times count from 1601, 11644473600 s before the system clock's epoch.
    const auto since1970 = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Whole seconds only, as the cast above drops the fraction. With ticks of 100 ns the start of
    // 1970 comes out as 116444736000000000.
    return static_cast<uint64_t>((since1970.count() + 11644473600LL) * kTicksPerSecond);
}

CSportUser* CSportDB::FindUserById(int32_t id) {
    // A user without a stored object has no id to compare and is passed over.
    for (const auto& user : m_users)
        if (user->GetObject() && user->GetObjectId() == id) return user.get();
    return nullptr;
}

void CSportDB::SetActiveUser(CSportUser* user) {
    m_activeUser = user;
    // Every user is set, not just the new one, so the flags agree with m_activeUser. A null user
    // clears them all.
    for (const auto& each : m_users) each->SetActive(each.get() == user);
}

CSportUser* CSportDB::CreateUser(const std::u16string& name, bool makeActive) {
    wivType_C* type = RecordType(kSportUserKind);
    if (!type) return nullptr;
    wivPOI_C* poi = wivPOI_Create(m_db, name.c_str(), type, wivPoint(), wivGeoPos(), nullptr, 0);
    if (!poi) {
        NoteWriteFailed();
        return nullptr;
    }
    MarkChanged();
    // The user joins the list before being made active, because SetActiveUser sets the flag only
    // on users in the list.
    m_users.push_back(std::make_unique<CSportUser>(this, poi));
    CSportUser* user = m_users.back().get();
    if (makeActive) SetActiveUser(user);
    return user;
}

void CSportDB::SetUserProfile(CSportUser* user, const SportUserProfile_S& profile) {
    if (!user) return;
    user->SetBirth({profile.birthYear, profile.birthMonth, profile.birthDay});
    user->SetWeight(profile.weightKg);
    user->SetHeight(profile.height);
}

void CSportDB::SetSportTimeZone(const platform::TimeZoneInfo& zone, bool daylightSaving,
                                const std::u16string& zoneName) {
    // Only the bias is taken from the zone; whether daylight saving applies comes from the
    // argument.
    SetNewActivityTimeZone(zone.bias, daylightSaving, zoneName);
}

void CSportDB::SetNewActivityTimeZone(int32_t bias, bool daylight, const std::u16string& text) {
    m_newBias = bias;
    m_newDaylight = daylight;
    m_newZoneText = text;
}

void CSportDB::GetNewActivityTimeZone(int32_t& bias, bool& daylight, std::u16string& text) const {
    bias = m_newBias;
    daylight = m_newDaylight;
    text = m_newZoneText;
}

// --- Activities ------------------------------------------------------------------------------

CSportTrack* CSportDB::NewActivity(wivLine_C* record, CSportUser* user) {
    m_activities.push_back(std::make_unique<CSportTrack>(this, record, user));
    return m_activities.back().get();
}

// Starts without a user because the user's id is read from the record through the activity itself.
// If no user has that id, the activity is still kept and returned, but belongs to nobody.
CSportTrack* CSportDB::AdoptActivity(wivLine_C* record) {
    CSportTrack* activity = NewActivity(record, nullptr);
    if (CSportUser* user = FindUserById(activity->GetUserID())) {
        user->AppendActivity(activity);
        activity->SetUser(user);
    }
    return activity;
}

std::u16string CSportDB::MakeUniqueSportTrackName(const std::u16string& name,
                                                  CSportTrack* activity) {
    return m_index.TakeUniqueName(name, activity);
}

void CSportDB::BindLine(wivLine_C* line, CSportTrack* activity) {
    m_index.BindLine(line, activity);
}

void CSportDB::UnbindLine(const wivLine_C* line, const CSportTrack* activity) {
    m_index.UnbindLine(line, activity);
}

CSportTrack* CSportDB::GetSportTrackOfLine(const wivLine_C* line) {
    return m_index.ActivityOfLine(line);
}

// The lines go away with their project, so each activity lets go of its line and the index of its
// line entries before those pointers dangle. The activities and their records remain, ready to be
// bound again.
void CSportDB::OnProjectClose(const EvtProjectClose&) {
    for (const auto& activity : m_activities) activity->SetLine(nullptr);
    m_index.ForgetLines();
}

wivLine_C* CSportDB::GetLine(CSportTrack* activity) {
    return activity ? activity->GetLine() : nullptr;
}

std::vector<double> CSportDB::GetZoneBounds(CSportTrack* activity, bool power) {
    if (!activity) return {};
    const EffortThresholds thresholds = activity->GetThresholdsOfDay();
    const double threshold = power ? thresholds.power : thresholds.heartRate;
    // Written as a negation so that a threshold that is not a number is turned away along with
    // zero and negative ones.
    if (!(threshold > 0)) return {};
    std::vector<double> lower;
    for (const ZoneBounds& zone : ZoneBoundsOf(power ? kPowerZones : kHeartRateZones, threshold))
        lower.push_back(zone.lower);
    return lower;
}

void CSportDB::ComputeStatistics(CSportTrack* activity) {
    if (activity) activity->ComputeStatistics();
}

void CSportDB::AddActivitiesFromTracks(const std::vector<wivLine_C*>& lines,
                                       const std::map<const wivLine_C*, int32_t>& sportTypes,
                                       const std::map<const wivLine_C*, double>& calories) {
    // With bind false no existing activity is looked for: each line that passes the tests becomes
    // a new one.
    MakeActivities(lines, sportTypes, calories, false);
}

void CSportDB::BindActivitiesToTracks(const std::vector<wivLine_C*>& lines) {
    // No sport types or calories are known here, so an activity made for an unmatched line is of
    // type Others and its calories are looked up in the cache.
    MakeActivities(lines, {}, {}, true);
}

// Tries the stored link to the project and line first and the times alone second. Null means that
// the caller may make a new activity of the line.
CSportTrack* CSportDB::BindFound(CSportUser& user, wivLine_C* line,
                                 const std::u16string& projectName, uint64_t start, uint64_t end) {
    // An activity made before activities kept their links is found by its times.
    CSportTrack* activity = user.FindLinkedActivity(projectName, line->m_ownId, start, end);
    if (!activity) activity = user.FindActivityByTimes(start, end, true);
    if (!activity) return nullptr;
    // Activity and index are both told of the line, as lookups go in both directions. Project name
    // and line id are stored anew, which gives an activity found only by its times a link for the
    // next time.
    activity->SetLine(line);
    BindLine(line, activity);
    activity->SetTrackFile(projectName);
    activity->SetTrackLineId(line->m_ownId);
    // The track was edited while the sport log did not hear of it (a project closed unsaved):
    // the figures follow the track as it is.
    uint64_t s = 0;
    uint64_t e = 0;
    activity->GetStartEndTime(false, s, e);
    // When the times agree nothing is computed here; figures of an older version are left to
    // UpdateStatistics in MakeActivities.
    if (s != start || e != end) activity->ComputeStatistics();
    return activity;
}

// Works in passes over the lines. The first sorts them into bound activities and new ones;
// calories, device thresholds and figures follow in that order, each for the whole set, before one
// save and the events. Figures wait for the thresholds because a threshold offered by one activity
// may concern the others.
void CSportDB::MakeActivities(const std::vector<wivLine_C*>& lines,
                              const std::map<const wivLine_C*, int32_t>& sportTypes,
                              const std::map<const wivLine_C*, double>& calories, bool bind) {
    if (!m_db) return;
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    wivProjectDB* project = projects.GetActiveDB();
    // Looked up, never made: what the sport log does with a project writes nothing into it.
    const wivType_C* routeType = project ? FindTypeIn(project, kKindPOI, u"TypeGpxRoute") : nullptr;
    // An empty path means there is no project folder. The cache object is built all the same, but
    // the checks on folder below keep it from being read or written.
    std::u16string folder = projects.GetActiveProjectPath();
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    SportCaloriesCache cache(folder + u"summary.txt");
    std::vector<CSportTrack*> added;
    std::vector<CSportTrack*> lookUp;
    std::vector<CSportTrack*> bound;
    // Without an active user no line is taken up, so the later passes have nothing to do and no
    // event is sent, though the save still runs.
    if (CSportUser* user = m_activeUser) {
        const std::u16string projectName = projects.GetActiveProjectName();
        for (wivLine_C* line : lines) {
            // Routes are plans.
            if (!line || (routeType && wivLine_GetType(line) == routeType)) continue;
            // A line that never had a time (one drawn by hand) is no outing: with no times to
            // be told apart by, it would replace another such activity at every open.
            uint64_t start = 0;
            uint64_t end = 0;
            if (!SportLineTimes(line, start, end)) continue;
            if (bind) {
                // A line bound already is passed over, so binding the same tracks twice makes no
                // second activity.
                if (GetSportTrackOfLine(line)) continue;
                // An activity whose track was cut down to a point or two keeps it.
                if (CSportTrack* found = BindFound(*user, line, projectName, start, end)) {
                    bound.push_back(found);
                    continue;
                }
            }
            // A line of two points is no outing to make an activity of.
            wivObjList points;
            // The count returned decides: a line needs at least three points to become a new
            // activity.
            if (wivLine_ListWayPoints(line, points, false, kLevelNone) <= 2) continue;
            const auto type = sportTypes.find(line);
            CSportTrack* activity = user->AddActivity(
                line, projectName, type == sportTypes.end() ? CSportObj::Others : type->second,
                !bind);
            if (!activity) continue;
            added.push_back(activity);
            // Given calories go to the activity and, under the track's name, into the cache. Only
            // activities without given ones are looked up, by that same track name.
            if (const auto kcal = calories.find(line); kcal != calories.end()) {
                activity->SetCalories(kcal->second);
                if (!folder.empty()) cache.Append(activity->GetTrackName(), kcal->second);
            } else {
                lookUp.push_back(activity);
            }
        }
    }
    // The cache is read once for every activity that has no calories of its own.
    std::set<std::u16string> names;
    for (CSportTrack* activity : lookUp) names.insert(activity->GetTrackName());
    const std::map<std::u16string, double> cached =
        folder.empty() ? std::map<std::u16string, double>{} : cache.Find(names);
    // Names are gathered in a set, so two new tracks with the same name share one lookup and both
    // get its value. A name without an entry leaves the activity's calories alone.
    for (CSportTrack* activity : lookUp) {
        const auto kcal = cached.find(activity->GetTrackName());
        if (kcal != cached.end()) activity->SetCalories(kcal->second);
    }
    // The thresholds the devices counted the new activities' zones against hold where the user
    // set none: taken before the figures are counted, and then by every activity they concern.
    bool offered = false;
    // The call stands to the left of || so that it runs for every activity. With offered first,
    // the first success would keep the rest from offering theirs.
    for (CSportTrack* activity : added) offered = activity->OfferDeviceThresholds() || offered;
    for (CSportTrack* activity : added) activity->ComputeStatistics();
    if (!bound.empty()) UpdateStatistics(bound);
    // Thresholds set while the track was away count its zones and loads again now.
    for (CSportTrack* activity : bound) activity->UpdateEffortThresholds();
    // One offered threshold may change the zones of activities that are not in this batch, so all
    // of the user's activities are updated.
    if (offered && m_activeUser) {
        for (CSportTrack* activity : m_activeUser->GetActivities())
            activity->UpdateEffortThresholds();
    }
    // Nothing is rolled back on failure. Save leaves the changed flag as it was, so SaveIfChanged
    // can try again later, and the events below are still sent because the activities exist in
    // memory.
    if (!Save())
        PrjMessageBox(u"The sport log could not be saved: " + m_message +
                          u"\nIts changes are kept and saved again when the program ends.",
                      kPrjMessageError);
    CEventTrigger& bus = GetSportEventTrigger();
    if (added.empty()) {
        // Tracks that were only bound change what is shown but add nothing, so one change event is
        // enough. With nothing bound or added, no event is sent.
        if (!bound.empty())
            bus.Fire(kAnonymousSender, SportEvtActivityChange{kDBModEdited, nullptr});
        return;
    }
    bus.Fire(kAnonymousSender, SportEvtActivitiesAdded{});
    bus.Fire(kAnonymousSender, SportEvtActivityChange{kDBModEdited, nullptr});
    // Comes last, so that listeners have heard of the new activities before one of them is
    // selected. It is the activity of the first line that became one.
    bus.Fire(kAnonymousSender, SportEvtSelectActivity{added.front()});
}

std::u16string CSportDB::GetName(CSportTrack* activity) {
    return activity ? activity->GetName() : u"";
}

void CSportDB::SetName(CSportTrack* activity, const std::u16string& name) {
    if (activity) activity->SetName(name);
}

void CSportDB::DeleteActivity(CSportTrack* activity) {
    if (activity) activity->Delete(false);
}

CSportTrack* CSportDB::SplitActivity(CSportTrack* activity, wivWayPoint_C* wp) {
    CSportUser* user = activity ? activity->GetUser() : nullptr;
    return user ? user->SplitActivity(activity, wp) : nullptr;
}

CSportTrack* CSportDB::MergeActivities(const std::vector<CSportTrack*>& activities,
                                       const std::u16string& name, ProgressFn progress,
                                       void* user) {
    // The user of the first activity does the merging. An empty list, a null first activity or one
    // without a user gives null.
    CSportUser* owner =
        activities.empty() || !activities.front() ? nullptr : activities.front()->GetUser();
    return owner ? owner->MergeActivities(activities, name, progress, user) : nullptr;
}

int32_t CSportDB::GetSportType(CSportTrack* activity) {
    return activity ? activity->GetSportType() : CSportObj::Others;
}

uint32_t CSportDB::GetActivityRecordId(CSportTrack* activity) {
    const wivLine_C* record = activity ? activity->GetRecord() : nullptr;
    // 0 stands for an activity without a record.
    return record ? record->m_ownId : 0;
}

std::vector<SportActivityRecord_S> CSportDB::ListBoundActivities() {
    std::vector<SportActivityRecord_S> bound;
    for (const auto& activity : m_activities) {
        const wivLine_C* record = activity->GetRecord();
        // Pairs the id of the record with the track in use, the same pairs ReloadActivities takes
        // to bind the tracks again.
        if (record && activity->IsLinked())
            bound.push_back({record->m_ownId, activity->GetLineQuietly()});
    }
    return bound;
}

std::vector<int64_t> CSportDB::ListActivityStarts() {
    std::vector<int64_t> starts;
    for (const auto& activity : m_activities) {
        uint64_t start = 0;
        uint64_t end = 0;
        activity->GetStartEndTime(false, start, end);
        // Activities without a start time are left out, so the result may be shorter than the list
        // of activities.
        if (start == 0) continue;
        wivTime time;
        time.Set(start);
        int64_t seconds = 0;
        uint32_t milliseconds = 0;
        time.Time64_Split(&seconds, &milliseconds);
        // Milliseconds are dropped: a start at 12.9 s is listed as 12.
        starts.push_back(seconds);
    }
    return starts;
}

void CSportDB::LetGoActivities(const std::vector<uint32_t>& recordIds) {
    // Records are told apart by where they are: the record of an id may be on its way out.
    std::set<const wivObject_C*> records;
    for (uint32_t id : recordIds)
        if (const wivObject_C* record = wivStore_FindObject(GetStore(), kKindLine, id))
            records.insert(record);
    // The activities are detached but not erased from m_activities, so pointers to them held
    // elsewhere stay valid. Ids that the store does not find are ignored.
    for (const auto& activity : m_activities)
        if (activity->GetRecord() && records.count(activity->GetRecord())) activity->Detach();
}

// Names are listed with record ids and not with activities, because a reload makes new activity
// objects for the same records. HoldNames turns the ids back into activities.
std::vector<SportHeldName_S> CSportDB::ListHeldNames() {
    std::vector<SportHeldName_S> held;
    for (const auto& [name, activity] : m_index.Names()) {
        if (const wivLine_C* record = activity ? activity->GetRecord() : nullptr)
            held.push_back({name, record->m_ownId});
    }
    return held;
}

void CSportDB::HoldNames(const std::vector<SportHeldName_S>& names) {
    std::map<uint32_t, CSportTrack*> byRecord;
    for (const auto& activity : m_activities)
        if (const wivLine_C* record = activity->GetRecord())
            byRecord[record->m_ownId] = activity.get();
    std::map<std::u16string, CSportTrack*> held;
    for (const SportHeldName_S& n : names) {
        const auto found = byRecord.find(n.recordId);
        // A name whose record no longer has an activity is dropped, which frees it for others.
        if (found != byRecord.end()) held[n.name] = found->second;
    }
    // Whatever else holds a name now holds its own name at least.
    for (const auto& [id, activity] : byRecord) held.emplace(activity->GetName(), activity);
    m_index.HoldNames(std::move(held));
}

void CSportDB::ReloadActivities(const std::vector<SportActivityRecord_S>& activities) {
    if (!m_db) return;
    // The records put back may have taken definitions made since with them.
    m_types.clear();
    std::vector<uint32_t> ids;
    for (const SportActivityRecord_S& a : activities) ids.push_back(a.recordId);
    // The old activities let go of these records before new ones adopt them, so that no two
    // activities work on the same record.
    LetGoActivities(ids);
    const wivType_C* type = RecordType(kSportActivityKind);
    std::vector<CSportTrack*> back;
    for (const SportActivityRecord_S& a : activities) {
        auto* record =
            static_cast<wivLine_C*>(wivStore_FindObject(GetStore(), kKindLine, a.recordId));
        // An id whose record is gone, deleted or now of another type brings no activity back.
        if (!record || record->m_deleted || !type || wivLine_GetType(record) != type) continue;
        CSportTrack* activity = AdoptActivity(record);
        activity->SetEquipmentList();
        if (a.line) {
            activity->SetLine(a.line);
            BindLine(a.line, activity);
        }
        back.push_back(activity);
    }
    // Marked even when no activity came back, as the records themselves may have changed.
    MarkChanged();
    if (back.empty()) return;
    CEventTrigger& bus = GetSportEventTrigger();
    bus.Fire(kAnonymousSender, SportEvtActivitiesAdded{});
    bus.Fire(kAnonymousSender, SportEvtActivityChange{kDBModEdited, nullptr});
}

int CSportDB::CollectLinkedObjects(CSportTrack* activity, wivObjList& list) {
    return activity ? activity->CollectLinkedObjects(list) : 0;
}

// --- Saving ----------------------------------------------------------------------------------

bool CSportDB::Save() {
    if (!m_db) {
        m_message = u"the sport log is not open";
        return false;
    }
    // Cleared before the users write, so that it speaks of this save alone. A write that failed
    // fails the save even when the commit succeeds.
    m_writeFailed = false;
    for (const auto& user : m_users) user->Save();
    const bool committed = wivProjectDB_Commit(m_db);
    if (!committed || m_writeFailed) {
        const char16_t* detail = GetStore() ? GetStore()->GetMessage() : nullptr;
        m_message = detail && *detail ? detail : u"its database could not be written";
        return false;
    }
    // Users are told and the changed flag is cleared only after a good commit; a failure returns
    // earlier and leaves both for the next attempt.
    for (const auto& user : m_users) user->NoteSaved();
    m_changed = false;
    m_message.clear();
    return true;
}

// With no changes pending this is true without touching the database, even when the log is closed,
// where Save itself would give false.
bool CSportDB::SaveIfChanged() {
    return !m_changed || Save();
}
