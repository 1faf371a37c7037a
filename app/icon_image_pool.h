// IconPool: the icons of one icon manager as a list of equally sized images with a map from
// icon name to image index, for drawing placemarks and filling icon lists. Two images always
// come first: the default icon, drawn for a name without a readable image, and the route icon.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/resource_ids.h"
#include "platform/image_kit.h"
#include "store/projects/icon_pool.h"

class IconPool {
  public:
    // Resources of the two built-in icons.
    static constexpr uint32_t kDefaultIconId = kIconDefaultUserIcon;
    static constexpr uint32_t kRouteIconId = kIconRouteUserIcon;

    IconPool(IconMgr& manager, int width, int height);

    // Rebuilds the images and the map: the two built-in icons, then every icon of the manager,
    // in its order, whose file the image kit reads. Each is scaled to the pool's size; in an
    // icon file, white counts as transparent.
    void UpdateListFromIconMgr();

    // The image of the name; for a name without one, the route icon when the name is exactly
    // "Route", else the default icon. -1 before the first update.
    int IndexOf(const std::u16string& name) const;

    const std::vector<platform::RasterImage>& Images() const { return m_images; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

  private:
    // Adds the picture scaled to the pool's size, or a clear image when there is none; returns
    // its index.
    int Add(platform::RasterImage image);

    IconMgr& m_manager;
    int m_width;
    int m_height;
    std::vector<platform::RasterImage> m_images;
    std::unordered_map<std::u16string, int> m_indexOf;
    int m_defaultIcon = -1;
    int m_routeIcon = -1;
};
