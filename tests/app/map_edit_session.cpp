/*
 * Opens a project of a workspace, runs a fixed series of edits on it through the process's track
 * command object, and saves it. Opening installs the viewport and the sport log that stay in place
 * during the edits; saving closes the project and takes both out again, so the calls belong in
 * that order. The edits build on each other, and most objects are looked up by name right before
 * use, since an undo, split or merge may have replaced them.
 */
#include "tests/app/map_edit_session.h"

#include <vector>

#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "tests/app/fixed_viewport.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/store/store_test_util.h"

namespace {

// These live as long as the process because the project manager and the links keep pointers to
// them after the opening call has returned.
storetest::ModifiedDocument g_document;
FixedViewport g_viewport;
SportLogFake g_sportLog(true);

wivProjectDB* DB() {
    return CProjectMgr::g_PrjMgr().GetActiveDB();
}

wivLine_C* Line(const std::u16string& name) {
    wivObjList list;
    wivProjectDB_ListLines(DB(), list, nullptr, true);
    while (wivObject_C* r = list.RemoveHead()) {
        auto* line = static_cast<wivLine_C*>(r);
        const char16_t* lineName = wivLine_GetName(line);
        // An unnamed line is passed over, as a string cannot be compared with a null pointer.
        if (lineName && name == lineName) return line;
    }
    return nullptr;
}

wivPOI_C* Placemark(const std::u16string& name) {
    wivObjList list;
    wivProjectDB_ListPOIs(DB(), list, nullptr, wivGeoBox{});
    while (wivObject_C* r = list.RemoveHead()) {
        const char16_t* poiName = wivObj_GetName(r);
        if (poiName && name == poiName) return static_cast<wivPOI_C*>(r);
    }
    return nullptr;
}

std::vector<wivWayPoint_C*> Points(const wivLine_C* line) {
    std::vector<wivWayPoint_C*> points;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        points.push_back(wp);
    }
    return points;
}

wivGeoPos Pos(double lon, double lat, double alt) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

void Remove(std::vector<wivObject_C*> objects) {
    trackCmdObj_C::Instance()->RemoveObjects(objects);
}

}  // namespace

bool OpenSessionProject(const std::u16string& folder, const std::u16string& name, int zoom) {
    CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
    mgr.InitWorkspace(folder + u"/program");
    if (mgr.SetWorkspacePath(folder + u"/ws") != 0) return false;
    mgr.SetDocument(&g_document);
    int32_t result = 0;
    if (!mgr.OpenProject(name, result)) return false;
    g_viewport.zoom = zoom;
    SetMapViewportLink(&g_viewport);
    SetSportLogLink(&g_sportLog);
    return true;
}

bool SaveSessionProject() {
    CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
    // The project is closed even when saving failed, so the result is kept until the end.
    const bool saved = mgr.SaveActiveProject() == 0;
    mgr.CloseActiveProject();
    SetMapViewportLink(nullptr);
    SetSportLogLink(nullptr);
    return saved;
}

bool RunMapEditSession() {
    trackCmdObj_C& cmd = *trackCmdObj_C::Instance();
    wivLine_C* a = Line(u"A");
    wivLine_C* c = Line(u"C");
    // These checks make the fixed indexes below valid, such as point 6 of A and both points of C.
    if (!a || !Line(u"B") || !c || !Placemark(u"P1") || !Placemark(u"P2") || !Placemark(u"P3") ||
        Points(a).size() < 20 || Points(c).size() != 2) {
        return false;
    }
    cmd.MoveObject(Placemark(u"P1"), Pos(8.05, 47.02, 0));
    // At the session's zoom the drag takes the points hidden around the one dragged.
    cmd.MoveObject(Points(a)[6], Pos(8.0065, 47.004, 510));
    Remove({Points(a)[Points(a).size() / 2]});
    Remove({Placemark(u"P2"), Placemark(u"P3")});
    UndoMgr_Undo();
    UndoMgr_Redo();
    // Ends on an undo, so P2 and P3 are there again for the steps below.
    UndoMgr_Undo();
    cmd.SetObjectProperty(Placemark(u"P1"), {u"Summit", u"with a view", u"peak.png"});
    // A point that leaves its track with one point takes the track.
    Remove({Points(c)[0]});
    UndoMgr_Undo();
    // Removes a track together with one of its own points in a single call.
    Remove({Points(Line(u"C"))[1], Line(u"C")});
    UndoMgr_Undo();
    cmd.SplitTrack(Points(a)[3]);
    // A-2 is the track that the split just before has made.
    cmd.MergeTrack({Line(u"B"), Line(u"A-2")});
    cmd.MoveObject(Placemark(u"P3"), Pos(8.2, 47.3, 700));
    UndoMgr_Undo();
    UndoMgr_Redo();
    Remove({Points(Line(u"A"))[1], Placemark(u"P2")});
    return true;
}
