/*
 * Builds the player's pages by joining fixed pieces of HTML and script with the two texts that
 * vary, the media address and the message for a file that cannot play. Each varying text is
 * escaped for the place it lands in. The media page and the mov and mp4 page share one builder and
 * differ only in the reporting script, while the empty page has a player without a source.
 */
#include "photo/media_player_pages.h"

#include "base/markup_escapes.h"
#include "webmap/file_url.h"

namespace {

// Leaves the body open; the page's own elements follow and kTail closes it.
const char16_t kHead[] =
    u"<html>\n"
    u"<head>\n"
    u"<style type='text/css'>\t\n"
    u"\thtml, body {\t\t\t\n"
    u"\t\toverflow: hidden;\t\n"
    u"\t\tmargin: 0;\t\t\t\n"
    u"\t\tpadding: 0;\t\t\t\n"
    u"\t\twidth: 100%;\t\t\n"
    u"\t\theight: 100%;\t\t\n"
    u"\t}\t\t\t\t\t\t\n"
    u"</style>\t\t\t\t\t\n"
    u"</head>\n"
    u"<body>\n";

// Begins by closing a script, so a page must still have its script element open when this is
// added.
const char16_t kTail[] =
    u"</script>\t\t\t\t\t\t\t\t\n"
    u"</body>\n"
    u"</html>\n";

// The player fills the page and keeps the picture's proportions; a sound file shows its
// controls only.
const char16_t kPlayerStyle[] =
    u"style='display: block; width: 100%; height: 100%; background: black;'";

// Needs the script variable Player, so it goes in after the line that declares it.
const char16_t kNoContextMenu[] = u"Player.oncontextmenu = function () { return false; };\n";

// What the media page adds: its reports and the full-screen request.
const char16_t kReportScript[] =
    u"function InvokeCmd(cmdName, cmdArg) {\n"
    u"\tjsCmd.Call('cmd#' + cmdName + '#' + cmdArg);\n"
    u"}\n"
    u"function playStateChange(NewState) {\n"
    u"\tswitch (NewState) {\n"
    u"\tcase 1:\n"
    u"\t\tInvokeCmd('ntStopEvent', '');\n"
    u"\t\tbreak;\n"
    u"\tcase 2:\n"
    u"\t\tInvokeCmd('ntPauseEvent', '');\n"
    u"\t\tbreak;\n"
    u"\tcase 3:\n"
    u"\t\tInvokeCmd('ntPlayEvent', '');\n"
    u"\t\tbreak;\n"
    u"\t}\n"
    u"}\n"
    u"function TwoDigits(n) {\n"
    u"\treturn (n < 10 ? '0' : '') + n;\n"
    u"}\n"
    u"function DurationString(seconds) {\n"
    u"\tif (!isFinite(seconds)) return '';\n"
    u"\tvar s = Math.round(seconds);\n"
    u"\tvar text = TwoDigits(Math.floor(s / 60) % 60) + ':' + TwoDigits(s % 60);\n"
    u"\treturn s >= 3600 ? TwoDigits(Math.floor(s / 3600)) + ':' + text : text;\n"
    u"}\n"
    u"function ntUpdateMediaInfo() {\n"
    u"\tvar mediaSize = '';\n"
    u"\tif (Player.videoWidth != 0 && Player.videoHeight != 0)\n"
    u"\t\tmediaSize = Player.videoWidth + ' x ' + Player.videoHeight;\n"
    u"\tInvokeCmd('updateMediaInfo', mediaSize + '#' + DurationString(Player.duration));\n"
    u"}\n"
    u"function SetFullScreen() {\n"
    u"\tif (Player.readyState > 0 && !Player.error && !Player.ended)\n"
    u"\t\tPlayer.requestFullscreen().catch(function () {});\n"
    u"}\n"
    u"Player.addEventListener('loadedmetadata', ntUpdateMediaInfo);\n"
    u"Player.addEventListener('playing', function () { playStateChange(3); });\n"
    u"Player.addEventListener('pause', function () { if (!Player.ended) playStateChange(2); });\n"
    u"Player.addEventListener('ended', function () { playStateChange(1); });\n";

// A page that plays the file: the player with its controls, the text shown when it cannot, and
// the script that connects them, with the reports when asked for.
std::u16string PlayingPage(const std::u16string& mediaPath, const std::u16string& cannotPlay,
                           bool reports) {
    std::u16string page = kHead;
    page += u"<video ID='Player' controls preload='auto' ";
    page += kPlayerStyle;
    page += u"></video>\n<div ID='CannotPlay' hidden style='padding: 1em; font: 10pt sans-serif;'>";
    // The message stands in the markup, so characters such as < and & must be escaped to show as
    // text.
    quvoEscapeXmlText(page, cannotPlay.c_str());
    page += u"</div>\n<script>\n";
    page += u"var Player = document.getElementById('Player');\n";
    page += kNoContextMenu;
    // An error hides the player and uncovers the message, which starts out hidden.
    page +=
        u"Player.addEventListener('error', function () {\n"
        u"\tPlayer.style.display = 'none';\n"
        u"\tdocument.getElementById('CannotPlay').hidden = false;\n"
        u"});\n";
    if (reports) {
        // In this script states 1, 2 and 3 mean stopped, paused and playing. A browser also fires
        // pause when a file reaches its end, so the pause listener checks Player.ended and only
        // the stop is reported. DurationString turns 75 seconds into "01:15" and 3725 into
        // "01:02:05"; a length that is not finite gives an empty text.
        page += kReportScript;
        // The key handler calls SetFullScreen from the report script, so the two go in together.
        page += u"document.addEventListener('keydown', function (e) { if (e.key == '";
        page += kFullScreenKey;
        page += u"') SetFullScreen(); });\n";
    }
    // The source is set last, when the listeners are in place, so that neither an early error nor
    // the metadata event is missed.
    page += u"Player.src = '";
    // The address sits inside a quoted script string, so it is escaped for that and not for
    // markup.
    quvoEscapeScriptString(page, FileUrl(mediaPath).c_str());
    page += u"';\n";
    page += kTail;
    return page;
}

}  // namespace

std::u16string MediaPlayerInitPage() {
    std::u16string page = kHead;
    // Without controls or a source there is nothing to operate, and no error listener is needed.
    page += u"<video ID='Player' ";
    page += kPlayerStyle;
    page += u"></video>\n<script>\n";
    page += u"var Player = document.getElementById('Player');\n";
    page += kNoContextMenu;
    page += kTail;
    return page;
}

std::u16string MediaPlayerPage(const std::u16string& mediaPath, const std::u16string& cannotPlay) {
    return PlayingPage(mediaPath, cannotPlay, true);
}

std::u16string QuickTimePlayerPage(const std::u16string& mediaPath,
                                   const std::u16string& cannotPlay) {
    // Leaving out the reports also leaves out the full-screen key, which is added in the same
    // branch.
    return PlayingPage(mediaPath, cannotPlay, false);
}
