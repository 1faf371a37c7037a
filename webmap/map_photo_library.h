// What the map pages need of the photo library, which lives above the web map and hands itself
// in: how many photos there are, the current photo or media file and what it is bound to, a
// photo's file, the folder of the copies the pages show, and the page entries of the files
// attached to a placemark.
#pragma once

#include <string>

class CMediaFile;
class CPhoto;
class wivObject_C;
class wivPageMedia_A;

class MapPhotoLibrary_A {
  public:
    virtual ~MapPhotoLibrary_A() = default;
    virtual int GetPhotoCount() const = 0;
    // Null when there is none.
    virtual CPhoto* GetCurPhoto() const = 0;
    virtual CMediaFile* GetCurMedia() const = 0;
    // The project object the photo or media file is bound to; null when it is bound to none.
    virtual wivObject_C* GetBoundObject(const CPhoto* photo) const = 0;
    virtual wivObject_C* GetBoundObject(const CMediaFile* media) const = 0;
    // The photo's own file, and its file name (title and extension).
    virtual std::u16string GetFilePath(const CPhoto* photo) const = 0;
    virtual std::u16string GetFileName(const CPhoto* photo) const = 0;
    // The folder of the copies that pages show.
    virtual std::u16string GetTempFolder() const = 0;
    // Null: no attached file goes onto a page.
    virtual const wivPageMedia_A* GetPageMedia() const = 0;
};
