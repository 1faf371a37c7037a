#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/start_args.h"
#include "tests/support/utf_text.h"

using testsupport::N;

namespace {

struct Case {
    std::vector<std::string> words;  // after the program's own name
    std::string record;              // "-" for no -log
    std::string dump;                // "-" for no -dump
    std::string script;
    std::string projectFile;
};

std::string Switch(bool given, const std::u16string& value) {
    return given ? N(value) : "-";
}

}  // namespace

TEST(StartArgs, SwitchesAndTheProjectFile) {
    // Relative paths are the start folder's, kept absolute.
    const std::string here = std::filesystem::current_path().string() + "/";
    const Case cases[] = {
        {{}, "-", "-", "", ""},
        {{"-log:/tmp/r.cmd", "-dump:/tmp/d.log", "-play:/tmp/s.cmd"},
         "/tmp/r.cmd",
         "/tmp/d.log",
         "/tmp/s.cmd",
         ""},
        // A word starting with '/' is a path, not a switch.
        {{"/home/u/trip.ulvom"}, "-", "-", "", "/home/u/trip.ulvom"},
        {{"-play:/tmp/s.cmd", "trip.ulvom", "other.ulvom"},
         "-",
         "-",
         "/tmp/s.cmd",
         here + "trip.ulvom"},
        {{"-log:rec.cmd", "-play:./a/../s.cmd"}, here + "rec.cmd", "-", here + "s.cmd", ""},
        // A value after a blank instead of a colon is the project file.
        {{"-play", "/tmp/s.cmd"}, "-", "-", "", "/tmp/s.cmd"},
        // Keys without case; unknown switches are ignored.
        {{"-LOG:/tmp/r.cmd", "-foo", "-bar:1"}, "/tmp/r.cmd", "-", "", ""},
        // A switch without a value is given, with an empty path.
        {{"-log", "-dump:"}, "", "", "", ""},
        {{"-play:/tmp/my trips/s.cmd", "/tmp/my trips/a.ulvom"},
         "-",
         "-",
         "/tmp/my trips/s.cmd",
         "/tmp/my trips/a.ulvom"},
        // A word with a double quote has no form on the command line and is left out.
        {{"a\"b.ulvom", "c.ulvom"}, "-", "-", "", here + "c.ulvom"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"Dravensor_daze"};
        for (const std::string& word : c.words) argv.push_back(word.c_str());
        const CStartArgs args = CStartArgs::Parse(static_cast<int>(argv.size()), argv.data());
        const std::string line = testing::PrintToString(c.words);
        EXPECT_EQ(Switch(args.hasRecord, args.recordPath), c.record) << line;
        EXPECT_EQ(Switch(args.hasDump, args.dumpPath), c.dump) << line;
        EXPECT_EQ(N(args.scriptPath), c.script) << line;
        EXPECT_EQ(N(args.projectFile), c.projectFile) << line;
    }
}
