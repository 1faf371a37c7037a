// The planner's project command: "saveProject", recorded in the command record of the run.
#pragma once

#include "app/cmd_object.h"
#include "app/cmd_result.h"

class PlannerPrjCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static PlannerPrjCmdObj_C* Instance();

    // The planner plays no scripts: it registers nothing.
    void RegisterCmdTable() override {}

    // Records itself, then saves the active project: status 1 with "true" when the project was
    // saved (also when none is open), 2 with "false" when it could not be. Shows nothing.
    cmdResult_S* DoSaveProject();
};
