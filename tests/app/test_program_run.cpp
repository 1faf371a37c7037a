#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/app/app_test_util.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

using apptest::Utf16File;
using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Hex;

namespace {

struct HostRun {
    int status;
    std::string out;
};

HostRun RunHost(const std::vector<std::string>& switches) {
    std::vector<std::string> args = {testsupport::BuildFile(APP_SCRIPT_HOST)};
    args.insert(args.end(), switches.begin(), switches.end());
    HostRun run;
    run.status = RunTool(args, &run.out);
    return run;
}

std::string TracePath() {
    return std::string(getenv("XDG_STATE_HOME")) + "/app_script_host/debug.log";
}

std::string Trace(const std::u16string& lines) {
    return Hex(Utf16File(u">> Start debug dumping\r\n>>ParseCommandLine\r\n" + lines +
                         u">>ExitInstance\r\n>> End of debug dumping\r\n"));
}

const std::u16string kEditA = u"edit( { \"name\" : \"A\" } );\r\r\n";

}  // namespace

// Recording while a script plays writes the script again, line for line; playing that record
// gives the same history again: a group is undone and redone under one line each.
TEST(ProgramRun, RecordThenReplayGivesTheSameHistory) {
    TempFolder tmp;
    const std::string script =
        Utf16File(kEditA + u"group( { \"names\" :  [ \"P1\" , \"P2\" , \"P3\" ]  } );\r\r\n" +
                  u"undo();\r\r\nundo();\r\r\nredo();\r\r\nredo();\r\r\nundo();\r\r\n" +
                  u"edit( { \"name\" : \"B\" } );\r\r\nundo();\r\r\nredo();\r\r\n");
    const std::string history =
        "edit A\nedit P1\nedit P2\nedit P3\n"
        "undo P3\nundo P2\nundo P1\nundo A\n"
        "redo A\nredo P1\nredo P2\nredo P3\n"
        "undo P3\nundo P2\nundo P1\n"
        "edit B\nundo B\nredo B\n";
    ASSERT_TRUE(WriteBytes(tmp.File("script.cmd"), script));

    const HostRun first = RunHost({"-play:" + tmp.File("script.cmd"), "-log:" + tmp.File("1.cmd")});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, history);
    EXPECT_EQ(Hex(ReadBytes(tmp.File("1.cmd"))), Hex(script));

    const HostRun second = RunHost({"-log:" + tmp.File("2.cmd"), "-play:" + tmp.File("1.cmd")});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, history);
    EXPECT_EQ(Hex(ReadBytes(tmp.File("2.cmd"))), Hex(script));
    // Only the second run's trace is left.
    EXPECT_EQ(Hex(ReadBytes(TracePath())), Trace(u""));
}

// -log naming the script that -play runs: the script is kept and plays, and the user is told.
TEST(ProgramRun, RecordNamingTheScriptKeepsTheScript) {
    TempFolder tmp;
    const std::string script = Utf16File(kEditA);
    ASSERT_TRUE(WriteBytes(tmp.File("script.cmd"), script));
    const HostRun run =
        RunHost({"-log:" + tmp.File("script.cmd"), "-play:" + tmp.File("script.cmd")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "message: -log names the script that -play runs:\n" +
                           tmp.File("script.cmd") +
                           "\nThe script is kept as it is, and -log is ignored.\nedit A\n");
    EXPECT_EQ(Hex(ReadBytes(tmp.File("script.cmd"))), Hex(script));
    EXPECT_EQ(Hex(ReadBytes(TracePath())),
              Hex(Utf16File(u">> Start debug dumping\r\n"
                            u">>OpenLogFiles: -log names the -play script, not opened\r\n"
                            u">>ParseCommandLine\r\n>>ExitInstance\r\n"
                            u">> End of debug dumping\r\n")));
}

// Switches that name no regular file: a FIFO would keep the start waiting for a reader or a
// writer, and a device would feed the script without end. Each is refused with a message, and
// the rest of the run goes on. (Run under `timeout`, so that a program that waits fails the
// test instead of hanging it.)
TEST(ProgramRun, SwitchesNamingNoRegularFileAreRefused) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("script.cmd"), Utf16File(kEditA)));
    const std::string fifo = tmp.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = "-play:" + tmp.File("script.cmd");
    const struct {
        std::vector<std::string> switches;
        std::string out;
    } cases[] = {
        {{"-log:" + fifo, script},
         "message: -log names " + fifo +
             ", which is not a regular file.\n-log is ignored.\n"
             "edit A\n"},
        {{"-dump:" + fifo, script},
         "message: -dump names " + fifo +
             ", which is not a regular file.\n-dump is ignored.\n"
             "edit A\n"},
        {{"-play:" + fifo}, "message: The script " + fifo + " cannot be opened.\n"},
        {{"-play:/dev/zero"}, "message: The script /dev/zero cannot be opened.\n"},
        {{"-play:/dev/urandom"}, "message: The script /dev/urandom cannot be opened.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"timeout", "120", testsupport::BuildFile(APP_SCRIPT_HOST)};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        std::string out;
        EXPECT_EQ(RunTool(args, &out), 0) << c.switches[0];
        EXPECT_EQ(out, c.out) << c.switches[0];
    }
}

// A line that is not a command stops the script there; the user is told the file and the line,
// and so is the trace.
TEST(ProgramRun, BadLineStopsTheScriptWithMessageAndTrace) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("script.cmd"),
                           Utf16File(kEditA + u"edit B\r\r\nedit( { \"name\" : \"C\" } );\r\r\n")));
    const HostRun run = RunHost({"-play:" + tmp.File("script.cmd")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "edit A\nmessage: Line 2 of the script " + tmp.File("script.cmd") +
                           " is not a command: a name followed by its arguments in parentheses."
                           "\nThe script stopped there: that line and the ones after it did not "
                           "run.\n");
    EXPECT_EQ(Hex(ReadBytes(TracePath())), Trace(u">>PlayScript: stopped at line 2\r\n"));
}

// A state folder that cannot be made leaves the program running, without a trace.
TEST(ProgramRun, RunsWithoutTraceWhenStateFolderCannotBeWritten) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("script.cmd"), Utf16File(kEditA)));
    ASSERT_TRUE(WriteBytes(tmp.File("file"), "x"));
    const std::string saved = getenv("XDG_STATE_HOME");
    setenv("XDG_STATE_HOME", tmp.File("file").c_str(), 1);
    const HostRun run = RunHost({"-play:" + tmp.File("script.cmd")});
    setenv("XDG_STATE_HOME", saved.c_str(), 1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "edit A\n");
}
