/*
 * Keeps one manager's icons as a list of same-sized pictures and finds a picture's index by icon
 * name. UpdateListFromIconMgr loads the pictures and passes them to Add, which scales and appends
 * them, and fills the map that IndexOf reads. An index holds for one update only: the next one
 * empties the list and numbers it anew.
 */
#include "app/icon_image_pool.h"

#include "app/program_resources.h"
#include "platform/utf16.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

platform::RasterImage LoadImage(const std::u16string& path) {
    platform::RasterImage image;
    platform::ImageKit* kit = platform::GetImageKit();
    if (!kit || path.empty() || !kit->Load(path, &image)) return platform::RasterImage();
    return image;
}

}  // namespace

IconPool::IconPool(IconMgr& manager, int width, int height)
    : m_manager(manager), m_width(width), m_height(height) {}

void IconPool::UpdateListFromIconMgr() {
    m_indexOf.clear();
    m_images.clear();
    // Added before the manager's icons, so the default is 0 and the route icon 1; Add appends a
    // clear image even for an unreadable picture, which keeps both numbers fixed.
    m_defaultIcon = Add(LoadImage(platform::FromUtf8(IconResourcePath(kIconDefaultUserIcon))));
    m_routeIcon = Add(LoadImage(platform::FromUtf8(IconResourcePath(kIconRouteUserIcon))));
    m_indexOf[u"DefaultRouteIcon"] = m_routeIcon;

    ProjectList names;
    m_manager.ListIcons(names);
    for (int32_t i = 0; i < names.count; ++i) {
        const std::u16string& name = names.entries[i].name;
        platform::RasterImage image = LoadImage(m_manager.GetIconPath(name));
        // Add would store a clear image under this name, and IndexOf would then no longer fall
        // back to the default icon.
        if (image.IsEmpty()) continue;
        // Runs before Add scales the picture, while white pixels still have their exact value; a
        // near-white one stays.
        for (uint32_t& pixel : image.pixels) {
            if (pixel == kOpaqueWhite) pixel = 0;
        }
        m_indexOf[name] = Add(std::move(image));
    }
}

int IconPool::Add(platform::RasterImage image) {
    platform::ImageKit* kit = platform::GetImageKit();
    // A picture of another size would not line up with the others: it is scaled, not cut.
    if (!image.IsEmpty() && (image.width != m_width || image.height != m_height) &&
        !(kit && kit->Resample(&image, m_width, m_height)))
        image = platform::RasterImage();
    if (image.IsEmpty()) {
        image = platform::RasterImage::Make(m_width, m_height);
        for (uint32_t& pixel : image.pixels) pixel = 0;
    }
    m_images.push_back(std::move(image));
    return static_cast<int>(m_images.size()) - 1;
}

int IconPool::IndexOf(const std::u16string& name) const {
    const auto found = m_indexOf.find(name);
    if (found != m_indexOf.end()) return found->second;
    return name == u"Route" ? m_routeIcon : m_defaultIcon;
}
