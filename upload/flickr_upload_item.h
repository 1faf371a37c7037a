// One photo queued for a photo-service upload, with what goes along with it.
#pragma once

#include <string>

class CPhoto;

struct CUploadPhotoItem {
    CPhoto* photo = nullptr;  // not owned
    std::u16string title;
    std::u16string description;
    std::u16string tags;  // as typed, one text
    bool isPublic = false;
    bool isFriend = false;
    bool isFamily = false;
    // Degrees; 0 in either means the photo goes without a position.
    double latitude = 0;
    double longitude = 0;
};
