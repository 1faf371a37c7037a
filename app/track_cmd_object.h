// The commands on tracks and map objects: split and merge tracks, move a placemark or a track
// point, remove placemarks, track points and tracks, change a placemark's name, description
// and icon, and undo and redo. Moves, removals and merges are undoable; a split discards the
// history. Every command records itself, announces its change on the program bus and reports
// its result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/cmd_listener_key.h"
#include "app/cmd_object.h"
#include "store/values/geo_pos.h"

struct wivLine_C;
struct wivObject_C;
struct wivPOI_C;
struct wivWayPoint_C;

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
    // neighbours at the map's zoom. Status 0 for no object, for a position that is no place on
    // earth, and for a track.
    cmdResult_S* MoveObject(wivObject_C* obj, const wivGeoPos& pos);
    // Removes placemarks, track points (with the points hidden next to them; a track left with
    // one point goes as a whole) and tracks, in list order; one undo takes them all back. The
    // list is emptied. Status 0 for an empty list. The record lists the objects from the last
    // to the first, the order in which a script removes them.
    cmdResult_S* RemoveObjects(std::vector<wivObject_C*>& objects);
    // Sets the placemark's name (when given and different), description and icon (when given).
    // Status 0 for no placemark.
    cmdResult_S* SetObjectProperty(wivObject_C* obj, const PlacemarkProps& props);

  private:
    bool MovePlaceMark(wivPOI_C* poi, const wivGeoPos& pos);
    bool MoveWayPoint(wivWayPoint_C* wp, const wivGeoPos& pos);
    bool RemovePlaceMark(wivPOI_C* poi);
    // touched: the ids of the lines that lost points and still stand, in the order met.
    bool RemoveWayPoint(wivWayPoint_C* wp, std::vector<uint32_t>& touched);
    bool RemoveTrack(wivLine_C* line);
    // Stores the result in the registry for the script that may be playing.
    static cmdResult_S* Report(cmdResult_S& result);

    cmdListenerKey_C m_listener;
    // The undo steps the running removeObject pushed: more than one are grouped.
    int32_t m_removalSteps = 0;
};
