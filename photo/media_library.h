// What the media pane asks of the photo library: its media files in time order, the one that
// is current, and removing one. The program's photo library answers it.
#pragma once

#include <cstdint>

class CMediaFile;

class MediaLibrary_A {
  public:
    virtual ~MediaLibrary_A() = default;

    virtual int32_t GetMediaCount() const = 0;
    // The earliest media file; the others follow along CMediaFile::GetNext. Null when none.
    virtual CMediaFile* GetFirstMedia() = 0;
    virtual CMediaFile* GetCurMedia() const = 0;
    virtual void SetCurMedia(CMediaFile* media) = 0;
    // Takes the file out of the library and deletes it with its file record; announces nothing.
    virtual void RemoveMedia(CMediaFile* media) = 0;
};
