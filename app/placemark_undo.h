// The undo steps of a moved and of a removed placemark.
#pragma once

#include <cstdint>

#include "app/map_snapshots.h"
#include "app/undo_object.h"
#include "store/projects/event_trigger.h"

class MovePlaceMarkUndo_C : public UndoObj_V {
  public:
    // Records the placemark before the move.
    explicit MovePlaceMarkUndo_C(const wivPOI_C* poi) : m_snapshot(PlaceMarkSnapshot_S::Of(poi)) {}
    void Undo() override;
    void Redo() override;

  private:
    PlaceMarkSnapshot_S m_snapshot;
};

class RemovePlaceMarkUndo_C : public UndoObj_V {
  public:
    // Records the placemark, which is still there.
    explicit RemovePlaceMarkUndo_C(const wivPOI_C* poi)
        : m_snapshot(PlaceMarkSnapshot_S::Of(poi)) {}
    void Undo() override;
    void Redo() override { Remove(kUndoSender); }
    // Deletes the placemark while it exists and announces it from sender.
    void Remove(int32_t sender);

  private:
    PlaceMarkSnapshot_S m_snapshot;
};
