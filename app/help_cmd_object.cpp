/*
 * Runs the four Help commands, each reachable through the command table or by a direct call on the
 * one object. A command clears its own static result and logs its name through Record, hands a
 * file or address to the desktop or asks the main window for its box, and ends in Finish, which
 * marks success and passes the outcome to the registry. Targets are read from the installation key
 * first; the manual and the update page have a built-in fallback, support has none.
 */
#include "app/help_cmd_object.h"

#include <iterator>

#include "app/installation_values.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "platform/desktop_open.h"
#include "platform/utf16.h"

namespace {

// The download page opened when the installation names no update address.
constexpr char16_t kDownloadPage[] = u"https://www.vantoro-ruve.example/download/";

struct ManualValue {
    uint16_t language;
    const char16_t* name;
};

// Languages without a row read the English value.
constexpr ManualValue kManualValues[] = {
    {1028, u"UsersManual_TC"},      {1029, u"UsersManual_Czech"},
    {1031, u"UsersManual_German"},  {1036, u"UsersManual_French"},
    {1040, u"UsersManual_Italian"}, {1041, u"UsersManual_Japanese"},
    {1042, u"UsersManual_Korean"},  {1043, u"UsersManual_Dutch"},
    {1045, u"UsersManual_Polish"},  {1046, u"UsersManual_Portuguese"},
    {1049, u"UsersManual_Russian"}, {1054, u"UsersManual_Thailand"},
    {2052, u"UsersManual_SC"},      {3082, u"UsersManual_Spanish"},
};

// The whole id is compared, not the primary language alone: 1031 gives UsersManual_German, while
// 2055, the German of Switzerland, matches no row and gives UsersManual_EN.
const char16_t* ManualValueName(uint16_t language) {
    for (const ManualValue& value : kManualValues) {
        if (value.language == language) return value.name;
    }
    return u"UsersManual_EN";
}

// The desktop's answer is of no use to the user here: a failure shows nothing.
void OpenOnDesktop(const std::u16string& target) {
    // Support has no fallback, so its target is empty when the installation names no address:
    // nothing is opened and the command still succeeds.
    if (!target.empty()) platform::OpenWithDesktop(target);
}

// A Help command: recorded without arguments, always a success.
cmdResult_S* Finish(cmdResult_S& result) {
    // Comes first because the registry is given the status and value as they stand after this
    // call.
    result.Finish(true);
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}

// Each command reuses one static result, so what its last run left is cleared before anything
// else; the command is logged before it acts.
void Record(cmdResult_S& result, const char16_t* name) {
    result.Clear();
    cmdRegistry_C::Instance().LogCommand(name, quvoJsonValue_C());
}

cmdResult_S* ShowUserManualEntry(const quvoJsonValue_C&) {
    return helpCmdObj_C::Instance()->ShowUserManual();
}

cmdResult_S* ShowOnlineSupportEntry(const quvoJsonValue_C&) {
    return helpCmdObj_C::Instance()->ShowOnlineSupport();
}

cmdResult_S* ShowSoftwareUpdateEntry(const quvoJsonValue_C&) {
    return helpCmdObj_C::Instance()->ShowSoftwareUpdate();
}

cmdResult_S* AboutProgEntry(const quvoJsonValue_C&) {
    return helpCmdObj_C::Instance()->AboutProg();
}

// Each name is the same text that the method passes to Record, so a command is logged under the
// name it is called by; change both together.
const cmdTableRow_S g_helpCmdTable[] = {
    {u"showUserManual", ShowUserManualEntry},
    {u"showOnlineSupport", ShowOnlineSupportEntry},
    {u"showSoftwareUpdate", ShowSoftwareUpdateEntry},
    {u"aboutProg", AboutProgEntry},
};

bool g_registered = false;

}  // namespace

helpCmdObj_C* helpCmdObj_C::Instance() {
    static helpCmdObj_C object;
    return &object;
}

void helpCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_helpCmdTable)), g_helpCmdTable);
}

std::u16string helpCmdObj_C::GetUserManualPath(const std::u16string& programFolder) {
    // A language whose own value is empty gets the default, not the English manual.
    const std::u16string value = Install_GetText(ManualValueName(Opt_GetDisplayLanguage()));
    return value.empty() ? programFolder + u"users_manual.pdf" : value;
}

cmdResult_S* helpCmdObj_C::ShowUserManual() {
    // Lives as long as the process, so the returned pointer stays valid, but the next run of this
    // command overwrites what it points at.
    static cmdResult_S result;
    Record(result, u"showUserManual");
    OpenOnDesktop(GetUserManualPath(platform::FromUtf8(ProgramResourceFolder())));
    return Finish(result);
}

cmdResult_S* helpCmdObj_C::ShowOnlineSupport() {
    static cmdResult_S result;
    Record(result, u"showOnlineSupport");
    OpenOnDesktop(Install_GetText(u"OnlineSupport"));
    return Finish(result);
}

cmdResult_S* helpCmdObj_C::ShowSoftwareUpdate() {
    static cmdResult_S result;
    Record(result, u"showSoftwareUpdate");
    const std::u16string address = Install_GetText(u"SoftwareUpdate");
    OpenOnDesktop(address.empty() ? kDownloadPage : address);
    return Finish(result);
}

cmdResult_S* helpCmdObj_C::AboutProg() {
    static cmdResult_S result;
    Record(result, u"aboutProg");
    // Without a main window the box is skipped and the command still reports success.
    if (MainWndLink_A* wnd = GetMainWndIfCreated()) wnd->ShowAboutBox();
    return Finish(result);
}
