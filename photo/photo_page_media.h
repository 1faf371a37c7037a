// What the store's page and KML writers ask of the attached files of a placemark, answered
// from the photo and media file records.
#pragma once

#include "store/exchange/page_media.h"

class PhotoPageMedia : public wivPageMedia_A {
  public:
    uint8_t FileObj_GetKind(const wivTagDef_C* file) const override;
    const char16_t* FileObj_GetFileName(const wivTagDef_C* file) const override;
    // The record's text: the user's comment.
    const char16_t* FileObj_GetTitle(const wivTagDef_C* file) const override;
    // "{'id':<id>,'thumb':'..','link':'..','title':'..'}" ('thumb' for photos only). Mode 2 (an
    // exported page) refers to "<folder>/t<id>.jpg" and "<folder>/p<id>.jpg", mode 3 (the
    // upload service's page) to the addresses the upload gave back (both empty unless all three
    // are there), any other mode to "<folder>/p<id>.jpg" and "<folder>/org<id>.jpg"; outside
    // mode 3 an empty folder makes the thumbnail the file's own path.
    void PhotoObj_BuildHtmlEntry(const wivTagDef_C* file, quvoWStr_C& entry, const char16_t* folder,
                                 int mode) const override;
};
