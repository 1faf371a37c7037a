// A small program that runs the command layer as the tracker's start-up does: the command line's
// -log, -dump and -play, the trace, the undo and redo commands, and a few commands of its own
// that edit a history of named steps. What runs is printed, one line each, and so are the
// messages meant for the user.
//
// With -workspace:FOLDER and -project:NAME it works on that project of the workspace
// FOLDER/ws, with a map shown at -zoom:LEVEL (beyond the track points' levels without one): the
// track commands run on it, -session makes a session of map edits through the command
// methods before the script plays, and the project is saved at the end.
#include <cstdio>
#include <string>

#include "app/cmd_arg_reader.h"
#include "app/cmd_registry.h"
#include "app/debug_dump_file.h"
#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "base/c_string.h"
#include "base/cmd_line_parser.h"
#include "platform/utf16.h"
#include "store/projects/prj_message.h"
#include "tests/app/map_edit_session.h"

namespace {

void Print(const std::u16string& text) {
    std::printf("%s\n", platform::ToUtf8(text).c_str());
    std::fflush(stdout);
}

class NamedStep : public UndoObj_V {
  public:
    explicit NamedStep(std::u16string name) : m_name(std::move(name)) {}
    void Undo() override { Print(u"undo " + m_name); }
    void Redo() override { Print(u"redo " + m_name); }

  private:
    std::u16string m_name;
};

cmdResult_S g_result;

// edit {name}: one step.
cmdResult_S* Edit(const quvoJsonValue_C& args) {
    g_result.Clear();
    cmdRegistry_C::Instance().LogCommand(u"edit", args);
    const std::u16string name = cmdArgReader_C(&args).String(u"name");
    Print(u"edit " + name);
    UndoMgr_Push(new NamedStep(name));
    g_result.Finish(true);
    return &g_result;
}

// group {names: [...]}: one step a name, undone as one.
cmdResult_S* Group(const quvoJsonValue_C& args) {
    g_result.Clear();
    cmdRegistry_C::Instance().LogCommand(u"group", args);
    const auto names = cmdArgReader_C(&args).Array(u"names");
    for (const quvoJsonValue_C* name : names) {
        Print(u"edit " + cmdArgReader_C::StringOf(name));
        UndoMgr_Push(new NamedStep(cmdArgReader_C::StringOf(name)));
    }
    if (names.size() > 1) UndoMgr_Push(new MultiUndoObj_C(static_cast<int32_t>(names.size())));
    g_result.Finish(true);
    return &g_result;
}

const cmdTableRow_S g_rows[] = {{u"edit", Edit}, {u"group", Group}};

}  // namespace

int main(int argc, char** argv) {
    std::u16string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += platform::FromUtf8(argv[i]) + u" ";
    const CCmdLineParser parser(commandLine.c_str());

    PrjSetMessageCallback([](const std::u16string& text, int) {
        Print(u"message: " + text);
        return int{kPrjAnswerOk};
    });
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    registry.OpenLogFiles(parser.GetVal(u"log"), parser.GetVal(u"dump"), parser.GetVal(u"play"));
    CDebugDumpFile::Instance().WriteLine(u">>ParseCommandLine\n");
    trackCmdObj_C::Instance()->RegisterCmdTable();
    registry.RegisterCmdTable(2, g_rows);
    const char16_t* workspace = parser.GetVal(u"workspace");
    const char16_t* project = parser.GetVal(u"project");
    const char16_t* zoom = parser.GetVal(u"zoom");
    if (workspace && project &&
        !OpenSessionProject(workspace, project, zoom ? quvoWtoi(zoom) : 18)) {
        Print(u"project not opened");
        return 1;
    }
    if (parser.HasKey(u"session") && !RunMapEditSession()) {
        Print(u"session not run");
        return 1;
    }
    if (const char16_t* script = parser.GetVal(u"play")) {
        cmdRegistry_C::SetPlayingScript(true);
        registry.PlayScript(script);
    }
    if (workspace && project && !SaveSessionProject()) {
        Print(u"project not saved");
        return 1;
    }
    CDebugDumpFile::Instance().WriteLine(u">>ExitInstance\n");
    return 0;
}
