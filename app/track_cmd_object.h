// The commands on tracks and map objects: split and merge tracks, move a placemark or a track
// point, remove placemarks, track points and tracks, change a placemark's name, description
// and icon, and undo and redo. Moves, removals, merges, splits and the drift correction are
// undoable. Every command records itself, announces its change on the program bus and reports
// its result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/cmd_listener_key.h"
#include "app/cmd_object.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

struct wivLine_C;
struct wivObject_C;
struct wivPOI_C;
struct wivWayPoint_C;

// What the user saw when making a move or a removal: the zoom level, which decides the track
// points hidden next to a point that go with it, and the pixel of the position on the map shown.
struct MoveView {
    int32_t level = -1;  // kLevelNone: no map, every point shows
    bool hasPixel = false;
    wivPoint pixel{};
};

// The highest zoom level a record may name.
constexpr int32_t kMaxEditLevel = 20;

// What the placemark properties dialog gives the objectProperty command.
struct PlacemarkProps {
    std::u16string name;
    std::u16string description;
    std::u16string iconName;
};

class trackCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static trackCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Cuts the track after the point; the part after it becomes a new track with its own
    // activity. Status 2 when there is no point or the track could not be cut.
    cmdResult_S* SplitTrack(wivWayPoint_C* wp);
    // Merges the activities of the tracks into one over the earliest of their tracks, which takes
    // the others' points; the others go. Status 0 when the sport log merged nothing.
    cmdResult_S* MergeTrack(const std::vector<wivLine_C*>& lines);
    // Moves a placemark or a track point to the position (an altitude of 0 or below keeps the
    // old one). A dragged track point takes with it the points hidden between it and its
    // neighbours at the zoom (HiddenNeighbours in map_edits.h). The view is the one the record
    // holds; without it, the map's as it is now. Status 0 for no object, for a position that is
    // no place on earth, and for a track.
    cmdResult_S* MoveObject(wivObject_C* obj, const wivGeoPos& pos, const MoveView* view = nullptr);
    // Removes placemarks, track points (with the points hidden next to them at the level; a
    // track left with one point goes as a whole) and tracks, in list order; one undo takes them
    // all back. The list is emptied. Status 0 for an empty list. The record lists the objects
    // from the last to the first, the order in which a script removes them. Without a level,
    // the map's as it is now.
    cmdResult_S* RemoveObjects(std::vector<wivObject_C*>& objects);
    cmdResult_S* RemoveObjects(std::vector<wivObject_C*>& objects, int32_t level);
    // Corrects the drift of the track as one undoable edit; the count of points corrected.
    int CorrectDrift(wivLine_C* line);
    // The zoom level edits take their hidden points at now.
    static int32_t CurrentEditLevel();
    // Sets the placemark's name (when given and different), description and icon (when given).
    // Status 0 for no placemark.
    cmdResult_S* SetObjectProperty(wivObject_C* obj, const PlacemarkProps& props);

  private:
    // Stores the result in the registry for the script that may be playing.
    static cmdResult_S* Report(cmdResult_S& result);

    cmdListenerKey_C m_listener;
};
