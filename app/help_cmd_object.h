// The commands of the Help menu: the user's manual in the UI language, the online-support and
// software-update addresses, and the About box. The manual and the addresses come from the
// installation key, so an installation points them without a new build.
#pragma once

#include <string>

#include "app/cmd_object.h"

class helpCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static helpCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Each records itself and succeeds whether or not the desktop could open what it was given.
    // Opens the manual of GetUserManualPath for the program's data folder.
    cmdResult_S* ShowUserManual();
    // Opens the installation's support address, when it has one.
    cmdResult_S* ShowOnlineSupport();
    // Opens the installation's update address, else the built-in download page.
    cmdResult_S* ShowSoftwareUpdate();
    // Shows the About box over the main window until it is closed.
    cmdResult_S* AboutProg();

    // The manual of the option DisplayLanguage named by the installation key; when that names
    // none, "users_manual.pdf" in the folder (which ends in '/').
    static std::u16string GetUserManualPath(const std::u16string& programFolder);
};
