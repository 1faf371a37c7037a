/*
 * Looks a photo's thumbnail up by its own path and, on a miss, decodes it at strip size and keeps
 * it. The returned reference holds until that photo is removed or the cache is cleared.
 */
#include "photo/thumb_cache.h"

#include "photo/photo.h"
#include "photo/thumb_strip_layout.h"

const platform::RasterImage& ThumbCache::Get(const CPhoto& photo, int stripHeight) {
    const auto found = m_thumbs.find(photo.GetOrgPath());
    if (found != m_thumbs.end()) return found->second;
    // The entry is made before any reading, so each failure below leaves an empty picture in the
    // cache.
    platform::RasterImage& thumb = m_thumbs[photo.GetOrgPath()];
    platform::ImageKit* kit = platform::GetImageKit();
    int imageWidth = 0, imageHeight = 0, width = 0, height = 0;
    if (kit && kit->ReadSize(photo.GetPath(), &imageWidth, &imageHeight)) {
        ThumbStripLayout::ThumbnailSize(stripHeight, imageWidth, imageHeight, &width, &height);
        if (width > 0 && height > 0 && !kit->LoadScaled(photo.GetPath(), width, height, &thumb))
            thumb = platform::RasterImage();
    }
    return thumb;
}

void ThumbCache::Remove(const CPhoto& photo) {
    m_thumbs.erase(photo.GetOrgPath());
}
