// The undoable edits of the project's tracks and placemarks, each run under the edit journal
// (edit_undo.h): what a command, a list's editor or the drift correction changes, and what it
// announces. Every edit finds its objects through the journal by the ids they had when it first
// ran, so that a redo after an undo does the very same edit.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

class EditJournal_C;
struct wivLine_C;
struct wivObject_C;
struct wivPOI_C;
struct wivWayPoint_C;

// An object as an edit names it: its kind and id.
using EditTarget = std::pair<uint8_t, uint32_t>;

// The points a move or a removal of the point takes with it at the zoom level: those hidden
// between it and the neighbours shown at that level, so that the line runs straight from
// neighbour to neighbour as the user saw it. None at kLevelNone.
std::vector<wivWayPoint_C*> HiddenNeighbours(wivWayPoint_C* wp, int32_t level);

// The hidden points each moved or removed point took at the edit's first run, by the point's
// id: a redo takes the very same points, whatever the levels are by then.
using TakenPoints = std::map<uint32_t, std::vector<uint32_t>>;

// Removes the objects in their order: placemarks (with their photos, and through their
// destinations when they are ones), track points with their hidden neighbours at the level (a
// track left with one point goes as a whole) and tracks or routes with their activities. An
// object gone by the time its turn comes is passed over.
void EditRemoveObjects(EditJournal_C& journal, const std::vector<EditTarget>& targets,
                       int32_t level, TakenPoints& taken, int32_t sender);
// Moves the placemark or the track point (with its hidden neighbours at the level) to the
// position, the map position to the pixel when there is one.
void EditMoveObject(EditJournal_C& journal, EditTarget target, const wivGeoPos& pos,
                    const wivPoint* pixel, int32_t level, TakenPoints& taken, int32_t sender);
// Cuts the track of the point after it; the rest becomes a new track with an activity of its
// own, which is selected.
void EditSplitTrack(EditJournal_C& journal, uint32_t wayPointId, int32_t sender);
// Merges the activities of the tracks into one over the earliest of their tracks. Whether it
// merged; the merged line in merged.
using MergeProgressFn = bool (*)(int32_t percent, void* user);
bool EditMergeTracks(EditJournal_C& journal, const std::vector<uint32_t>& lineIds,
                     MergeProgressFn progress, void* user, wivLine_C** merged, int32_t sender);
// Corrects the drift of the track (spikes, jumps, stops, slow runs); the count of points
// corrected, the placemarks made at its stops in placemarks when given.
int EditCorrectDrift(EditJournal_C& journal, uint32_t lineId, std::vector<wivPOI_C*>* placemarks,
                     int32_t sender);

// Renames the track: through its activity when it has one (the activity takes a unique form of
// the name in the sport log), else the line alone.
void EditTrackName(EditJournal_C& journal, uint32_t lineId, const std::u16string& name,
                   int32_t sender);
// Gives the track a style of its own with the colour (when given) and the width (when not 0).
struct TrackStyleEdit {
    bool hasColor = false;
    uint8_t red = 0, green = 0, blue = 0;
    int32_t width = 0;
};
void EditTrackStyle(EditJournal_C& journal, uint32_t lineId, const TrackStyleEdit& style,
                    int32_t sender);

// Takes the photos bound to the placemark out of the photo library (announcing it when there
// were any), then deletes the placemark: through its destination when it is one, otherwise with
// its style link, tags and view points.
void DeletePlaceMark(wivPOI_C* poi, int32_t sender);
