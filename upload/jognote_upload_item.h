// One track on its way to the JogNote training diary as a workout: the track and the six texts
// the workout request is made of.
#pragma once

#include <string>

struct wivLine_C;

struct CUploadJogNoteItem {
    // Not owned.
    wivLine_C* track = nullptr;
    // "jog", "walk" or "bike".
    std::u16string sportType;
    // "yyyy-mm-dd" in the display time zone.
    std::u16string date;
    // Whole metres and whole seconds, decimal.
    std::u16string metres;
    std::u16string seconds;
    // Sent only when not empty.
    std::u16string diary;
    // A JSON array of route points; sent only when not empty.
    std::u16string route;
};
