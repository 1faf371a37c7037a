#include "app/track_cmd_object.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "app/cmd_arg_reader.h"
#include "app/edit_undo.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/map_edit_events.h"
#include "app/map_edits.h"
#include "app/map_viewport_link.h"
#include "app/photo_library_link.h"
#include "app/progress_runner.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/undo_manager.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

struct KindWord {
    uint8_t kind;
    const char16_t* word;
};
constexpr KindWord kKindWords[] = {
    {kKindPOI, u"placemark"}, {kKindWP, u"waypoint"}, {kKindLine, u"track"}};

// The word of the object's kind in the arguments; null for other kinds.
const char16_t* WordOfKind(uint8_t kind) {
    for (const KindWord& k : kKindWords)
        if (k.kind == kind) return k.word;
    return nullptr;
}

// 0 for a word that names no kind.
uint8_t KindOfWord(const std::u16string& word) {
    for (const KindWord& k : kKindWords)
        if (word == k.word) return k.kind;
    return kKindNone;
}

quvoJsonValue_C* Integer(int64_t value) {
    auto* v = new quvoJsonValue_C();
    *v = value;
    return v;
}

// {"objectType", "objectId"}: the type only for the kinds that have a word.
void AddObjectMembers(quvoJsonValue_C& args, const wivObject_C* obj) {
    if (const char16_t* word = WordOfKind(wivObj_GetKind(obj))) {
        args.ObjectAdd(u"objectType", new quvoJsonValue_C(word));
    }
    *args.ObjectGet(u"objectId") = int64_t{wivObj_GetId(obj)};
}

// The level at which the user sees the map, which decides which track points are hidden; with
// no map shown every point counts.
int32_t EditLevel() {
    MapViewportLink_A* viewport = GetMapViewportLink();
    return viewport ? viewport->GetZoomLevel() : kLevelNone;
}

// The pixel position on the map shown; none without a map.
bool MapPixelOf(const wivGeoPos& pos, wivPoint& pixel) {
    MapViewportLink_A* viewport = GetMapViewportLink();
    if (!viewport) return false;
    pixel = viewport->GeoToPixel(pos.lon, pos.lat);
    return true;
}

void SetPlaceMarkIcon(wivPOI_C* poi, const std::u16string& icon) {
    wivVStyle_SetIconName(wivObj_GetOwnVStyle(wivObj_GetStore(poi), poi), icon.c_str());
}

// --- Script entries -------------------------------------------------------------------------

cmdResult_S* SplitTrackEntry(const quvoJsonValue_C& args) {
    const int64_t id = cmdArgReader_C(&args).Integer(u"wayPointId");
    return trackCmdObj_C::Instance()->SplitTrack(
        static_cast<wivWayPoint_C*>(FindActiveObject(kKindWP, id)));
}

cmdResult_S* MergeTrackEntry(const quvoJsonValue_C& args) {
    std::vector<wivLine_C*> lines;
    for (const quvoJsonValue_C* item : cmdArgReader_C(&args).Array(u"trackIdList")) {
        const int64_t id = cmdArgReader_C::IntegerOf(item);
        if (auto* line = static_cast<wivLine_C*>(FindActiveObject(kKindLine, id))) {
            lines.push_back(line);
        }
    }
    return trackCmdObj_C::Instance()->MergeTrack(lines);
}

// A coordinate member that is a number; false when it is missing or of another type.
bool CoordNumber(const cmdArgReader_C& coord, const char16_t* name, double& value) {
    const quvoJsonValue_C* member = coord.Find(name);
    if (!member || (member->GetType() != kJsonInteger && member->GetType() != kJsonDouble)) {
        return false;
    }
    value = cmdArgReader_C::NumberOf(member);
    return true;
}

// The zoom level a record names for its edit (the level the user saw, which decides the hidden
// points the edit takes); a record without one takes the level shown now.
MoveView RecordedView(const cmdArgReader_C& reader) {
    MoveView view;
    view.level = EditLevel();
    const quvoJsonValue_C* level = reader.Find(u"zoomLevel");
    if (level && level->GetType() == kJsonInteger) {
        const int64_t value = cmdArgReader_C::IntegerOf(level);
        view.level =
            value >= 0 && value <= kMaxEditLevel ? static_cast<int32_t>(value) : kLevelNone;
    }
    return view;
}

cmdResult_S* MoveObjectEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    const cmdArgReader_C coord = reader.Object(u"coord");
    wivGeoPos pos;
    pos.alt = coord.Number(u"alt");
    // Without both coordinates there is no place to move to, rather than the point 0, 0.
    const bool placed = CoordNumber(coord, u"lng", pos.lon) && CoordNumber(coord, u"lat", pos.lat);
    const uint8_t kind = KindOfWord(reader.String(u"objectType"));
    wivObject_C* obj =
        placed && kind != kKindNone ? FindActiveObject(kind, reader.Integer(u"objectId")) : nullptr;
    // A record made before moves kept their view moves as the map shows now.
    if (!reader.Find(u"zoomLevel")) return trackCmdObj_C::Instance()->MoveObject(obj, pos);
    MoveView view = RecordedView(reader);
    if (const quvoJsonValue_C* mapPos = reader.Find(u"mapPos")) {
        const cmdArgReader_C pixel(mapPos);
        double x = 0, y = 0;
        if (CoordNumber(pixel, u"x", x) && CoordNumber(pixel, u"y", y)) {
            view.hasPixel = true;
            wivPoint_Set(view.pixel, static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
    }
    return trackCmdObj_C::Instance()->MoveObject(obj, pos, &view);
}

cmdResult_S* RemoveObjectEntry(const quvoJsonValue_C& args) {
    std::vector<wivObject_C*> objects;
    for (const quvoJsonValue_C* item : cmdArgReader_C(&args).Array(u"objectAry")) {
        const cmdArgReader_C element(item);
        const uint8_t kind = KindOfWord(element.String(u"objectType"));
        if (kind == kKindNone) {
            // One element of another kind spoils the whole list.
            objects.clear();
            break;
        }
        if (wivObject_C* obj = FindActiveObject(kind, element.Integer(u"objectId"))) {
            objects.insert(objects.begin(), obj);
        }
    }
    const MoveView view = RecordedView(cmdArgReader_C(&args));
    return trackCmdObj_C::Instance()->RemoveObjects(objects, view.level);
}

cmdResult_S* ObjectPropertyEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    wivObject_C* obj = reader.String(u"objectType") == u"placemark"
                           ? FindActiveObject(kKindPOI, reader.Integer(u"objectId"))
                           : nullptr;
    const cmdArgReader_C info = reader.Object(u"objectInfo");
    PlacemarkProps props{info.String(u"name"), info.String(u"description"),
                         info.String(u"iconName")};
    return trackCmdObj_C::Instance()->SetObjectProperty(obj, props);
}

cmdResult_S* UndoEntry(const quvoJsonValue_C&) {
    return UndoMgr_Undo();
}

cmdResult_S* RedoEntry(const quvoJsonValue_C&) {
    return UndoMgr_Redo();
}

const cmdTableRow_S g_trackCmdTable[] = {
    {u"splitTrack", SplitTrackEntry},
    {u"mergeTrack", MergeTrackEntry},
    {u"moveObject", MoveObjectEntry},
    {u"removeObject", RemoveObjectEntry},
    {u"objectProperty", ObjectPropertyEntry},
    {u"undo", UndoEntry},
    {u"redo", RedoEntry},
};

bool g_registered = false;

}  // namespace

trackCmdObj_C* trackCmdObj_C::Instance() {
    static trackCmdObj_C object;
    return &object;
}

void trackCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_trackCmdTable)), g_trackCmdTable);
}

cmdResult_S* trackCmdObj_C::Report(cmdResult_S& result) {
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}

// --- Split and merge ------------------------------------------------------------------------

cmdResult_S* trackCmdObj_C::SplitTrack(wivWayPoint_C* wp) {
    static cmdResult_S result;
    result.Clear();
    if (!wp) {
        result.Finish(false);
        return Report(result);
    }
    quvoJsonValue_C args;
    args.SetObject();
    *args.ObjectGet(u"wayPointId") = int64_t{wivObj_GetId(wp)};
    cmdRegistry_C::Instance().LogCommand(u"splitTrack", args);
    const uint32_t id = wivObj_GetId(wp);
    const bool split = RunUndoableEdit(
        [id](EditJournal_C& journal, int32_t sender) { EditSplitTrack(journal, id, sender); },
        m_listener.Get());
    result.Finish(split);
    return Report(result);
}

cmdResult_S* trackCmdObj_C::MergeTrack(const std::vector<wivLine_C*>& lines) {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    auto* ids = new quvoJsonValue_C(kJsonArray);
    std::vector<uint32_t> lineIds;
    for (const wivLine_C* line : lines) {
        ids->ArrayAppend(Integer(wivObj_GetId(line)));
        if (line) lineIds.push_back(wivObj_GetId(line));
    }
    args.ObjectAdd(u"trackIdList", ids);
    cmdRegistry_C::Instance().LogCommand(u"mergeTrack", args);

    std::u16string text;
    // The command's status text names the work.
    LoadLocalizedString(kCmdMergeTracks, text);
    cmdProgress_C progress(text + u"...", u"");
    // The first run reports its progress and its outcome; a redo runs without.
    struct FirstRun {
        cmdProgress_C* progress = nullptr;
        bool merged = false;
    };
    auto first = std::make_shared<FirstRun>();
    first->progress = &progress;
    auto step =
        std::make_unique<EditUndo_C>([lineIds, first](EditJournal_C& journal, int32_t sender) {
            cmdProgress_C* shown = first->progress;
            wivLine_C* line = nullptr;
            const bool done =
                EditMergeTracks(journal, lineIds, shown ? cmdProgress_C::ReportPercent : nullptr,
                                shown, &line, sender);
            if (shown) first->merged = done;
        });
    const bool changed = step->Run(m_listener.Get());
    first->progress = nullptr;
    progress.Close();
    // A merge that stopped halfway leaves nothing of itself behind.
    if (!first->merged) {
        step->Undo();
        result.Finish(false);
        result.status = kCmdNothingDone;
        return Report(result);
    }
    if (changed) UndoMgr_Push(step.release());
    result.Finish(true);
    return Report(result);
}

// --- Moves -----------------------------------------------------------------------------------

int32_t trackCmdObj_C::CurrentEditLevel() {
    return EditLevel();
}

cmdResult_S* trackCmdObj_C::MoveObject(wivObject_C* obj, const wivGeoPos& pos,
                                       const MoveView* recorded) {
    static cmdResult_S result;
    result.Clear();
    if (!obj || !IsValidLonLat(pos.lon, pos.lat)) return Report(result);
    const uint8_t kind = wivObj_GetKind(obj);
    MoveView view;
    if (recorded) {
        view = *recorded;
    } else {
        view.level = EditLevel();
        view.hasPixel = MapPixelOf(pos, view.pixel);
    }
    quvoJsonValue_C args;
    args.SetObject();
    AddObjectMembers(args, obj);
    auto* coord = new quvoJsonValue_C(kJsonObject);
    *coord->ObjectGet(u"lat") = pos.lat;
    *coord->ObjectGet(u"lng") = pos.lon;
    *coord->ObjectGet(u"alt") = pos.alt;
    args.ObjectAdd(u"coord", coord);
    // What the user saw: replayed at another zoom, the move takes the same points and gets
    // the same map position.
    *args.ObjectGet(u"zoomLevel") = int64_t{view.level};
    if (view.hasPixel) {
        auto* mapPos = new quvoJsonValue_C(kJsonObject);
        *mapPos->ObjectGet(u"x") = int64_t{view.pixel.x};
        *mapPos->ObjectGet(u"y") = int64_t{view.pixel.y};
        args.ObjectAdd(u"mapPos", mapPos);
    }
    cmdRegistry_C::Instance().LogCommand(u"moveObject", args);
    if (kind != kKindPOI && kind != kKindWP) return Report(result);
    const EditTarget target{kind, wivObj_GetId(obj)};
    auto taken = std::make_shared<TakenPoints>();
    RunUndoableEdit(
        [target, pos, view, taken](EditJournal_C& journal, int32_t sender) {
            EditMoveObject(journal, target, pos, view.hasPixel ? &view.pixel : nullptr, view.level,
                           *taken, sender);
        },
        m_listener.Get());
    result.Finish(true);
    return Report(result);
}

// --- Removals --------------------------------------------------------------------------------

cmdResult_S* trackCmdObj_C::RemoveObjects(std::vector<wivObject_C*>& objects) {
    return RemoveObjects(objects, EditLevel());
}

cmdResult_S* trackCmdObj_C::RemoveObjects(std::vector<wivObject_C*>& objects, int32_t level) {
    static cmdResult_S result;
    result.Clear();
    if (objects.empty()) return Report(result);
    CWaitCursor wait;
    quvoJsonValue_C args;
    args.SetObject();
    auto* list = new quvoJsonValue_C(kJsonArray);
    // A script removes the objects of its list from the last to the first, so the list is
    // recorded from the last object removed here to the first: played back, the objects go in
    // the order in which they go now, and the recording of the playback is the same again.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        auto* element = new quvoJsonValue_C(kJsonObject);
        if (WordOfKind(wivObj_GetKindSafe(*it))) AddObjectMembers(*element, *it);
        list->ArrayAppend(element);
    }
    args.ObjectAdd(u"objectAry", list);
    // The level decides which track points next to a removed one go with it.
    *args.ObjectGet(u"zoomLevel") = int64_t{level};
    std::vector<EditTarget> targets;
    for (const wivObject_C* obj : objects) {
        if (obj) targets.emplace_back(wivObj_GetKind(obj), wivObj_GetId(obj));
    }
    cmdRegistry_C::Instance().LogCommand(u"removeObject", args);
    objects.clear();
    // All the objects of the call go in one step: one undo gives them all back.
    auto taken = std::make_shared<TakenPoints>();
    RunUndoableEdit(
        [targets, level, taken](EditJournal_C& journal, int32_t sender) {
            EditRemoveObjects(journal, targets, level, *taken, sender);
        },
        m_listener.Get());
    result.Finish(true);
    return Report(result);
}

// --- Drift -----------------------------------------------------------------------------------

int trackCmdObj_C::CorrectDrift(wivLine_C* line) {
    if (!line) return 0;
    const uint32_t id = wivObj_GetId(line);
    // The count of the first run is the one the user is told.
    auto count = std::make_shared<int>(-1);
    RunUndoableEdit(
        [id, count](EditJournal_C& journal, int32_t sender) {
            const int corrected = EditCorrectDrift(journal, id, nullptr, sender);
            if (*count < 0) *count = corrected;
        },
        m_listener.Get());
    return *count < 0 ? 0 : *count;
}

// --- Properties ------------------------------------------------------------------------------

cmdResult_S* trackCmdObj_C::SetObjectProperty(wivObject_C* obj, const PlacemarkProps& props) {
    static cmdResult_S result;
    result.Clear();
    if (wivObj_GetKindSafe(obj) != kKindPOI) return Report(result);
    auto* poi = static_cast<wivPOI_C*>(obj);
    quvoJsonValue_C args;
    args.SetObject();
    AddObjectMembers(args, poi);
    auto* info = new quvoJsonValue_C(kJsonObject);
    info->ObjectAdd(u"name", new quvoJsonValue_C(props.name));
    info->ObjectAdd(u"description", new quvoJsonValue_C(props.description));
    info->ObjectAdd(u"iconName", new quvoJsonValue_C(props.iconName));
    args.ObjectAdd(u"objectInfo", info);
    cmdRegistry_C::Instance().LogCommand(u"objectProperty", args);

    const char16_t* name = wivObj_GetName(poi);
    if (!props.name.empty() && props.name != (name ? name : u"")) {
        wivObj_SetName(poi, props.name.c_str());
    }
    wivType_C* type = wivObj_GetType(poi);
    const char16_t* description = wivObj_GetValueByName(type, poi, u"Description");
    if (props.description != (description ? description : u"")) {
        wivObj_SetValueByName(type, poi, u"Description", props.description.c_str());
    }
    if (!props.iconName.empty()) SetPlaceMarkIcon(poi, props.iconName);
    FireDBModified(m_listener.Get(), kDBModEdited, poi);
    result.Finish(true);
    return Report(result);
}
