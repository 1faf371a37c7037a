#include "app/terrain_edit.h"

#include <cmath>
#include <memory>

#include "app/edit_journal.h"
#include "app/edit_undo.h"
#include "app/map_edit_events.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/terrain/terrain_heights.h"

namespace {

bool HasHeight(const wivWayPoint_C* wp) {
    return wp->fAltitude > kGeoMissingAltitude;
}

// The points of the line in chain order.
std::vector<wivWayPoint_C*> PointsOf(const wivLine_C* line) {
    std::vector<wivWayPoint_C*> points;
    wivLine_ForEachWayPoint(line, false, kLevelNone,
                            [&](wivWayPoint_C* wp) { points.push_back(wp); });
    return points;
}

}  // namespace

size_t CountPointsWithoutHeight(const std::vector<wivLine_C*>& lines) {
    size_t count = 0;
    for (const wivLine_C* line : lines) {
        wivLine_ForEachWayPoint(line, false, kLevelNone,
                                [&](wivWayPoint_C* wp) { count += !HasHeight(wp); });
    }
    return count;
}

size_t EditHeightsFromTerrain(EditJournal_C& journal, const std::vector<uint32_t>& lineIds,
                              bool pointsWithoutHeight, int32_t sender) {
    size_t changed = 0;
    for (uint32_t id : lineIds) {
        auto* line = journal.Find<wivLine_C>(kKindLine, id);
        if (!line) continue;
        const std::vector<wivWayPoint_C*> points = PointsOf(line);
        std::vector<wivGeoPos> positions(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            wivGeoPos_Set(positions[i], points[i]->fLongitude, points[i]->fLatitude, 0);
        // The heights first, all at once: the terrain's tiles are read in one pass.
        const std::vector<double> terrain = TerrainHeightsAt(positions);
        journal.KeepPoints(line, false);
        size_t here = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            if (std::isnan(terrain[i]) || (!pointsWithoutHeight && !HasHeight(points[i]))) continue;
            bool set = wivObj_SetField(points[i], &wivWayPoint_C::fAltitude, terrain[i], true);
            // A barometric height is the one the line's figures, charts and exports count where
            // the point has one: it becomes the terrain's too, so that they show what was done.
            const double baro = wivWayPoint_GetSensor(points[i], kSensorMBarAlti);
            if (baro != 0 && !std::isnan(baro) && baro != terrain[i])
                set = wivWayPoint_SetSensor(points[i], kSensorMBarAlti, terrain[i], true) || set;
            here += set;
        }
        if (here == 0) continue;
        changed += here;
        journal.RefigureActivityOf(line);
        FireDBModified(sender, kDBModEdited, line);
    }
    return changed;
}

size_t SetHeightsFromTerrain(const std::vector<wivLine_C*>& lines, bool pointsWithoutHeight,
                             int32_t sender) {
    std::vector<uint32_t> ids;
    for (const wivLine_C* line : lines) ids.push_back(wivObj_GetId(line));
    // The count of the first run is the one the user is told.
    auto count = std::make_shared<size_t>(0);
    auto first = std::make_shared<bool>(true);
    RunUndoableEdit(
        [ids, pointsWithoutHeight, count, first](EditJournal_C& journal, int32_t from) {
            const size_t changed = EditHeightsFromTerrain(journal, ids, pointsWithoutHeight, from);
            if (*first) *count = changed;
            *first = false;
        },
        sender);
    return *count;
}
