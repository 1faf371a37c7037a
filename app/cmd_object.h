// The base of the command objects, which group the named commands by topic. Each command
// exists twice: as a method that menus, dialogs and page bridges call with typed arguments, and
// as an entry function that a script reaches by name (cmdEntryFn) with a JSON argument object.
//
// A command method: clears its result record (cmdResult_S, a static of its own), builds its
// argument object under the names of its table row and records itself
// (cmdRegistry_C::LogCommand), does its work, finishes the record (cmdResult_S::Finish),
// stores it with cmdRegistry_C::SetResult where the command reports, and returns it. Messages
// for the user come from the work, never from this layer. An entry function reads its
// arguments with cmdArgReader_C and calls the method.
#pragma once

#include "app/cmd_registry.h"

class cmdObj_V {
  public:
    cmdObj_V() = default;
    virtual ~cmdObj_V();
    cmdObj_V(const cmdObj_V&) = delete;
    cmdObj_V& operator=(const cmdObj_V&) = delete;

    // Hands the class's command table to the process's registry the first time it is called;
    // later calls do nothing.
    virtual void RegisterCmdTable() = 0;

  protected:
    // The registration once per class: registered is the class's own flag.
    static void RegisterOnce(bool& registered, int count, const cmdTableRow_S* rows);
};
