// The rules for the texts of destinations: which names a device can show, and how a tag text
// falls into tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The longest tag a tag text yields; a longer one is cut to this many characters.
constexpr size_t kMaxTagLength = 1023;

// True when no character of the text is U+0100 or above (an empty text is narrow): a device
// shows only such names.
bool IsNarrowText(std::u16string_view text);
// True when every character is a letter A to Z or a to z or the space (also for an empty text):
// a finder item's name.
bool IsLettersOrSpace(std::u16string_view text);

// The number as "%d" writes it.
std::u16string DecimalText(int value);

// The tags of a tag text: words separated by blanks (spaces and tabs), or texts in double
// quotes, which may hold blanks (an unclosed quote runs to the end). Empty tokens are dropped,
// and a token is cut at kMaxTagLength characters.
std::vector<std::u16string> SplitTagText(std::u16string_view text);
