// The commands on tracks and map objects. The history of map edits is undone and redone here.
#pragma once

#include "app/cmd_object.h"

class trackCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static trackCmdObj_C* Instance();

    void RegisterCmdTable() override;
};
