/*
 * Saves the active project as a logged command, recording the call before the save and its outcome
 * after.
 */
#include "planner/planner_prj_cmd.h"

#include "store/projects/project_manager.h"
#include "store/projects/project_result.h"

PlannerPrjCmdObj_C* PlannerPrjCmdObj_C::Instance() {
    static PlannerPrjCmdObj_C instance;
    return &instance;
}

cmdResult_S* PlannerPrjCmdObj_C::DoSaveProject() {
    // Static because its address is returned; the next call overwrites it.
    static cmdResult_S result;
    result.Clear();
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    quvoJsonValue_C args;
    args.SetObject();
    registry.LogCommand(u"saveProject", args);
    result.Finish(CProjectMgr::g_PrjMgr().SaveActiveProject() == kPrjOK);
    registry.SetResult(result.status, result.value);
    return &result;
}
