// The media player's pages, their files and their reports, without a browser: the reports as a
// table of texts, the page files byte for byte, and the page scripts run by node against a
// stand-in player (tests/photo/media_page_harness.js).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "photo/media_player_page_files.h"
#include "photo/media_player_pages.h"
#include "photo/media_player_reports.h"
#include "store/projects/project_manager.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

using testsupport::N;
using testsupport::U;

// Covers the media player in three stages: reports sent by a page reach an owner as calls, page
// texts are written to numbered files, and the pages' scripts run under node. RecordingOwner keeps
// the calls in order as plain texts, so a test can compare a whole sequence at once. RunPage
// writes a page with the real page writer, runs the harness on it and sorts the output by run. The
// report texts the page sends have the same form as those fed to DispatchPageCmd.
class RecordingOwner : public MediaPlayerOwner_A {
  public:
    void SetMediaInfo(const std::u16string& size, const std::u16string& duration) override {
        // The brackets keep an empty size or duration visible and show which of the two it was.
        calls.push_back("info[" + N(size) + "][" + N(duration) + "]");
    }
    void OnPlay() override { calls.push_back("play"); }
    void OnStop() override { calls.push_back("stop"); }
    void OnPause() override { calls.push_back("pause"); }

    std::vector<std::string> calls;
};

TEST(MediaPlayerReports, EachReportReachesTheOwner) {
    struct Case {
        std::u16string text;
        bool taken;
        std::vector<std::string> calls;
    };
    // Tokens are split at #, and a run of # counts as one separator, also at the start. So
    // cmd#updateMediaInfo##00:02 has three tokens where exactly four are needed. The play, pause
    // and stop events ignore further tokens. Names must match in case, and a text that is not
    // taken must cause no call.
    const Case cases[] = {
        {u"cmd#updateMediaInfo#640 x 480#00:12", true, {"info[640 x 480][00:12]"}},
        // A sound file has no size: three tokens are left, and nothing is set.
        {u"cmd#updateMediaInfo##00:02", false, {}},
        {u"cmd#updateMediaInfo#640 x 480#00:12#more", false, {}},
        {u"cmd#ntPlayEvent#", true, {"play"}},
        {u"cmd#ntPauseEvent#", true, {"pause"}},
        {u"cmd#ntStopEvent#", true, {"stop"}},
        {u"##cmd##ntPlayEvent##x#y", true, {"play"}},
        {u"cmd#ntplayevent#", false, {}},
        {u"cmd#somethingElse#1#2", false, {}},
        {u"cmd", false, {}},
        {u"CMD#ntPlayEvent#", false, {}},
        {u"cmd:ntPlayEvent:", false, {}},
        {u"Done", false, {}},
        {u"", false, {}},
    };
    for (const Case& c : cases) {
        // A new owner for each case keeps the calls of one report out of the next comparison.
        RecordingOwner owner;
        const MediaPlayerReports reports(&owner);
        EXPECT_EQ(reports.DispatchPageCmd(c.text.data(), static_cast<int>(c.text.size())), c.taken)
            << N(c.text);
        EXPECT_EQ(owner.calls, c.calls) << N(c.text);
    }
}

TEST(MediaPlayerReports, WithoutAnOwnerReportsAreTakenAndDropped) {
    const MediaPlayerReports reports(nullptr);
    const std::u16string info = u"cmd#updateMediaInfo#1 x 1#00:01";
    // The result tells whether the report was understood, not whether someone listened, so it is
    // true with a null owner as well.
    EXPECT_TRUE(reports.DispatchPageCmd(info.data(), static_cast<int>(info.size())));
    const std::u16string play = u"cmd#ntPlayEvent";
    EXPECT_TRUE(reports.DispatchPageCmd(play.data(), static_cast<int>(play.size())));
}

// The page file's text after its mark; fails when the mark or the encoding is not right.
std::u16string ReadPage(const std::u16string& path) {
    const std::string bytes = testsupport::ReadBytes(N(path));
    EXPECT_GE(bytes.size(), 2u);
    // FF FE marks UTF-16 with the low byte first, the order the loop below relies on.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << N(path);
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::u16string text;
    // Starts behind the mark and joins two bytes to a unit, low byte first: FC 00 becomes 0x00FC.
    // The casts matter where char is signed: FC would otherwise be negative and set the upper bits
    // of the unit.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return text;
}

class MediaPageFilesTest : public testing::Test {
  protected:
    // The closing slash is needed, as the tests find a page at this text followed directly by its
    // name.
    std::u16string Folder() const { return U(dir.path() + "/"); }
    testsupport::TempFolder dir;
    // The writer keeps the running numbers. It is new for each test, so numbering starts at 0
    // again.
    MediaPlayerPageFiles files;
};

TEST_F(MediaPageFilesTest, EachKindTakesItsFiveNamesInTurn) {
    std::vector<std::string> names;
    // Six pages for five names: the last one has to come round to number 0.
    for (int i = 0; i < 6; ++i) {
        const std::u16string path =
            files.Write(MediaPageKind::kMedia, u"page " + U(std::to_string(i)), Folder());
        names.push_back(N(path.substr(Folder().size())));
        // The other two kinds write in the middle of the media sequence. They start at 0 and the
        // media pages go on with 2, which shows that the kinds count separately.
        if (i == 1) {
            names.push_back(
                N(files.Write(MediaPageKind::kInit, u"init", Folder()).substr(Folder().size())));
            names.push_back(
                N(files.Write(MediaPageKind::kQuickTime, u"qt", Folder()).substr(Folder().size())));
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MediaPlayerTemp0.htm", "MediaPlayerTemp1.htm",
                                               "mediaPlayerInit0.htm", "QuickTimePlayerTemp0.htm",
                                               "MediaPlayerTemp2.htm", "MediaPlayerTemp3.htm",
                                               "MediaPlayerTemp4.htm", "MediaPlayerTemp0.htm"}));
    // The sixth page took the first name's place.
    EXPECT_EQ(ReadPage(Folder() + u"MediaPlayerTemp0.htm"), u"page 5");
}

TEST_F(MediaPageFilesTest, PagesAreUtf16WithTheirMarkAndPlainLineFeeds) {
    // Holds a letter outside ASCII, a character that needs two UTF-16 units, and line feeds at the
    // end.
    const std::u16string text = u"<p>\u00FCber \U0001F3A5</p>\n\n";
    const std::u16string path = files.Write(MediaPageKind::kInit, text, Folder());
    ASSERT_FALSE(path.empty());
    // U+1F3A5 is the pair D83C DFA5, stored as 3C D8 A5 DF. A line feed stays 0A 00, with no
    // carriage return before it.
    static const char kBytes[] =
        "\xFF\xFE<\0p\0>\0\xFC\0"
        "b\0e\0r\0 \0\x3C\xD8\xA5\xDF<\0/\0p\0>\0\n\0\n\0";
    // The length is passed because the bytes contain zeros: a string made from the pointer alone
    // would end at the first one. The 1 taken off is the literal's own terminator.
    EXPECT_EQ(testsupport::ReadBytes(N(path)), std::string(kBytes, sizeof kBytes - 1));
}

TEST_F(MediaPageFilesTest, APageThatCannotBeWrittenGivesNoPathAndUsesUpItsNumber) {
    // A folder in the place of the first name: nothing can be written there.
    ASSERT_EQ(mkdir((dir.path() + "/MediaPlayerTemp0.htm").c_str(), 0700), 0);
    EXPECT_EQ(files.Write(MediaPageKind::kMedia, u"a", Folder()), u"");
    // The failed write has used number 0, so this page gets 1.
    EXPECT_EQ(files.Write(MediaPageKind::kMedia, u"b", Folder()),
              Folder() + u"MediaPlayerTemp1.htm");
    // An empty folder is refused too and uses up number 2, which is why the next page is number 3.
    EXPECT_EQ(files.Write(MediaPageKind::kMedia, u"c", u""), u"");
    EXPECT_EQ(files.Write(MediaPageKind::kMedia, u"d", Folder()),
              Folder() + u"MediaPlayerTemp3.htm");
}

TEST(MediaPlayerPageFolder, IsTheWorkspacesSportFolderMadeWhenMissing) {
    testsupport::TempFolder dir;
    // The manager is one shared object, so the workspace paths set here stay in force after the
    // test.
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const std::string workspace = dir.File("Fyndel_Workspace");
    ASSERT_EQ(manager.SetWorkspacePath(U(workspace)), 0);
    // The call itself makes the folder; the stat below must therefore come after it.
    EXPECT_EQ(MediaPlayerPageFolder(), U(workspace + "/db.v2/"));
    struct stat st {};
    EXPECT_EQ(stat((workspace + "/db.v2").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // Once the sport log has made its folder the workspace, that folder is the one.
    ASSERT_EQ(manager.SetWorkspacePath(U(workspace + "/db.v2")), 0);
    EXPECT_EQ(MediaPlayerPageFolder(), U(workspace + "/db.v2/"));

    // A file in the folder's place: no folder, so no page is written anywhere else.
    const std::string other = dir.File("Other");
    ASSERT_EQ(manager.SetWorkspacePath(U(other)), 0);
    ASSERT_TRUE(testsupport::WriteBytes(other + "/db.v2", "x"));
    // The empty result fits the page writer, which gives no path for an empty folder.
    EXPECT_EQ(MediaPlayerPageFolder(), u"");
}

// The page texts against the pages kept in tests/fixtures/media_player (as UTF-8).
TEST(MediaPlayerPages, TheThreePages) {
    // GTS_SOURCE_DIR must be set in the environment, since a string cannot be made from a null
    // pointer.
    const std::string fixtures =
        std::string(std::getenv("GTS_SOURCE_DIR")) + "/tests/fixtures/media_player/";
    // Clip paths and message are part of the kept pages, so a change here needs the same change in
    // the fixtures.
    const std::u16string clip = u"/home/ann/Clips/Trip 1.wav";
    const std::u16string cannotPlay = u"This media file cannot be played here.";
    EXPECT_EQ(N(MediaPlayerInitPage()), testsupport::ReadBytes(fixtures + "mediaPlayerInit.htm"));
    EXPECT_EQ(N(MediaPlayerPage(clip, cannotPlay)),
              testsupport::ReadBytes(fixtures + "MediaPlayerTemp.htm"));
    EXPECT_EQ(N(QuickTimePlayerPage(u"/home/ann/Clips/Trip 1.mp4", cannotPlay)),
              testsupport::ReadBytes(fixtures + "QuickTimePlayerTemp.htm"));
}

// What node saw of a page (media_page_harness.js) in one run: the player's address and the path
// it stands for, the full-screen requests, what is shown, and the texts the page sent.
struct PageRun {
    std::string src;
    std::string path;
    std::string fullScreen;
    std::string shown;
    std::vector<std::string> sent;
};

// Each run is a fresh load of the page followed by the steps given (a JSON list).
std::vector<PageRun> RunPage(const std::u16string& page, const std::vector<std::string>& runs) {
    testsupport::TempFolder dir;
    MediaPlayerPageFiles files;
    // QuickTime pages are written as the media kind as well. Folder and writer are new for each
    // call, so names cannot clash.
    const std::u16string path = files.Write(MediaPageKind::kMedia, page, U(dir.path() + "/"));
    EXPECT_FALSE(path.empty());
    std::string steps = "[";
    // Joins the runs to one JSON list, with a comma before all but the first: [] and [x] become
    // [[],[x]].
    for (const std::string& run : runs) steps += (steps.size() > 1 ? "," : "") + run;
    steps += "]";
    const std::string harness =
        std::string(std::getenv("GTS_SOURCE_DIR")) + "/tests/photo/media_page_harness.js";
    std::string out;
    EXPECT_EQ(testsupport::RunTool({"node", harness, N(path), steps}, &out), 0) << out;
    // One run is open from the start; a line of -- closes it and opens the next.
    std::vector<PageRun> seen(1);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        PageRun& run = seen.back();
        // Cuts at the first space only, so a value such as 640 x 480 keeps its own spaces. A line
        // without a space stays whole, because npos + 1 is 0.
        const std::string value = line.substr(line.find(' ') + 1);
        if (line == "--") {
            seen.emplace_back();
        } else if (line.rfind("src ", 0) == 0) {
            run.src = value;
        } else if (line.rfind("path ", 0) == 0) {
            run.path = value;
        } else if (line.rfind("fullScreen ", 0) == 0) {
            run.fullScreen = value;
        } else if (line.rfind("shown ", 0) == 0) {
            run.shown = value;
        } else {
            // Any line with another first word counts as sent, so unexpected output shows up in
            // the comparison of sent texts.
            run.sent.push_back(value);
        }
    }
    // The last -- has opened a run that nothing follows; it is dropped before counting.
    seen.pop_back();
    EXPECT_EQ(seen.size(), runs.size()) << out;
    // Callers index the result by run. Filling it up to the expected size keeps them in range when
    // the count above has already failed.
    seen.resize(runs.size());
    return seen;
}

TEST(MediaPlayerPages, TheMediaPageReportsWhatItsPlayerDoes) {
    struct Case {
        const char* what;
        std::string steps;
        std::vector<std::string> sent;
    };
    // The opening of a step list, deliberately cut off before the duration; each video case
    // supplies the value and the closing brackets.
    const std::string video = R"([{"set": {"videoWidth": 640, "videoHeight": 480, "duration": )";
    // Durations are rounded to whole seconds before they are split: 59.5 becomes 60 and shows as
    // 01:00, and 3725.5 becomes 3726, which is 01:02:06. Hours appear only when needed. Infinity
    // is given as a string because JSON has no such number, and its duration stays empty. The
    // pause at the end of a file is not reported, only the stop.
    const Case cases[] = {
        {"a video",
         video + R"(12.4, "readyState": 1}}, {"event": "loadedmetadata"}])",
         {"cmd#updateMediaInfo#640 x 480#00:12"}},
        {"a sound",
         R"([{"set": {"duration": 2}}, {"event": "loadedmetadata"}])",
         {"cmd#updateMediaInfo##00:02"}},
        {"an hour and more",
         video + R"(3725.5}}, {"event": "loadedmetadata"}])",
         {"cmd#updateMediaInfo#640 x 480#01:02:06"}},
        {"half a second up",
         video + R"(59.5}}, {"event": "loadedmetadata"}])",
         {"cmd#updateMediaInfo#640 x 480#01:00"}},
        {"an endless stream",
         video + R"("Infinity"}}, {"event": "loadedmetadata"}])",
         {"cmd#updateMediaInfo#640 x 480#"}},
        {"playing, pausing, playing to the end",
         R"([{"event": "playing"}, {"event": "pause"}, {"event": "playing"},
             {"set": {"ended": true}}, {"event": "pause"}, {"event": "ended"}])",
         {"cmd#ntPlayEvent#", "cmd#ntPauseEvent#", "cmd#ntPlayEvent#", "cmd#ntStopEvent#"}},
    };
    std::vector<std::string> runs;
    for (const Case& c : cases) runs.push_back(c.steps);
    // One call of node serves all cases, with the page loaded afresh for each, so no state passes
    // from one case to the next.
    const std::vector<PageRun> seen = RunPage(MediaPlayerPage(u"/c/a.wav", u"No."), runs);
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(seen[i].sent, cases[i].sent) << cases[i].what;
}

TEST(MediaPlayerPages, FullScreenOnlyWithAFileLoadedAndNotAtItsEnd) {
    struct Case {
        std::string steps;
        std::string requests;
    };
    // A request needs a readyState of at least 1, no error and a file not at its end. Each press
    // of F11 makes its own request, and other keys make none. The counts are compared as the text
    // the harness prints.
    const Case cases[] = {
        {R"([{"set": {"readyState": 1}}, {"key": "F11"}])", "1"},
        {R"([{"set": {"readyState": 4}}, {"key": "F11"}, {"key": "F11"}])", "2"},
        {R"([{"set": {"readyState": 1}}, {"key": "F"}, {"key": "Escape"}])", "0"},
        {R"([{"key": "F11"}])", "0"},
        {R"([{"set": {"readyState": 4, "ended": true}}, {"key": "F11"}])", "0"},
        {R"([{"set": {"readyState": 1, "error": {"code": 4}}}, {"key": "F11"}])", "0"},
    };
    std::vector<std::string> runs;
    for (const Case& c : cases) runs.push_back(c.steps);
    const std::vector<PageRun> seen = RunPage(MediaPlayerPage(u"/c/a.avi", u"No."), runs);
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(seen[i].fullScreen, cases[i].requests) << cases[i].steps;

    // The other page neither reports nor goes to full screen.
    const PageRun other = RunPage(QuickTimePlayerPage(u"/c/a.mp4", u"No."),
                                  {R"([{"set": {"readyState": 1, "videoWidth": 2,
                                      "videoHeight": 2, "duration": 1}},
                                      {"event": "loadedmetadata"}, {"event": "playing"},
                                      {"key": "F11"}])"})[0];
    // The steps given are ones that would bring a size report, a play report and a request from
    // the media page, so silence here is the page's own doing.
    EXPECT_EQ(other.fullScreen, "0");
    EXPECT_EQ(other.sent, std::vector<std::string>());
}

TEST(MediaPlayerPages, AFileThatCannotPlayShowsTheTextInstead) {
    for (const std::u16string& page : {MediaPlayerPage(u"/c/a.wmv", u"Cannot <b>play</b>"),
                                       QuickTimePlayerPage(u"/c/a.mov", u"Cannot <b>play</b>")}) {
        // The first run does nothing and shows the state after loading; the second differs only by
        // the error event, so the switch of what is shown comes from that event.
        const std::vector<PageRun> seen = RunPage(page, {"[]", R"([{"event": "error"}])"});
        EXPECT_EQ(seen[0].shown, "player");
        EXPECT_EQ(seen[1].shown, "cannotPlay");
        // The text is the page's text, not markup.
        EXPECT_NE(page.find(u">Cannot &lt;b&gt;play&lt;/b&gt;</div>"), std::u16string::npos);
    }
}

TEST(MediaPlayerPages, NoFileNameBreaksOutOfThePage) {
    // Each part of the name would do harm if copied as it is: quotes and the backslash in a script
    // string, the closing tag in the page, # by cutting the address short, and %41 by being
    // decoded to A.
    const std::u16string path =
        u"/tmp/a'</script><script>jsCmd.Call('cmd#ntPlayEvent#')</script>/"
        u"b\" #1 %41 \u00FCber 'x'; jsCmd.Call('cmd#ntStopEvent#'); '\\ \u65E5\u672C.wav";
    for (const std::u16string& page :
         {MediaPlayerPage(path, u"No."), QuickTimePlayerPage(path, u"No.")}) {
        // No steps are given, so anything sent could only come from script text in the file name.
        const PageRun run = RunPage(page, {"[]"})[0];
        // A proper file address of exactly that file, and the page sent nothing of its own.
        EXPECT_EQ(run.src.substr(0, 8), "file:///");
        EXPECT_EQ(run.src.find_first_of("'\"<> #\\"), std::string::npos) << run.src;
        // The address must lead back to the exact name, with %41 still three characters and the
        // non-ASCII letters intact.
        EXPECT_EQ(run.path, N(path));
        EXPECT_EQ(run.sent, std::vector<std::string>());
        EXPECT_EQ(page.find(u"</script><script>"), std::u16string::npos);
    }
}

}  // namespace
