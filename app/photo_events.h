// The photo library's events on the program bus. The library lives above the shell and the web
// map, which fire and hear these too: its photos and media files are opaque here.
#pragma once

#include <cstdint>

#include "store/projects/program_events.h"

class CMediaFile;
class CPhoto;

enum PhotoChangeOp : int32_t {
    // Sent without saying what changed: the project document then makes sure a map is shown;
    // listeners that tell the operations apart do nothing.
    kPhotoChangeUnstated = -1,
    kPhotosAdded = 0,      // added or attached
    kPhotosRemoved = 1,    // removed, detached, or the current photo changed
    kPhotoAltered = 2,     // the current photo was altered in place (rotated)
    kPhotosGeotagged = 3,  // positions were written into the photo files
};

struct EvtPhotoChange {
    static constexpr int32_t kCode = kEvtPhotoChange;
    PhotoChangeOp operation;
};

// A photo was chosen (may be null); listeners show the object it is bound to.
struct EvtPhotoSelect {
    static constexpr int32_t kCode = kEvtPhotoSelect;
    CPhoto* photo;
};

enum MediaChangeOp : int32_t {
    kMediaAdded = 0,
    kMediaRemoved = 1,
};

struct EvtMediaChange {
    static constexpr int32_t kCode = kEvtMediaChange;
    MediaChangeOp operation;
};

// A media file was chosen; null when the choice was dropped (the photo times were shifted),
// which the media panes leave as it is.
struct EvtMediaSelect {
    static constexpr int32_t kCode = kEvtMediaSelect;
    CMediaFile* media;
};

// Show the photo on the maps, or close the one shown (show false, no photo).
struct EvtPhotoShow {
    static constexpr int32_t kCode = kEvtPhotoShow;
    bool show;
    CPhoto* photo;
};
