// The three pages of the media player, as whole texts.
//
// - The empty page: an idle player.
// - The media page: a player that loads the media file paused at its start, reports to the
//   program with jsCmd.Call texts "cmd#<name>#<argument>" and can go to full screen:
//     updateMediaInfo  "<width> x <height>#<duration>", once the file's picture size and length
//                      are known; the size is empty for a file without a picture, the duration
//                      "mm:ss", or "hh:mm:ss" from an hour on, empty when the length is unknown
//     ntPlayEvent, ntPauseEvent, ntStopEvent  (empty argument) when playing starts, pauses, or
//                      stops at the end
//   Its function SetFullScreen shows the player on the whole screen when a file is loaded and
//   playing or paused. The browser lets a page do that only while it handles the user's input,
//   so the page calls it on a press of F11 (kFullScreenKey), which is how the program asks.
// - The page for mov and mp4 files: the same player, without reports and without full screen.
//
// The media file comes in as a file address that no file name can break out of. A file the
// browser cannot play (a kind it does not decode, a file gone from the disk) shows the text
// cannotPlay in place of the player.
#pragma once

#include <string>

// The key the media page goes to full screen on, by its name in the page's key events.
constexpr const char16_t* kFullScreenKey = u"F11";

std::u16string MediaPlayerInitPage();
std::u16string MediaPlayerPage(const std::u16string& mediaPath, const std::u16string& cannotPlay);
std::u16string QuickTimePlayerPage(const std::u16string& mediaPath,
                                   const std::u16string& cannotPlay);
