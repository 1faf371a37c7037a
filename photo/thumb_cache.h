// The thumbnail strip's pictures: one per photo, keyed by the photo's own file and decoded,
// scaled, from the file it shows (so that a turned copy shows turned). A photo that cannot be
// read gets an empty picture, kept like any other so that its file is not tried on every paint.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/image_kit.h"

class CPhoto;

class ThumbCache {
  public:
    // The photo's thumbnail for a strip of that height, made on first use; it keeps the size it
    // was made with until it is removed.
    const platform::RasterImage& Get(const CPhoto& photo, int stripHeight);
    void Remove(const CPhoto& photo);
    void Clear() { m_thumbs.clear(); }
    size_t Size() const { return m_thumbs.size(); }

  private:
    std::unordered_map<std::u16string, platform::RasterImage> m_thumbs;
};
