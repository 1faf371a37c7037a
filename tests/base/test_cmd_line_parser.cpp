/*
 * Runs CCmdLineParser over hand-written command lines and over lines that
 * platform::JoinCommandLine builds from an argv array. A table pairs each line with the lookups
 * expected after it, and one loop puts every lookup through HasKey and both forms of GetVal, so
 * that their answers have to agree. The later tests feed several lines to one parser, then check
 * that joining and parsing fit together: switches come back with their values, while file names
 * that merely look like switches do not become keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cmd_line_parser.h"
#include "platform/command_line.h"
#include "platform/utf16.h"

namespace {

// An empty value is not the same as null: the key stood on the line but took no value, so HasKey
// is true and HasVal is false.
struct Expect {
    const char16_t* key;
    const char16_t* value;  // null: the key is not there
};

struct Case {
    const char* what;
    const char16_t* line;
    bool caseSensitive;
    std::vector<Expect> expect;
};

}  // namespace

TEST(CmdLineParser, SwitchesAndValues) {
    const Case cases[] = {
        {"quoted value keeps its blanks",
         u"Dravensor_daze -play:\"/home/me/my trips/a.cmd\"",
         false,
         {{u"play", u"/home/me/my trips/a.cmd"}}},
        {"a slash starts a path, not a key",
         u"Dravensor_daze /log:a.cmd -dump:b.log /tmp/p.ulvox",
         false,
         {{u"log", nullptr}, {u"dump", u"b.log"}, {u"tmp/p.ulvox", nullptr}}},
        {"a key followed by a blank takes no value",
         u"prog -log word",
         false,
         {{u"log", u""}, {u"word", nullptr}}},
        {"capitals found in lower case",
         u"prog -LOG:Trace.CMD",
         false,
         {{u"log", u"Trace.CMD"}, {u"LOG", u"Trace.CMD"}}},
        {"case-sensitive keys", u"prog -LOG:x", true, {{u"LOG", u"x"}, {u"log", nullptr}}},
        {"the first of a repeated key wins", u"prog -play:a -PLAY:b", false, {{u"play", u"a"}}},
        {"a hyphen inside a word starts no key",
         u"/opt/gps-trip/bin/Dravensor_daze -log word-dump:x",
         false,
         {{u"trip/bin/dravensor_daze", nullptr}, {u"log", u""}, {u"dump", nullptr}}},
        {"a quoted word is an argument",
         u"prog \"a -log:x\" -dump",
         false,
         {{u"log", nullptr}, {u"dump", u""}}},
        {"values are not scanned for keys",
         u"prog -play:a-b -dump",
         false,
         {{u"play", u"a-b"}, {u"b", nullptr}, {u"dump", u""}}},
        {"a value runs to the blank, colons included",
         u"prog -play:C:x -log:y",
         false,
         {{u"play", u"C:x"}, {u"log", u"y"}}},
        {"a quote inside a value is kept", u"prog -play:a\"b", false, {{u"play", u"a\"b"}}},
        {"an unclosed quote runs to the end",
         u"prog -play:\"my trip",
         false,
         {{u"play", u"my trip"}}},
        {"scanning goes on after a closing quote",
         u"prog -play:\"a b\"-log",
         false,
         {{u"play", u"a b"}, {u"log", u""}}},
        {"a hyphen at the end adds nothing", u"prog -", false, {{u"", nullptr}}},
        {"a colon at the end gives an empty value", u"prog -log:", false, {{u"log", u""}}},
        {"empty keys are not added",
         u"prog - x -:v -dump",
         false,
         {{u"", nullptr}, {u"x", nullptr}, {u"dump", u""}}},
        {"a switch at the very start", u"-log:a", false, {{u"log", u"a"}}},
    };
    for (const auto& c : cases) {
        // The whole table runs inside one test, so the trace is what tells in a failure message
        // which line was being parsed.
        SCOPED_TRACE(c.what);
        CCmdLineParser parser(c.line, c.caseSensitive);
        for (const auto& e : c.expect) {
            std::string key = platform::ToUtf8(e.key);
            const char16_t* value = parser.GetVal(e.key);
            // The text is a marker: for a missing key the two-argument GetVal has to return false
            // and leave the caller's string as it was.
            std::u16string copy = u"untouched";
            if (!e.value) {
                EXPECT_FALSE(parser.HasKey(e.key)) << key;
                EXPECT_EQ(value, nullptr) << key;
                EXPECT_FALSE(parser.GetVal(e.key, copy));
                EXPECT_EQ(copy, u"untouched");
                continue;
            }
            EXPECT_TRUE(parser.HasKey(e.key)) << key;
            EXPECT_EQ(parser.HasVal(e.key), e.value[0] != 0) << key;
            // This has to stop the test on null, because the next line builds a string from the
            // pointer.
            ASSERT_NE(value, nullptr) << key;
            EXPECT_EQ(std::u16string(value), e.value) << key;
            EXPECT_TRUE(parser.GetVal(e.key, copy));
            EXPECT_EQ(copy, e.value);
        }
    }
}

TEST(CmdLineParser, ParseReplacesAndNullMeansNothing) {
    CCmdLineParser parser(nullptr);
    EXPECT_FALSE(parser.HasKey(u"log"));
    parser.Parse(u"prog -log:a");
    EXPECT_TRUE(parser.HasVal(u"log"));
    parser.Parse(u"prog -dump");
    EXPECT_FALSE(parser.HasKey(u"log"));
    // The second constructor argument was left out, and a key written in lower case is still found
    // by its capitals, so ignoring case is the default.
    EXPECT_TRUE(parser.HasKey(u"DUMP"));
    parser.Parse(nullptr);
    // A null line also clears what the line before it set; otherwise dump would still be found
    // here.
    EXPECT_FALSE(parser.HasKey(u"dump"));
    EXPECT_FALSE(parser.HasKey(nullptr));
}

// The program's own arguments, joined into one line, read back as they were given.
TEST(CmdLineParser, JoinedArgumentsParseBack) {
    const char* argv[] = {"/usr/bin/Dravensor_daze", "-play:/home/me/my trips/a.cmd",
                          "/home/me/My Project.ulvox", "-log", "-dump:/tmp/d.log"};
    // Where the quotes go decides the meaning. For a switch they open after the colon, so the
    // parser still sees the key and takes the quoted text as its value; a file name with a blank
    // is quoted as a whole and stays a plain argument.
    std::u16string line = platform::JoinCommandLine(5, argv);
    EXPECT_EQ(platform::ToUtf8(line),
              "/usr/bin/Dravensor_daze -play:\"/home/me/my trips/a.cmd\" "
              "\"/home/me/My Project.ulvox\" -log -dump:/tmp/d.log");
    CCmdLineParser parser(line.c_str());
    EXPECT_EQ(std::u16string(parser.GetVal(u"play")), u"/home/me/my trips/a.cmd");
    EXPECT_EQ(std::u16string(parser.GetVal(u"dump")), u"/tmp/d.log");
    EXPECT_TRUE(parser.HasKey(u"log"));
}

// A file name is no switch, whatever it holds: a project opened from a folder named "x-log:"
// must not make the program write its record to a path taken from the rest of the name.
TEST(CmdLineParser, FileNamesOnTheLineAreNoSwitches) {
    // The second argument has "-log:" in the middle of a word, the third has "-play:" after a
    // blank, and the fourth carries quote marks of its own that could end its quoting early. If
    // "-dump:" slipped out of the fourth, it would win over the real switch, since the first of a
    // repeated key counts, and the check for d.log would fail.
    const char* argv[] = {"/opt/gps-trip/Dravensor_daze", "/tmp/pkg/x-log:/home/me/.profile",
                          "/tmp/my -play:/tmp/evil.cmd file.ulvox",
                          "/tmp/a\" -dump:/home/me/.bashrc \".ulvox", "-dump:d.log"};
    // The joined line is a temporary that dies at the end of this statement, so the lookups below
    // work only if the parser holds its own copy of what it needs.
    CCmdLineParser parser(platform::JoinCommandLine(5, argv).c_str());
    EXPECT_FALSE(parser.HasKey(u"log"));
    EXPECT_FALSE(parser.HasKey(u"play"));
    EXPECT_EQ(std::u16string(parser.GetVal(u"dump")), u"d.log");
    EXPECT_FALSE(parser.HasKey(u"trip/dravensor_daze"));
}
