// The undo step of a removed track: the line with its look, its time range, its field values
// and every point, to make it again as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/map_snapshots.h"
#include "app/undo_object.h"
#include "store/projects/event_trigger.h"

class RemoveTrackUndo_C : public UndoObj_V {
  public:
    // Records the line, which is still there, and all its points in their order.
    explicit RemoveTrackUndo_C(wivLine_C* line);
    void Undo() override;
    void Redo() override { Remove(kUndoSender); }
    // Deletes the line while it exists, with the points and view points it holds but not the
    // placemarks they show, and its activity when it has one; announces it from sender.
    void Remove(int32_t sender);

  private:
    UndoRef m_line;
    std::u16string m_name;
    uint32_t m_typeId = 0;
    uint32_t m_mapId = 0;
    bool m_hasTimeRange = false;
    uint32_t m_t1 = 0;
    uint32_t m_t2 = 0;
    // Only a line that had a style gets one back.
    bool m_hasStyle = false;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    int32_t m_pattern = 0;
    int32_t m_width = 0;
    FieldValuesSnapshot_S m_fields;
    std::vector<WayPointSnapshot_S> m_points;
};
