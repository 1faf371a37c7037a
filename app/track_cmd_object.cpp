#include "app/track_cmd_object.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "app/cmd_arg_reader.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/map_edit_events.h"
#include "app/map_viewport_link.h"
#include "app/photo_library_link.h"
#include "app/placemark_undo.h"
#include "app/progress_runner.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/track_undo.h"
#include "app/undo_manager.h"
#include "app/waypoint_undo.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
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

// Whether the line still shows more than one point at any level: its first and last always
// show.
bool KeepsALine(const wivLine_C* line) {
    const wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    const wivWayPoint_C* last = wivLine_GetLastWayPoint(line);
    return first && last && first != last;
}

// The icon is set on a style of the placemark's own: set on a style others share, it would
// change their icon too.
void SetPlaceMarkIcon(wivPOI_C* poi, const std::u16string& icon) {
    wivVStyle_C* style = wivObj_GetVStyle(poi);
    wivObjList links;
    if (!style || wivVStyle_ListLinks(style, links) > 1) {
        style = wivObj_EnsureOwnVStyle(wivObj_GetStore(poi), poi);
    }
    wivVStyle_SetIconName(style, icon.c_str());
}

// The step of a removal goes on the history first and then removes the object: what it does
// is what its redo does again.
template <class Step, class Object>
void PushRemoval(Object* obj, int32_t& steps, int32_t sender) {
    auto* step = new Step(obj);
    UndoMgr_Push(step);
    ++steps;
    step->Remove(sender);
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
    return trackCmdObj_C::Instance()->MoveObject(obj, pos);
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
    return trackCmdObj_C::Instance()->RemoveObjects(objects);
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
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity =
        sportLog ? sportLog->GetSportTrackOfLine(wivWayPoint_GetLine(wp)) : nullptr;
    CSportTrack* second = activity ? sportLog->SplitActivity(activity, wp) : nullptr;
    wivLine_C* added = second ? sportLog->GetLine(second) : nullptr;
    UndoMgr_ClearAll();
    FireDBModified(m_listener.Get(), kDBModEdited, nullptr);
    FireTrackSelect(m_listener.Get(), added);
    result.Finish(added != nullptr);
    return Report(result);
}

cmdResult_S* trackCmdObj_C::MergeTrack(const std::vector<wivLine_C*>& lines) {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    auto* ids = new quvoJsonValue_C(kJsonArray);
    for (const wivLine_C* line : lines) ids->ArrayAppend(Integer(wivObj_GetId(line)));
    args.ObjectAdd(u"trackIdList", ids);
    cmdRegistry_C::Instance().LogCommand(u"mergeTrack", args);

    std::u16string text;
    // The command's status text names the work.
    LoadLocalizedString(kCmdMergeTracks, text);
    cmdProgress_C progress(text + u"...", u"");
    auto step = std::make_unique<MergeTracksUndo_C>(lines);
    wivLine_C* merged = step->Merge(cmdProgress_C::ReportPercent, &progress);
    progress.Close();
    if (!merged) {
        result.Finish(false);
        result.status = kCmdNothingDone;
        return Report(result);
    }
    FireDBModified(m_listener.Get(), kDBModEdited, nullptr);
    FireTrackSelect(m_listener.Get(), merged);
    UndoMgr_Push(step.release());
    result.Finish(true);
    return Report(result);
}

// --- Moves -----------------------------------------------------------------------------------

cmdResult_S* trackCmdObj_C::MoveObject(wivObject_C* obj, const wivGeoPos& pos) {
    static cmdResult_S result;
    result.Clear();
    if (!obj || !IsValidLonLat(pos.lon, pos.lat)) return Report(result);
    quvoJsonValue_C args;
    args.SetObject();
    AddObjectMembers(args, obj);
    auto* coord = new quvoJsonValue_C(kJsonObject);
    *coord->ObjectGet(u"lat") = pos.lat;
    *coord->ObjectGet(u"lng") = pos.lon;
    *coord->ObjectGet(u"alt") = pos.alt;
    args.ObjectAdd(u"coord", coord);
    cmdRegistry_C::Instance().LogCommand(u"moveObject", args);
    switch (wivObj_GetKind(obj)) {
        case kKindPOI:
            MovePlaceMark(static_cast<wivPOI_C*>(obj), pos);
            break;
        case kKindWP:
            MoveWayPoint(static_cast<wivWayPoint_C*>(obj), pos);
            break;
        default:
            return Report(result);
    }
    result.Finish(true);
    return Report(result);
}

bool trackCmdObj_C::MovePlaceMark(wivPOI_C* poi, const wivGeoPos& pos) {
    UndoMgr_Push(new MovePlaceMarkUndo_C(poi));
    wivPoint pixel;
    if (MapPixelOf(pos, pixel)) wivObj_SetMapPos(poi, pixel);
    wivWayPoint_SetGeoPos(poi, pos);
    if (PhotoLibraryLink_A* library = GetPhotoLibraryLink()) {
        const std::vector<std::u16string> photos = library->ListPhotosOfObject(poi);
        if (!photos.empty()) library->SetPosition(photos.front(), pos.lat, pos.lon, pos.alt);
    }
    FireDBModified(m_listener.Get(), kDBModEdited, poi);
    return true;
}

bool trackCmdObj_C::MoveWayPoint(wivWayPoint_C* wp, const wivGeoPos& pos) {
    auto* step = new MoveWayPointUndo_C(wp);
    wivPoint pixel;
    if (MapPixelOf(pos, pixel)) wivObj_SetMapPos(wp, pixel);
    wivWayPoint_Move(wp, pos);
    step->TakeHiddenNeighbours(wp, EditLevel());
    UndoMgr_Push(step);
    wivLine_C* line = wivWayPoint_GetLine(wp);
    wivLine_ComputeLevels(line);
    FireDBModified(m_listener.Get(), kDBModWayPointMoved, line);
    return true;
}

// --- Removals --------------------------------------------------------------------------------

cmdResult_S* trackCmdObj_C::RemoveObjects(std::vector<wivObject_C*>& objects) {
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
    // An object is found again by kind and id just before it goes: removing a track takes its
    // points with it, and a point may take its track when it leaves it with one point.
    std::vector<std::pair<uint8_t, uint32_t>> targets;
    for (const wivObject_C* obj : objects) {
        if (obj) targets.emplace_back(wivObj_GetKind(obj), wivObj_GetId(obj));
    }
    cmdRegistry_C::Instance().LogCommand(u"removeObject", args);
    objects.clear();

    m_removalSteps = 0;
    std::vector<uint32_t> touched;
    for (const auto& [kind, id] : targets) {
        wivObject_C* obj = FindActiveObject(kind, id);
        if (!obj) continue;
        switch (kind) {
            case kKindPOI:
                RemovePlaceMark(static_cast<wivPOI_C*>(obj));
                break;
            case kKindWP:
                RemoveWayPoint(static_cast<wivWayPoint_C*>(obj), touched);
                break;
            case kKindLine:
                RemoveTrack(static_cast<wivLine_C*>(obj));
                touched.erase(std::remove(touched.begin(), touched.end(), id), touched.end());
                break;
            default:
                break;
        }
    }
    // The levels once for each line at the end, not after every point.
    for (uint32_t id : touched) {
        if (auto* line = static_cast<wivLine_C*>(FindActiveObject(kKindLine, id))) {
            wivLine_ComputeLevels(line);
            FireDBModified(m_listener.Get(), kDBModWayPointsRemoved, line);
        }
    }
    if (m_removalSteps > 1) UndoMgr_Push(new MultiUndoObj_C(m_removalSteps));
    result.Finish(true);
    return Report(result);
}

bool trackCmdObj_C::RemovePlaceMark(wivPOI_C* poi) {
    PushRemoval<RemovePlaceMarkUndo_C>(poi, m_removalSteps, m_listener.Get());
    return true;
}

bool trackCmdObj_C::RemoveWayPoint(wivWayPoint_C* wp, std::vector<uint32_t>& touched) {
    wivLine_C* line = wivWayPoint_GetLine(wp);
    if (!line) return false;
    auto* step = new RemoveWayPointUndo_C(wp);
    step->TakeAway(wp, EditLevel());
    UndoMgr_Push(step);
    ++m_removalSteps;
    const uint32_t id = wivObj_GetId(line);
    if (KeepsALine(line)) {
        if (std::find(touched.begin(), touched.end(), id) == touched.end()) touched.push_back(id);
    } else {
        RemoveTrack(line);
        touched.erase(std::remove(touched.begin(), touched.end(), id), touched.end());
    }
    return true;
}

bool trackCmdObj_C::RemoveTrack(wivLine_C* line) {
    PushRemoval<RemoveTrackUndo_C>(line, m_removalSteps, m_listener.Get());
    return true;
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
