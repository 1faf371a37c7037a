// The pieces that the map pages of the program write alike: option values and icons, the
// script-safe option text, the marker and line records, script tags, the body, and the
// numbered page files.
#pragma once

#include <atomic>
#include <string>

#include "store/records/store_db.h"

class quvoJsonValue_C;
class quvoWTextBuf_C;
class wivPageMedia_A;

// Appends the text; false when the buffer could not grow.
bool MapPage_Append(quvoWTextBuf_C& page, const char16_t* text);
bool MapPage_Append(quvoWTextBuf_C& page, const std::u16string& text);

// New option values for an option object to own.
quvoJsonValue_C* MapPage_Bool(bool value);
quvoJsonValue_C* MapPage_Int(int value);
quvoJsonValue_C* MapPage_Double(double value);
quvoJsonValue_C* MapPage_Text(const char16_t* text);
// Fills an icon object of the page: its picture (relPath and fileName in the web folder), size
// and anchor point.
void MapPage_SetIcon(quvoJsonValue_C& icon, const char16_t* relPath, const char16_t* fileName,
                     int width, int height, int anchorX, int anchorY);
// A new icon object with a picture of "web/js/imgctrl/images/".
quvoJsonValue_C* MapPage_NewIcon(const char16_t* fileName, int width, int height, int anchorX,
                                 int anchorY);
// The value's JSON text (strings quoted) for a script block: the writer leaves '<' as it is, so
// it is written as \u003C, and no setting can end the block with "</script>".
std::u16string MapPage_ScriptJson(const quvoJsonValue_C& value);

// The marker records of the list's placemarks (objects of other kinds are skipped), separated
// by ", \n"; false when the buffer could not grow.
bool MapPage_AppendMarkers(quvoWTextBuf_C& page, const wivObjList& objects,
                           const char16_t* photoFolder, bool chinaMap, const wivPageMedia_A* media);
// The line records (plain path form) of the list's lines, separated by ", \n".
bool MapPage_AppendLines(quvoWTextBuf_C& page, const wivObjList& objects, bool chinaMap);

// From the start of the page to the map library: the viewport and compatibility tags (the
// latter closed with " />" when closedMeta, else ">"), the empty style block, the light box's
// style sheet and the map library's script, all under base.
bool MapPage_AppendHeadStart(quvoWTextBuf_C& page, const std::u16string& base, bool closedMeta);
// "<script type='text/javascript' src='" + base + file + "'></script> \n"
bool MapPage_AppendScript(quvoWTextBuf_C& page, const std::u16string& base,
                          const std::u16string& file);
// From the end of the head to the end of the page: the map element, the hidden command form
// and the call of initLayout.
bool MapPage_AppendBody(quvoWTextBuf_C& page);

// The folder (ending in '/') followed by the prefix, the counter's number and ".htm"; the
// counter then moves on, from 4 back to 0, so that five names are used in turn.
std::u16string MapPage_NextFile(std::atomic<int>& counter, const std::u16string& folder,
                                const char16_t* prefix);
