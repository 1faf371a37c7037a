// The commands on projects: creating and opening the active project, and ending the program.
// The work is the project document's (prj_document.h); the exit is the application's
// (app_link.h).
#pragma once

#include <string>

#include "app/cmd_object.h"

class prjCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static prjCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Creates a project of the name and makes it active. Not recorded: the start-up's first
    // project comes from the program itself, not from the user.
    cmdResult_S* NewProject(const std::u16string& name);
    // Imports the project file into the workspace and opens it.
    cmdResult_S* OpenProject(const std::u16string& path);
    // Records itself, runs the application's exit steps, stops a script that is playing and
    // answers the exit code (0 without an application).
    int ExitProg();
};
