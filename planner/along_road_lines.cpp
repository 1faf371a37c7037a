/*
 * Keeps a snapshot: both constructors pass their lines through Add, which maps those of the
 * along-road type by id, and Find reads that map alone.
 */
#include "planner/along_road_lines.h"

#include "planner/plan_model.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

AlongRoadLines::AlongRoadLines(const wivObjList& lines) {
    Add(lines);
}

AlongRoadLines::AlongRoadLines() {
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
    Add(lines);
}

void AlongRoadLines::Add(const wivObjList& lines) {
    const wivType_C* type = PlanModel_GetAlongRoadType();
    // Without the type no line qualifies, and Find gives null for every id.
    if (!type) return;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        if (line && wivLine_GetType(line) == type) m_byId[wivObj_GetId(line)] = line;
    }
}

wivLine_C* AlongRoadLines::Find(int id) const {
    // Checked before the cast, which would turn -1 into 4294967295.
    if (id <= 0) return nullptr;
    auto found = m_byId.find(static_cast<uint32_t>(id));
    return found == m_byId.end() ? nullptr : found->second;
}
