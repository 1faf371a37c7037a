#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "app/main_wnd_link.h"
#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "store/projects/program_events.h"
#include "tests/app/app_test_util.h"
#include "tests/support/test_files.h"

using apptest::Utf16File;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using texttest::W;

namespace {

// What the steps did and which of them were deleted.
std::vector<std::string> g_log;

class NoteStep : public UndoObj_V {
  public:
    explicit NoteStep(std::string name) : m_name(std::move(name)) {}
    ~NoteStep() override { g_log.push_back("delete " + m_name); }
    void Undo() override { g_log.push_back("undo " + m_name); }
    void Redo() override { g_log.push_back("redo " + m_name); }

  private:
    std::string m_name;
};

// A history recording into a record file of its own.
class UndoHistory : public testing::Test {
  protected:
    UndoHistory() {
        g_log.clear();
        registry_.OpenLogFiles(W(tmp_.File("record.cmd")).c_str(), nullptr);
    }

    void Edit(const std::string& name) { manager_.Push(new NoteStep(name)); }
    void Group(const std::vector<std::string>& names) {
        for (const auto& name : names) Edit(name);
        manager_.Push(new MultiUndoObj_C(static_cast<int32_t>(names.size()), manager_));
    }
    // Undoes until nothing is left: the undo stack from the top down.
    std::vector<std::string> UndoAll() {
        g_log.clear();
        while (manager_.Undo()->status == kCmdSuccess) {
        }
        return g_log;
    }
    std::string Record() { return ReadBytes(tmp_.File("record.cmd")); }

    TempFolder tmp_;
    cmdRegistry_C registry_;
    UndoMgr_C manager_{registry_};
};

const std::u16string kUndoLine = u"undo();\r\r\n";
const std::u16string kRedoLine = u"redo();\r\r\n";

}  // namespace

// Edit A, edit B, undo, edit C: only C is left; A and B are deleted with the history.
TEST_F(UndoHistory, NewEditAfterUndoLeavesOnlyItself) {
    Edit("A");
    Edit("B");
    cmdResult_S* result = manager_.Undo();
    EXPECT_EQ(result->status, kCmdSuccess);
    EXPECT_EQ(result->value.ToString(u"", true), u" { \"return\" : \"true\" } ");
    g_log.clear();
    Edit("C");
    EXPECT_EQ(g_log, (std::vector<std::string>{"delete A", "delete B"}));
    EXPECT_FALSE(manager_.CanRedo());
    EXPECT_EQ(UndoAll(), (std::vector<std::string>{"undo C"}));
    EXPECT_EQ(Record(), Utf16File(kUndoLine + kUndoLine));
}

// Edit A, edit B, undo, redo, edit C: the history again holds only C.
TEST_F(UndoHistory, RedoneUndoStillDiscardsTheHistory) {
    Edit("A");
    Edit("B");
    manager_.Undo();
    EXPECT_EQ(manager_.Redo()->status, kCmdSuccess);
    Edit("C");
    EXPECT_EQ(UndoAll(), (std::vector<std::string>{"undo C"}));
    EXPECT_EQ(Record(), Utf16File(kUndoLine + kRedoLine + kUndoLine));
}

// Edit A, undo, undo: the second undo does nothing, reports 0 and records nothing; so does a
// redo with nothing to redo.
TEST_F(UndoHistory, UndoWithEmptyStackDoesNothing) {
    Edit("A");
    EXPECT_EQ(manager_.Undo()->status, kCmdSuccess);
    const cmdResult_S* second = manager_.Undo();
    EXPECT_EQ(second->status, kCmdNothingDone);
    EXPECT_EQ(second->value.GetType(), kJsonNone);
    manager_.Redo();
    EXPECT_EQ(manager_.Redo()->status, kCmdNothingDone);
    EXPECT_EQ(Record(), Utf16File(kUndoLine + kRedoLine));
}

// A group of three is undone and redone as one, each under one record line and one busy cursor.
TEST_F(UndoHistory, GroupIsOneStep) {
    struct Window : MainWndLink_A {
        void BeginWaitCursor() override { ++depth, ++shown; }
        void EndWaitCursor() override { --depth; }
        int depth = 0;
        int shown = 0;
    } window;
    SetMainWndLink(&window);
    Edit("A");
    Group({"P1", "P2", "P3"});
    g_log.clear();
    EXPECT_EQ(manager_.Undo()->status, kCmdSuccess);
    EXPECT_EQ(g_log, (std::vector<std::string>{"undo P3", "undo P2", "undo P1"}));
    EXPECT_TRUE(manager_.CanUndo());
    g_log.clear();
    EXPECT_EQ(manager_.Redo()->status, kCmdSuccess);
    EXPECT_EQ(g_log, (std::vector<std::string>{"redo P1", "redo P2", "redo P3"}));
    EXPECT_FALSE(manager_.CanRedo());
    SetMainWndLink(nullptr);
    EXPECT_EQ(window.depth, 0);
    EXPECT_GE(window.shown, 2);
    EXPECT_EQ(Record(), Utf16File(kUndoLine + kRedoLine));
    EXPECT_EQ(UndoAll(), (std::vector<std::string>{"undo P3", "undo P2", "undo P1", "undo A"}));
}

// The history belongs to its project: when another project becomes active or the project
// closes, every step is deleted before it could run on objects that are gone.
TEST_F(UndoHistory, ProjectChangeOrCloseDiscardsTheHistory) {
    for (int32_t code : {kEvtProjectChange, kEvtProjectClose}) {
        Edit("A");
        Edit("B");
        manager_.Undo();
        g_log.clear();
        if (code == kEvtProjectChange) {
            CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectChange{});
        } else {
            CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectClose{});
        }
        EXPECT_EQ(g_log, (std::vector<std::string>{"delete A", "delete B"})) << code;
        EXPECT_FALSE(manager_.CanUndo());
        EXPECT_FALSE(manager_.CanRedo());
        Edit("C");
        EXPECT_EQ(UndoAll(), (std::vector<std::string>{"undo C"})) << code;
        manager_.ClearAll();
    }
}

// What the history said on the program bus, as "undo/redo" with "-" for what it cannot do.
struct UndoChanges {
    void OnUndoChange(const EvtUndoChange& change) {
        said.push_back(std::string(change.canUndo ? "undo" : "-") + "/" +
                       (change.canRedo ? "redo" : "-"));
    }
    std::vector<std::string> said;
    CEventListener<&UndoChanges::OnUndoChange> events{this};
};

// The history says whenever there comes to be, or ceases to be, something to undo or to redo,
// once for each change however many steps it moves, and nothing when that stays as it was:
// the buttons that follow it need no polling.
TEST_F(UndoHistory, SaysWhenWhatCanBeUndoneOrRedoneChanges) {
    UndoChanges changes;
    Edit("A");
    Edit("B");
    manager_.Undo();
    manager_.Undo();
    manager_.Undo();  // nothing left to undo
    manager_.Redo();
    Edit("C");  // the history discarded, C alone on it
    Group({"D", "E"});
    manager_.ClearAll();
    manager_.ClearAll();
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectClose{});
    EXPECT_EQ(changes.said, (std::vector<std::string>{"undo/-", "undo/redo", "-/redo", "undo/redo",
                                                      "undo/-", "-/-"}));
}

// Scripts reach the process's history by the names undo and redo, registered once.
TEST(UndoCommands, UndoAndRedoByName) {
    trackCmdObj_C::Instance()->RegisterCmdTable();
    trackCmdObj_C::Instance()->RegisterCmdTable();
    cmdRegistry_C& registry = cmdRegistry_C::Instance();
    g_log.clear();
    UndoMgr_Push(new NoteStep("A"));
    EXPECT_TRUE(registry.Execute(u"undo", quvoJsonValue_C()));
    EXPECT_TRUE(UndoMgr_CanRedo());
    EXPECT_TRUE(registry.Execute(u"redo", quvoJsonValue_C()));
    EXPECT_TRUE(UndoMgr_CanUndo());
    UndoMgr_ClearAll();
    EXPECT_EQ(g_log, (std::vector<std::string>{"undo A", "redo A", "delete A"}));
}
