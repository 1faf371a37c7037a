// The track and map-object commands: removals, moves, properties, split and merge, through
// their script entries and their methods, with undo and redo of every move and removal.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/objects/field_value.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/projects/track_line.h"
#include "tests/app/app_test_util.h"
#include "tests/app/map_edit_fixture.h"

using maptest::MapEditTest;
using maptest::Name;
using maptest::Narrow;
using maptest::Pos;
using maptest::RecordTail;
using maptest::RunLine;
using maptest::U16;

namespace {

const char* WordOf(const wivObject_C* obj) {
    return obj->m_kind == kKindPOI ? "placemark" : obj->m_kind == kKindWP ? "waypoint" : "track";
}

// {"objectType": ..., "objectId": ...} of the object.
std::string Ref(const wivObject_C* obj) {
    return std::string("{\"objectType\": \"") + WordOf(obj) +
           "\", \"objectId\": " + std::to_string(obj->m_id) + "}";
}

std::u16string RemoveLine(const std::vector<wivObject_C*>& objects) {
    std::string list;
    for (const wivObject_C* obj : objects) list += (list.empty() ? "" : ", ") + Ref(obj);
    return U16("removeObject({\"objectAry\": [" + list + "]});");
}

class TrackCommands : public MapEditTest {};

}  // namespace

// Each removal by script leaves the project as listed and announces it; one undo gives back
// everything the call removed, and one redo takes it away again.
TEST_F(TrackCommands, RemovalsAndTheirUndo) {
    struct Case {
        const char* name;
        int zoom;
        std::vector<int> levels;  // of the six points of track A
        // Picks the objects of objectAry from track A's points, track A, and placemarks P1..P3.
        std::vector<wivObject_C*> (*pick)(const std::vector<wivWayPoint_C*>&, wivLine_C*,
                                          const std::vector<wivPOI_C*>&);
        std::vector<std::string> linesAfter;  // name and number of points
        std::vector<std::string> placemarksAfter;
        std::vector<std::string> events;  // with A for track A's line, P1.. for placemarks
    };
    using PointList = std::vector<wivWayPoint_C*>;
    using Pois = std::vector<wivPOI_C*>;
    const Case cases[] = {
        {"a point that leaves one shown point takes the track",
         3,
         {0, 5, 5, 5, 5, 0},
         [](const PointList& a, wivLine_C*, const Pois&) {
             return std::vector<wivObject_C*>{a[5]};
         },
         {"B 3"},
         {"P1", "P2", "P3"},
         {"Activity 2", "DBModified 2 A"}},
        {"a point takes the points hidden around it",
         3,
         {0, 5, 0, 5, 5, 0},
         [](const PointList& a, wivLine_C*, const Pois&) {
             return std::vector<wivObject_C*>{a[3]};
         },
         {"A 4", "B 3"},
         {"P1", "P2", "P3"},
         {"DBModified 5 A"}},
        {"three placemarks, the last of the list first",
         17,
         {0, 0, 0, 0, 0, 0},
         [](const PointList&, wivLine_C*, const Pois& p) {
             return std::vector<wivObject_C*>{p[0], p[1], p[2]};
         },
         {"A 6", "B 3"},
         {},
         {"DBModified 4 P3", "DBModified 4 P2", "DBModified 4 P1"}},
        {"a track listed after its own points",
         17,
         {0, 0, 0, 0, 0, 0},
         [](const PointList& a, wivLine_C* line, const Pois&) {
             return std::vector<wivObject_C*>{line, a[1], a[2]};
         },
         {"B 3"},
         {"P1", "P2", "P3"},
         {"Activity 2", "DBModified 2 A"}},
        {"a track listed before its own points",
         17,
         {0, 0, 0, 0, 0, 0},
         [](const PointList& a, wivLine_C* line, const Pois&) {
             return std::vector<wivObject_C*>{a[1], line};
         },
         {"B 3"},
         {"P1", "P2", "P3"},
         {"Activity 2", "DBModified 2 A"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshProject(u"Case" + U16(std::to_string(++round)));
        wivLine_C* a = Track(u"A", 6);
        Track(u"B", 3, 9.0);
        const Pois pois = {Placemark(u"P1", 8.1, 47.1), Placemark(u"P2", 8.2, 47.2),
                           Placemark(u"P3", 8.3, 47.3)};
        const PointList points = Points(a);
        for (size_t i = 0; i < points.size(); ++i) points[i]->m_level = c.levels[i];
        viewport.zoom = c.zoom;
        const std::vector<std::string> before = State();
        const std::vector<std::string> names = {Name(a), Name(pois[0]), Name(pois[1]),
                                                Name(pois[2])};
        events->Take();

        const RecordTail record;
        const cmdResult_S* result = RunLine(RemoveLine(c.pick(points, a, pois)));
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(kCmdSuccess, result->status);
        EXPECT_EQ(1u, record.Lines().size());
        std::vector<std::string> lines;
        for (const std::string& name : LineNames()) {
            lines.push_back(name + " " + std::to_string(Points(LineNamed(name)).size()));
        }
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(c.linesAfter, lines);
        std::vector<std::string> placemarks = PlacemarkNames();
        std::sort(placemarks.begin(), placemarks.end());
        EXPECT_EQ(c.placemarksAfter, placemarks);
        std::vector<std::string> heard;
        for (std::string e : events->Take()) {
            for (size_t i = 0; i < names.size(); ++i) {
                const std::string label = i == 0 ? "A" : "P" + std::to_string(i);
                if (e.size() > names[i].size() &&
                    e.compare(e.size() - names[i].size(), names[i].size(), names[i]) == 0) {
                    e.replace(e.size() - names[i].size(), names[i].size(), label);
                }
            }
            heard.push_back(e);
        }
        EXPECT_EQ(c.events, heard);
        const std::vector<std::string> after = State();

        EXPECT_EQ(kCmdSuccess, UndoMgr_Undo()->status);
        EXPECT_EQ(before, State());
        EXPECT_FALSE(UndoMgr_CanUndo()) << "one step stands for the whole call";
        EXPECT_EQ(kCmdSuccess, UndoMgr_Redo()->status);
        EXPECT_EQ(after, State());
        EXPECT_EQ(kCmdSuccess, UndoMgr_Undo()->status);
        EXPECT_EQ(before, State());
    }
}

// A dragged point takes with it the points hidden between its shown neighbours; undo puts them
// back in their order with their times and speeds, and the point where it was.
TEST_F(TrackCommands, DragAtACoarseZoomAndItsUndo) {
    wivLine_C* a = Track(u"A", 7);
    std::vector<wivWayPoint_C*> points = Points(a);
    const int levels[] = {0, 5, 5, 0, 5, 5, 0};
    for (size_t i = 0; i < points.size(); ++i) points[i]->m_level = levels[i];
    viewport.zoom = 3;
    const std::vector<std::string> before = Describe(a);
    const double alt = points[3]->fAltitude;
    const RecordTail record;
    const std::u16string line =
        U16("moveObject({\"objectType\": \"waypoint\", \"objectId\": " +
            std::to_string(points[3]->m_id) + ", \"coord\": {\"lat\": 45, \"lng\": 7}});");
    EXPECT_EQ(kCmdSuccess, RunLine(line)->status);
    points = Points(a);
    ASSERT_EQ(3u, points.size());
    EXPECT_EQ(7.0, points[1]->fLongitude);
    EXPECT_EQ(45.0, points[1]->fLatitude);
    EXPECT_EQ(alt, points[1]->fAltitude) << "no altitude given keeps the old one";
    // The map position comes from the map shown.
    EXPECT_EQ(187000, points[1]->fPosX);
    EXPECT_EQ(45000, points[1]->fPosY);
    EXPECT_EQ(std::vector<std::string>{"DBModified 6 " + Name(a)}, events->Take());
    ASSERT_EQ(1u, record.Lines().size());
    // The record holds what the user saw, so that a replay at another zoom moves the same.
    EXPECT_EQ(
        " { \"coord\" :  { \"alt\" : 0 , \"lat\" : 45 , \"lng\" : 7 }  , \"mapPos\" :  { "
        "\"x\" : 187000 , \"y\" : 45000 }  , \"objectId\" : " +
            std::to_string(points[1]->m_id) +
            " , \"objectType\" : \"waypoint\" , \"zoomLevel\" : 3 } ",
        record.Lines()[0].substr(11, record.Lines()[0].size() - 13));

    UndoMgr_Undo();
    EXPECT_EQ(before, Describe(a));
    UndoMgr_Redo();
    ASSERT_EQ(3u, Points(a).size());
    EXPECT_EQ(7.0, Points(a)[1]->fLongitude);
    UndoMgr_Undo();
    EXPECT_EQ(before, Describe(a));
}

// A recorded move names the zoom the user saw and the pixel it landed on: played at another
// zoom, it takes the same hidden points and gives the same project.
TEST_F(TrackCommands, ARecordedMovePlaysBackTheSameAtAnotherZoom) {
    wivLine_C* a = Track(u"A", 12);
    viewport.zoom = 3;
    const std::string before = Dump();
    const RecordTail record;
    EXPECT_EQ(kCmdSuccess, track().MoveObject(Points(a)[5], Pos(8.006, 47.01))->status);
    ASSERT_LT(Points(a).size(), 12u) << "the zoom hides points next to the one moved";
    const std::string moved = Dump();
    ASSERT_EQ(1u, record.Lines().size());
    const std::string line = record.Lines()[0];
    UndoMgr_Undo();
    EXPECT_EQ(before, Dump());
    viewport.zoom = 18;
    EXPECT_EQ(kCmdSuccess, RunLine(U16(line))->status);
    EXPECT_EQ(moved, Dump());
}

// Removing a track's first point moves its start time to the next point and hands the
// placemark shown on it to that point; undo puts both back, row for row.
TEST_F(TrackCommands, RemovingTheFirstPointIsUndoneWithItsStartTimeAndPlacemark) {
    wivLine_C* a = Track(u"A", 5);
    wivLine_SetStartTime(a, 30000000u, 1000000u);
    wivPOI_C* hut = Placemark(u"Hut", 8.0, 47.0);
    wivViewPoint_C* shown =
        wivVP_CreateAtWayPoint(db->GetStore(), u"at the hut", lineType, a, hut, Points(a)[0]);
    ASSERT_NE(nullptr, shown);
    wivWayPoint_C* first = Points(a)[0];
    const std::string before = Dump();
    std::vector<wivObject_C*> list{first};
    track().RemoveObjects(list);
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(wivObj_GetStartTimeProps(a, &high, &low));
    EXPECT_EQ(11000000u, low);
    EXPECT_EQ(Points(a)[0], wivVP_GetWayPoint(shown));
    UndoMgr_Undo();
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(first, wivVP_GetWayPoint(shown));
    ASSERT_TRUE(wivObj_GetStartTimeProps(a, &high, &low));
    EXPECT_EQ(1000000u, low);
}

// The drift correction is an edit of the history: undo gives the track back row for row, the
// edits before it stay undoable, and redo corrects it again.
TEST_F(TrackCommands, DriftCorrectionIsUndoneAndKeepsTheHistory) {
    wivLine_C* a = Track(u"A", 30);
    // A spike: one point far off the track.
    wivWayPoint_C* spike = Points(a)[12];
    wivWayPoint_SetGeoPos(spike, Pos(spike->fLongitude, spike->fLatitude + 0.2, 400));
    wivPOI_C* p = Placemark(u"P", 8.0, 47.0);
    track().MoveObject(p, Pos(8.1, 47.1));
    const std::string moved = Dump();
    EXPECT_GT(track().CorrectDrift(a), 0);
    const std::string corrected = Dump();
    EXPECT_NE(moved, corrected);
    EXPECT_EQ(2, UndoMgr_C::Instance().CountSteps(true));
    for (int round = 0; round < 2; ++round) {
        UndoMgr_Undo();
        EXPECT_EQ(moved, Dump());
        UndoMgr_Redo();
        EXPECT_EQ(corrected, Dump());
    }
    UndoMgr_Undo();
    UndoMgr_Undo();
    EXPECT_EQ(8.0, wivPOI_GetGeoPos(p).lon);
}

// A track whose every point is drift is no track left: the correction takes it away with its
// activity instead of leaving an empty line; undo gives it back.
TEST_F(TrackCommands, DriftCorrectionThatLeavesNoPointTakesTheTrack) {
    wivLine_C* a = Track(u"A", 2);
    // A second point half a degree off, a second after the first.
    wivWayPoint_C* second = Points(a)[1];
    wivWayPoint_SetGeoPos(second, Pos(second->fLongitude + 0.5, second->fLatitude, 400));
    const std::string before = Dump();
    events->Take();
    EXPECT_EQ(2, track().CorrectDrift(a));
    EXPECT_TRUE(LineNames().empty());
    EXPECT_EQ((std::vector<std::string>{"Activity 2", "DBModified 2 " + Name(a)}), events->Take());
    UndoMgr_Undo();
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(std::vector<std::string>{"A"}, LineNames());
}

// A point removed and brought back, removed again and brought back: each time in its place
// with its logged time and speed, and a step recorded before it still finds the point.
TEST_F(TrackCommands, PointRemovedAndBroughtBackIsFoundByEarlierSteps) {
    wivLine_C* a = Track(u"A", 5);
    const std::vector<std::string> original = Describe(a);
    wivWayPoint_C* p = Points(a)[2];
    EXPECT_EQ(kCmdSuccess, track().MoveObject(p, Pos(8.5, 47.5, 900))->status);
    const std::vector<std::string> moved = Describe(a);
    std::vector<wivObject_C*> list{Points(a)[2]};
    EXPECT_EQ(kCmdSuccess, track().RemoveObjects(list)->status);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(4u, Points(a).size());
    UndoMgr_Undo();
    EXPECT_EQ(moved, Describe(a));
    UndoMgr_Redo();
    EXPECT_EQ(4u, Points(a).size());
    UndoMgr_Undo();
    EXPECT_EQ(moved, Describe(a));
    // The move was recorded of the point before it was removed and made again.
    UndoMgr_Undo();
    EXPECT_EQ(original, Describe(a));
    EXPECT_EQ(402.0, Points(a)[2]->fAltitude);
    UndoMgr_Redo();
    UndoMgr_Redo();
    EXPECT_EQ(4u, Points(a).size());
}

// The first point has no shown point before it: undo puts it back at the start.
TEST_F(TrackCommands, FirstPointComesBackAtTheStart) {
    wivLine_C* a = Track(u"A", 4);
    const std::vector<std::string> before = Describe(a);
    std::vector<wivObject_C*> list{Points(a)[0]};
    track().RemoveObjects(list);
    EXPECT_EQ(3u, Points(a).size());
    UndoMgr_Undo();
    EXPECT_EQ(before, Describe(a));
    EXPECT_EQ(Points(a)[0]->m_id, a->f1stWPID);
}

// A removed track comes back with everything it showed; redo removes the line made again.
TEST_F(TrackCommands, RemovedTrackComesBackWhole) {
    wivLine_C* a = Track(u"Morning ride", 5);
    wivType_C* hikes = wivStore_CreateType(db->GetStore(), u"Hikes", u"hike.png", nullptr, nullptr,
                                           kKindLine, false);
    wivLine_SetType(a, hikes);
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(db->GetStore(), a);
    wivVStyle_SetColor(style, 10, 20, 30, 255);
    wivVStyle_SetWidth(style, 4);
    wivObj_SetField(style, &wivVStyle_C::fVSPattern, 2, true);
    wivLine_SetStartTime(a, 30000000u, 123456u);
    wivObj_SetValueByName(hikes, a, u"Description", u"along the lake");
    const std::vector<std::string> points = Describe(a);

    std::vector<wivObject_C*> list{a};
    track().RemoveObjects(list);
    EXPECT_EQ(nullptr, LineNamed("Morning ride"));
    UndoMgr_Undo();
    wivLine_C* back = LineNamed("Morning ride");
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(hikes, wivLine_GetType(back));
    const wivVStyle_C* look = wivObj_GetVStyle(back);
    ASSERT_NE(nullptr, look);
    uint8_t r = 0, g = 0, b = 0;
    wivVStyle_GetColor(look, &r, &g, &b, nullptr);
    EXPECT_EQ((std::vector<int>{10, 20, 30, 4, 2}),
              (std::vector<int>{r, g, b, look->fVSWidth, look->fVSPattern}));
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(wivObj_GetStartTimeProps(back, &high, &low));
    EXPECT_EQ(30000000u, high);
    EXPECT_EQ(123456u, low);
    EXPECT_EQ("along the lake", Narrow(wivObj_GetValueByName(hikes, back, u"Description")));
    EXPECT_EQ(points, Describe(back));
    events->Take();
    UndoMgr_Redo();
    EXPECT_EQ(nullptr, LineNamed("Morning ride"));
    EXPECT_EQ((std::vector<std::string>{"Activity 2", "DBModified 2 " + Name(back)}),
              events->Take());
}

// A removal recorded as undoable happens: a track without an activity goes as well, and so
// does it on redo; only an activity that was there is announced.
TEST_F(TrackCommands, TrackWithoutActivityIsRemovedToo) {
    SportLogFake explicitOnly;
    SetSportLogLink(&explicitOnly);
    wivLine_C* a = Track(u"A", 3);
    const std::string name = Name(a);
    std::vector<wivObject_C*> list{a};
    track().RemoveObjects(list);
    EXPECT_EQ(std::vector<std::string>{}, LineNames());
    EXPECT_EQ(std::vector<std::string>{"DBModified 2 " + name}, events->Take());
    UndoMgr_Undo();
    EXPECT_EQ(std::vector<std::string>{"A"}, LineNames());
    UndoMgr_Redo();
    EXPECT_EQ(std::vector<std::string>{}, LineNames());
}

// A step never runs over rows changed outside the history since: the history is dropped
// instead. A deleted placemark whose id something else took since comes back under another id,
// and redo removes it, not the other; a project change forgets the history.
TEST_F(TrackCommands, StepsRunOnlyOnTheRowsTheyLeft) {
    wivLine_C* a = Track(u"A", 5);
    std::vector<wivObject_C*> list{Points(a)[2]};
    track().RemoveObjects(list);
    const std::vector<std::string> changed = State();
    // The point before goes outside the history: the removal's rows are no longer as it left
    // them.
    wivWayPoint_Delete(Points(a)[1]);
    const std::vector<std::string> outside = State();
    EXPECT_EQ(kCmdNothingDone, UndoMgr_Undo()->status);
    EXPECT_EQ(outside, State());
    EXPECT_FALSE(UndoMgr_CanUndo());
    EXPECT_FALSE(UndoMgr_CanRedo());
    EXPECT_NE(changed, outside);

    wivPOI_C* x = Placemark(u"X", 8.1, 47.1);
    const uint32_t xId = x->m_id;
    list = {x};
    track().RemoveObjects(list);
    wivPOI_C* y = Placemark(u"Y", 8.2, 47.2);
    ASSERT_EQ(xId, y->m_id) << "the store hands the freed id out again";
    track().MoveObject(y, Pos(9.0, 48.0));
    UndoMgr_Undo();  // Y back
    UndoMgr_Undo();  // X made again, under another id
    const std::vector<std::string> state = State();
    EXPECT_EQ((std::vector<std::string>{"placemark X 8.100000,47.100000",
                                        "placemark Y 8.200000,47.200000"}),
              std::vector<std::string>(state.begin() + 1, state.end()));
    EXPECT_NE(xId, PlacemarkNamed("X")->m_id);
    UndoMgr_Redo();  // X goes, not Y
    UndoMgr_Redo();  // Y moves again
    EXPECT_EQ(std::vector<std::string>{"Y"}, PlacemarkNames());
    EXPECT_EQ(9.0, wivPOI_GetGeoPos(PlacemarkNamed("Y")).lon);

    mgr().CloseActiveProject();
    EXPECT_FALSE(UndoMgr_CanUndo());
    EXPECT_FALSE(UndoMgr_CanRedo());
}

// A drift correction that corrects no point changes no row and makes no step: the undo before
// it stays the newest step, and what it undid can still be redone.
TEST_F(TrackCommands, DriftCorrectionThatCorrectsNothingMakesNoStep) {
    wivLine_C* a = Track(u"A", 12);
    wivPOI_C* p = Placemark(u"P", 8.0, 47.0);
    track().MoveObject(p, Pos(8.5, 47.5));
    track().MoveObject(p, Pos(8.6, 47.6));
    UndoMgr_Undo();
    const std::vector<std::string> before = State();
    EXPECT_EQ(0, track().CorrectDrift(a));
    EXPECT_EQ(before, State());
    EXPECT_EQ(1, UndoMgr_C::Instance().CountSteps(true));
    ASSERT_TRUE(UndoMgr_CanRedo());
    UndoMgr_Redo();
    EXPECT_EQ(8.6, wivPOI_GetGeoPos(p).lon);
}

// Where a step comes back under new ids because something outside the history took its ids,
// the steps before it would look for their objects by the old ones: they are dropped, and the
// user is told so, as of a step refused.
TEST_F(TrackCommands, StepBackUnderNewIdsDropsTheStepsBeforeAndSaysSo) {
    const apptest::MessageCatcher messages;
    wivPOI_C* p = Placemark(u"P", 8.0, 47.0);
    track().MoveObject(p, Pos(8.5, 47.5));
    wivPOI_C* x = Placemark(u"X", 8.1, 47.1);
    const uint32_t xId = x->m_id;
    std::vector<wivObject_C*> list{x};
    track().RemoveObjects(list);
    ASSERT_EQ(xId, Placemark(u"Y", 8.2, 47.2)->m_id) << "the store hands the freed id out again";
    EXPECT_EQ(kCmdSuccess, UndoMgr_Undo()->status);
    EXPECT_NE(nullptr, PlacemarkNamed("X"));
    EXPECT_FALSE(UndoMgr_CanUndo());
    EXPECT_TRUE(UndoMgr_CanRedo());
    EXPECT_EQ((std::vector<std::u16string>{
                  u"The project was changed outside the undo history since this edit, so the "
                  u"edits before it can no longer be undone. They are dropped from the undo "
                  u"history."}),
              messages.texts);
}

// Moving a placemark moves its first photo with it; undo moves both back, map position too.
TEST_F(TrackCommands, PlacemarkMoveAndItsPhoto) {
    wivPOI_C* p = Placemark(u"Hut", 8.0, 47.0);
    const int32_t mapX = p->fLongitude;
    photos.AddPhoto(u"/photos/hut.jpg");
    photos.SetBoundObject(u"/photos/hut.jpg", p, true);
    EXPECT_EQ(kCmdSuccess, track().MoveObject(p, Pos(8.5, 47.5, 1200))->status);
    EXPECT_EQ(8.5, wivPOI_GetGeoPos(p).lon);
    EXPECT_EQ(188500, p->fLongitude) << "the map position follows the map shown";
    const auto& photo = photos.photos[u"/photos/hut.jpg"];
    EXPECT_EQ((std::vector<double>{47.5, 8.5, 1200}),
              (std::vector<double>{photo.lat, photo.lon, photo.ele}));
    EXPECT_EQ(std::vector<std::string>{"DBModified 0 " + Name(p)}, events->Take());
    UndoMgr_Undo();
    EXPECT_EQ(8.0, wivPOI_GetGeoPos(p).lon);
    EXPECT_EQ(47.0, wivPOI_GetGeoPos(p).lat);
    EXPECT_EQ(mapX, p->fLongitude) << "the map position goes back too";
    EXPECT_EQ((std::vector<double>{47.0, 8.0, 300}),
              (std::vector<double>{photo.lat, photo.lon, photo.ele}))
        << "the photo moved with the placemark, and back with it";
    EXPECT_EQ(std::vector<std::string>{"DBModified 0 -"}, events->Take());
    UndoMgr_Redo();
    EXPECT_EQ(188500, p->fLongitude);
    EXPECT_EQ(8.5, photo.lon);
}

// A removed placemark takes the view points that show it and the tracks hanging from them,
// with their activities; undo gives back the file row for row (its id, its own style, its map
// position, the view point linking it to its track point), and redo removes it all again.
TEST_F(TrackCommands, RemovedPlacemarkComesBackAsItWas) {
    wivLine_C* a = Track(u"A", 5);
    wivPOI_C* p =
        wivPOI_Create(db, u"Hut", poiType, wivPoint{12, 34}, Pos(8.0, 47.0, 300), nullptr, 0);
    wivVStyle_SetIconName(wivObj_EnsureOwnVStyle(db->GetStore(), p), u"hut.png");
    wivViewPoint_C* shown =
        wivVP_CreateAtWayPoint(db->GetStore(), u"at the hut", lineType, a, p, Points(a)[2]);
    ASSERT_NE(nullptr, shown);
    wivLine_C* side = Track(u"Side trip", 4, 8.2);
    wivObj_SetField(side, &wivLine_C::fVPID, shown->m_id, true);
    ASSERT_NE(nullptr, sportLog.GetSportTrackOfLine(side));
    const uint32_t id = p->m_id;
    const std::string before = Dump();
    const std::string name = Name(p);
    const std::string sideName = Name(side);
    std::vector<wivObject_C*> list{p};
    track().RemoveObjects(list);
    EXPECT_EQ(std::vector<std::string>{"A"}, LineNames());
    EXPECT_EQ((std::vector<std::string>{"DBModified 4 " + name, "DBModified 2 " + sideName,
                                        "Activity 2"}),
              events->Take());
    const std::string after = Dump();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        UndoMgr_Undo();
        EXPECT_EQ(before, Dump());
        wivPOI_C* back = PlacemarkNamed("Hut");
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(id, back->m_id);
        EXPECT_EQ("hut.png", Narrow(wivObj_GetVStyle(back)->fVSIconName));
        EXPECT_EQ(back, wivVP_GetPOI(shown));
        EXPECT_EQ(Points(a)[2], wivVP_GetWayPoint(shown));
        EXPECT_NE(nullptr, LineNamed("Side trip"));
        EXPECT_NE(nullptr, sportLog.GetSportTrackOfLine(LineNamed("Side trip")));
        UndoMgr_Redo();
        EXPECT_EQ(after, Dump());
        EXPECT_EQ(nullptr, PlacemarkNamed("Hut"));
    }
}

// objectProperty sets what is given and keeps what is empty; it always announces the
// placemark.
TEST_F(TrackCommands, PlacemarkProperties) {
    struct Case {
        const char* info;
        const char* name;
        const char* description;
        const char* icon;
    };
    const Case cases[] = {
        {R"({"name": "", "description": "", "iconName": ""})", "Hut", "", "hut.png"},
        {R"({"name": "Cabin", "description": "by the lake", "iconName": "cabin.png"})", "Cabin",
         "by the lake", "cabin.png"},
        {R"({"name": "Cabin", "description": "", "iconName": ""})", "Cabin", "", "cabin.png"},
        {R"(5)", "Cabin", "", "cabin.png"},
    };
    wivPOI_C* p = Placemark(u"Hut", 8.0, 47.0);
    wivVStyle_SetIconName(wivObj_EnsureOwnVStyle(db->GetStore(), p), u"hut.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        const RecordTail record;
        const cmdResult_S* result =
            RunLine(U16("objectProperty({\"objectType\": \"placemark\", \"objectId\": " +
                        std::to_string(p->m_id) + ", \"objectInfo\": " + c.info + "});"));
        EXPECT_EQ(kCmdSuccess, result->status);
        EXPECT_EQ(u" { \"return\" : \"true\" } ", result->value.ToString(u"", true));
        EXPECT_EQ(c.name, Narrow(wivObj_GetName(p)));
        EXPECT_EQ(c.description,
                  Narrow(wivObj_GetValueByName(wivObj_GetType(p), p, u"Description")));
        EXPECT_EQ(c.icon, Narrow(wivObj_GetVStyle(p)->fVSIconName));
        EXPECT_EQ(std::vector<std::string>{"DBModified 0 " + Name(p)}, events->Take());
        EXPECT_EQ(1u, record.Lines().size());
    }
}

// A split is an edit of the history like any other: undo joins the track again row for row and
// keeps the edits before it undoable; a track that cannot be cut there changes nothing.
TEST_F(TrackCommands, SplitIsUndoneAndRedone) {
    wivLine_C* a = Track(u"A", 6);
    wivPOI_C* p = Placemark(u"P", 8.0, 47.0);
    track().MoveObject(p, Pos(8.1, 47.1));
    events->Take();
    const std::string moved = Dump();
    EXPECT_EQ(kCmdFailure, track().SplitTrack(Points(a).back())->status);
    EXPECT_EQ(moved, Dump());
    EXPECT_TRUE(events->Take().empty());

    EXPECT_EQ(kCmdSuccess, track().SplitTrack(Points(a)[2])->status);
    wivLine_C* second = LineNamed("A-2");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(3u, Points(a).size());
    EXPECT_EQ(3u, Points(second).size());
    EXPECT_EQ((std::vector<std::string>{"DBModified 0 -", "TrackSelect " + Name(second)}),
              events->Take());
    const std::string split = Dump();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(kCmdSuccess, UndoMgr_Undo()->status);
        EXPECT_EQ(moved, Dump());
        EXPECT_EQ(6u, Points(a).size());
        EXPECT_EQ(nullptr, LineNamed("A-2"));
        EXPECT_TRUE(second->m_deleted) << "a window still holding the new track finds it gone";
        EXPECT_EQ(kCmdSuccess, UndoMgr_Redo()->status);
        EXPECT_EQ(split, Dump());
    }
    UndoMgr_Undo();
    EXPECT_TRUE(UndoMgr_CanUndo()) << "the move before the split";
    UndoMgr_Undo();
    EXPECT_EQ(8.0, wivPOI_GetGeoPos(p).lon);
}

// Merging joins the tracks that have activities into the earliest of them, under the first
// name among them; a track without an activity is not merged and stays. A placemark shown on a
// merged track stays linked to its point. Undo gives the tracks back as they were, redo merges
// them again.
TEST_F(TrackCommands, MergeJoinsTheTracksWithActivities) {
    wivLine_C* late = Track(u"Late", 3, 8.0);
    wivLine_C* early = Track(u"", 2, 9.0);
    wivLine_C* other = Track(u"Other", 2, 10.0);
    wivLine_SetStartTime(late, 30000001u, 0);
    wivLine_SetStartTime(early, 30000000u, 0);
    wivPOI_C* hut = Placemark(u"Hut", 8.0, 47.0);
    wivWayPoint_C* atHut = Points(late)[1];
    wivViewPoint_C* shown =
        wivVP_CreateAtWayPoint(db->GetStore(), u"at the hut", lineType, late, hut, atHut);
    ASSERT_NE(nullptr, shown);
    SportLogFake explicitOnly;
    explicitOnly.AddActivity(late);
    explicitOnly.AddActivity(early);
    SetSportLogLink(&explicitOnly);
    track().MoveObject(Placemark(u"P", 8.0, 47.0), Pos(8.1, 47.1));
    events->Take();
    const std::vector<std::string> before = State();
    const RecordTail record;
    const cmdResult_S* result = track().MergeTrack({early, other, late});
    EXPECT_EQ(kCmdSuccess, result->status);
    EXPECT_TRUE(UndoMgr_CanUndo());
    std::vector<std::string> names = LineNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Late", "Other"}), names);
    EXPECT_EQ(5u, Points(LineNamed("Late")).size());
    EXPECT_EQ(early, LineNamed("Late")) << "the earliest track takes the others' points";
    EXPECT_EQ(early, wivVP_GetLine(shown));
    EXPECT_EQ(hut, wivVP_GetPOI(shown));
    EXPECT_EQ(atHut, wivVP_GetWayPoint(shown));
    const std::vector<std::string> merged = State();
    EXPECT_EQ((std::vector<std::string>{"DBModified 0 -", "TrackSelect " + Name(early)}),
              events->Take());
    EXPECT_EQ(std::vector<std::string>{"mergeTrack( { \"trackIdList\" :  [ " +
                                       std::to_string(early->m_ownId) + " , " +
                                       std::to_string(other->m_id) + " , " +
                                       std::to_string(late->m_ownId) + " ]  } );"},
              record.Lines());
    EXPECT_EQ((std::vector<std::string>{"title Merge tracks into one track...",
                                        "line1 Merge tracks into one track...", "no cancel",
                                        "start", "close"}),
              window.progress);

    for (int round = 0; round < 2; ++round) {
        UndoMgr_Undo();
        EXPECT_EQ(before, State());
        EXPECT_EQ(late, wivVP_GetLine(shown));
        EXPECT_EQ(hut, wivVP_GetPOI(shown));
        EXPECT_EQ(atHut, wivVP_GetWayPoint(shown));
        UndoMgr_Redo();
        EXPECT_EQ(merged, State());
        EXPECT_EQ(early, wivVP_GetLine(shown));
    }

    // Nothing to merge: the sport log gives no merged activity.
    track().MoveObject(PlacemarkNamed("P"), Pos(8.2, 47.2));
    result = track().MergeTrack({other});
    EXPECT_EQ(kCmdNothingDone, result->status);
    EXPECT_EQ(u" { \"return\" : \"false\" } ", result->value.ToString(u"", true));
    EXPECT_TRUE(UndoMgr_CanUndo());
    EXPECT_EQ(2u, LineNames().size());
}

// Script lines that name nothing, carry the wrong JSON types or make no sense: each ends with
// its status, is recorded only when it ran, and leaves the project as it was.
TEST_F(TrackCommands, BadScriptLines) {
    wivLine_C* a = Track(u"A", 4);
    wivPOI_C* p = Placemark(u"P", 8.0, 47.0);
    const std::string P = std::to_string(p->m_id);
    const std::string L = std::to_string(a->m_id);
    const std::string W = std::to_string(Points(a)[1]->m_id);
    const std::string wrapped = std::to_string(4294967296LL + p->m_id);
    const std::string placemarkAt = "{\"objectType\": \"placemark\", \"objectId\": ";
    struct Case {
        std::string line;
        int32_t status;
        bool recorded;
    };
    const Case cases[] = {
        {"removeObject({\"objectAry\": [" + placemarkAt + "999}]});", kCmdNothingDone, false},
        {"removeObject({\"objectAry\": [{\"objectType\": \"poi\", \"objectId\": " + P + "}]});",
         kCmdNothingDone, false},
        {"removeObject({\"objectAry\": [" + placemarkAt + P +
             "}, {\"objectType\": \"route\", \"objectId\": 1}]});",
         kCmdNothingDone, false},
        {"removeObject({\"objectAry\": " + placemarkAt + P + "}});", kCmdNothingDone, false},
        {"removeObject({\"objectAry\": [" + placemarkAt + "\"" + P + "\"}]});", kCmdNothingDone,
         false},
        {"removeObject({\"objectAry\": [" + placemarkAt + wrapped + "}]});", kCmdNothingDone,
         false},
        {"removeObject({\"objectAry\": [7, \"x\", null]});", kCmdNothingDone, false},
        {"removeObject(garbage);", kCmdNothingDone, false},
        {"moveObject(" + placemarkAt + P + ", \"coord\": [7, 45]});", kCmdNothingDone, false},
        {"moveObject(" + placemarkAt + P + ", \"coord\": {\"lat\": \"45\", \"lng\": 7}});",
         kCmdNothingDone, false},
        {"moveObject(" + placemarkAt + P + ", \"coord\": {\"lng\": 7}});", kCmdNothingDone, false},
        {"moveObject(" + placemarkAt + P + ", \"coord\": {\"lat\": 95, \"lng\": 7}});",
         kCmdNothingDone, false},
        {"moveObject(" + placemarkAt + "999, \"coord\": {\"lat\": 45, \"lng\": 7}});",
         kCmdNothingDone, false},
        {"moveObject({\"objectType\": \"route\", \"objectId\": " + L +
             ", \"coord\": {\"lat\": 45, \"lng\": 7}});",
         kCmdNothingDone, false},
        {"moveObject({\"objectType\": \"track\", \"objectId\": " + L +
             ", \"coord\": {\"lat\": 45, \"lng\": 7}});",
         kCmdNothingDone, true},
        {"splitTrack({\"wayPointId\": 999});", kCmdFailure, false},
        {"splitTrack({\"wayPointId\": \"" + W + "\"});", kCmdFailure, false},
        {"mergeTrack({\"trackIdList\": [999, \"" + L + "\"]});", kCmdNothingDone, true},
        {"mergeTrack({\"trackIdList\": " + L + "});", kCmdNothingDone, true},
        {"objectProperty({\"objectType\": \"track\", \"objectId\": " + L +
             ", \"objectInfo\": {\"name\": \"X\"}});",
         kCmdNothingDone, false},
        {"objectProperty(" + placemarkAt + "999, \"objectInfo\": {\"name\": \"X\"}});",
         kCmdNothingDone, false},
    };
    const std::vector<std::string> before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RecordTail record;
        const cmdResult_S* result = RunLine(U16(c.line));
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(c.status, result->status);
        EXPECT_EQ(c.recorded ? 1u : 0u, record.Lines().size());
        EXPECT_EQ(before, State());
    }
    EXPECT_FALSE(UndoMgr_CanUndo());
}

namespace {

constexpr int64_t kTicksOfSecond = 10000000;
constexpr int64_t kPauseSeconds = 600;

// The points of the line that end a pause, by their number on the line.
std::vector<size_t> PauseEnds(const std::vector<wivWayPoint_C*>& points) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < points.size(); ++i)
        if (wivWayPoint_EndsPause(points[i])) ends.push_back(i);
    return ends;
}

int64_t TimerSeconds(wivLine_C* line) {
    LineStatistics statistics;
    EXPECT_TRUE(ComputeLineStatistics(line, &statistics));
    return statistics.timerTime / kTicksOfSecond;
}

}  // namespace

// A point that ends a pause hands the pause on to the point after it when it goes: removed on
// the map, taken as a hidden neighbour by a move at a coarse zoom, or taken by the drift
// correction with the slow run at the start of the ride after a pause. Each pause stays a pause,
// so the timer time loses no more than the steps out of the points taken (a second each) where
// it would gain the pauses' ten minutes; undo gives back every row.
TEST_F(TrackCommands, PausesOutliveThePointsThatEndThem) {
    // A ride of 1 s steps at 27 km/h with three pauses, each ended by point 15, 30 and 45; after
    // the third the rider stands for 6 s before riding on.
    wivLine_C* a = wivLine_Create(db, u"A", lineType, nullptr, nullptr);
    int64_t ticks = int64_t{30000000} << 32;
    double lon = 8.0;
    for (int i = 0; i < 70; ++i) {
        const bool endsPause = i == 15 || i == 30 || i == 45;
        const bool standing = i >= 45 && i <= 50;
        ticks += (endsPause ? kPauseSeconds : 1) * kTicksOfSecond;
        if (!standing) lon += 0.0001;
        wivLogValues log;
        log.timeHigh = static_cast<uint32_t>(ticks >> 32);
        log.timeLow = static_cast<uint32_t>(ticks);
        log.speed = standing ? 0.5 : 27;
        wivNewWayPoint wp;
        wp.line = a;
        wp.pos = Pos(lon, 47.0, 400);
        wp.order = i + 1;
        wp.values.flags = endsPause ? uint32_t{kPointEndsPause} : 0;
        ASSERT_NE(nullptr, wivWayPoint_CreateWithLog(db, wp, nullptr, log));
    }
    wivLine_ComputeLevels(a);
    ASSERT_EQ((std::vector<size_t>{15, 30, 45}), PauseEnds(Points(a)));
    const int64_t timer = TimerSeconds(a);
    ASSERT_EQ(69 - 3, timer);
    const std::string before = Dump();

    std::vector<wivObject_C*> list{Points(a)[15]};
    EXPECT_EQ(kCmdSuccess, track().RemoveObjects(list)->status);
    EXPECT_EQ((std::vector<size_t>{15, 29, 44}), PauseEnds(Points(a)));
    EXPECT_EQ(timer - 1, TimerSeconds(a));

    // Only the point that ends the second pause is hidden at the zoom: moving the point after
    // it takes it.
    std::vector<wivWayPoint_C*> points = Points(a);
    for (wivWayPoint_C* wp : points) wp->m_level = 0;
    points[29]->m_level = 5;
    viewport.zoom = 3;
    EXPECT_EQ(kCmdSuccess, track().MoveObject(points[30], Pos(8.0031, 47.0001))->status);
    viewport.zoom = 18;
    EXPECT_EQ((std::vector<size_t>{15, 29, 43}), PauseEnds(Points(a)));
    EXPECT_EQ(timer - 2, TimerSeconds(a));

    // The drift correction takes the first five points of the six standing after the third
    // pause, the one that ends it among them: the sixth ends it now.
    const size_t count = Points(a).size();
    EXPECT_EQ(5, track().CorrectDrift(a));
    ASSERT_EQ(count - 5, Points(a).size());
    EXPECT_EQ((std::vector<size_t>{15, 29, 43}), PauseEnds(Points(a)));
    EXPECT_EQ(timer - 7, TimerSeconds(a));

    for (int step = 0; step < 3; ++step) EXPECT_EQ(kCmdSuccess, UndoMgr_Undo()->status);
    EXPECT_EQ(before, Dump());
    EXPECT_EQ((std::vector<size_t>{15, 30, 45}), PauseEnds(Points(a)));
    EXPECT_EQ(timer, TimerSeconds(a));
}
