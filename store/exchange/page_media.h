// What the page and KML writers ask of the photo library and the map pane about the files
// attached to a POI (file definitions, kind 3). Those subsystems implement it and hand it in;
// without it no attached file is written.
#pragma once

#include <cstdint>

class quvoWStr_C;
struct wivTagDef_C;

class wivPageMedia_A {
  public:
    virtual ~wivPageMedia_A() = default;
    // The kind of the file: 5 a photo, 7 a video.
    virtual uint8_t FileObj_GetKind(const wivTagDef_C* file) const = 0;
    // The file's name as stored with it.
    virtual const char16_t* FileObj_GetFileName(const wivTagDef_C* file) const = 0;
    // The file's title; may be empty.
    virtual const char16_t* FileObj_GetTitle(const wivTagDef_C* file) const = 0;
    // Replaces entry with the file's page entry "{'id':..,...}" for the folder and the page mode;
    // every text in it escaped for a quoted string inside the page's script.
    virtual void PhotoObj_BuildHtmlEntry(const wivTagDef_C* file, quvoWStr_C& entry,
                                         const char16_t* folder, int mode) const = 0;
};
