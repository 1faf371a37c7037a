/*
 * Keeps one process-wide pointer to the photo library, without owning it; the last one set wins.
 */
#include "app/photo_library_link.h"

namespace {

PhotoLibraryLink_A* g_library = nullptr;

}  // namespace

PhotoLibraryLink_A::~PhotoLibraryLink_A() = default;

void SetPhotoLibraryLink(PhotoLibraryLink_A* library) {
    g_library = library;
}

PhotoLibraryLink_A* GetPhotoLibraryLink() {
    return g_library;
}
