#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "tests/app/app_test_util.h"
#include "tests/support/test_files.h"

using apptest::MessageCatcher;
using apptest::Utf16File;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Utf16LE;
using texttest::W;

namespace {

// What the script ran: the name and the arguments as the entry received them ("-" for none).
std::vector<std::u16string> g_calls;

cmdResult_S* Note(const char16_t* name, const quvoJsonValue_C& args) {
    g_calls.push_back(name + (u":" + args.ToString(u"-", true)));
    return nullptr;
}
cmdResult_S* C(const quvoJsonValue_C& args) {
    return Note(u"c", args);
}
cmdResult_S* D(const quvoJsonValue_C& args) {
    return Note(u"d", args);
}

struct Played {
    std::vector<std::u16string> calls;
    std::vector<std::u16string> messages;
};

Played Play(const std::string& bytes) {
    TempFolder tmp;
    EXPECT_TRUE(WriteBytes(tmp.File("script.cmd"), bytes));
    MessageCatcher messages;
    cmdRegistry_C registry;
    registry.AddCommand(u"c", C);
    registry.AddCommand(u"d", D);
    g_calls.clear();
    registry.PlayScript(W(tmp.File("script.cmd")).c_str());
    return {g_calls, messages.texts};
}

// "c(" followed by a string argument that makes the whole line n characters long.
std::u16string LineOfLength(size_t n) {
    const std::u16string head = u"c( { \"s\" : \"";
    const std::u16string tail = u"\" } );";
    return head + std::u16string(n - head.size() - tail.size(), u'x') + tail;
}

const std::u16string kEnd = u"\r\r\n";

}  // namespace

// Each file plays the calls listed; a line that stops the script is named in a message by its
// line of the file, and nothing after it runs.
TEST(ScriptPlay, FilesPlayLineByLineAsRecorded) {
    const std::u16string full = LineOfLength(8191);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::u16string> calls;
        const char16_t* stopLine = nullptr;  // "Line N " of the message, null when none
    };
    const Case cases[] = {
        {"record lines",
         Utf16File(u"c( { \"n\" : 1 } );" + kEnd + u"d();" + kEnd),
         {u"c: { \"n\" : 1 } ", u"d:-"}},
        {"plain CR LF runs together",
         Utf16File(u"c( { \"n\" : 1 } );\r\nc( { \"n\" : 2 } );\r\nd();\r\n"),
         {u"c: { \"n\" : 1 } "}},
        {"no mark", Utf16LE(u"d();" + kEnd), {u"d:-"}},
        {"utf-8 mark",
         "\xEF\xBB\xBF"
         "c( { \"s\" : \"Z\xC3\xBCrich \xF0\x9F\x98\x80\" } );\r\r\n",
         {u"c: { \"s\" : \"Z\u00FCrich \U0001F600\" } "}},
        {"8191 characters",
         Utf16File(full + kEnd + u"d();" + kEnd),
         {u"c: { \"s\" : \"" + std::u16string(8191 - 18, u'x') + u"\" } ", u"d:-"}},
        {"8192 characters",
         Utf16File(u"d();" + kEnd + LineOfLength(8192) + kEnd + u"d();"),
         {u"d:-"},
         u"Line 2 "},
        {"(x) calls the unbound empty name", Utf16File(u"(x)" + kEnd + u"d();" + kEnd), {u"d:-"}},
        {"undo without parentheses stops",
         Utf16File(u"d();" + kEnd + u"undo" + kEnd + u"d();" + kEnd),
         {u"d:-"},
         u"Line 2 "},
        {"nothing after the parenthesis", Utf16File(u"c(" + kEnd + u"d();" + kEnd), {}, u"Line 1 "},
        {"invalid JSON gives no arguments",
         Utf16File(u"c( { \"n\" : 1 , x } );" + kEnd + u"c(garbage);" + kEnd),
         {u"c:-", u"c:-"}},
        {"empty line stops",
         Utf16File(u"d();" + kEnd + kEnd + u"d();" + kEnd),
         {u"d:-"},
         u"Line 2 "},
        {"empty lines at the end", Utf16File(u"d();" + kEnd + kEnd + u"\r\n"), {u"d:-"}},
        {"line numbers count every LF",
         Utf16File(u"d();\r\n" + kEnd + u"d();\n" + kEnd + u"oops"),
         {u"d:-", u"d:-"},
         u"Line 5 "},
        {"empty file", Utf16File(u""), {}},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.bytes);
        EXPECT_EQ(played.calls, c.calls) << c.name;
        if (!c.stopLine) {
            EXPECT_TRUE(played.messages.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(played.messages.size(), 1u) << c.name;
        EXPECT_EQ(played.messages[0].rfind(c.stopLine, 0), 0u) << c.name;
        EXPECT_NE(played.messages[0].find(u"script.cmd"), std::u16string::npos) << c.name;
    }
}

// Files that are no script at all: nothing crashes, what came before the bad line has run and
// nothing after it.
TEST(ScriptPlay, BadFilesStopWithoutHarm) {
    std::mt19937 random(17);
    std::string garbage(20000, '\0');
    for (char& b : garbage) b = static_cast<char>(random() & 0xFF);
    const std::u16string deep = u"c(" + std::u16string(8000, u'[') + u");";
    const std::u16string deeper = u"c(" + std::u16string(100000, u'{') + u");";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::u16string> calls;
        bool stopped;
    };
    const Case cases[] = {
        {"binary garbage",
         Utf16File(u"d();" + kEnd) + garbage + Utf16LE(kEnd + u"d();" + kEnd),
         {u"d:-"},
         true},
        {"odd byte count", Utf16File(u"d();" + kEnd + u"c();") + "x", {u"d:-", u"c:-"}, false},
        {"1 MB line",
         Utf16File(u"d();" + kEnd + std::u16string(1 << 20, u'x') + u"();" + kEnd + u"d();"),
         {u"d:-"},
         true},
        {"JSON nested too deep", Utf16File(deep + kEnd + u"d();" + kEnd), {u"c:-", u"d:-"}, false},
        {"JSON nested 100,000 deep", Utf16File(deeper + kEnd + u"d();" + kEnd), {}, true},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.bytes);
        EXPECT_EQ(played.calls, c.calls) << c.name;
        EXPECT_EQ(played.messages.size(), c.stopped ? 1u : 0u) << c.name;
    }
}

// A script that cannot be read runs nothing, and the user learns why. Only a regular file is
// read: a FIFO would wait for a writer, and a device would feed the script without end.
TEST(ScriptPlay, MissingOrUnreadableScriptRunsNothing) {
    TempFolder tmp;
    ASSERT_EQ(mkfifo(tmp.File("fifo.cmd").c_str(), 0600), 0);
    for (const std::string& path : {tmp.File("missing.cmd"), tmp.path(), tmp.File("fifo.cmd"),
                                    std::string("/dev/zero"), std::string("/dev/urandom")}) {
        MessageCatcher messages;
        cmdRegistry_C registry;
        registry.AddCommand(u"c", C);
        g_calls.clear();
        registry.PlayScript(W(path).c_str());
        EXPECT_TRUE(g_calls.empty()) << path;
        ASSERT_EQ(messages.texts.size(), 1u) << path;
        EXPECT_NE(messages.texts[0].find(W(path)), std::u16string::npos) << path;
    }
}

// A line longer than the limit is refused as soon as it passes it: the rest of the file (here
// 64 GiB of zeros, a sparse file that takes no room) is not read.
TEST(ScriptPlay, AnOverlongLineIsRefusedWithoutReadingToItsEnd) {
    TempFolder tmp;
    const std::string path = tmp.File("script.cmd");
    ASSERT_TRUE(WriteBytes(path, Utf16File(u"d();" + kEnd)));
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 36), 0);
    MessageCatcher messages;
    cmdRegistry_C registry;
    registry.AddCommand(u"d", D);
    g_calls.clear();
    registry.PlayScript(W(path).c_str());
    EXPECT_EQ(g_calls, std::vector<std::u16string>{u"d:-"});
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(u"Line 2 of the script"), std::u16string::npos);
    EXPECT_NE(messages.texts[0].find(u"longer than 8191 characters"), std::u16string::npos);
}
