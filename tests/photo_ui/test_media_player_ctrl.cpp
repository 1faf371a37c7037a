// The media player with real pages in Qt WebEngine: what it loads, what its pages report, and
// what it shows for files it cannot play.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QStringList>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "photo/media_file.h"
#include "photo/ui/media_player_html_ctrl.h"
#include "platform/utf16.h"
#include "tests/photo_ui/media_fixtures.h"

namespace {

using mediatest::Eval;
using mediatest::kWaitMs;
using mediatest::PageName;
using mediatest::ShowsCannotPlay;
using testsupport::WaitFor;

// Keeps each callback as one string in the order it came, so a test compares the whole sequence
// with a single QStringList and an extra or missing call shows up as well. A report of 160 x 120
// and 00:02 becomes "info 160 x 120|00:02".
class RecordingOwner : public MediaPlayerOwner_A {
  public:
    void SetMediaInfo(const std::u16string& size, const std::u16string& duration) override {
        calls << QString::fromStdU16String(u"info " + size + u"|" + duration);
    }
    void OnPlay() override { calls << "play"; }
    void OnStop() override { calls << "stop"; }
    void OnPause() override { calls << "pause"; }
    QStringList calls;
};

class MediaPlayerTest : public mediatest::MediaUiTest {
  protected:
    void SetUp() override {
        MediaUiTest::SetUp();
        player.resize(320, 240);
        player.show();
        QObject::connect(&player, &CWebBrowser2::pageCommand, &player,
                         [this](const QString& text) { texts << text; });
    }
    // Takes a UTF-8 path and makes just the record, not the file, so a test can write the file
    // before and delete it after.
    std::unique_ptr<CMediaFile> Media(const std::string& path) {
        return std::make_unique<CMediaFile>(platform::FromUtf8(path), 0, 0, nullptr, nullptr);
    }
    // Looks through all the texts gathered so far, so an equal text from an earlier load ends the
    // wait at once. A test that expects the same text twice has to clear texts in between.
    bool WaitForText(const QString& text) {
        return WaitFor([&] { return texts.contains(text); }, kWaitMs);
    }

    RecordingOwner owner;
    // Declared after owner, whose address it keeps, and so destroyed before it.
    CMediaPlayerHtmlCtrl player{&owner};
    mediatest::PageLoads loads{player};
    // Every text the pages sent, reports or not.
    QStringList texts;
};

TEST_F(MediaPlayerTest, AGeneratedWavPlaysAndItsReportsReachTheOwner) {
    mediatest::WriteWav(File("tone.wav"), 2.0);
    const auto wav = Media(File("tone.wav"));
    player.ShowMedia(*wav);
    ASSERT_TRUE(WaitForText("cmd#updateMediaInfo##00:02"));
    // A sound has no picture: its report is three tokens, which set nothing.
    EXPECT_TRUE(owner.calls.isEmpty()) << owner.calls.join(',').toStdString();
    EXPECT_TRUE(PageName(player).startsWith("MediaPlayerTemp"));
    EXPECT_EQ(player.GetLoadedMediaPath(), wav->GetPath());

    // The user starts it; it plays to its end.
    ASSERT_NO_FATAL_FAILURE(mediatest::GiveUserActivation(player));
    // Starting at 1.5 of 2.0 seconds leaves half a second to play. The closing "true" gives the
    // script a plain result in place of the promise that play() returns.
    Eval(player, "Player.currentTime = 1.5; Player.play(); true");
    ASSERT_TRUE(WaitFor([&] { return owner.calls.contains("stop"); }, kWaitMs))
        << texts.join(' ').toStdString();
    // No "pause" may stand between the two, although a media element also fires its own pause
    // event on reaching its end.
    EXPECT_EQ(owner.calls, (QStringList{"play", "stop"}));
}

TEST_F(MediaPlayerTest, TheSameFileLoadsOnceAndAgainAfterTheEmptyPage) {
    mediatest::WriteWav(File("tone.wav"), 1.0);
    const auto wav = Media(File("tone.wav"));
    player.ShowMedia(*wav);
    ASSERT_TRUE(WaitForText("cmd#updateMediaInfo##00:01"));
    const QString first = PageName(player);
    // The page files are compared before and after a call to tell whether ShowMedia wrote a new
    // page. The checks follow the calls without a wait, so they count on the page being written
    // before ShowMedia returns.
    const std::vector<std::string> written = PageFiles();

    player.ShowMedia(*wav);
    EXPECT_EQ(PageFiles(), written);

    // The empty page clears the loaded path, so the same file no longer counts as loaded and the
    // next ShowMedia has to write a page again.
    player.ShowInitPage();
    EXPECT_TRUE(player.GetLoadedMediaPath().empty());
    ASSERT_TRUE(loads.WaitFor("mediaPlayerInit")) << loads.Log();
    // The second load sends the same text as the first; left in the list, the old one would
    // satisfy the wait below before the new page had reported.
    texts.clear();
    player.ShowMedia(*wav);
    EXPECT_NE(PageFiles(), written);
    ASSERT_TRUE(WaitForText("cmd#updateMediaInfo##00:01"));
    EXPECT_TRUE(PageName(player).startsWith("MediaPlayerTemp"));
    EXPECT_NE(PageName(player), first);
}

TEST_F(MediaPlayerTest, AFileNamedToBreakThePageStillPlaysAndRunsNothing) {
    // The slashes of the closing script tags split this name, so it makes three nested folders:
    // "a'<", "script><script>window.hacked=1;<" and "script>".
    const std::string folder = File("a'</script><script>window.hacked=1;</script>");
    std::filesystem::create_directories(folder);
    // The name mixes quotes, a "#" that would start a URL fragment and a "%41" that would decode
    // to "A". The literal is split after \xBC because the "be" of "ber" are hex digits and would
    // be read as part of the escape.
    const std::string path = folder +
                             "/b\" #1 %41 \xC3\xBC"
                             "ber'; window.hacked=2; '.wav";
    mediatest::WriteWav(path, 1.0);
    const auto wav = Media(path);
    player.ShowMedia(*wav);
    ASSERT_TRUE(WaitForText("cmd#updateMediaInfo##00:01"));
    EXPECT_EQ(Eval(player, "typeof window.hacked").toString(), "undefined");
    // Decoding once must give back the exact path: "%41" survives only if its percent sign was
    // itself escaped as "%25".
    EXPECT_EQ(Eval(player, "decodeURIComponent(Player.currentSrc)").toString(),
              QString::fromStdString("file://" + path));
    EXPECT_EQ(texts, QStringList{"cmd#updateMediaInfo##00:01"});
}

// A small file of each kind the browser does not decode, its content as such files begin.
struct Unplayable {
    const char* name;
    std::string content;
};

TEST_F(MediaPlayerTest, FilesTheBrowserCannotPlayShowThePlainText) {
    mediatest::WriteWav(File("tone.wav"), 1.0);
    // The explicit length keeps the zero bytes; without it the string would end after ten bytes,
    // at the first zero. The two literals below need theirs for the same reason.
    const std::string asf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    const std::string avi = std::string(
                                "RIFF\x24\x00\x00\x00"
                                "AVI LIST",
                                16) +
                            std::string(28, '\0');
    const std::string midi(
        "MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x04\x00\xFF\x2F\x00", 26);
    // The three playlists name tone.wav, which does exist and can play, yet the list itself must
    // still give the plain text.
    const Unplayable kinds[] = {
        {"clip.wmv", asf + std::string(64, '\0')},
        {"song.wma", asf + std::string(64, '\0')},
        {"show.asf", asf + std::string(64, '\0')},
        {"clip.avi", avi},
        {"tune.mid", midi},
        {"list.m3u", "#EXTM3U\n" + File("tone.wav") + "\n"},
        {"list.asx",
         "<asx version=\"3.0\"><entry><ref href=\"" + File("tone.wav") + "\"/></entry></asx>\n"},
        {"list.wpl", "<?wpl version=\"1.0\"?><smil><body><seq><media src=\"" + File("tone.wav") +
                         "\"/></seq></body></smil>\n"},
    };
    for (const Unplayable& kind : kinds) {
        ASSERT_TRUE(testsupport::WriteBytes(File(kind.name), kind.content));
        const auto media = Media(File(kind.name));
        player.ShowMedia(*media);
        ASSERT_TRUE(loads.WaitFor("MediaPlayerTemp")) << kind.name;
        // Polled, since the browser may report the failure some time after the page has loaded.
        EXPECT_TRUE(WaitFor([&] { return ShowsCannotPlay(player, File(kind.name)); }, kWaitMs))
            << kind.name;
    }
    EXPECT_EQ(Eval(player, "document.getElementById('CannotPlay').textContent").toString(),
              "This media file cannot be played here.");
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();

    // A file gone from the disk says the same; so does the other player's page.
    for (const char* name : {"gone.wav", "gone.mp4"}) {
        mediatest::WriteWav(File(name), 1.0);
        // The record is made while the file still exists, so the file vanishes between choosing
        // and showing. The WAV bytes inside gone.mp4 don't matter, as they are deleted before any
        // page asks for them.
        const auto gone = Media(File(name));
        std::filesystem::remove(File(name));
        player.ShowMedia(*gone);
        ASSERT_TRUE(
            loads.WaitFor(gone->IsQuickTimeKind() ? "QuickTimePlayerTemp" : "MediaPlayerTemp"));
        EXPECT_TRUE(WaitFor([&] { return ShowsCannotPlay(player, File(name)); }, kWaitMs)) << name;
    }
}

TEST_F(MediaPlayerTest, APageThatCannotBeWrittenShowsTheEmptyPage) {
    mediatest::WriteWav(File("tone.wav"), 1.0);
    const auto wav = Media(File("tone.wav"));
    player.ShowMedia(*wav);
    ASSERT_TRUE(WaitForText("cmd#updateMediaInfo##00:01"));
    // Folders in the place of every media page name: no media page can be written now.
    for (int i = 0; i < 5; ++i) {
        // The page file may already exist, and a folder cannot be created over it, so it is
        // removed first.
        std::filesystem::remove(PageFolder() + "/MediaPlayerTemp" + std::to_string(i) + ".htm");
        std::filesystem::create_directory(PageFolder() + "/MediaPlayerTemp" + std::to_string(i) +
                                          ".htm");
    }
    mediatest::WriteWav(File("other.wav"), 1.0);
    // A second file is needed, because tone.wav counts as loaded and would not be written again.
    const auto other = Media(File("other.wav"));
    player.ShowMedia(*other);
    ASSERT_TRUE(loads.WaitFor("mediaPlayerInit"));
    EXPECT_TRUE(player.GetLoadedMediaPath().empty());
    // Once pages can be written again, the file is shown.
    for (int i = 0; i < 5; ++i)
        std::filesystem::remove(PageFolder() + "/MediaPlayerTemp" + std::to_string(i) + ".htm");
    // The same record as in the failed attempt: had its path been kept as loaded, this call would
    // do nothing.
    player.ShowMedia(*other);
    ASSERT_TRUE(loads.WaitFor("MediaPlayerTemp"));
}

TEST_F(MediaPlayerTest, TheMediaPageGoesToFullScreenAndBack) {
    mediatest::MakeVideo(File("clip.mpg"), 160, 120);
    const auto video = Media(File("clip.mpg"));
    player.ShowMedia(*video);
    // With a picture size the report has four tokens, and so it reaches the owner, unlike that of
    // a sound.
    ASSERT_TRUE(WaitForText("cmd#updateMediaInfo#160 x 120#00:02"));
    EXPECT_EQ(owner.calls, QStringList{"info 160 x 120|00:02"});

    player.SetFullScreen();
    ASSERT_TRUE(WaitFor([&] { return player.IsFullScreen(); }, kWaitMs));
    EXPECT_EQ(
        Eval(player, "document.fullscreenElement && document.fullscreenElement.id").toString(),
        "Player");
    // The view is looked up through its page each time, as it moves to a window of its own for
    // full screen and back again afterwards.
    QWidget* window = QWebEngineView::forPage(player.GetDocument())->window();
    EXPECT_NE(window, player.window());
    EXPECT_TRUE(window->isFullScreen());

    // Escape leaves full screen; the view is back in the player.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !player.IsFullScreen(); }, kWaitMs));
    EXPECT_EQ(QWebEngineView::forPage(player.GetDocument())->window(), player.window());
    // The page may learn of the change later than the player's own flag, so this is polled too.
    EXPECT_TRUE(WaitFor(
        [&] { return Eval(player, "document.fullscreenElement === null").toBool(); }, kWaitMs));
}

}  // namespace
