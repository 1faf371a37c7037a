#include "app/prj_cmd_object.h"

#include <iterator>

#include "app/app_link.h"
#include "app/cmd_arg_reader.h"
#include "app/debug_dump_file.h"
#include "app/main_wnd_link.h"
#include "app/prj_document.h"

namespace {

void Trace(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}

// The exit command's result: status 1 and the exit code as a JSON integer.
void FinishWithExitCode(cmdResult_S& result, int code) {
    result.Clear();
    result.status = kCmdSuccess;
    result.value.SetObject();
    result.value.ObjectAdd(u"return", new quvoJsonValue_C(static_cast<int32_t>(code)));
}

void WriteMapPage() {
    if (MainWndLink_A* wnd = GetMainWndIfCreated()) wnd->WriteMapPage();
}

cmdResult_S* NewProjectEntry(const quvoJsonValue_C& args) {
    cmdResult_S* result =
        prjCmdObj_C::Instance()->NewProject(cmdArgReader_C(&args).String(u"projectName"));
    WriteMapPage();
    return result;
}

cmdResult_S* OpenProjectEntry(const quvoJsonValue_C& args) {
    cmdResult_S* result =
        prjCmdObj_C::Instance()->OpenProject(cmdArgReader_C(&args).String(u"projectFileName"));
    WriteMapPage();
    return result;
}

cmdResult_S* ExitProgEntry(const quvoJsonValue_C&) {
    static cmdResult_S result;
    FinishWithExitCode(result, prjCmdObj_C::Instance()->ExitProg());
    return &result;
}

const cmdTableRow_S g_prjCmdTable[] = {
    {u"newProject", NewProjectEntry},
    {u"openProject", OpenProjectEntry},
    {u"exitProg", ExitProgEntry},
};

bool g_registered = false;

}  // namespace

prjCmdObj_C* prjCmdObj_C::Instance() {
    static prjCmdObj_C object;
    return &object;
}

void prjCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_prjCmdTable)), g_prjCmdTable);
}

cmdResult_S* prjCmdObj_C::NewProject(const std::u16string& name) {
    static cmdResult_S result;
    result.Clear();
    prjDocument_A* document = GetPrjDocument();
    Trace(u">>start pDoc->NewProject\n");
    const bool done = document && document->NewProject(name, u"", true);
    Trace(u">>end pDoc->NewProject\n");
    result.Finish(done);
    return &result;
}

cmdResult_S* prjCmdObj_C::OpenProject(const std::u16string& path) {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    args.ObjectAdd(u"projectFileName", new quvoJsonValue_C(path.c_str()));
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    registry.LogCommand(u"openProject", args);
    prjDocument_A* document = GetPrjDocument();
    // A file that gave no project leaves the active one as it is: there is nothing to open.
    const std::u16string name = document ? document->ImportProjectArchive(path, 0) : u"";
    result.Finish(!name.empty() && document->OpenProject(name));
    registry.SetResult(result.status, result.value);
    return &result;
}

int prjCmdObj_C::ExitProg() {
    static cmdResult_S result;
    result.Clear();
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    registry.LogCommand(u"exitProg", quvoJsonValue_C());
    AppLink_A* app = GetAppLink();
    const int code = app ? app->ShutDown() : 0;
    // The program ends here: no later line of a script that is playing may run.
    registry.StopScript();
    FinishWithExitCode(result, code);
    registry.SetResult(result.status, result.value);
    return code;
}
