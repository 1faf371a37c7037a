// The companion lines of a project ("PlanRouteAlongRoadType") by id, from one pass over its
// lines, so that loading many routes looks each companion up at once.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "store/records/store_db.h"

struct wivLine_C;

class AlongRoadLines {
  public:
    // From the lines given (the last of equal ids wins).
    explicit AlongRoadLines(const wivObjList& lines);
    // From every line of the active project.
    AlongRoadLines();

    // Null when no companion has the id.
    wivLine_C* Find(int id) const;

  private:
    void Add(const wivObjList& lines);

    std::unordered_map<uint32_t, wivLine_C*> m_byId;
};
